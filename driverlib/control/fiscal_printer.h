/*
 * Declares the control that applications script against: most members hand their call straight to
 * a driver operation through the Drive template, and a smaller set keeps state on the control
 * itself. Drive first asks Driver for the current TTarqFiscalPrinterDM, passing the member's
 * no-driver rule. It then converts each argument with boundary::ToDriver, calls the operation
 * through a member pointer and turns the result back with FromDriver. The four text-section kinds
 * share three private helpers keyed by TextSection, and the factories return objects of the types
 * that many driver members take as Ref arguments. Staged records for tax rates, rate names, rate
 * infos and payment values sit on the control, next to the form it owns and the cookie for its
 * running-object-table entry.
 */
#pragma once
// TTarqFiscalPrinter: the control point-of-sale applications create. One typed C++ member per
// automation member of ITarqFiscalPrinter (properties as Get/Set pairs); the member table in
// fiscal_printer_members.cpp binds them for late-bound callers, the C interface and tarqfp.
//
// Printer and line failures come back as false results with LastError set. Infrastructure
// failures throw: "No printer driver" from members that need a driver when there is none
// (quiet members answer false, 0 or empty instead), AutomationError for what the automation
// boundary rejects.
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "driverlib/control/control_records.h"
#include "driverlib/control/driver_boundary.h"
#include "driverlib/control/fiscal_printer_form.h"
#include "driverlib/objects/amount.h"
#include "driverlib/objects/card_transaction.h"
#include "driverlib/objects/cash_report.h"
#include "driverlib/objects/cashier_report.h"
#include "driverlib/objects/deposit.h"
#include "driverlib/objects/eft_authorization.h"
#include "driverlib/objects/eft_receipt.h"
#include "driverlib/objects/eft_reconciliation_report.h"
#include "driverlib/objects/eft_reports.h"
#include "driverlib/objects/fiscal_memory_record.h"
#include "driverlib/objects/invoice_parameters.h"
#include "driverlib/objects/loyalty_receipt.h"
#include "driverlib/objects/loyalty_reports.h"
#include "driverlib/objects/medicine.h"
#include "driverlib/objects/option.h"
#include "driverlib/objects/pharmacy_printout.h"
#include "driverlib/objects/plu.h"
#include "driverlib/objects/printer_info.h"
#include "driverlib/objects/prp_receipt.h"
#include "driverlib/objects/prp_report.h"
#include "driverlib/objects/receipt.h"
#include "driverlib/objects/receipt_item.h"
#include "driverlib/objects/receipt_summary.h"
#include "driverlib/objects/sd_id_file.h"
#include "driverlib/objects/variant_list.h"
#include "driverlib/protocol/driver_registry.h"
#include "platform/automation/activex_control.h"
#include "platform/automation/dispatchable.h"
#include "platform/automation/member_table.h"

namespace tarq {

// Derives from TLumoActiveXControl and overrides interfaceInfo, errorSource and PropertyPages.
// Every other member is its own, whether it forwards through Drive or is defined elsewhere against
// the staged fields and the form.
class TTarqFiscalPrinter : public TLumoActiveXControl {
    using DM = TTarqFiscalPrinterDM;

public:
    // A constexpr string_view, so the name costs no allocation and can be compared at compile
    // time.
    static constexpr std::string_view kInterfaceName = "ITarqFiscalPrinter";

    // A new control registered in the running object table; `drivers` outlives it (the
    // library's own registry unless a host or test brings another).
    static Ref<TTarqFiscalPrinter> Create(const TDriverRegistry& drivers);
    static Ref<TTarqFiscalPrinter> Create();
    // Declared override, so releasing the control through a base TLumoActiveXControl pointer still
    // runs this destructor.
    ~TTarqFiscalPrinter() override;

    const InterfaceInfo& interfaceInfo() const override;
    std::string errorSource() const override;
    // The one page a container lists for the control: the main property page.
    std::vector<std::string> PropertyPages() const override;

    // Returns a reference into the FForm member, which is held by value, so the reference stays
    // valid only as long as the control does.
    TTarqFiscalPrinterForm& Form() { return FForm; }
    const TTarqFiscalPrinterForm& Form() const { return FForm; }
    // Reads only the cookie: any value other than zero counts as registered. Nothing declared here
    // sets the cookie back to zero.
    bool InRunningObjectTable() const { return FRotCookie != 0; }

    // --- Port, driver and printer state ---
    std::string GetPortName() const;
    void SetPortName(const std::string& Value);
    std::string GetPortConfigString() const;
    void SetPortConfigString(const std::string& Value);
    // Unlike the port-name getters this one is not const, so reading the timeout may change the
    // control's state. Keep that in mind before calling it from const code.
    std::int32_t GetTimeout();
    void SetTimeout(std::int32_t Value);
    bool GetActive() const;
    void SetActive(bool Value);
    std::string GetPrinterDriver() const;
    void SetPrinterDriver(const std::string& Value);
    // Reports failure through its bool result, while Close returns nothing. A caller can only
    // learn whether closing worked from the state getters afterwards.
    bool Open();
    void Close();
    // Variant-typed twin of ReadDLEStatus for late-bound callers whose out values arrive as
    // Variants. The bool& form below goes straight through Drive instead.
    bool ReadDLEStatusV(Variant& OnLine, Variant& PaperOut, Variant& Error);
    bool GetLastCmdOK() const;
    std::int32_t GetLastError() const;
    // Not const, like GetPrnStatusMessage and GetLineCharCount, so building the message text may
    // touch control state, while the plain code getters stay const.
    std::string GetLastErrorMessage();
    std::int32_t GetLastNativeError() const;
    std::string GetLastNativeErrorMessage();
    TarqFPStatus GetPrnStatus() const;
    std::string GetPrnStatusMessage();
    bool GetPrinterIsFiscal() const;
    bool GetReceiptIsOpen() const;
    bool GetLastReceiptOK() const;
    Date GetLastRecordDate() const;
    std::int32_t GetReceiptCount() const;
    std::string GetPrinterIDNo() const;
    std::int32_t GetLineCharCount();
    std::string GetLibraryVersion() const;
    // Returns nothing, so it has no way to report a failure to the caller.
    void About();
    bool GetLogTransmission() const;
    void SetLogTransmission(bool Value);
    std::string GetLogFolderName() const;
    void SetLogFolderName(const std::string& Value);
    bool GetHuginSveda() const;
    void SetHuginSveda(bool Value);
    bool GetUseExternalDisplay() const;
    void SetUseExternalDisplay(bool Value);

