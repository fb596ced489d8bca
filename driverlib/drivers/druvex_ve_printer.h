#pragma once
// "DRUVEX VE 1.0": export variant of DRUVEX PL 1.0 with texts sent unconverted, a two-part
// receipt header, return receipts, return totals in its full status and a second unique-number
// form.
#include "driverlib/drivers/druvex_pl_printer.h"

namespace tarq {

// The family's wire with texts unconverted.
inline constexpr TWireProfile kDruvexVEWire = [] {
    TWireProfile wire = kDruvexPLWire;
    wire.codePage = WireCodePage::System;
    return wire;
}();

class TTarqDruvexVEPrinterDM : public TTarqDruvexPLPrinterDM {
public:
    explicit TTarqDruvexVEPrinterDM(std::unique_ptr<TPrinterChannel> channel = MakeChannel());

    bool ProgramIDNo(const std::string& IDNoValue, int IDNoIndex, int IDNoOptions,
                     const std::string& IDNoText) override;
    bool OpenReceipt() override;
    bool OpenReceiptEx(int RcpType, int RcpMode, int ItemsCount) override;
    bool PeriodicalReportByNo(int FromNo, int ToNo, int ReportType) override;
    std::string GetStatusMessage() override;

protected:
    bool InterpretStatus(const FullStatusReply& reply, StatusValues& values) override;
};

}  // namespace tarq
