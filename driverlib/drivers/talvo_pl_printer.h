#pragma once
// "TALVO PL 1.0": the base of every later model. It keeps the DRUVEX PL 3.0 operations it does
// not override and adds the "$y" close with payment forms and deposits, payments, deposits,
// the "#m" shift report, non-fiscal printouts, discounts, fiscal-memory reading, its own error
// texts and the login-override lines many commands end with.
#include <optional>

#include "driverlib/drivers/druvex_pl3_printer.h"
#include "driverlib/drivers/talvo_pl_errors.h"

namespace tarq {

// The family's wire with its own error texts, and the enveloped variant confirming commands with
// the ENQ poll.
inline constexpr TWireProfile kTalvoPLWire = [] {
    TWireProfile wire = kDruvexPLWire;
    wire.envelopedConfirmation = WireConfirmation::EnqPoll;
    wire.nativeErrors = &TalvoPLErrors;
    return wire;
}();

class TTarqDruvexPL4PrinterDM : public TTarqDruvexPL3PrinterDM {
public:
    explicit TTarqDruvexPL4PrinterDM(std::unique_ptr<TPrinterChannel> channel = MakeChannel());

    bool ProgramClock(double PresentTime) override;
    bool ProgramTaxRatesEx(const TarqFPTaxRates& Rates, TarqFPTaxRateNames* RateNames,
                           TarqFPTaxRateNames* RateInfos) override;
    bool OpenReceipt() override;
    bool DepositItem(int DepositType, const std::string& Name, Currency Price, double Quantity,
                     const std::string& QuantityUnit, Currency Value) override;
    bool AbortReceipt() override;
    bool PaymentItemEx(ITarqFPAmount* Amount) override;
    bool CloseReceiptEx2(ITarqFPReceiptSummary* ReceiptSummary) override;
    bool CashierShiftReport(const std::string& ShiftInfo, const std::string& CashierInfo) override;
    bool CashierShiftReportEx(ITarqFPCashierReport* CashierReport) override;
    bool CashPaid(Currency Value, int PayType) override;
    bool CashBalanceReport() override;
    bool PeriodicalReport(double FromDate, double ToDate, int ReportType) override;
    bool PeriodicalReportByNo(int FromNo, int ToNo, int ReportType) override;
    bool DailyReport() override;
    bool DailyReportEx(double PresentDate) override;
    bool ReadVersion(std::string& Device, std::string& Version) override;
    bool CashReport() override;
    bool SetFirstFiscalMemoryRecordByDate(double DateTime) override;
    bool SetFirstFiscalMemoryRecordByNo(int Number) override;
    bool ReadFiscalMemoryRecord(ITarqFPFiscalMemoryRecord* FMRecord) override;
    bool FMReadFirst(ITarqFPFiscalMemoryRecord* FMRecord, int RangeType,
                     const Variant& RangeBeg) override;
    bool FMReadNext(ITarqFPFiscalMemoryRecord* FMRecord) override;
    bool FMEndOfData() override { return FFMEndOfData; }
    bool OpenNonFiscalPrintout(int PrintoutID, int HeaderID) override;
    bool NonFiscalPrintoutItem(int PrintoutID, int ItemID, ITarqFPVariantList* Arguments) override;
    bool CloseNonFiscalPrintout(int PrintoutID, const Variant& SystemNumber,
                                ITarqFPVariantList* Lines) override;
    bool DepositItem2(int DepositType, const std::string& Name, Currency Price, double Quantity,
                      const std::string& QuantityUnit, Currency Value) override;
    bool FinalizeReceiptPaymentItems() override;
    bool DefineFooterTxtSection(ITarqFPVariantList* Lines) override;
    bool FinalizeReceipt(int EndType) override;
    bool FooterTextItem(int FooterType, const std::string& Text) override;
    bool SetAuthorizationCode(const std::string& Code) override;
    bool SetDiscountCalculationMethod(int Method) override;
    bool SetPeriodicalServiceDate(int DaysToService, const std::string& PhoneNumber) override;
    bool SetReceiptDiscount(int DiscountType, double DiscountValue,
                            const std::string& DiscountName) override;
    bool SetSubtotalDiscount(double Subtotal, int DiscountType, double DiscountValue,
                             int DiscountNameType, const std::string& DiscountName) override;
    bool SetTaxRateDiscount(const std::string& TaxRateName, double TaxRateSale, int DiscountType,
                            double DiscountValue, int DiscountNameType,
                            const std::string& DiscountName) override;
    bool ReceiptItemEx2(const std::string& Name, const std::string& TaxRate, Currency Price,
                        double Qtty, const std::string& QttyUnit, Currency Value, Currency Discount,
                        int DiscountType, int DiscountNameIndex,
                        const std::string& DiscountName) override;
    bool PaymentCashEUR(double EURExchangeRate, double EURReceiptTotal, double EURCash,
                        double EURRest, double Rest) override;

protected:
    std::string_view StatusCommand() const override { return "23#s"; }
    bool InterpretStatus(const FullStatusReply& reply, StatusValues& values) override;

    // The cash-desk and cashier lines that name who issues this one command when the
    // application changed them since the log-in; empty otherwise.
    std::vector<std::string> LoginOverride() const override;
    // A list's elements as texts (system code page), at most `limit` of them.
    std::vector<std::string> ListTexts(const ITarqFPVariantList* list, std::size_t limit) const;
    // The form code of a payment's amount type; std::nullopt for types without one.
    static std::optional<int> PaymentForm(int AmountType);
    // Sets where fiscal-memory reading starts: "selector;" and the date, or "selector#s" and
    // the record number.
    bool PositionFiscalMemory(int selector, double DateTime);
    bool PositionFiscalMemoryByNo(int selector, int Number);
    // The reply to a "27#s" request into the record.
    bool ReadRecordReply(ITarqFPFiscalMemoryRecord& record);

    bool FFMEndOfData = false;
};

}  // namespace tarq
