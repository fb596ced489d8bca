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
#include "driverlib/objects/fiscal_memory_record.h"
#include "driverlib/objects/option.h"
#include "driverlib/objects/plu.h"
#include "driverlib/objects/printer_info.h"
#include "driverlib/objects/receipt.h"
#include "driverlib/objects/receipt_item.h"
#include "driverlib/objects/receipt_summary.h"
#include "driverlib/objects/variant_list.h"
#include "driverlib/protocol/driver_registry.h"
#include "platform/automation/activex_control.h"
#include "platform/automation/dispatchable.h"
#include "platform/automation/member_table.h"

namespace tarq {

class TTarqFiscalPrinter : public TLumoActiveXControl {
    using DM = TTarqFiscalPrinterDM;

public:
    static constexpr std::string_view kInterfaceName = "ITarqFiscalPrinter";

    // A new control registered in the running object table; `drivers` outlives it (the
    // library's own registry unless a host or test brings another).
    static Ref<TTarqFiscalPrinter> Create(const TDriverRegistry& drivers);
    static Ref<TTarqFiscalPrinter> Create();
    ~TTarqFiscalPrinter() override;

    const InterfaceInfo& interfaceInfo() const override;
    std::string errorSource() const override;
    // The one page a container lists for the control: the main property page.
    std::vector<std::string> PropertyPages() const override;

    TTarqFiscalPrinterForm& Form() { return FForm; }
    const TTarqFiscalPrinterForm& Form() const { return FForm; }
    bool InRunningObjectTable() const { return FRotCookie != 0; }

    // --- Port, driver and printer state ---
    std::string GetPortName() const;
    void SetPortName(const std::string& Value);
    std::string GetPortConfigString() const;
    void SetPortConfigString(const std::string& Value);
    std::int32_t GetTimeout();
    void SetTimeout(std::int32_t Value);
    bool GetActive() const;
    void SetActive(bool Value);
    std::string GetPrinterDriver() const;
    void SetPrinterDriver(const std::string& Value);
    bool Open();
    void Close();
    bool ReadDLEStatusV(Variant& OnLine, Variant& PaperOut, Variant& Error);
    bool GetLastCmdOK() const;
    std::int32_t GetLastError() const;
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
    double GetIRPrnTaxRates(std::int32_t i) const;
    TarqFPTaxRateNames GetPrnTaxRateNames() const;
    std::string GetIRPrnTaxRateNames(std::int32_t i) const;
    std::int32_t GetIRPrnTaxRatesUsed() const;
    TarqFPSaleTotals GetPrnSaleTotals() const;
    Currency GetIRPrnSaleTotals(std::int32_t i) const;
    TarqFPSaleTotals GetPrnReturnTotals() const;
    Currency GetIRPrnReturnTotals(std::int32_t i) const;
    std::int32_t GetIRTaxRatesUsed() const { return FStagedRates.TAXRatesUsed; }
    void SetIRTaxRatesUsed(std::int32_t Value) { FStagedRates.TAXRatesUsed = Value; }
    double GetIRTaxRates(std::int32_t i) const;
    void SetIRTaxRates(std::int32_t i, double Value);
    std::string GetIRTaxRateNames(std::int32_t i) const;
    void SetIRTaxRateNames(std::int32_t i, const std::string& Value);
    std::string GetIRTaxRateInfos(std::int32_t i) const;
    void SetIRTaxRateInfos(std::int32_t i, const std::string& Value);
    bool ProgramTaxRates(double TAXARate, double TAXBRate, double TAXCRate, double TAXDRate,
                         double TAXERate, double TAXFRate, double TAXGRate, double TAXHRate,
                         double TAXIRate, double TAXJRate);
    // RateNames and RateInfos: a TarqFPTaxRateNames record, or empty for none.
    bool ProgramTaxRatesEx(const TarqFPTaxRates& Rates, Variant& RateNames, Variant& RateInfos);
    bool ProgramTaxRatesExIR();

