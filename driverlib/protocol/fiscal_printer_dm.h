#pragma once
// The abstract printer driver: everything the control shows about a printer, the exchange with
// it (exchange.h, configured by the model's wire profile), and one virtual operation per printer
// command. The base answers nearly every command with "not supported"; each model driver
// overrides what its printer can do. Operations are named after the automation member that
// reaches them and declared in the order of the driver table.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driverlib/link/printer_channel.h"
#include "driverlib/protocol/command_builder.h"
#include "driverlib/protocol/exchange.h"
#include "driverlib/protocol/fp_object_types.h"
#include "driverlib/protocol/fp_types.h"
#include "driverlib/protocol/native_errors.h"
#include "driverlib/protocol/wire_format.h"
#include "platform/clock.h"
#include "platform/currency.h"

namespace tarq {

enum class TextSection { Header = 0, Item = 1, Footer = 2, Cashier = 3 };
inline constexpr int kTextSectionKinds = 4;

// Settings carried from one driver object to the next when the control changes the driver.
struct TTarqFiscalPrinterProperties {
    std::array<std::vector<std::string>, kTextSectionKinds> Sections;
    double LastRecordDate = 0;
    bool UseExternalDisplay = false;
    bool HuginSveda = false;
    std::string PortName;
    // Unset: the time-out of the configuration string stands.
    std::optional<int> Timeout;
    bool TraceOn = false;
    std::string TraceFolder;
    std::string PortConfigString;
};

// Automation date of 1900-01-01, the "no record yet" date.
inline constexpr double kNoRecordDate = 2.0;

class TTarqFiscalPrinterDM : protected TExchangeHooks {
public:
    // The channel comes from the process's channel factory unless one is given.
    explicit TTarqFiscalPrinterDM(std::unique_ptr<TPrinterChannel> channel = MakeChannel());
    virtual ~TTarqFiscalPrinterDM();
    TTarqFiscalPrinterDM(const TTarqFiscalPrinterDM&) = delete;
    TTarqFiscalPrinterDM& operator=(const TTarqFiscalPrinterDM&) = delete;

    // --- Non-virtual operations the control calls directly ---
    int SectionCount(TextSection section) const;
    // Empty when i is out of range.
    std::string SectionGet(TextSection section, int i) const;
    // i < 0 is taken as 0; lists never grow through the interface.
    void SectionPut(TextSection section, int i, const std::string& text);

    bool LastCmdOK() const { return FLastCmdOK; }
    int LastError() const { return FLastError; }
    int LastNativeError() const { return FLastNativeError; }
    bool LastReceiptOK() const { return FLastReceiptOK; }
    bool PrinterIsFiscal() const { return FPrinterIsFiscal; }
    bool ReceiptIsOpen() const { return FReceiptIsOpen; }
    const TarqFPStatus& PrnStatus() const { return FPrnStatus; }
    const TarqFPTaxRates& PrnTaxRates() const { return FTaxRates; }
    const TarqFPTaxRateNames& PrnTaxRateNames() const { return FTaxRateNames; }
    const TarqFPSaleTotals& PrnSaleTotals() const { return FSaleTotals; }
    const TarqFPSaleTotals& PrnReturnTotals() const { return FReturnTotals; }
    const std::string& PrinterIDNo() const { return FPrinterIDNo; }
    int ReceiptCount() const { return FReceiptCount; }
    double LastRecordDate() const { return FLastRecordDate; }

    void SetPortConfigString(const std::string& config);
    const std::string& GetPortConfigString() const { return FPortConfig; }
    void SetPortName(const std::string& name);
    std::string GetPortName() const;
    bool GetActive() const;
    void SetActive(bool active);
    bool GetUseExternalDisplay() const { return FUseExternalDisplay; }
    void SetUseExternalDisplay(bool use);
    bool GetHuginSveda() const { return FExchange.Enveloped(); }
    void SetHuginSveda(bool on) { FExchange.SetEnveloped(on); }
    bool GetLogTransmission() const;
    void SetLogTransmission(bool on);
    std::string GetLogFolderName() const;
    void SetLogFolderName(const std::string& folder);
    const std::string& DriverName() const { return FDriverName; }
    void SetDriverName(const std::string& name) { FDriverName = name; }

    // Characters per printed line, learnt from the printer's version text; -1 while unknown.
    int LineCharCount();
    const std::string& ModelWord() const { return FModelWord; }

