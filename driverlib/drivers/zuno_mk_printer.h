#pragma once
// "ZUNO MKI 1.0": the Macedonian ZUNO. It has none of the pharmacy operations of its parent and
// opens receipts only with OpenReceiptEx (sale or return); it adds exchange rates, payments in
// other currencies, reading the open receipt's amount and the payment terminal's authorization
// state, its own "#s" layout and its own close with payment forms and currencies.
#include "driverlib/drivers/talvo_apt_printer.h"

namespace tarq {

class TTarqDruvexMK1PrinterDM : public TTarqDruvexPL5PrinterDM {
public:
    explicit TTarqDruvexMK1PrinterDM(std::unique_ptr<TPrinterChannel> channel = MakeChannel());

    bool ProgramIDNo(const std::string& IDNoValue, int IDNoIndex, int IDNoOptions,
                     const std::string& IDNoText) override;
    bool OpenReceipt() override { return NotSupported(); }
    bool OpenReceiptEx(int RcpType, int RcpMode, int ItemsCount) override;
    bool CloseReceiptEx2(ITarqFPReceiptSummary* ReceiptSummary) override;
    bool PaymentItemEx(ITarqFPAmount* Amount) override;
    bool ProgramExchangeRate(const std::string& CurrencyName, Currency ExchangeRate) override;
    bool ReadExchangeRate(const std::string& CurrencyName, Currency& ExchangeRate) override;
    bool ReadOpenReceiptAmount(ITarqFPAmount* Amount) override;
    bool ReadEFTAuthorizationStatus(ITarqFPEFTAuthorizationStatus* Status) override;

    bool MedicineValuation(int, ITarqFPMedicine*, ITarqFPValuation*, ITarqFPStaff*, int,
                           bool) override {
        return NotSupported();
    }
    bool MedicineOrder(ITarqFPOrder*, ITarqFPStaff*, int, int) override { return NotSupported(); }
    bool PrescriptionValuation(int, ITarqFPPrescription*, ITarqFPValuation*, ITarqFPStaff*,
                               int) override {
        return NotSupported();
    }
    bool PharmacyCashReport(ITarqFPCashReport*) override { return NotSupported(); }
    bool PharmacyOpenReceipt() override { return NotSupported(); }
    bool PharmacyCloseReceipt(ITarqFPReceiptSummary*) override { return NotSupported(); }
    bool PharmacyReceiptItem(const std::string&, const std::string&, Currency, double,
                             const std::string&, Currency, Currency, const std::string&) override {
        return NotSupported();
    }

protected:
    std::string_view StatusCommand() const override { return "#s"; }
    int StatusRateCount(const FullStatusReply& reply) const override;
    // Its rate count needs the total after the rates' own with seven rates too.
    bool StatusHasTotalJ(int) const override { return true; }
    bool InterpretStatus(const FullStatusReply& reply, StatusValues& values) override;
    std::optional<Currency> OpenReceiptAmount() override;

private:
    // Sends a request without check code, error mode or status check and reads its reply
    // whole; std::nullopt with LastError set when none came or it did not parse.
    template <class T>
    std::optional<T> Ask(std::string_view request, std::optional<T> (*parse)(std::string_view));
};

}  // namespace tarq