    // --- Text sections ---
    std::int32_t GetHeaderTxtSectionCount() const { return SectionCount(TextSection::Header); }
    std::string GetHeaderTxtSections(std::int32_t i) const {
        return Section(TextSection::Header, i);
    }
    void SetHeaderTxtSections(std::int32_t i, const std::string& Value) {
        SetSection(TextSection::Header, i, Value);
    }
    std::int32_t GetItemTxtSectionCount() const { return SectionCount(TextSection::Item); }
    std::string GetItemTxtSections(std::int32_t i) const { return Section(TextSection::Item, i); }
    void SetItemTxtSections(std::int32_t i, const std::string& Value) {
        SetSection(TextSection::Item, i, Value);
    }
    std::int32_t GetFooterTxtSectionCount() const { return SectionCount(TextSection::Footer); }
    std::string GetFooterTxtSections(std::int32_t i) const {
        return Section(TextSection::Footer, i);
    }
    void SetFooterTxtSections(std::int32_t i, const std::string& Value) {
        SetSection(TextSection::Footer, i, Value);
    }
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
    bool ReceiptItemEx(const std::string& Name, const std::string& TaxRate, Currency Price,
                       double Qtty, const std::string& QttyUnit, Currency Value, Currency Discount,
                       std::int32_t DiscountType);
    bool CloseReceiptExIR(Currency TotalSale, Currency Discount, std::int32_t DiscountType);
    Currency GetIRPaymentValues(std::int32_t i) const;
    void SetIRPaymentValues(std::int32_t i, Currency Value);
    bool PaymentItem(std::int32_t AmountType, const std::string& Name, Currency Value);

    // --- Electronic copy reads answered as results ---
    std::string SDFileName();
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
    // Objects of later parts of the library: E_NOTIMPL until they exist.
    Ref<Dispatchable> CreateSDIDFile();
    Ref<Dispatchable> CreateInvoiceOpenParameters();
    Ref<Dispatchable> CreateInvoiceItem();
    Ref<Dispatchable> CreateInvoiceCloseParameters();