    TTarqFiscalPrinterProperties SaveSettings() const;
    void RestoreSettings(const TTarqFiscalPrinterProperties& settings);

    TPrinterChannel& Channel() { return FExchange.Channel(); }
    const TPrinterChannel& Channel() const { return FExchange.Channel(); }

    // Texts inside data objects are UTF-8 while drivers work in the system code page: every text
    // an operation reads from an object or writes into one crosses here (the command builder's
    // ObjectText converts as the first does).
    std::string ObjectText(std::string_view utf8) const;
    void SetObjectText(std::string& field, std::string_view text) const;
    // A text the printer sent, through TextFromPrinter, into an object.
    void SetObjectTextFromPrinter(std::string& field, const std::string& printerText);

    void ClearTaxRates();
    void ClearTotals();
    // The model's error number as a TarqFPError, and a frame's check code (the wire profile's).
    int MapNativeError(int nativeError) const { return FExchange.MapNativeError(nativeError); }
    std::string Checksum(const std::string& payload) const { return FExchange.Checksum(payload); }
    // Sends a payload as a command of this model (see TExchange::Execute).
    bool ExecuteCommand(const std::string& payload, bool withCheck = true, bool setMode = true,
                        bool checkStatus = true) {
        return FExchange.Execute(payload, {withCheck, setMode, checkStatus});
    }