    // --- Tax rates and totals ---
    TarqFPTaxRates GetPrnTaxRates() const;
    // Reads one double by index i, where GetPrnTaxRates hands back the whole TarqFPTaxRates record
    // at once. The same pairing holds for rate names and for the sale and return totals below.
    double GetIRPrnTaxRates(std::int32_t i) const;
    TarqFPTaxRateNames GetPrnTaxRateNames() const;
    std::string GetIRPrnTaxRateNames(std::int32_t i) const;
    std::int32_t GetIRPrnTaxRatesUsed() const;
    TarqFPSaleTotals GetPrnSaleTotals() const;
    Currency GetIRPrnSaleTotals(std::int32_t i) const;
    TarqFPSaleTotals GetPrnReturnTotals() const;
    Currency GetIRPrnReturnTotals(std::int32_t i) const;
    // Reads the TAXRatesUsed field of FStagedRates directly: there is no driver, no check and no
    // side effect, so the value is whatever was last staged or the record's initial value.
    std::int32_t GetIRTaxRatesUsed() const { return FStagedRates.TAXRatesUsed; }
    // Writes the staged count with no range check. Any int32 is accepted, including zero and
    // negatives, and it only takes effect when something later reads FStagedRates.
    void SetIRTaxRatesUsed(std::int32_t Value) { FStagedRates.TAXRatesUsed = Value; }
    double GetIRTaxRates(std::int32_t i) const;
    // Indexed setter paired with GetIRTaxRates. The name and info setters that follow take the
    // same index i and a string.
    void SetIRTaxRates(std::int32_t i, double Value);
    std::string GetIRTaxRateNames(std::int32_t i) const;
    void SetIRTaxRateNames(std::int32_t i, const std::string& Value);
    std::string GetIRTaxRateInfos(std::int32_t i) const;
    void SetIRTaxRateInfos(std::int32_t i, const std::string& Value);
    // Ten positional rates, from A through J. Passing them in the wrong order programs the wrong
    // letter with no error from the signature, since all ten are plain doubles.
    bool ProgramTaxRates(double TAXARate, double TAXBRate, double TAXCRate, double TAXDRate,
                         double TAXERate, double TAXFRate, double TAXGRate, double TAXHRate,
                         double TAXIRate, double TAXJRate);
    // RateNames and RateInfos: a TarqFPTaxRateNames record, or empty for none.
    bool ProgramTaxRatesEx(const TarqFPTaxRates& Rates, Variant& RateNames, Variant& RateInfos);
    // Takes no arguments, so whatever it programs can come only from state already on the control,
    // such as FStagedRates, whose TAXRatesUsed SetIRTaxRatesUsed writes.
    bool ProgramTaxRatesExIR();

    // --- Text sections ---
    std::int32_t GetHeaderTxtSectionCount() const { return SectionCount(TextSection::Header); }
    std::string GetHeaderTxtSections(std::int32_t i) const {
        return Section(TextSection::Header, i);
    }
    void SetHeaderTxtSections(std::int32_t i, const std::string& Value) {
        SetSection(TextSection::Header, i, Value);
    }
    // Same pattern as the header accessors, keyed by TextSection::Item.
    std::int32_t GetItemTxtSectionCount() const { return SectionCount(TextSection::Item); }
    std::string GetItemTxtSections(std::int32_t i) const { return Section(TextSection::Item, i); }
    void SetItemTxtSections(std::int32_t i, const std::string& Value) {
        SetSection(TextSection::Item, i, Value);
    }
    // Same pattern again, keyed by TextSection::Footer.
    std::int32_t GetFooterTxtSectionCount() const { return SectionCount(TextSection::Footer); }
    std::string GetFooterTxtSections(std::int32_t i) const {
        return Section(TextSection::Footer, i);
    }
    void SetFooterTxtSections(std::int32_t i, const std::string& Value) {
        SetSection(TextSection::Footer, i, Value);
    }
    // Same pattern again, keyed by TextSection::Cashier.
    std::int32_t GetCashierTxtSectionCount() const { return SectionCount(TextSection::Cashier); }
    std::string GetCashierTxtSections(std::int32_t i) const {
        return Section(TextSection::Cashier, i);
    }
    void SetCashierTxtSections(std::int32_t i, const std::string& Value) {
        SetSection(TextSection::Cashier, i, Value);
    }

    // --- Receipts and payments done by the control itself ---
    bool ReceiptItem(const std::string& Name, const std::string& TaxRate, Currency Price,
                     double Qtty, const std::string& QttyUnit, Currency ItemValue);
    // Declared here rather than forwarded through Drive, unlike ReceiptItemEx2 below, which needs
    // a driver and adds the discount name index and text.
    bool ReceiptItemEx(const std::string& Name, const std::string& TaxRate, Currency Price,
                       double Qtty, const std::string& QttyUnit, Currency Value, Currency Discount,
                       std::int32_t DiscountType);
    // Unlike CloseReceiptEx it takes no payment record. The control itself holds a
    // TarqFPPaymentValues in FStagedPayments, the same type CloseReceiptEx takes as Payment.
    bool CloseReceiptExIR(Currency TotalSale, Currency Discount, std::int32_t DiscountType);
    Currency GetIRPaymentValues(std::int32_t i) const;
    // Indexed setter for payment values: i picks the entry and Value is a Currency, matching the
    // element type GetIRPaymentValues returns.
    void SetIRPaymentValues(std::int32_t i, Currency Value);
    // AmountType selects the kind of payment as a plain int32; PaymentItemEx below takes a whole
    // ITarqFPAmount object instead.
    bool PaymentItem(std::int32_t AmountType, const std::string& Name, Currency Value);

    // --- Electronic copy reads answered as results ---
    std::string SDFileName();
    // Non-const and argument-free: the index comes back as the return value rather than through an
    // out parameter, like SDFileName.
    std::int32_t SDPacketIndex();

    // --- Object factories (no driver needed) ---
    Ref<ITarqFPAmount> CreateAmount();
    Ref<ITarqFPCardTransaction> CreateCardTransaction();
    Ref<ITarqFPCashierReport> CreateCashierReport();
    Ref<ITarqFPFiscalMemoryRecord> CreateFiscalMemoryRecord();
    Ref<ITarqPrnInfo> CreatePrnInfo();
    Ref<ITarqFPReceipt> CreateReceipt();
    Ref<ITarqFPReceiptItem> CreateReceiptItem();
    Ref<ITarqFPReceiptSummary> CreateReceiptSummary();
    Ref<ITarqFPVariantList> CreateVariantList();
    Ref<ITarqFPOptions> CreateOptions();
    Ref<ITarqFPPLU> CreatePLU();
    Ref<ITarqFPSDIDFile> CreateSDIDFile();
    Ref<ITarqFPInvoiceOpenParameters> CreateInvoiceOpenParameters();
    Ref<ITarqFPInvoiceItem> CreateInvoiceItem();
    Ref<ITarqFPInvoiceCloseParameters> CreateInvoiceCloseParameters();