    // --- Members that hand their arguments to the driver operation of the same name ---
    void ResetPort() { Drive(kQuiet, &DM::ResetPort); }
    bool Refresh() { return Drive(kQuiet, &DM::Refresh); }
    bool RefreshPrinterInfo() { return Drive(kQuiet, &DM::RefreshPrinterInfo); }
    bool ReadPrinterInfo(const Ref<ITarqPrnInfo>& Info, std::int32_t InfoType) {
        return Drive(kNeedsDriver, &DM::ReadPrinterInfo, Info, InfoType);
    }
    bool ReadVersion(std::string& Device, std::string& Version) {
        return Drive(kNeedsDriver, &DM::ReadVersion, InOut(Device), InOut(Version));
    }
    bool ReadDLEStatus(bool& OnLine, bool& PaperOut, bool& Error) {
        return Drive(kNeedsDriver, &DM::ReadDLEStatus, OnLine, PaperOut, Error);
    }
    bool IsSupported(std::int32_t Feature) { return Drive(kQuiet, &DM::IsSupported, Feature); }
    bool Beep() { return Drive(kQuiet, &DM::Beep); }
    bool Feed(std::int32_t LinesCount) { return Drive(kNeedsDriver, &DM::Feed, LinesCount); }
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
        return Drive(kQuiet, &DM::ProgramHeader, HeaderValue, HeaderIndex, HeaderOptions);
    }
    bool ProgramIDNo(const std::string& IDNoValue, std::int32_t IDNoIndex, std::int32_t IDNoOptions,
                     const std::string& IDNoText) {
        return Drive(kQuiet, &DM::ProgramIDNo, IDNoValue, IDNoIndex, IDNoOptions, IDNoText);
    }
    bool ProgramClock(Date PresentTime) { return Drive(kQuiet, &DM::ProgramClock, PresentTime); }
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
        return Drive(kNeedsDriver, &DM::ReadExchangeRate, CurrencyName, ExchangeRate);
    }
    bool OpenReceipt() { return Drive(kQuiet, &DM::OpenReceipt); }
    bool OpenReceiptEx(std::int32_t RcpType, std::int32_t RcpMode, std::int32_t ItemsCount) {
        return Drive(kQuiet, &DM::OpenReceiptEx, RcpType, RcpMode, ItemsCount);
    }
    bool ReceiptItemEx2(const std::string& Name, const std::string& TaxRate, Currency Price,
                        double Qtty, const std::string& QttyUnit, Currency Value, Currency Discount,
                        std::int32_t DiscountType, std::int32_t DiscountNameIndex,
                        const std::string& DiscountName) {
        return Drive(kNeedsDriver, &DM::ReceiptItemEx2, Name, TaxRate, Price, Qtty, QttyUnit, Value,
                     Discount, DiscountType, DiscountNameIndex, DiscountName);
    }
    bool PrintReceiptItem(const Ref<ITarqFPReceiptItem>& Item) {
        return Drive(kNeedsDriver, &DM::PrintReceiptItem, Item);
    }
    bool AbortReceipt() { return Drive(kQuiet, &DM::AbortReceipt); }
    bool CloseReceipt(Currency TotalSale, Currency Paid, Currency Discount,
                      std::int32_t DiscountType) {
        return Drive(kQuiet, &DM::CloseReceipt, TotalSale, Paid, Discount, DiscountType);
    }
    bool CloseReceiptEx(Currency TotalSale, const TarqFPPaymentValues& Payment, Currency Discount,
                        std::int32_t DiscountType) {
        return Drive(kQuiet, &DM::CloseReceiptEx, TotalSale, Payment, Discount, DiscountType);
    }
    bool CloseReceiptEx2(const Ref<ITarqFPReceiptSummary>& ReceiptSummary) {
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
    bool DailyReport() { return Drive(kQuiet, &DM::DailyReport); }
    bool DailyReportEx(Date PresentDate) {
        return Drive(kNeedsDriver, &DM::DailyReportEx, PresentDate);
    }
    bool PrintDailyReportX() { return Drive(kNeedsDriver, &DM::PrintDailyReportX); }
    bool PeriodicalReport(Date FromDate, Date ToDate, std::int32_t ReportType) {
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
        return Drive(kNeedsDriver, &DM::EFTReadLastReceiptData, InOut(PaymentAmount),
                     InOut(DiscountAmount), InOut(POSName), InOut(CashierName),
                     InOut(ReceiptNumber));
    }
    bool ReadDocumentInfo(std::int32_t& Number, bool& ZeroTotals) {
        return Drive(kNeedsDriver, &DM::ReadDocumentInfo, Number, ZeroTotals);
    }
    bool ReadTransactionInfo(std::int32_t AmountsToRead, std::int32_t& TransactionState,
                             const Ref<ITarqFPAmounts>& Amounts) {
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
        return Drive(kNeedsDriver, &DM::FMReadFirst, FMRecord, RangeType, RangeBeg);
    }
    bool FMReadNext(const Ref<ITarqFPFiscalMemoryRecord>& FMRecord) {
        return Drive(kNeedsDriver, &DM::FMReadNext, FMRecord);
    }
    bool FMEndOfData() { return Drive(kNeedsDriver, &DM::FMEndOfData); }
    bool SDReadFirst(std::string& Buffer, std::int32_t RangeType, const std::string& SDFolder,
                     const std::string& RangeBeg, const std::string& RangeEnd) {
        return Drive(kNeedsDriver, &DM::SDReadFirst, InOut(Buffer), RangeType, SDFolder, RangeBeg,
                     RangeEnd);
    }
    bool SDReadNext(std::string& Buffer) {
        return Drive(kNeedsDriver, &DM::SDReadNext, InOut(Buffer));
    }
    bool SDEndOfFile() { return Drive(kNeedsDriver, &DM::SDEndOfFile); }
    bool SDEndOfData() { return Drive(kNeedsDriver, &DM::SDEndOfData); }
    bool SDReadFile(const std::string& FileName, const Ref<ITarqFPVariantList>& FileData) {
        return Drive(kNeedsDriver, &DM::SDReadFile, FileName, FileData);
    }
    bool SDReadIDFile(const Ref<Dispatchable>& SDIDFile) {
        return Drive(kNeedsDriver, &DM::SDReadIDFile,
                     NoObject<ITarqFPSDIDFile>(SDIDFile, "ITarqFPSDIDFile"));
    }
    bool EFTAuthorize(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::EFTAuthorize,
                     NoObject<ITarqFPEFTAuthorization>(Data, "ITarqFPEFTAuthorization"));
    }
    bool EFTControlPanel(std::string& ErrorCode, std::string& Message) {
        return Drive(kNeedsDriver, &DM::EFTControlPanel, InOut(ErrorCode), InOut(Message));
    }
    bool EFTFinalize(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::EFTFinalize,
                     NoObject<ITarqFPEFTFinalization>(Data, "ITarqFPEFTFinalization"));
    }
    bool EFTPrintReceipt(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::EFTPrintReceipt,
                     NoObject<ITarqFPEFTReceipt>(Data, "ITarqFPEFTReceipt"));
    }
    bool EFTPrintReceiptDuplicate() { return Drive(kNeedsDriver, &DM::EFTPrintReceiptDuplicate); }
    bool ReadEFTAuthorizationStatus(const Ref<Dispatchable>& Status) {
        return Drive(
            kNeedsDriver, &DM::ReadEFTAuthorizationStatus,
            NoObject<ITarqFPEFTAuthorizationStatus>(Status, "ITarqFPEFTAuthorizationStatus"));
    }
    bool EFTOpenDetailedReport(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::EFTOpenDetailedReport,
                     NoObject<ITarqFPEFTDetailedReportBeg>(Data, "ITarqFPEFTDetailedReportBeg"));
    }
    bool EFTPrintDetailedReportItem(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::EFTPrintDetailedReportItem,
                     NoObject<ITarqFPEFTDetailedReportItem>(Data, "ITarqFPEFTDetailedReportItem"));
    }
    bool EFTCloseDetailedReport(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::EFTCloseDetailedReport,
                     NoObject<ITarqFPEFTDetailedReportEnd>(Data, "ITarqFPEFTDetailedReportEnd"));
    }
    bool EFTOpenSummaryReport(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::EFTOpenSummaryReport,
                     NoObject<ITarqFPEFTSummaryReportBeg>(Data, "ITarqFPEFTSummaryReportBeg"));
    }
    bool EFTPrintSummaryReportItem(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::EFTPrintSummaryReportItem,
                     NoObject<ITarqFPEFTSummaryReportItem>(Data, "ITarqFPEFTSummaryReportItem"));
    }
    bool EFTCloseSummaryReport(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::EFTCloseSummaryReport,
                     NoObject<ITarqFPEFTSummaryReportEnd>(Data, "ITarqFPEFTSummaryReportEnd"));
    }
    bool EFTOpenPeKaOReport(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::EFTOpenPeKaOReport,
                     NoObject<ITarqFPEFTPeKaOReportBeg>(Data, "ITarqFPEFTPeKaOReportBeg"));
    }
    bool EFTPrintPeKaOReportItem(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::EFTPrintPeKaOReportItem,
                     NoObject<ITarqFPEFTPeKaOReportItem>(Data, "ITarqFPEFTPeKaOReportItem"));
    }
    bool EFTClosePeKaOReport(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::EFTClosePeKaOReport,
                     NoObject<ITarqFPEFTPeKaOReportEnd>(Data, "ITarqFPEFTPeKaOReportEnd"));
    }
    bool EFTOpenReconciliationReport(const Ref<Dispatchable>& Data) {
        return Drive(
            kNeedsDriver, &DM::EFTOpenReconciliationReport,
            NoObject<ITarqFPEFTReconciliationReportBeg>(Data, "ITarqFPEFTReconciliationReportBeg"));
    }
    bool EFTPrintReconciliationReportItem(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::EFTPrintReconciliationReportItem,
                     NoObject<ITarqFPEFTReconciliationReportItem>(
                         Data, "ITarqFPEFTReconciliationReportItem"));
    }
    bool EFTCloseReconciliationReport(const Ref<Dispatchable>& Data) {
        return Drive(
            kNeedsDriver, &DM::EFTCloseReconciliationReport,
            NoObject<ITarqFPEFTReconciliationReportEnd>(Data, "ITarqFPEFTReconciliationReportEnd"));
    }
    bool EFTPrintReconciliationReportDuplicate() {
        return Drive(kNeedsDriver, &DM::EFTPrintReconciliationReportDuplicate);
    }
    bool LOYOpenReceipt(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::LOYOpenReceipt,
                     NoObject<ITarqFPLOYReceipt>(Data, "ITarqFPLOYReceipt"));
    }
    bool LOYPrintReceiptLines(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintReceiptLines,
                     NoObject<ITarqFPLOYReceipt>(Data, "ITarqFPLOYReceipt"));
    }
    bool LOYPrintReceiptErrors(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintReceiptErrors,
                     NoObject<ITarqFPLOYReceipt>(Data, "ITarqFPLOYReceipt"));
    }
    bool LOYCloseReceipt(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::LOYCloseReceipt,
                     NoObject<ITarqFPLOYReceipt>(Data, "ITarqFPLOYReceipt"));
    }
    bool LOYPrintReceipt(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintReceipt,
                     NoObject<ITarqFPLOYReceipt>(Data, "ITarqFPLOYReceipt"));
    }
    bool LOYPrintReceiptDuplicate() { return Drive(kNeedsDriver, &DM::LOYPrintReceiptDuplicate); }
    bool LOYOpenDetailedReport(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::LOYOpenDetailedReport,
                     NoObject<ITarqFPLOYDetailedReportBeg>(Data, "TarqFPLOYDetailedReportBeg"));
    }
    bool LOYPrintDetailedReportItem(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintDetailedReportItem,
                     NoObject<ITarqFPLOYDetailedReportItem>(Data, "TarqFPLOYDetailedReportItem"));
    }
    bool LOYCloseDetailedReport(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::LOYCloseDetailedReport,
                     NoObject<ITarqFPLOYDetailedReportEnd>(Data, "TarqFPLOYDetailedReportEnd"));
    }
    bool LOYOpenSummaryReport(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::LOYOpenSummaryReport,
                     NoObject<ITarqFPLOYSummaryReportBeg>(Data, "TarqFPLOYSummaryReportBeg"));
    }
    bool LOYPrintSummaryReportItem(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintSummaryReportItem,
                     NoObject<ITarqFPLOYSummaryReportItem>(Data, "TarqFPLOYSummaryReportItem"));
    }
    bool LOYCloseSummaryReport(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::LOYCloseSummaryReport,
                     NoObject<ITarqFPLOYSummaryReportEnd>(Data, "TarqFPLOYSummaryReportEnd"));
    }
    bool LOYPrintInitializationReport(const Ref<Dispatchable>& Data) {
        return Drive(
            kNeedsDriver, &DM::LOYPrintInitializationReport,
            NoObject<ITarqFPLOYInitializationReport>(Data, "ITarqFPLOYInitializationReport"));
    }
    bool LOYOpenParametersReport(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::LOYOpenParametersReport,
                     NoObject<ITarqFPLOYParametersReportBeg>(Data, "TarqFPLOYParametersReportBeg"));
    }
    bool LOYPrintParametersReportItem(const Ref<Dispatchable>& Data) {
        return Drive(
            kNeedsDriver, &DM::LOYPrintParametersReportItem,
            NoObject<ITarqFPLOYParametersReportItem>(Data, "TarqFPLOYParametersReportItem"));
    }
    bool LOYCloseParametersReport(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::LOYCloseParametersReport,
                     NoObject<ITarqFPLOYParametersReportEnd>(Data, "TarqFPLOYParametersReportEnd"));
    }
    bool LOYOpenOptionsReport() { return Drive(kNeedsDriver, &DM::LOYOpenOptionsReport); }
    bool LOYPrintOptionsReportItem(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintOptionsReportItem,
                     NoObject<ITarqFPLOYOptionsReportItem>(Data, "ITarqFPLOYOptionsReportItem"));
    }
    bool LOYCloseOptionsReport() { return Drive(kNeedsDriver, &DM::LOYCloseOptionsReport); }
    bool LOYPrintCustomerRegistration(const Ref<Dispatchable>& Data) {
        return Drive(
            kNeedsDriver, &DM::LOYPrintCustomerRegistration,
            NoObject<ITarqFPLOYCustomerRegistration>(Data, "ITarqFPLOYCustomerRegistration"));
    }
    bool LOYPrintCustomerPassword(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::LOYPrintCustomerPassword,
                     NoObject<ITarqFPLOYCustomerPassword>(Data, "ITarqFPLOYCustomerPassword"));
    }
    bool MedicineValuation(std::int32_t Action, const Ref<Dispatchable>& Drug,
                           const Ref<Dispatchable>& Valuation, const Ref<Dispatchable>& Staff,
                           std::int32_t PrintFlags, bool Cut) {
        return Drive(kNeedsDriver, &DM::MedicineValuation, Action,
                     NoObject<ITarqFPMedicine>(Drug, "ITarqFPMedicine"),
                     NoObject<ITarqFPValuation>(Valuation, "ITarqFPValuation"),
                     NoObject<ITarqFPStaff>(Staff, "ITarqFPStaff"), PrintFlags, Cut);
    }
    bool MedicineOrder(const Ref<Dispatchable>& Order, const Ref<Dispatchable>& Staff,
                       std::int32_t PrintFlags, std::int32_t CopyCount) {
        return Drive(kNeedsDriver, &DM::MedicineOrder,
                     NoObject<ITarqFPOrder>(Order, "ITarqFPOrder"),
                     NoObject<ITarqFPStaff>(Staff, "ITarqFPStaff"), PrintFlags, CopyCount);
    }
    bool PrescriptionValuation(std::int32_t Action, const Ref<Dispatchable>& Prescription,
                               const Ref<Dispatchable>& Valuation, const Ref<Dispatchable>& Staff,
                               std::int32_t PrintFlags) {
        return Drive(kNeedsDriver, &DM::PrescriptionValuation, Action,
                     NoObject<ITarqFPPrescription>(Prescription, "ITarqFPPrescription"),
                     NoObject<ITarqFPValuation>(Valuation, "ITarqFPValuation"),
                     NoObject<ITarqFPStaff>(Staff, "ITarqFPStaff"), PrintFlags);
    }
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
    bool PRPOpenReceipt(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::PRPOpenReceipt,
                     NoObject<ITarqFPPRPReceipt>(Data, "ITarqFPPRPReceipt"));
    }
    bool PRPPrintReceiptLines(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::PRPPrintReceiptLines,
                     NoObject<ITarqFPPRPReceipt>(Data, "ITarqFPPRPReceipt"));
    }
    bool PRPPrintReceiptErrors(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::PRPPrintReceiptErrors,
                     NoObject<ITarqFPPRPReceipt>(Data, "ITarqFPPRPReceipt"));
    }
    bool PRPCloseReceipt(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::PRPCloseReceipt,
                     NoObject<ITarqFPPRPReceipt>(Data, "ITarqFPPRPReceipt"));
    }
    bool PRPPrintReceipt(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::PRPPrintReceipt,
                     NoObject<ITarqFPPRPReceipt>(Data, "ITarqFPPRPReceipt"));
    }
    bool PRPPrintReceiptDuplicate() { return Drive(kNeedsDriver, &DM::PRPPrintReceiptDuplicate); }
    bool PRPOpenReport(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::PRPOpenReport,
                     NoObject<ITarqFPPRPReportBeg>(Data, "TarqFPPRPReportBeg"));
    }
    bool PRPPrintReportItem(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::PRPPrintReportItem,
                     NoObject<ITarqFPPRPReportItem>(Data, "ITarqFPPRPReportItem"));
    }
    bool PRPCloseReport(const Ref<Dispatchable>& Data) {
        return Drive(kNeedsDriver, &DM::PRPCloseReport,
                     NoObject<ITarqFPPRPReportEnd>(Data, "TarqFPPRPReportEnd"));
    }
    bool InvoiceOpen(const Ref<Dispatchable>& Parameters) {
        return Drive(
            kNeedsDriver, &DM::InvoiceOpen,
            NoObject<ITarqFPInvoiceOpenParameters>(Parameters, "ITarqFPInvoiceOpenParameters"));
    }
    bool InvoicePrintItem(const Ref<Dispatchable>& Item) {
        return Drive(kNeedsDriver, &DM::InvoicePrintItem,
                     NoObject<ITarqFPInvoiceItem>(Item, "ITarqFPInvoiceItem"));
    }
    bool InvoiceClose(const Ref<Dispatchable>& Parameters) {
        return Drive(
            kNeedsDriver, &DM::InvoiceClose,
            NoObject<ITarqFPInvoiceCloseParameters>(Parameters, "ITarqFPInvoiceCloseParameters"));
    }
    bool InvoiceCancel() { return Drive(kNeedsDriver, &DM::InvoiceCancel); }
    bool PLUInsert(const Ref<ITarqFPPLU>& PLU) { return Drive(kNeedsDriver, &DM::PLUInsert, PLU); }
    bool PLUDelete(std::int32_t PLUIndex1, std::int32_t PLUIndex2) {
        return Drive(kNeedsDriver, &DM::PLUDelete, PLUIndex1, PLUIndex2);
    }
    bool PLUReadFirst(std::int32_t PLUIndex1, std::int32_t PLUIndex2, const Ref<ITarqFPPLU>& PLU) {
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
        return Drive(kNeedsDriver, &DM::AUXPortGetLineState, Port, Line, State);
    }
    bool AUXPortSetLineState(std::int32_t Port, std::int32_t Line, std::int32_t State) {
        return Drive(kNeedsDriver, &DM::AUXPortSetLineState, Port, Line, State);
    }
    std::string Packet(const std::string& Data, bool AddCRC, bool AddFrame) {
        return Drive(kNeedsDriver, &DM::Packet, Data, AddCRC, AddFrame);
    }
    bool Send(const std::string& Packet) { return Drive(kNeedsDriver, &DM::Send, Packet); }
    bool Read(std::string& Packet, std::int32_t Length, const std::string& Terminator) {
        return Drive(kNeedsDriver, &DM::Read, InOut(Packet), Length, Terminator);
    }