    // --- Virtual operations, in table order ---
    virtual std::string GetLastErrorMessage();
    virtual std::string GetNativeErrorMessage();
    virtual std::string GetStatusMessage();
    virtual int GetTimeout();
    virtual void SetTimeout(int ms);
    virtual bool Open();
    virtual bool Close();
    virtual bool Refresh() { return NotSupported(); }
    virtual bool ProgramIDNo(const std::string& /*IDNoValue*/, int /*IDNoIndex*/,
                             int /*IDNoOptions*/, const std::string& /*IDNoText*/) {
        return NotSupported();
    }
    virtual bool ProgramHeader(const std::string& /*HeaderValue*/, int /*HeaderIndex*/,
                               int /*HeaderOptions*/) {
        return NotSupported();
    }
    virtual bool SyncClocks() { return NotSupported(); }
    virtual bool ProgramTaxRateRecord(const TarqFPTaxRates& /*Rates*/) { return NotSupported(); }
    virtual bool ReadClock(double& Clock) {
        Clock = 0;
        return NotSupported();
    }
    virtual bool RefreshPrinterInfo() { return NotSupported(); }
    virtual bool Beep() { return NotSupported(); }
    virtual bool OpenReceipt() { return NotSupported(); }
    virtual bool OpenReceiptEx(int /*RcpType*/, int /*RcpMode*/, int /*ItemsCount*/) {
        return NotSupported();
    }
    // ReceiptItem and ReceiptItemEx both arrive here (the plain form with Discount 0).
    virtual bool ReceiptItem(const std::string& /*Name*/, const std::string& /*TaxRate*/,
                             Currency /*Price*/, double /*Qtty*/, const std::string& /*QttyUnit*/,
                             Currency /*ItemValue*/, Currency /*Discount*/, int /*DiscountType*/) {
        return NotSupported();
    }
    virtual bool AbortReceipt() { return NotSupported(); }
    virtual bool CloseReceipt(Currency /*TotalSale*/, Currency /*Paid*/, Currency /*Discount*/,
                              int /*DiscountType*/) {
        return NotSupported();
    }
    virtual bool CloseReceiptEx(Currency /*TotalSale*/, const TarqFPPaymentValues& /*Payment*/,
                                Currency /*Discount*/, int /*DiscountType*/) {
        return NotSupported();
    }
    virtual bool CloseReceiptEx2(ITarqFPReceiptSummary* /*ReceiptSummary*/) {
        return NotSupported();
    }
    virtual bool OpenDrawer(int /*DrawerID*/) { return NotSupported(); }
    virtual bool DisplayText(const std::string& /*Text*/) { return NotSupported(); }
    virtual bool DisplayTextEx(int /*DisplayIndex*/, const std::string& /*Text*/,
                               int /*LineNumber*/, bool /*Scroll*/) {
        return NotSupported();
    }
    virtual bool DailyReport() { return NotSupported(); }
    virtual bool PeriodicalReport(double /*FromDate*/, double /*ToDate*/, int /*ReportType*/) {
        return NotSupported();
    }
    virtual bool CardReceipt(ITarqFPCardTransaction* /*CardTransaction*/, int /*CopyCount*/,
                             bool /*PromptUserOnCopy*/) {
        return NotSupported();
    }
    virtual bool CashierShiftReport(const std::string& /*ShiftInfo*/,
                                    const std::string& /*CashierInfo*/) {
        return NotSupported();
    }
    virtual bool CashierShiftReportEx(ITarqFPCashierReport* /*CashierReport*/) {
        return NotSupported();
    }
    virtual bool CashBalanceReport() { return NotSupported(); }
    virtual bool CashPaid(Currency /*Value*/, int /*PayType*/) { return NotSupported(); }
    // False for every feature; LastError stays as it was.
    virtual bool IsSupported(int /*Feature*/) { return false; }
    virtual bool ResetPort();
    virtual bool PurgeInput();
    virtual bool PeriodicalReportByNo(int /*FromNo*/, int /*ToNo*/, int /*ReportType*/) {
        return NotSupported();
    }
    virtual bool DailyReportEx(double /*PresentDate*/) { return NotSupported(); }
    virtual bool Feed(int /*LinesCount*/) { return NotSupported(); }
    virtual bool CashierLogIn(const std::string& /*CashierInfo*/, const std::string& /*CashInfo*/) {
        return NotSupported();
    }
    virtual bool CashierLogOut() { return NotSupported(); }
    virtual bool ChangeLoginInfo(const std::string& /*NewCashierInfo*/,
                                 const std::string& /*NewCashInfo*/) {
        return NotSupported();
    }
    virtual bool RestoreLoginInfo() { return NotSupported(); }
    virtual bool ProgramClock(double /*PresentTime*/) { return NotSupported(); }
    virtual bool ProgramTaxRatesEx(const TarqFPTaxRates& /*Rates*/,
                                   TarqFPTaxRateNames* /*RateNames*/,
                                   TarqFPTaxRateNames* /*RateInfos*/) {
        return NotSupported();
    }
    virtual bool DepositItem(int /*DepositType*/, const std::string& /*Name*/, Currency /*Price*/,
                             double /*Quantity*/, const std::string& /*QuantityUnit*/,
                             Currency /*Value*/) {
        return NotSupported();
    }
    virtual bool PaymentItemEx(ITarqFPAmount* /*Amount*/) { return NotSupported(); }
    virtual bool ReadVersion(std::string& Device, std::string& Version) {
        Device.clear();
        Version.clear();
        return NotSupported();
    }
    virtual bool CashReport() { return NotSupported(); }
    virtual bool ReadDLEStatus(bool& OnLine, bool& PaperOut, bool& Error) {
        OnLine = PaperOut = Error = false;
        return NotSupported();
    }
    // The variant form: the control wraps the three results into variants.
    virtual bool ReadDLEStatusV(bool& OnLine, bool& PaperOut, bool& Error) {
        OnLine = PaperOut = Error = false;
        return NotSupported();
    }
    virtual bool OpenNonFiscalPrintout(int /*PrintoutID*/, int /*HeaderID*/) {
        return NotSupported();
    }
    virtual bool NonFiscalPrintoutItem(int /*PrintoutID*/, int /*ItemID*/,
                                       ITarqFPVariantList* /*Arguments*/) {
        return NotSupported();
    }
    virtual bool NonFiscalPrintoutItemEx(int /*PrintoutID*/, int /*ItemID*/, int /*Flags*/,
                                         ITarqFPVariantList* /*Arguments*/) {
        return NotSupported();
    }
    virtual bool CloseNonFiscalPrintout(int /*PrintoutID*/, const Variant& /*SystemNumber*/,
                                        ITarqFPVariantList* /*Lines*/) {
        return NotSupported();
    }
    virtual bool DepositItem2(int /*DepositType*/, const std::string& /*Name*/, Currency /*Price*/,
                              double /*Quantity*/, const std::string& /*QuantityUnit*/,
                              Currency /*Value*/) {
        return NotSupported();
    }
    virtual bool FinalizeReceiptPaymentItems() { return NotSupported(); }
    virtual bool FooterTextItem(int /*FooterType*/, const std::string& /*Text*/) {
        return NotSupported();
    }
    virtual bool DefineFooterTxtSection(ITarqFPVariantList* /*Lines*/) { return NotSupported(); }
    virtual bool FinalizeReceipt(int /*EndType*/) { return NotSupported(); }
    virtual bool SetAuthorizationCode(const std::string& /*Code*/) { return NotSupported(); }
    virtual bool SetDiscountCalculationMethod(int /*Method*/) { return NotSupported(); }
    virtual bool SetPeriodicalServiceDate(int /*DaysToService*/,
                                          const std::string& /*PhoneNumber*/) {
        return NotSupported();
    }
    virtual std::string Packet(const std::string& Data, bool AddCRC, bool AddFrame) {
        return FExchange.Packet(Data, AddCRC, AddFrame);
    }
    virtual bool Read(std::string& Packet, int Length, const std::string& Terminator);
    virtual bool Send(const std::string& Packet);
    virtual bool SetReceiptDiscount(int /*DiscountType*/, double /*DiscountValue*/,
                                    const std::string& /*DiscountName*/) {
        return NotSupported();
    }
    virtual bool SetSubtotalDiscount(double /*Subtotal*/, int /*DiscountType*/,
                                     double /*DiscountValue*/, int /*DiscountNameType*/,
                                     const std::string& /*DiscountName*/) {
        return NotSupported();
    }
    virtual bool SetTaxRateDiscount(const std::string& /*TaxRateName*/, double /*TaxRateSale*/,
                                    int /*DiscountType*/, double /*DiscountValue*/,
                                    int /*DiscountNameType*/, const std::string& /*DiscountName*/) {
        return NotSupported();
    }
    virtual bool ReceiptItemEx2(const std::string& /*Name*/, const std::string& /*TaxRate*/,
                                Currency /*Price*/, double /*Qtty*/,
                                const std::string& /*QttyUnit*/, Currency /*Value*/,
                                Currency /*Discount*/, int /*DiscountType*/,
                                int /*DiscountNameIndex*/, const std::string& /*DiscountName*/) {
        return NotSupported();
    }
    virtual bool ReadPrinterInfo(ITarqPrnInfo* /*Info*/, int /*InfoType*/) {
        return NotSupported();
    }
    virtual bool PaymentCashEUR(double /*EURExchangeRate*/, double /*EURReceiptTotal*/,
                                double /*EURCash*/, double /*EURRest*/, double /*Rest*/) {
        return NotSupported();
    }
    virtual bool ReadOptions(ITarqFPOptions* /*Options*/) { return NotSupported(); }
    virtual bool WriteOptions(ITarqFPOptions* /*Options*/) { return NotSupported(); }
    virtual bool PrintReceiptItem(ITarqFPReceiptItem* /*Item*/) { return NotSupported(); }
    virtual bool ReadDocumentInfo(int& Number, bool& ZeroTotals) {
        Number = 0;
        ZeroTotals = false;
        return NotSupported();
    }
    virtual bool ReadTransactionInfo(int /*AmountsToRead*/, int& TransactionState,
                                     ITarqFPAmounts* /*Amounts*/) {
        TransactionState = 0;
        return NotSupported();
    }
    virtual bool ReadInvoiceItemInfo(int /*InfoType*/, int /*ItemNumber*/, double& Amount) {
        Amount = 0;
        return NotSupported();
    }
    virtual bool SelectTotalsToRead(int /*TotalsToRead*/) { return NotSupported(); }
    virtual bool SetFirstFiscalMemoryRecordByNo(int /*Number*/) { return NotSupported(); }
    virtual bool SetFirstFiscalMemoryRecordByDate(double /*DateTime*/) { return NotSupported(); }
    virtual bool ReadFiscalMemoryRecord(ITarqFPFiscalMemoryRecord* /*FMRecord*/) {
        return NotSupported();
    }
    virtual bool FMReadFirst(ITarqFPFiscalMemoryRecord* /*FMRecord*/, int /*RangeType*/,
                             const Variant& /*RangeBeg*/) {
        return NotSupported();
    }
    virtual bool FMReadNext(ITarqFPFiscalMemoryRecord* /*FMRecord*/) { return NotSupported(); }
    virtual bool FMEndOfData() { return NotSupported(); }
    virtual bool ReadLastReceipt(ITarqFPReceipt* /*Receipt*/) { return NotSupported(); }
    virtual bool ReadLastReceiptDeposit(int /*Index*/, ITarqFPDeposit* /*Item*/, bool& Empty) {
        Empty = false;
        return NotSupported();
    }
    virtual bool ReadLastReceiptDeposits(ITarqFPReceipt* /*Receipt*/) { return NotSupported(); }
    virtual bool ReadLastReceiptItem(int /*Index*/, ITarqFPReceiptItem* /*Item*/, bool& Empty) {
        Empty = false;
        return NotSupported();
    }
    virtual bool ReadLastReceiptItems(ITarqFPReceipt* /*Receipt*/) { return NotSupported(); }
    virtual bool ReadLastReceiptPaymentForm(int /*Index*/, ITarqFPAmount* /*Item*/, bool& Empty) {
        Empty = false;
        return NotSupported();
    }
    virtual bool ReadLastReceiptPaymentForms(ITarqFPReceipt* /*Receipt*/) { return NotSupported(); }
    virtual bool ReadLastReceiptSummary(ITarqFPReceipt* /*Receipt*/) { return NotSupported(); }
    virtual bool EFTReadLastReceiptData(std::string& PaymentAmount, std::string& DiscountAmount,
                                        std::string& POSName, std::string& CashierName,
                                        std::string& ReceiptNumber) {
        ClearTexts(PaymentAmount, DiscountAmount, POSName, CashierName, ReceiptNumber);
        return NotSupported();
    }
    virtual bool ReadPC2NotificationInfo(int& Mode, int& LockMode) {
        Mode = LockMode = 0;
        return NotSupported();
    }
    virtual bool SetPC2NotificationMode(int /*Action*/, int /*Mode*/, int /*LockMode*/) {
        return NotSupported();
    }
    virtual bool InitPC2Port() { return NotSupported(); }
    virtual bool WaitForPC2Notification(int /*CheckInterval*/, int /*WaitTimeout*/,
                                        bool& PowerOff) {
        PowerOff = false;
        return NotSupported();
    }
    virtual bool InitAndWaitForPC2Notification(int /*CheckInterval*/, int /*WaitTimeout*/) {
        return NotSupported();
    }
    virtual bool GetPC2NotificationFlags(int& Flags) {
        Flags = 0;
        return NotSupported();
    }
    virtual bool AUXPortSetup(int /*Port*/, const std::string& /*ConfigString*/) {
        return NotSupported();
    }
    virtual bool AUXPortRead(int /*Port*/, std::string& Data, int& Length) {
        Data.clear();
        Length = 0;
        return NotSupported();
    }
    virtual bool AUXPortReadQueueLength(int /*Port*/, int /*Queue*/, int& Length) {
        Length = 0;
        return NotSupported();
    }
    virtual bool AUXPortReset(int /*Port*/, int /*Queue*/) { return NotSupported(); }
    virtual bool AUXPortWrite(int /*Port*/, const std::string& /*Data*/) { return NotSupported(); }
    virtual bool AUXPortGetLineState(int /*Port*/, int /*Line*/, int& State) {
        State = 0;
        return NotSupported();
    }
    virtual bool AUXPortSetLineState(int /*Port*/, int /*Line*/, int /*State*/) {
        return NotSupported();
    }
    virtual bool MedicineValuation(int /*Action*/, ITarqFPMedicine* /*Drug*/,
                                   ITarqFPValuation* /*Valuation*/, ITarqFPStaff* /*Staff*/,
                                   int /*PrintFlags*/, bool /*Cut*/) {
        return NotSupported();
    }
    virtual bool MedicineOrder(ITarqFPOrder* /*Order*/, ITarqFPStaff* /*Staff*/, int /*PrintFlags*/,
                               int /*CopyCount*/) {
        return NotSupported();
    }
    virtual bool PrescriptionValuation(int /*Action*/, ITarqFPPrescription* /*Prescription*/,
                                       ITarqFPValuation* /*Valuation*/, ITarqFPStaff* /*Staff*/,
                                       int /*PrintFlags*/) {
        return NotSupported();
    }
    virtual bool PharmacyCashReport(ITarqFPCashReport* /*CashReport*/) { return NotSupported(); }
    virtual bool PharmacyOpenReceipt() { return NotSupported(); }
    virtual bool PharmacyCloseReceipt(ITarqFPReceiptSummary* /*ReceiptSummary*/) {
        return NotSupported();
    }
    virtual bool PharmacyReceiptItem(const std::string& /*Name*/, const std::string& /*TaxRate*/,
                                     Currency /*Price*/, double /*Qtty*/,
                                     const std::string& /*QttyUnit*/, Currency /*Value*/,
                                     Currency /*Charge*/, const std::string& /*Prescription*/) {
        return NotSupported();
    }
    virtual bool ProgramExchangeRate(const std::string& /*CurrencyName*/,
                                     Currency /*ExchangeRate*/) {
        return NotSupported();
    }
    virtual bool ReadExchangeRate(const std::string& /*CurrencyName*/, Currency& ExchangeRate) {
        ExchangeRate = Currency();
        return NotSupported();
    }
    virtual bool ReadOpenReceiptAmount(ITarqFPAmount* /*Amount*/) { return NotSupported(); }
    virtual bool ReadEFTAuthorizationStatus(ITarqFPEFTAuthorizationStatus* /*Status*/) {
        return NotSupported();
    }
    virtual bool EFTAuthorize(ITarqFPEFTAuthorization* /*Data*/) { return NotSupported(); }
    virtual bool EFTControlPanel(std::string& ErrorCode, std::string& Message) {
        ErrorCode.clear();
        Message.clear();
        return NotSupported();
    }
    virtual bool EFTFinalize(ITarqFPEFTFinalization* /*Data*/) { return NotSupported(); }
    virtual bool EFTPrintReceipt(ITarqFPEFTReceipt* /*Data*/) { return NotSupported(); }
    virtual bool EFTCloseDetailedReport(ITarqFPEFTDetailedReportEnd* /*Data*/) {
        return NotSupported();
    }
    virtual bool EFTClosePeKaOReport(ITarqFPEFTPeKaOReportEnd* /*Data*/) { return NotSupported(); }
    virtual bool EFTCloseReconciliationReport(ITarqFPEFTReconciliationReportEnd* /*Data*/) {
        return NotSupported();
    }
    virtual bool EFTCloseSummaryReport(ITarqFPEFTSummaryReportEnd* /*Data*/) {
        return NotSupported();
    }
    virtual bool EFTOpenDetailedReport(ITarqFPEFTDetailedReportBeg* /*Data*/) {
        return NotSupported();
    }
    virtual bool EFTOpenPeKaOReport(ITarqFPEFTPeKaOReportBeg* /*Data*/) { return NotSupported(); }
    virtual bool EFTOpenReconciliationReport(ITarqFPEFTReconciliationReportBeg* /*Data*/) {
        return NotSupported();
    }
    virtual bool EFTOpenSummaryReport(ITarqFPEFTSummaryReportBeg* /*Data*/) {
        return NotSupported();
    }
    virtual bool EFTPrintDetailedReportItem(ITarqFPEFTDetailedReportItem* /*Data*/) {
        return NotSupported();
    }
    virtual bool EFTPrintPeKaOReportItem(ITarqFPEFTPeKaOReportItem* /*Data*/) {
        return NotSupported();
    }
    virtual bool EFTPrintReconciliationReportDuplicate() { return NotSupported(); }
    virtual bool EFTPrintReconciliationReportItem(ITarqFPEFTReconciliationReportItem* /*Data*/) {
        return NotSupported();
    }
    virtual bool EFTPrintSummaryReportItem(ITarqFPEFTSummaryReportItem* /*Data*/) {
        return NotSupported();
    }
    virtual bool EFTPrintReceiptDuplicate() { return NotSupported(); }
    virtual bool LOYPrintReceipt(ITarqFPLOYReceipt* /*Data*/) { return NotSupported(); }
    virtual bool LOYPrintReceiptDuplicate() { return NotSupported(); }
    virtual bool LOYOpenReceipt(ITarqFPLOYReceipt* /*Data*/) { return NotSupported(); }
    virtual bool LOYPrintReceiptLines(ITarqFPLOYReceipt* /*Data*/) { return NotSupported(); }
    virtual bool LOYPrintReceiptErrors(ITarqFPLOYReceipt* /*Data*/) { return NotSupported(); }
    virtual bool LOYCloseReceipt(ITarqFPLOYReceipt* /*Data*/) { return NotSupported(); }
    virtual bool LOYOpenDetailedReport(ITarqFPLOYDetailedReportBeg* /*Data*/) {
        return NotSupported();
    }
    virtual bool LOYPrintDetailedReportItem(ITarqFPLOYDetailedReportItem* /*Data*/) {
        return NotSupported();
    }
    virtual bool LOYCloseDetailedReport(ITarqFPLOYDetailedReportEnd* /*Data*/) {
        return NotSupported();
    }
    virtual bool LOYOpenSummaryReport(ITarqFPLOYSummaryReportBeg* /*Data*/) {
        return NotSupported();
    }
    virtual bool LOYPrintSummaryReportItem(ITarqFPLOYSummaryReportItem* /*Data*/) {
        return NotSupported();
    }
    virtual bool LOYCloseSummaryReport(ITarqFPLOYSummaryReportEnd* /*Data*/) {
        return NotSupported();
    }
    virtual bool LOYPrintInitializationReport(ITarqFPLOYInitializationReport* /*Data*/) {
        return NotSupported();
    }
    virtual bool LOYOpenParametersReport(ITarqFPLOYParametersReportBeg* /*Data*/) {
        return NotSupported();
    }
    virtual bool LOYPrintParametersReportItem(ITarqFPLOYParametersReportItem* /*Data*/) {
        return NotSupported();
    }
    virtual bool LOYCloseParametersReport(ITarqFPLOYParametersReportEnd* /*Data*/) {
        return NotSupported();
    }
    virtual bool LOYCloseOptionsReport() { return NotSupported(); }
    virtual bool LOYOpenOptionsReport() { return NotSupported(); }
    virtual bool LOYPrintOptionsReportItem(ITarqFPLOYOptionsReportItem* /*Data*/) {
        return NotSupported();
    }
    virtual bool LOYPrintCustomerRegistration(ITarqFPLOYCustomerRegistration* /*Data*/) {
        return NotSupported();
    }
    virtual bool LOYPrintCustomerPassword(ITarqFPLOYCustomerPassword* /*Data*/) {
        return NotSupported();
    }
    virtual bool PRPOpenReceipt(ITarqFPPRPReceipt* /*Data*/) { return NotSupported(); }
    virtual bool PRPPrintReceiptLines(ITarqFPPRPReceipt* /*Data*/) { return NotSupported(); }
    virtual bool PRPCloseReceipt(ITarqFPPRPReceipt* /*Data*/) { return NotSupported(); }
    virtual bool PRPPrintReceiptErrors(ITarqFPPRPReceipt* /*Data*/) { return NotSupported(); }
    virtual bool PRPPrintReceipt(ITarqFPPRPReceipt* /*Data*/) { return NotSupported(); }
    virtual bool PRPPrintReceiptDuplicate() { return NotSupported(); }
    virtual bool PRPOpenReport(ITarqFPPRPReportBeg* /*Data*/) { return NotSupported(); }
    virtual bool PRPPrintReportItem(ITarqFPPRPReportItem* /*Data*/) { return NotSupported(); }
    virtual bool PRPCloseReport(ITarqFPPRPReportEnd* /*Data*/) { return NotSupported(); }
    virtual bool SDReadFirst(std::string& Buffer, int /*RangeType*/,
                             const std::string& /*SDFolder*/, const std::string& /*RangeBeg*/,
                             const std::string& /*RangeEnd*/) {
        Buffer.clear();
        return NotSupported();
    }
    virtual bool SDReadNext(std::string& Buffer) {
        Buffer.clear();
        return NotSupported();
    }
    virtual bool SDFileName(std::string& FileName) {
        FileName.clear();
        return NotSupported();
    }
    virtual bool SDEndOfFile() { return NotSupported(); }
    virtual bool SDEndOfData() { return NotSupported(); }
    virtual bool SDPacketIndex(int& Index) {
        Index = -1;
        return NotSupported();
    }
    virtual bool SDReadFile(const std::string& /*FileName*/, ITarqFPVariantList* /*FileData*/) {
        return NotSupported();
    }
    virtual bool SDReadIDFile(ITarqFPSDIDFile* /*SDIDFile*/) { return NotSupported(); }
    virtual bool InvoiceOpen(ITarqFPInvoiceOpenParameters* /*Parameters*/) {
        return NotSupported();
    }
    virtual bool InvoicePrintItem(ITarqFPInvoiceItem* /*Item*/) { return NotSupported(); }
    virtual bool InvoiceClose(ITarqFPInvoiceCloseParameters* /*Parameters*/) {
        return NotSupported();
    }
    virtual bool InvoiceCancel() { return NotSupported(); }
    virtual bool PLUInsert(ITarqFPPLU* /*PLU*/) { return NotSupported(); }
    virtual bool PLUDelete(int /*PLUIndex1*/, int /*PLUIndex2*/) { return NotSupported(); }
    virtual bool PLUReadFirst(int /*PLUIndex1*/, int /*PLUIndex2*/, ITarqFPPLU* /*PLU*/) {
        return NotSupported();
    }
    virtual bool PLUReadNext(ITarqFPPLU* /*PLU*/) { return NotSupported(); }
    virtual bool PLUEndOfData() { return NotSupported(); }
    virtual bool PLUPrint(int /*PLUIndex1*/, int /*PLUIndex2*/) { return NotSupported(); }
    virtual bool SQOpenNFPrintout(const std::string& /*Title*/, int /*Flags*/) {
        return NotSupported();
    }
    virtual bool SQPrintNFPrintoutLine(const std::string& /*Text*/, int /*Flags*/) {
        return NotSupported();
    }
    virtual bool SQCloseNFPrintout() { return NotSupported(); }
    virtual bool SQCancelNFPrintout() { return NotSupported(); }
    virtual bool PrintDailyReportX() { return NotSupported(); }
    virtual bool ReadPLUDBInfo(int& TotalPLUCount, int& CurrentPLUCount, int& Precision) {
        TotalPLUCount = CurrentPLUCount = Precision = 0;
        return NotSupported();
    }
    virtual bool ChangeLanguage(int /*LanguageID*/) { return NotSupported(); }
    virtual bool PrintLastReceiptCopy() { return NotSupported(); }

protected:
    // Empties every output text at once, as reads do before they fill them.
    template <class... Texts>
    static void ClearTexts(Texts&... texts) {
        (texts.clear(), ...);
    }
    // Starts a command on this driver (see command_builder.h).
    TCommand Command() { return TCommand(FExchange, *this); }
    TExchange& Exchange() { return FExchange; }
    // The wire profile of the model (see wire_profile.h); a model that speaks like its parent
    // keeps the parent's.
    void UseWireProfile(const TWireProfile& profile) { FExchange.UseProfile(profile); }
    // The default answer of every command a model does not know.
    bool NotSupported() {
        FLastError = ofpeFeatureNotSupported;
        return false;
    }
    // What the exchange asks of the model: the status poll (Refresh), the full status
    // (RefreshPrinterInfo), the command's outcome in LastCmdOK and the status record.
    bool ReadCommandStatus() override { return Refresh(); }
    bool ReadFullStatus() override { return RefreshPrinterInfo(); }
    bool CommandDone() const override { return FLastCmdOK; }
    void SetCommandDone(bool done) override {
        FLastCmdOK = done;
        UpdateStatusRecord();
    }
    std::vector<std::string>& Sections(TextSection section) {
        return FSections[static_cast<int>(section)];
    }
    const std::vector<std::string>& Sections(TextSection section) const {
        return FSections[static_cast<int>(section)];
    }
    // Copies the flags and codes into the status record.
    void UpdateStatusRecord();

private:
    TExchange FExchange;

protected:
    std::string FPortConfig;
    // The exchange's report, under the names the operations read and set.
    int& FLastError;
    int& FLastNativeError;
    bool& FRefusedByPrinter;  // the last command's status said it failed
    // Commands that failed at the printer or on the line (a refusal, a lost answer, an outcome
    // unknown) since the driver was made: a receipt opened since the last one is healthy.
    int& FFailedExchanges;
    bool FLastCmdOK = false;
    bool FReceiptIsOpen = false;
    bool FPrinterIsFiscal = false;
    bool FLastReceiptOK = false;
    TarqFPStatus FPrnStatus;
    std::string FPrinterIDNo;
    int FReceiptCount = 0;
    TarqFPTaxRates FTaxRates;
    TarqFPTaxRateNames FTaxRateNames;
    TarqFPSaleTotals FSaleTotals;
    TarqFPSaleTotals FReturnTotals;
    std::string FDriverName;
    std::array<std::vector<std::string>, kTextSectionKinds> FSections;
    double FLastRecordDate = kNoRecordDate;
    bool FUseExternalDisplay = false;
    int FLineWidth = -1;
    std::string FModelWord;
};

}  // namespace tarq