    // --- Members that hand their arguments to the driver operation of the same name ---
    void ResetPort() { Drive(kQuiet, &DM::ResetPort); }
    // Quiet, so with no driver Drive returns bool{}, which is false, the same answer a failed
    // refresh would give.
    bool Refresh() { return Drive(kQuiet, &DM::Refresh); }
    bool RefreshPrinterInfo() { return Drive(kQuiet, &DM::RefreshPrinterInfo); }
    // Needs a driver: Driver throws before Info is touched or InfoType converted.
    bool ReadPrinterInfo(const Ref<ITarqPrnInfo>& Info, std::int32_t InfoType) {
        return Drive(kNeedsDriver, &DM::ReadPrinterInfo, Info, InfoType);
    }
    bool ReadVersion(std::string& Device, std::string& Version) {
        // Each string goes through InOut, which wraps it in a boundary::TextInOut built from the
        // caller's reference, so the driver's text can land in Device and Version.
        return Drive(kNeedsDriver, &DM::ReadVersion, InOut(Device), InOut(Version));
    }
    bool ReadDLEStatus(bool& OnLine, bool& PaperOut, bool& Error) {
        // The bools go to Drive as plain references with no InOut wrapper. Only std::string and
        // Date have InOut overloads, so ToDriver receives these bool& values as they are.
        return Drive(kNeedsDriver, &DM::ReadDLEStatus, OnLine, PaperOut, Error);
    }
    // Quiet: with no driver the answer is false, the same as a feature the printer lacks.
    bool IsSupported(std::int32_t Feature) { return Drive(kQuiet, &DM::IsSupported, Feature); }
    bool Beep() { return Drive(kQuiet, &DM::Beep); }
    bool Feed(std::int32_t LinesCount) { return Drive(kNeedsDriver, &DM::Feed, LinesCount); }
    // Quiet, like Beep, so with no driver it simply reports false.
    bool OpenDrawer(std::int32_t DrawerID) { return Drive(kQuiet, &DM::OpenDrawer, DrawerID); }
    bool ChangeLanguage(std::int32_t LanguageID) {
        return Drive(kNeedsDriver, &DM::ChangeLanguage, LanguageID);
    }
    bool SelectTotalsToRead(std::int32_t TotalsToRead) {
        return Drive(kNeedsDriver, &DM::SelectTotalsToRead, TotalsToRead);
    }
    bool DefineFooterTxtSection(const Ref<ITarqFPVariantList>& Lines) {
        return Drive(kNeedsDriver, &DM::DefineFooterTxtSection, Lines);
    }
    bool FooterTextItem(std::int32_t FooterType, const std::string& Text) {
        return Drive(kNeedsDriver, &DM::FooterTextItem, FooterType, Text);
    }
    bool ProgramHeader(const std::string& HeaderValue, std::int32_t HeaderIndex,
                       std::int32_t HeaderOptions) {
        // Quiet, as are ProgramIDNo, ProgramClock, ReadClock and SyncClocks, so each returns false
        // without a driver rather than throwing.
        return Drive(kQuiet, &DM::ProgramHeader, HeaderValue, HeaderIndex, HeaderOptions);
    }
    bool ProgramIDNo(const std::string& IDNoValue, std::int32_t IDNoIndex, std::int32_t IDNoOptions,
                     const std::string& IDNoText) {
        return Drive(kQuiet, &DM::ProgramIDNo, IDNoValue, IDNoIndex, IDNoOptions, IDNoText);
    }
    bool ProgramClock(Date PresentTime) { return Drive(kQuiet, &DM::ProgramClock, PresentTime); }
    // Quiet, so with no driver the operation never runs and the result is false. Clock receives no
    // driver value, because InOut(Clock) is only converted inside Drive after the driver check.
    bool ReadClock(Date& Clock) { return Drive(kQuiet, &DM::ReadClock, InOut(Clock)); }
    bool SyncClocks() { return Drive(kQuiet, &DM::SyncClocks); }
    bool SetPeriodicalServiceDate(std::int32_t DaysToService, const std::string& PhoneNumber) {
        return Drive(kNeedsDriver, &DM::SetPeriodicalServiceDate, DaysToService, PhoneNumber);
    }
    bool SetAuthorizationCode(const std::string& Code) {
        return Drive(kNeedsDriver, &DM::SetAuthorizationCode, Code);
    }
    bool SetDiscountCalculationMethod(std::int32_t Method) {
        return Drive(kNeedsDriver, &DM::SetDiscountCalculationMethod, Method);
    }
    bool ReadOptions(const Ref<ITarqFPOptions>& Options) {
        return Drive(kNeedsDriver, &DM::ReadOptions, Options);
    }
    bool WriteOptions(const Ref<ITarqFPOptions>& Options) {
        return Drive(kNeedsDriver, &DM::WriteOptions, Options);
    }
    bool ProgramExchangeRate(const std::string& CurrencyName, Currency ExchangeRate) {
        return Drive(kNeedsDriver, &DM::ProgramExchangeRate, CurrencyName, ExchangeRate);
    }
    bool ReadExchangeRate(const std::string& CurrencyName, Currency& ExchangeRate) {
        // ExchangeRate is a Currency& passed unwrapped, so ToDriver sees the reference itself.
        return Drive(kNeedsDriver, &DM::ReadExchangeRate, CurrencyName, ExchangeRate);
    }
    bool OpenReceipt() { return Drive(kQuiet, &DM::OpenReceipt); }
    // Both OpenReceipt forms are quiet, while the closing forms split: CloseReceipt and
    // CloseReceiptEx are quiet, but CloseReceiptEx2 needs a driver.
    bool OpenReceiptEx(std::int32_t RcpType, std::int32_t RcpMode, std::int32_t ItemsCount) {
        return Drive(kQuiet, &DM::OpenReceiptEx, RcpType, RcpMode, ItemsCount);
    }
    bool ReceiptItemEx2(const std::string& Name, const std::string& TaxRate, Currency Price,
                        double Qtty, const std::string& QttyUnit, Currency Value, Currency Discount,
                        std::int32_t DiscountType, std::int32_t DiscountNameIndex,
                        const std::string& DiscountName) {
        // All ten arguments are forwarded in declaration order, so their order here must match
        // DM::ReceiptItemEx2's parameters exactly; a swapped pair of Currency values would still
        // compile.
        return Drive(kNeedsDriver, &DM::ReceiptItemEx2, Name, TaxRate, Price, Qtty, QttyUnit, Value,
                     Discount, DiscountType, DiscountNameIndex, DiscountName);
    }
    bool PrintReceiptItem(const Ref<ITarqFPReceiptItem>& Item) {
        return Drive(kNeedsDriver, &DM::PrintReceiptItem, Item);
    }
    bool AbortReceipt() { return Drive(kQuiet, &DM::AbortReceipt); }
    // Quiet, so without a driver closing a receipt answers false instead of throwing.
    bool CloseReceipt(Currency TotalSale, Currency Paid, Currency Discount,
                      std::int32_t DiscountType) {
        return Drive(kQuiet, &DM::CloseReceipt, TotalSale, Paid, Discount, DiscountType);
    }
    bool CloseReceiptEx(Currency TotalSale, const TarqFPPaymentValues& Payment, Currency Discount,
                        std::int32_t DiscountType) {
        return Drive(kQuiet, &DM::CloseReceiptEx, TotalSale, Payment, Discount, DiscountType);
    }
    bool CloseReceiptEx2(const Ref<ITarqFPReceiptSummary>& ReceiptSummary) {
        // Needs a driver, unlike CloseReceipt and CloseReceiptEx above. The rule is set per
        // member, not per family.
        return Drive(kNeedsDriver, &DM::CloseReceiptEx2, ReceiptSummary);
    }
    bool FinalizeReceipt(std::int32_t EndType) {
        return Drive(kNeedsDriver, &DM::FinalizeReceipt, EndType);
    }
    bool FinalizeReceiptPaymentItems() {
        return Drive(kNeedsDriver, &DM::FinalizeReceiptPaymentItems);
    }
    bool ReadOpenReceiptAmount(const Ref<ITarqFPAmount>& Amount) {
        return Drive(kNeedsDriver, &DM::ReadOpenReceiptAmount, Amount);
    }
    bool PrintLastReceiptCopy() { return Drive(kNeedsDriver, &DM::PrintLastReceiptCopy); }
    bool CardReceipt(const Ref<ITarqFPCardTransaction>& CardTransaction, std::int32_t CopyCount,
                     bool PromptUserOnCopy) {
        return Drive(kNeedsDriver, &DM::CardReceipt, CardTransaction, CopyCount, PromptUserOnCopy);
    }
    bool PaymentItemEx(const Ref<ITarqFPAmount>& Amount) {
        return Drive(kNeedsDriver, &DM::PaymentItemEx, Amount);
    }
    bool PaymentCashEUR(double EURExchangeRate, double EURReceiptTotal, double EURCash,
                        double EURRest, double Rest) {
        return Drive(kNeedsDriver, &DM::PaymentCashEUR, EURExchangeRate, EURReceiptTotal, EURCash,
                     EURRest, Rest);
    }
    bool DepositItem(std::int32_t DepositType, const std::string& Name, Currency Price,
                     double Quantity, const std::string& QuantityUnit, Currency Value) {
        return Drive(kNeedsDriver, &DM::DepositItem, DepositType, Name, Price, Quantity,
                     QuantityUnit, Value);
    }
    bool DepositItem2(std::int32_t DepositType, const std::string& Name, Currency Price,
                      double Quantity, const std::string& QuantityUnit, Currency Value) {
        return Drive(kNeedsDriver, &DM::DepositItem2, DepositType, Name, Price, Quantity,
                     QuantityUnit, Value);
    }
    bool SetReceiptDiscount(std::int32_t DiscountType, double DiscountValue,
                            const std::string& DiscountName) {
        return Drive(kNeedsDriver, &DM::SetReceiptDiscount, DiscountType, DiscountValue,
                     DiscountName);
    }
    bool SetSubtotalDiscount(double Subtotal, std::int32_t DiscountType, double DiscountValue,
                             std::int32_t DiscountNameType, const std::string& DiscountName) {
        return Drive(kNeedsDriver, &DM::SetSubtotalDiscount, Subtotal, DiscountType, DiscountValue,
                     DiscountNameType, DiscountName);
    }
    bool SetTaxRateDiscount(const std::string& TaxRateName, double TaxRateSale,
                            std::int32_t DiscountType, double DiscountValue,
                            std::int32_t DiscountNameType, const std::string& DiscountName) {
        return Drive(kNeedsDriver, &DM::SetTaxRateDiscount, TaxRateName, TaxRateSale, DiscountType,
                     DiscountValue, DiscountNameType, DiscountName);
    }
    // Quiet, while DailyReportEx and PrintDailyReportX need a driver. The same split holds for
    // CashierShiftReport against CashierShiftReportEx and DisplayText against DisplayTextEx.
    bool DailyReport() { return Drive(kQuiet, &DM::DailyReport); }
    bool DailyReportEx(Date PresentDate) {
        return Drive(kNeedsDriver, &DM::DailyReportEx, PresentDate);
    }
    bool PrintDailyReportX() { return Drive(kNeedsDriver, &DM::PrintDailyReportX); }
    bool PeriodicalReport(Date FromDate, Date ToDate, std::int32_t ReportType) {
        // Quiet, as is PeriodicalReportByNo. The date range and the number range both go through
        // unchanged, with ReportType last.
        return Drive(kQuiet, &DM::PeriodicalReport, FromDate, ToDate, ReportType);
    }
    bool PeriodicalReportByNo(std::int32_t FromNo, std::int32_t ToNo, std::int32_t ReportType) {
        return Drive(kQuiet, &DM::PeriodicalReportByNo, FromNo, ToNo, ReportType);
    }
    bool CashierShiftReport(const std::string& ShiftInfo, const std::string& CashierInfo) {
        return Drive(kQuiet, &DM::CashierShiftReport, ShiftInfo, CashierInfo);
    }
    bool CashierShiftReportEx(const Ref<ITarqFPCashierReport>& CashierReport) {
        return Drive(kNeedsDriver, &DM::CashierShiftReportEx, CashierReport);
    }
    bool CashBalanceReport() { return Drive(kQuiet, &DM::CashBalanceReport); }
    bool CashReport() { return Drive(kNeedsDriver, &DM::CashReport); }
    // Quiet, so a cash movement without a driver answers false and nothing reaches a printer.
    bool CashPaid(Currency Valuie, std::int32_t PayType) {
        return Drive(kQuiet, &DM::CashPaid, Valuie, PayType);
    }
    bool CashierLogIn(const std::string& CashierInfo, const std::string& CashInfo) {
        return Drive(kNeedsDriver, &DM::CashierLogIn, CashierInfo, CashInfo);
    }
    bool CashierLogOut() { return Drive(kNeedsDriver, &DM::CashierLogOut); }
    bool ChangeLoginInfo(const std::string& NewCashierInfo, const std::string& NewCashInfo) {
        return Drive(kNeedsDriver, &DM::ChangeLoginInfo, NewCashierInfo, NewCashInfo);
    }
    bool RestoreLoginInfo() { return Drive(kNeedsDriver, &DM::RestoreLoginInfo); }
    bool DisplayText(const std::string& Text) { return Drive(kQuiet, &DM::DisplayText, Text); }
    bool DisplayTextEx(std::int32_t DisplayIndex, const std::string& Text, std::int32_t LineNumber,
                       bool Scroll) {
        return Drive(kNeedsDriver, &DM::DisplayTextEx, DisplayIndex, Text, LineNumber, Scroll);
    }
    bool OpenNonFiscalPrintout(std::int32_t PrintoutID, std::int32_t HeaderID) {
        return Drive(kNeedsDriver, &DM::OpenNonFiscalPrintout, PrintoutID, HeaderID);
    }
    bool NonFiscalPrintoutItem(std::int32_t PrintoutID, std::int32_t ItemID,
                               const Ref<ITarqFPVariantList>& Arguments) {
        return Drive(kNeedsDriver, &DM::NonFiscalPrintoutItem, PrintoutID, ItemID, Arguments);
    }
    bool NonFiscalPrintoutItemEx(std::int32_t PrintoutID, std::int32_t ItemID, std::int32_t Flags,
                                 const Ref<ITarqFPVariantList>& Arguments) {
        return Drive(kNeedsDriver, &DM::NonFiscalPrintoutItemEx, PrintoutID, ItemID, Flags,
                     Arguments);
    }
    // SystemNumber arrives as a const Variant and Lines as a variant list; both go through
    // ToDriver unchanged in type.
    bool CloseNonFiscalPrintout(std::int32_t PrintoutID, const Variant& SystemNumber,
                                const Ref<ITarqFPVariantList>& Lines) {
        return Drive(kNeedsDriver, &DM::CloseNonFiscalPrintout, PrintoutID, SystemNumber, Lines);
    }
    bool SQOpenNFPrintout(const std::string& Title, std::int32_t Flags) {
        return Drive(kNeedsDriver, &DM::SQOpenNFPrintout, Title, Flags);
    }
    bool SQPrintNFPrintoutLine(const std::string& Text, std::int32_t Flags) {
        return Drive(kNeedsDriver, &DM::SQPrintNFPrintoutLine, Text, Flags);
    }
    bool SQCloseNFPrintout() { return Drive(kNeedsDriver, &DM::SQCloseNFPrintout); }
    bool SQCancelNFPrintout() { return Drive(kNeedsDriver, &DM::SQCancelNFPrintout); }
    bool ReadLastReceipt(const Ref<ITarqFPReceipt>& Receipt) {
        return Drive(kNeedsDriver, &DM::ReadLastReceipt, Receipt);
    }
    bool ReadLastReceiptDeposit(std::int32_t Index, const Ref<ITarqFPDeposit>& Item, bool& Empty) {
        // Index picks an entry and Empty is a bool& the operation can write. The plural form
        // ReadLastReceiptDeposits instead fills a whole ITarqFPReceipt in one call.
        return Drive(kNeedsDriver, &DM::ReadLastReceiptDeposit, Index, Item, Empty);
    }
    bool ReadLastReceiptDeposits(const Ref<ITarqFPReceipt>& Receipt) {
        return Drive(kNeedsDriver, &DM::ReadLastReceiptDeposits, Receipt);
    }
    bool ReadLastReceiptItem(std::int32_t Index, const Ref<ITarqFPReceiptItem>& Item, bool& Empty) {
        return Drive(kNeedsDriver, &DM::ReadLastReceiptItem, Index, Item, Empty);
    }
    bool ReadLastReceiptItems(const Ref<ITarqFPReceipt>& Receipt) {
        return Drive(kNeedsDriver, &DM::ReadLastReceiptItems, Receipt);
    }
    bool ReadLastReceiptPaymentForm(std::int32_t Index, const Ref<ITarqFPAmount>& Item,
                                    bool& Empty) {
        return Drive(kNeedsDriver, &DM::ReadLastReceiptPaymentForm, Index, Item, Empty);
    }
    bool ReadLastReceiptPaymentForms(const Ref<ITarqFPReceipt>& Receipt) {
        return Drive(kNeedsDriver, &DM::ReadLastReceiptPaymentForms, Receipt);
    }
    bool ReadLastReceiptSummary(const Ref<ITarqFPReceipt>& Receipt) {
        return Drive(kNeedsDriver, &DM::ReadLastReceiptSummary, Receipt);
    }
    bool EFTReadLastReceiptData(std::string& PaymentAmount, std::string& DiscountAmount,
                                std::string& POSName, std::string& CashierName,
                                std::string& ReceiptNumber) {
        // Five strings, each wrapped with InOut, so all five can receive driver text in a single
        // call.
        return Drive(kNeedsDriver, &DM::EFTReadLastReceiptData, InOut(PaymentAmount),
                     InOut(DiscountAmount), InOut(POSName), InOut(CashierName),
                     InOut(ReceiptNumber));
    }
    bool ReadDocumentInfo(std::int32_t& Number, bool& ZeroTotals) {
        // Number and ZeroTotals are plain references that ToDriver gets as they are.
        return Drive(kNeedsDriver, &DM::ReadDocumentInfo, Number, ZeroTotals);
    }
    bool ReadTransactionInfo(std::int32_t AmountsToRead, std::int32_t& TransactionState,
                             const Ref<ITarqFPAmounts>& Amounts) {
        // AmountsToRead is input only; TransactionState comes back through its reference and the
        // amounts through the Amounts object.
        return Drive(kNeedsDriver, &DM::ReadTransactionInfo, AmountsToRead, TransactionState,
                     Amounts);
    }
    bool ReadInvoiceItemInfo(std::int32_t InfoType, std::int32_t ItemNumber, double& Amount) {
        return Drive(kNeedsDriver, &DM::ReadInvoiceItemInfo, InfoType, ItemNumber, Amount);
    }
    bool SetFirstFiscalMemoryRecordByNo(std::int32_t Number) {
        return Drive(kNeedsDriver, &DM::SetFirstFiscalMemoryRecordByNo, Number);
    }
    bool SetFirstFiscalMemoryRecordByDate(Date DateTime) {
        return Drive(kNeedsDriver, &DM::SetFirstFiscalMemoryRecordByDate, DateTime);
    }
    bool ReadFiscalMemoryRecord(const Ref<ITarqFPFiscalMemoryRecord>& FMRecord) {
        return Drive(kNeedsDriver, &DM::ReadFiscalMemoryRecord, FMRecord);
    }
    bool FMReadFirst(const Ref<ITarqFPFiscalMemoryRecord>& FMRecord, std::int32_t RangeType,
                     const Variant& RangeBeg) {
        // Takes the range type and its start; FMReadNext takes only the record. The control
        // declares no field for the range, so any read position between these calls is held on the
        // driver side.
        return Drive(kNeedsDriver, &DM::FMReadFirst, FMRecord, RangeType, RangeBeg);
    }
    bool FMReadNext(const Ref<ITarqFPFiscalMemoryRecord>& FMRecord) {
        return Drive(kNeedsDriver, &DM::FMReadNext, FMRecord);
    }
    // Needs a driver like the reads it accompanies, so asking for end of data without a driver
    // throws rather than returning true or false.
    bool FMEndOfData() { return Drive(kNeedsDriver, &DM::FMEndOfData); }
    bool SDReadFirst(std::string& Buffer, std::int32_t RangeType, const std::string& SDFolder,
                     const std::string& RangeBeg, const std::string& RangeEnd) {
        // Buffer is wrapped with InOut; the range bounds and folder are plain strings passed as
        // input.
        return Drive(kNeedsDriver, &DM::SDReadFirst, InOut(Buffer), RangeType, SDFolder, RangeBeg,
                     RangeEnd);
    }
    bool SDReadNext(std::string& Buffer) {
        // Carries only the buffer, so the range from SDReadFirst must already be held by the
        // driver.
        return Drive(kNeedsDriver, &DM::SDReadNext, InOut(Buffer));
    }
    bool SDEndOfFile() { return Drive(kNeedsDriver, &DM::SDEndOfFile); }
    // Separate from SDEndOfFile: the two are distinct driver operations with no arguments, and
    // both need a driver.
    bool SDEndOfData() { return Drive(kNeedsDriver, &DM::SDEndOfData); }
    bool SDReadFile(const std::string& FileName, const Ref<ITarqFPVariantList>& FileData) {
        return Drive(kNeedsDriver, &DM::SDReadFile, FileName, FileData);
    }
    bool SDReadIDFile(const Ref<ITarqFPSDIDFile>& SDIDFile) {
        return Drive(kNeedsDriver, &DM::SDReadIDFile, SDIDFile);
    }
    bool EFTAuthorize(const Ref<ITarqFPEFTAuthorization>& Data) {
        // Every EFT member needs a driver and passes its data object through as a Ref.
        return Drive(kNeedsDriver, &DM::EFTAuthorize, Data);
    }
    bool EFTControlPanel(std::string& ErrorCode, std::string& Message) {
        // Both strings are wrapped with InOut so the driver can write the error code and message
        // back.
        return Drive(kNeedsDriver, &DM::EFTControlPanel, InOut(ErrorCode), InOut(Message));
    }
    bool EFTFinalize(const Ref<ITarqFPEFTFinalization>& Data) {
        return Drive(kNeedsDriver, &DM::EFTFinalize, Data);
    }
    bool EFTPrintReceipt(const Ref<ITarqFPEFTReceipt>& Data) {
        return Drive(kNeedsDriver, &DM::EFTPrintReceipt, Data);
    }
    bool EFTPrintReceiptDuplicate() { return Drive(kNeedsDriver, &DM::EFTPrintReceiptDuplicate); }
    bool ReadEFTAuthorizationStatus(const Ref<ITarqFPEFTAuthorizationStatus>& Status) {
        return Drive(kNeedsDriver, &DM::ReadEFTAuthorizationStatus, Status);
    }
    bool EFTOpenDetailedReport(const Ref<ITarqFPEFTDetailedReportBeg>& Data) {
        // Detailed, summary, PeKaO and reconciliation reports each come as an open, item and close
        // trio, with a different object type at each step.
        return Drive(kNeedsDriver, &DM::EFTOpenDetailedReport, Data);
    }
    bool EFTPrintDetailedReportItem(const Ref<ITarqFPEFTDetailedReportItem>& Data) {
        return Drive(kNeedsDriver, &DM::EFTPrintDetailedReportItem, Data);
    }
    bool EFTCloseDetailedReport(const Ref<ITarqFPEFTDetailedReportEnd>& Data) {
        return Drive(kNeedsDriver, &DM::EFTCloseDetailedReport, Data);
    }
    bool EFTOpenSummaryReport(const Ref<ITarqFPEFTSummaryReportBeg>& Data) {
        return Drive(kNeedsDriver, &DM::EFTOpenSummaryReport, Data);
    }
    bool EFTPrintSummaryReportItem(const Ref<ITarqFPEFTSummaryReportItem>& Data) {
        return Drive(kNeedsDriver, &DM::EFTPrintSummaryReportItem, Data);
    }
    bool EFTCloseSummaryReport(const Ref<ITarqFPEFTSummaryReportEnd>& Data) {
        return Drive(kNeedsDriver, &DM::EFTCloseSummaryReport, Data);
    }
    bool EFTOpenPeKaOReport(const Ref<ITarqFPEFTPeKaOReportBeg>& Data) {
        return Drive(kNeedsDriver, &DM::EFTOpenPeKaOReport, Data);
    }
    bool EFTPrintPeKaOReportItem(const Ref<ITarqFPEFTPeKaOReportItem>& Data) {
        return Drive(kNeedsDriver, &DM::EFTPrintPeKaOReportItem, Data);
    }
    bool EFTClosePeKaOReport(const Ref<ITarqFPEFTPeKaOReportEnd>& Data) {
        return Drive(kNeedsDriver, &DM::EFTClosePeKaOReport, Data);
    }
    bool EFTOpenReconciliationReport(const Ref<ITarqFPEFTReconciliationReportBeg>& Data) {
        return Drive(kNeedsDriver, &DM::EFTOpenReconciliationReport, Data);
    }
    bool EFTPrintReconciliationReportItem(const Ref<ITarqFPEFTReconciliationReportItem>& Data) {
        return Drive(kNeedsDriver, &DM::EFTPrintReconciliationReportItem, Data);
    }
    bool EFTCloseReconciliationReport(const Ref<ITarqFPEFTReconciliationReportEnd>& Data) {
        return Drive(kNeedsDriver, &DM::EFTCloseReconciliationReport, Data);
    }
    bool EFTPrintReconciliationReportDuplicate() {
        // Takes no data object, like EFTPrintReceiptDuplicate.
        return Drive(kNeedsDriver, &DM::EFTPrintReconciliationReportDuplicate);
    }
    bool LOYOpenReceipt(const Ref<ITarqFPLOYReceipt>& Data) {
        // The loyalty receipt members all take the same ITarqFPLOYReceipt type, from opening
        // through lines, errors and closing.
        return Drive(kNeedsDriver, &DM::LOYOpenReceipt, Data);
    }
    bool LOYPrintReceiptLines(const Ref<ITarqFPLOYReceipt>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintReceiptLines, Data);
    }
    bool LOYPrintReceiptErrors(const Ref<ITarqFPLOYReceipt>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintReceiptErrors, Data);
    }
    bool LOYCloseReceipt(const Ref<ITarqFPLOYReceipt>& Data) {
        return Drive(kNeedsDriver, &DM::LOYCloseReceipt, Data);
    }
    bool LOYPrintReceipt(const Ref<ITarqFPLOYReceipt>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintReceipt, Data);
    }
    bool LOYPrintReceiptDuplicate() { return Drive(kNeedsDriver, &DM::LOYPrintReceiptDuplicate); }
    bool LOYOpenDetailedReport(const Ref<ITarqFPLOYDetailedReportBeg>& Data) {
        return Drive(kNeedsDriver, &DM::LOYOpenDetailedReport, Data);
    }
    bool LOYPrintDetailedReportItem(const Ref<ITarqFPLOYDetailedReportItem>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintDetailedReportItem, Data);
    }
    bool LOYCloseDetailedReport(const Ref<ITarqFPLOYDetailedReportEnd>& Data) {
        return Drive(kNeedsDriver, &DM::LOYCloseDetailedReport, Data);
    }
    bool LOYOpenSummaryReport(const Ref<ITarqFPLOYSummaryReportBeg>& Data) {
        return Drive(kNeedsDriver, &DM::LOYOpenSummaryReport, Data);
    }
    bool LOYPrintSummaryReportItem(const Ref<ITarqFPLOYSummaryReportItem>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintSummaryReportItem, Data);
    }
    bool LOYCloseSummaryReport(const Ref<ITarqFPLOYSummaryReportEnd>& Data) {
        return Drive(kNeedsDriver, &DM::LOYCloseSummaryReport, Data);
    }
    bool LOYPrintInitializationReport(const Ref<ITarqFPLOYInitializationReport>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintInitializationReport, Data);
    }
    bool LOYOpenParametersReport(const Ref<ITarqFPLOYParametersReportBeg>& Data) {
        return Drive(kNeedsDriver, &DM::LOYOpenParametersReport, Data);
    }
    bool LOYPrintParametersReportItem(const Ref<ITarqFPLOYParametersReportItem>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintParametersReportItem, Data);
    }
    bool LOYCloseParametersReport(const Ref<ITarqFPLOYParametersReportEnd>& Data) {
        return Drive(kNeedsDriver, &DM::LOYCloseParametersReport, Data);
    }
    // The only loyalty report opener with no data object; its matching close also takes none.
    bool LOYOpenOptionsReport() { return Drive(kNeedsDriver, &DM::LOYOpenOptionsReport); }
    bool LOYPrintOptionsReportItem(const Ref<ITarqFPLOYOptionsReportItem>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintOptionsReportItem, Data);
    }
    bool LOYCloseOptionsReport() { return Drive(kNeedsDriver, &DM::LOYCloseOptionsReport); }
    bool LOYPrintCustomerRegistration(const Ref<ITarqFPLOYCustomerRegistration>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintCustomerRegistration, Data);
    }
    bool LOYPrintCustomerPassword(const Ref<ITarqFPLOYCustomerPassword>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintCustomerPassword, Data);
    }
    bool MedicineValuation(std::int32_t Action, const Ref<ITarqFPMedicine>& Drug,
                           const Ref<ITarqFPValuation>& Valuation, const Ref<ITarqFPStaff>& Staff,
                           std::int32_t PrintFlags, bool Cut) {
        // Action, the drug, valuation and staff objects, print flags and the cut flag all reach
        // DM::MedicineValuation in this order.
        return Drive(kNeedsDriver, &DM::MedicineValuation, Action, Drug, Valuation, Staff,
                     PrintFlags, Cut);
    }
    bool MedicineOrder(const Ref<ITarqFPOrder>& Order, const Ref<ITarqFPStaff>& Staff,
                       std::int32_t PrintFlags, std::int32_t CopyCount) {
        return Drive(kNeedsDriver, &DM::MedicineOrder, Order, Staff, PrintFlags, CopyCount);
    }
    bool PrescriptionValuation(std::int32_t Action, const Ref<ITarqFPPrescription>& Prescription,
                               const Ref<ITarqFPValuation>& Valuation,
                               const Ref<ITarqFPStaff>& Staff, std::int32_t PrintFlags) {
        return Drive(kNeedsDriver, &DM::PrescriptionValuation, Action, Prescription, Valuation,
                     Staff, PrintFlags);
    }
    // Pharmacy members need a driver; the receipt item adds Charge and Prescription to the usual
    // name, tax rate, price, quantity and value.
    bool PharmacyOpenReceipt() { return Drive(kNeedsDriver, &DM::PharmacyOpenReceipt); }
    bool PharmacyReceiptItem(const std::string& Name, const std::string& TaxRate, Currency Price,
                             double Qtty, const std::string& QttyUnit, Currency Value,
                             Currency Charge, const std::string& Prescription) {
        return Drive(kNeedsDriver, &DM::PharmacyReceiptItem, Name, TaxRate, Price, Qtty, QttyUnit,
                     Value, Charge, Prescription);
    }
    bool PharmacyCloseReceipt(const Ref<ITarqFPReceiptSummary>& ReceiptSummary) {
        return Drive(kNeedsDriver, &DM::PharmacyCloseReceipt, ReceiptSummary);
    }
    bool PharmacyCashReport(const Ref<ITarqFPCashReport>& CashReport) {
        return Drive(kNeedsDriver, &DM::PharmacyCashReport, CashReport);
    }
    bool PRPOpenReceipt(const Ref<ITarqFPPRPReceipt>& Data) {
        // The PRP receipt members share one ITarqFPPRPReceipt type, mirroring the loyalty receipt
        // members.
        return Drive(kNeedsDriver, &DM::PRPOpenReceipt, Data);
    }
    bool PRPPrintReceiptLines(const Ref<ITarqFPPRPReceipt>& Data) {
        return Drive(kNeedsDriver, &DM::PRPPrintReceiptLines, Data);
    }
    bool PRPPrintReceiptErrors(const Ref<ITarqFPPRPReceipt>& Data) {
        return Drive(kNeedsDriver, &DM::PRPPrintReceiptErrors, Data);
    }
    bool PRPCloseReceipt(const Ref<ITarqFPPRPReceipt>& Data) {
        return Drive(kNeedsDriver, &DM::PRPCloseReceipt, Data);
    }
    bool PRPPrintReceipt(const Ref<ITarqFPPRPReceipt>& Data) {
        return Drive(kNeedsDriver, &DM::PRPPrintReceipt, Data);
    }
    bool PRPPrintReceiptDuplicate() { return Drive(kNeedsDriver, &DM::PRPPrintReceiptDuplicate); }
    bool PRPOpenReport(const Ref<ITarqFPPRPReportBeg>& Data) {
        return Drive(kNeedsDriver, &DM::PRPOpenReport, Data);
    }
    bool PRPPrintReportItem(const Ref<ITarqFPPRPReportItem>& Data) {
        return Drive(kNeedsDriver, &DM::PRPPrintReportItem, Data);
    }
    bool PRPCloseReport(const Ref<ITarqFPPRPReportEnd>& Data) {
        return Drive(kNeedsDriver, &DM::PRPCloseReport, Data);
    }
    bool InvoiceOpen(const Ref<ITarqFPInvoiceOpenParameters>& Parameters) {
        // Invoice objects come from CreateInvoiceOpenParameters, CreateInvoiceItem and
        // CreateInvoiceCloseParameters, which need no driver.
        return Drive(kNeedsDriver, &DM::InvoiceOpen, Parameters);
    }
    bool InvoicePrintItem(const Ref<ITarqFPInvoiceItem>& Item) {
        return Drive(kNeedsDriver, &DM::InvoicePrintItem, Item);
    }
    bool InvoiceClose(const Ref<ITarqFPInvoiceCloseParameters>& Parameters) {
        return Drive(kNeedsDriver, &DM::InvoiceClose, Parameters);
    }
    bool InvoiceCancel() { return Drive(kNeedsDriver, &DM::InvoiceCancel); }
    bool PLUInsert(const Ref<ITarqFPPLU>& PLU) { return Drive(kNeedsDriver, &DM::PLUInsert, PLU); }
    bool PLUDelete(std::int32_t PLUIndex1, std::int32_t PLUIndex2) {
        return Drive(kNeedsDriver, &DM::PLUDelete, PLUIndex1, PLUIndex2);
    }
    bool PLUReadFirst(std::int32_t PLUIndex1, std::int32_t PLUIndex2, const Ref<ITarqFPPLU>& PLU) {
        // The two indexes and the PLU object are all passed as input; PLUReadNext carries only the
        // PLU object.
        return Drive(kNeedsDriver, &DM::PLUReadFirst, PLUIndex1, PLUIndex2, PLU);
    }
    bool PLUReadNext(const Ref<ITarqFPPLU>& PLU) {
        return Drive(kNeedsDriver, &DM::PLUReadNext, PLU);
    }
    bool PLUEndOfData() { return Drive(kNeedsDriver, &DM::PLUEndOfData); }
    bool PLUPrint(std::int32_t PLUIndex1, std::int32_t PLUIndex2) {
        return Drive(kNeedsDriver, &DM::PLUPrint, PLUIndex1, PLUIndex2);
    }
    bool ReadPLUDBInfo(std::int32_t& TotalPLUCount, std::int32_t& CurrentPLUCount,
                       std::int32_t& Precision) {
        // All three counts come back through plain int32 references.
        return Drive(kNeedsDriver, &DM::ReadPLUDBInfo, TotalPLUCount, CurrentPLUCount, Precision);
    }
    bool InitPC2Port() { return Drive(kNeedsDriver, &DM::InitPC2Port); }
    bool SetPC2NotificationMode(std::int32_t Action, std::int32_t Mode, std::int32_t LockMode) {
        return Drive(kNeedsDriver, &DM::SetPC2NotificationMode, Action, Mode, LockMode);
    }
    bool ReadPC2NotificationInfo(std::int32_t& Mode, std::int32_t& LockMode) {
        return Drive(kNeedsDriver, &DM::ReadPC2NotificationInfo, Mode, LockMode);
    }
    bool WaitForPC2Notification(std::int32_t CheckInterval, std::int32_t WaitTimeout,
                                bool& PowerOff) {
        // CheckInterval and WaitTimeout are input; PowerOff is a bool& the operation can set.
        return Drive(kNeedsDriver, &DM::WaitForPC2Notification, CheckInterval, WaitTimeout,
                     PowerOff);
    }
    bool GetPC2NotificationFlags(std::int32_t& Flags) {
        return Drive(kNeedsDriver, &DM::GetPC2NotificationFlags, Flags);
    }
    bool AUXPortSetup(std::int32_t Port, const std::string& ConfigString) {
        return Drive(kNeedsDriver, &DM::AUXPortSetup, Port, ConfigString);
    }
    bool AUXPortRead(std::int32_t Port, std::string& Data, std::int32_t& Length) {
        // Data is wrapped with InOut, while Length is a plain int32 reference.
        return Drive(kNeedsDriver, &DM::AUXPortRead, Port, InOut(Data), Length);
    }
    bool AUXPortReadQueueLength(std::int32_t Port, std::int32_t Queue, std::int32_t& Length) {
        return Drive(kNeedsDriver, &DM::AUXPortReadQueueLength, Port, Queue, Length);
    }
    bool AUXPortReset(std::int32_t Port, std::int32_t Queue) {
        return Drive(kNeedsDriver, &DM::AUXPortReset, Port, Queue);
    }
    bool AUXPortWrite(std::int32_t Port, const std::string& Data) {
        return Drive(kNeedsDriver, &DM::AUXPortWrite, Port, Data);
    }
    bool AUXPortGetLineState(std::int32_t Port, std::int32_t Line, std::int32_t& State) {
        // State comes back through its reference; AUXPortSetLineState below takes it by value.
        return Drive(kNeedsDriver, &DM::AUXPortGetLineState, Port, Line, State);
    }
    bool AUXPortSetLineState(std::int32_t Port, std::int32_t Line, std::int32_t State) {
        return Drive(kNeedsDriver, &DM::AUXPortSetLineState, Port, Line, State);
    }
    std::string Packet(const std::string& Data, bool AddCRC, bool AddFrame) {
        // Returns a std::string through FromDriver. Because it needs a driver, Driver throws
        // first, so Drive's empty-string default is never its answer.
        return Drive(kNeedsDriver, &DM::Packet, Data, AddCRC, AddFrame);
    }
    bool Send(const std::string& Packet) { return Drive(kNeedsDriver, &DM::Send, Packet); }
    bool Read(std::string& Packet, std::int32_t Length, const std::string& Terminator) {
        // Packet is wrapped with InOut so the bytes read can reach the caller; Length and
        // Terminator are input.
        return Drive(kNeedsDriver, &DM::Read, InOut(Packet), Length, Terminator);
    }

