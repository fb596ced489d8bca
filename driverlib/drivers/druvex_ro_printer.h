#pragma once
// "XT9k RO 1.0": export variant of DRUVEX PL 1.0 with texts sent unconverted, day-first dates,
// a two-part receipt footer and the unique number sent with its own text. Its clock and full
// status replies carry dates day first as well.
#include "driverlib/drivers/druvex_pl_printer.h"

namespace tarq {

// The family's wire with texts unconverted, dates day first, and the enveloped variant confirming
// commands with the ENQ poll.
inline constexpr TWireProfile kDruvexROWire = [] {
    TWireProfile wire = kDruvexPLWire;
    wire.codePage = WireCodePage::System;
    wire.envelopedConfirmation = WireConfirmation::EnqPoll;
    wire.dateOrder = DateOrder::DayFirst;
    return wire;
}();

class TTarqDruvexROPrinterDM : public TTarqDruvexPLPrinterDM {
public:
    explicit TTarqDruvexROPrinterDM(std::unique_ptr<TPrinterChannel> channel = MakeChannel());

    bool ProgramIDNo(const std::string& IDNoValue, int IDNoIndex, int IDNoOptions,
                     const std::string& IDNoText) override;
    bool ReadClock(double& Clock) override;
    bool CloseReceipt(Currency TotalSale, Currency Paid, Currency Discount,
                      int DiscountType) override;
    bool CloseReceiptEx(Currency TotalSale, const TarqFPPaymentValues& Payment, Currency Discount,
                        int DiscountType) override;
};

}  // namespace tarq