private:
    enum class NoDriver { Fails, Quiet };
    static constexpr NoDriver kQuiet = NoDriver::Quiet;
    static constexpr NoDriver kNeedsDriver = NoDriver::Fails;

    explicit TTarqFiscalPrinter(const TDriverRegistry& drivers);

    // The current driver; without one, null for quiet members and "No printer driver" else.
    DM* Driver(NoDriver rule) const;

    // Calls a driver operation with the arguments converted at the boundary.
    template <class R, class... P, class... A>
    R Drive(NoDriver rule, R (DM::*operation)(P...), A&&... args) {
        using namespace boundary;
        DM* driver = Driver(rule);
        if constexpr (std::is_void_v<R>) {
            if (driver) (driver->*operation)(ToDriver(std::forward<A>(args))...);
        } else {
            if (!driver) return R{};
            return FromDriver((driver->*operation)(ToDriver(std::forward<A>(args))...));
        }
    }
    static boundary::TextInOut InOut(std::string& text) { return boundary::TextInOut(text); }
    static boundary::DateInOut InOut(Date& date) { return boundary::DateInOut(date); }
    template <class Interface>
    static Interface* NoObject(const Ref<Dispatchable>& object, const char* interfaceName) {
        return boundary::NoObject<Interface>(object, interfaceName);
    }

    std::int32_t SectionCount(TextSection section) const;
    std::string Section(TextSection section, std::int32_t i) const;
    void SetSection(TextSection section, std::int32_t i, const std::string& text);

    TTarqFiscalPrinterForm FForm;
    std::uint32_t FRotCookie = 0;  // 0: not in the running object table
    TarqFPTaxRates FStagedRates;
    TarqFPTaxRateNames FStagedRateNames;
    TarqFPTaxRateNames FStagedRateInfos;
    TarqFPPaymentValues FStagedPayments;
};

}  // namespace tarq