private:
    // Fails means Driver throws when there is no driver; Quiet means Driver returns null and Drive
    // answers with a default.
    enum class NoDriver { Fails, Quiet };
    static constexpr NoDriver kQuiet = NoDriver::Quiet;
    // Members pass kNeedsDriver for the Fails rule and kQuiet for the Quiet rule. Changing a
    // member's constant changes what its callers see when no driver is set.
    static constexpr NoDriver kNeedsDriver = NoDriver::Fails;

    // Private, so a control can only come from Create, which hands out a Ref.
    explicit TTarqFiscalPrinter(const TDriverRegistry& drivers);

    // The current driver; without one, null for quiet members and "No printer driver" else.
    DM* Driver(NoDriver rule) const;

    // Calls a driver operation with the arguments converted at the boundary.
    template <class R, class... P, class... A>
    R Drive(NoDriver rule, R (DM::*operation)(P...), A&&... args) {
        using namespace boundary;
        // Driver runs first, so for a needs-driver member the exception comes before any argument
        // is converted or any operation called.
        DM* driver = Driver(rule);
        // if constexpr picks the branch at compile time, so a void operation never needs R{} and a
        // valued operation never takes the void path.
        if constexpr (std::is_void_v<R>) {
            // With no driver the call is skipped silently; only a quiet member reaches this point
            // without a driver, since the other rule has already thrown.
            if (driver) (driver->*operation)(ToDriver(std::forward<A>(args))...);
        } else {
            // R{} gives false for bool, 0 for int32 and an empty string for std::string. For
            // example, a quiet Refresh with no driver returns false here without converting
            // anything.
            if (!driver) return R{};
            // Arguments are forwarded, so rvalues stay rvalues when ToDriver sees them, and
            // FromDriver's result must convert to R.
            return FromDriver((driver->*operation)(ToDriver(std::forward<A>(args))...));
        }
    }
    // Only strings and dates get a wrapper; the other out parameters, such as bool&,
    // std::int32_t&, Currency& and double&, reach Drive as plain references.
    static boundary::TextInOut InOut(std::string& text) { return boundary::TextInOut(text); }
    static boundary::DateInOut InOut(Date& date) { return boundary::DateInOut(date); }

    // Shared by all four section kinds; section selects which one and i the entry within it.
    std::int32_t SectionCount(TextSection section) const;
    std::string Section(TextSection section, std::int32_t i) const;
    void SetSection(TextSection section, std::int32_t i, const std::string& text);

    // Held by value, so the form is built with the control and destroyed with it.
    TTarqFiscalPrinterForm FForm;
    std::uint32_t FRotCookie = 0;  // 0: not in the running object table
    // Holds the TAXRatesUsed count that SetIRTaxRatesUsed writes with no checks; it lives on the
    // control, not the driver.
    TarqFPTaxRates FStagedRates;
    // Same record type as ProgramTaxRatesEx's RateNames record, kept on the control.
    TarqFPTaxRateNames FStagedRateNames;
    // A second TarqFPTaxRateNames, held apart from FStagedRateNames for the rate infos.
    TarqFPTaxRateNames FStagedRateInfos;
    // The same TarqFPPaymentValues type that CloseReceiptEx takes as Payment, held on the control.
    TarqFPPaymentValues FStagedPayments;
};

}  // namespace tarq
