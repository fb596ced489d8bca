/*
 * Implements the automation-facing printer control on top of a form that owns the printer driver
 * and its settings. Most members fetch the current driver through Driver or hand a driver method
 * to Drive with a rule for the no-driver case. Texts go to the driver converted from UTF-8 to the
 * system code page and come back converted again, and reads without a driver give neutral values.
 * Settings made before any driver exists are kept on the form for the first one. Indexed tax
 * rates, names, infos and payment values are staged in the control until ProgramTaxRatesExIR or
 * CloseReceiptExIR sends them.
 */
#include "driverlib/control/fiscal_printer.h"

#include <optional>
#include <stdexcept>

#include "driverlib/control/control_identity.h"
#include "driverlib/control/debug_output.h"
#include "driverlib/control/dialogs_loader.h"
#include "driverlib/drivers/printer_drivers.h"
#include "platform/automation/running_object_table.h"
#include "platform/prompt.h"

#ifndef TARQ_LIBRARY_VERSION
// Without a build-time version the library version is empty, and the about box then keeps its bare
// label.
#define TARQ_LIBRARY_VERSION ""
#endif

namespace tarq {
namespace {

bool isRateIndex(std::int32_t i) {
    // Valid indexes run from 0 to kTaxRateCount - 1, one per rate letter. The indexed accessors
    // return neutral values, or do nothing, for any other index.
    return i >= 0 && i < kTaxRateCount;
}

// The interface values of unused (-1) and exempt (-2) rates as the printer programs them.
double programmedRate(double rate) {
    // An unused rate passed as -1 is programmed as 101.0, and an exempt rate passed as -2 as
    // 100.0. Every other value is passed through unchanged.
    if (rate == kTaxRateUnused) return 101.0;
    if (rate == kTaxRateExempt) return 100.0;
    return rate;
}

}  // namespace

TTarqFiscalPrinter::TTarqFiscalPrinter(const TDriverRegistry& drivers) : FForm(drivers) {
    // Links the printer driver property, by its dispatch id, to the control's property page.
    AddPropertyPageLink(kPrinterDriverDispId, std::string(kControlPropertyPageId));
}

std::vector<std::string> TTarqFiscalPrinter::PropertyPages() const {
    return {std::string(kControlPropertyPageId)};
}

Ref<TTarqFiscalPrinter> TTarqFiscalPrinter::Create(const TDriverRegistry& drivers) {
    Ref<TTarqFiscalPrinter> control(new TTarqFiscalPrinter(drivers));
    // A weak entry: a strong one would keep every control alive for the life of the process,
    // with its driver and port. The destructor revokes it.
    control->FRotCookie = RunningObjectTable::instance().registerObject(
        kControlClassId, control, RunningObjectTable::Strength::Weak);
    return control;
}

Ref<TTarqFiscalPrinter> TTarqFiscalPrinter::Create() {
    return Create(PrinterDrivers());
}

TTarqFiscalPrinter::~TTarqFiscalPrinter() {
    // A zero cookie means that no entry is registered or that it was already revoked.
    if (FRotCookie != 0) RunningObjectTable::instance().revoke(FRotCookie);
    FRotCookie = 0;
}

std::string TTarqFiscalPrinter::errorSource() const {
    return std::string(kControlProgramId);
}

TTarqFiscalPrinterDM* TTarqFiscalPrinter::Driver(NoDriver rule) const {
    TTarqFiscalPrinterDM* driver = FForm.Printer();
    // With NoDriver::Fails and no driver this raises E_UNEXPECTED, naming the control's class.
    // Under any other rule the caller receives null and has to handle it.
    if (!driver && rule == NoDriver::Fails)
        throw AutomationError(E_UNEXPECTED, "No printer driver", std::string(kControlClassName));
    return driver;
}

// --- Port, driver and printer state ---

std::string TTarqFiscalPrinter::GetPortName() const {
    // The form holds the port name in the system code page, so it is converted in both directions.
    return systemToUtf8(FForm.GetPortName());
}
void TTarqFiscalPrinter::SetPortName(const std::string& Value) {
    FForm.SetPortName(utf8ToSystem(Value));
}
std::string TTarqFiscalPrinter::GetPortConfigString() const {
    return systemToUtf8(FForm.GetPortConfigString());
}
void TTarqFiscalPrinter::SetPortConfigString(const std::string& Value) {
    // Without a driver the form keeps the string for the first one.
    FForm.SetPortConfigString(utf8ToSystem(Value));
}
std::int32_t TTarqFiscalPrinter::GetTimeout() {
    // With a driver the timeout comes straight from it. Without one the kept value is returned, or
    // 0 if none was set.
    if (DM* driver = Driver(kQuiet)) return driver->GetTimeout();
    return FForm.Kept().Timeout.value_or(0);
}
void TTarqFiscalPrinter::SetTimeout(std::int32_t Value) {
    if (DM* driver = Driver(kQuiet))
        driver->SetTimeout(Value);
    else
        FForm.Kept().Timeout = Value;
}
bool TTarqFiscalPrinter::GetActive() const {
    return FForm.GetActive();
}
void TTarqFiscalPrinter::SetActive(bool Value) {
    FForm.SetActive(Value);
}
std::string TTarqFiscalPrinter::GetPrinterDriver() const {
    const std::string name = systemToUtf8(FForm.GetPrinterDriver());
    // The name is quoted in the debug line so that an empty or space-padded name stays visible.
    DebugOutput("Get_PrinterDriver: \"" + name + "\"");
    return name;
}
void TTarqFiscalPrinter::SetPrinterDriver(const std::string& Value) {
    DebugOutput("Set_PrinterDriver: \"" + Value + "\"");
    // The line logs the UTF-8 name as the client sent it, before conversion.
    FForm.SetPrinterDriver(utf8ToSystem(Value));
}
bool TTarqFiscalPrinter::Open() {
    return Drive(kQuiet, &DM::Open);
}
void TTarqFiscalPrinter::Close() {
    // Active is cleared on the form before the driver's Close runs.
    FForm.SetActive(false);
    Drive(kQuiet, &DM::Close);
}
bool TTarqFiscalPrinter::ReadDLEStatusV(Variant& OnLine, Variant& PaperOut, Variant& Error) {
    bool onLine = false, paperOut = false, error = false;
    // The driver writes plain Booleans. These are copied into the Variant arguments after the
    // call, whether or not it succeeded.
    const bool ok = Drive(kNeedsDriver, &DM::ReadDLEStatusV, onLine, paperOut, error);
    OnLine = onLine;
    PaperOut = paperOut;
    Error = error;
    return ok;
}
bool TTarqFiscalPrinter::GetLastCmdOK() const {
    const DM* driver = Driver(kQuiet);
    // Each of these plain reads gives false or 0 when no driver is selected.
    return driver && driver->LastCmdOK();
}
std::int32_t TTarqFiscalPrinter::GetLastError() const {
    const DM* driver = Driver(kQuiet);
    return driver ? driver->LastError() : 0;
}
std::string TTarqFiscalPrinter::GetLastErrorMessage() {
    return Drive(kQuiet, &DM::GetLastErrorMessage);
}
std::int32_t TTarqFiscalPrinter::GetLastNativeError() const {
    const DM* driver = Driver(kQuiet);
    return driver ? driver->LastNativeError() : 0;
}
std::string TTarqFiscalPrinter::GetLastNativeErrorMessage() {
    return Drive(kQuiet, &DM::GetNativeErrorMessage);
}
TarqFPStatus TTarqFiscalPrinter::GetPrnStatus() const {
    // IDNo is the one text in the status, so it alone is converted to UTF-8.
    TarqFPStatus status = Driver(kNeedsDriver)->PrnStatus();
    status.IDNo = systemToUtf8(status.IDNo);
    return status;
}
std::string TTarqFiscalPrinter::GetPrnStatusMessage() {
    return Drive(kQuiet, &DM::GetStatusMessage);
}
bool TTarqFiscalPrinter::GetPrinterIsFiscal() const {
    const DM* driver = Driver(kQuiet);
    return driver && driver->PrinterIsFiscal();
}
bool TTarqFiscalPrinter::GetReceiptIsOpen() const {
    const DM* driver = Driver(kQuiet);
    return driver && driver->ReceiptIsOpen();
}
bool TTarqFiscalPrinter::GetLastReceiptOK() const {
    const DM* driver = Driver(kQuiet);
    return driver && driver->LastReceiptOK();
}
Date TTarqFiscalPrinter::GetLastRecordDate() const {
    const DM* driver = Driver(kQuiet);
    // Without a driver the date is kNoRecordDate.
    return Date{driver ? driver->LastRecordDate() : kNoRecordDate};
}
std::int32_t TTarqFiscalPrinter::GetReceiptCount() const {
    const DM* driver = Driver(kQuiet);
    return driver ? driver->ReceiptCount() : 0;
}
std::string TTarqFiscalPrinter::GetPrinterIDNo() const {
    const DM* driver = Driver(kQuiet);
    return driver ? systemToUtf8(driver->PrinterIDNo()) : std::string();
}
std::int32_t TTarqFiscalPrinter::GetLineCharCount() {
    // This read and the record reads below use Driver(kNeedsDriver) and dereference the result
    // directly.
    return Driver(kNeedsDriver)->LineCharCount();
}
std::string TTarqFiscalPrinter::GetLibraryVersion() const {
    return TARQ_LIBRARY_VERSION;
}
void TTarqFiscalPrinter::About() {
    // When the dialogs library loads, its about box shows the version. Otherwise the host's prompt
    // shows the help texts and the version.
    if (const TarqDialogs* dialogs = LoadDialogs()) {
        dialogs->ShowAbout(GetLibraryVersion());
        return;
    }
    // Without a display (or the dialogs library) the host's prompt tells the same.
    PromptRequest about;
    about.caption = std::string(kControlClassHelp);
    about.text = std::string(kControlLibraryHelp) + " " + GetLibraryVersion();
    about.icon = PromptIcon::Information;
    showMessage(about);
}
// Without a driver these settings are kept for the first one; reads give what was kept.
bool TTarqFiscalPrinter::GetLogTransmission() const {
    const DM* driver = Driver(kQuiet);
    // The same pattern holds for each kept setting: the driver's value when there is one,
    // otherwise the kept value or false.
    return driver ? driver->GetLogTransmission() : FForm.Kept().LogTransmission.value_or(false);
}
void TTarqFiscalPrinter::SetLogTransmission(bool Value) {
    if (DM* driver = Driver(kQuiet))
        driver->SetLogTransmission(Value);
    else
        FForm.Kept().LogTransmission = Value;
}
std::string TTarqFiscalPrinter::GetLogFolderName() const {
    const DM* driver = Driver(kQuiet);
    // Either source is in the system code page, so one conversion covers both.
    return systemToUtf8(driver ? driver->GetLogFolderName()
                               : FForm.Kept().LogFolderName.value_or(std::string()));
}
void TTarqFiscalPrinter::SetLogFolderName(const std::string& Value) {
    if (DM* driver = Driver(kQuiet))
        driver->SetLogFolderName(utf8ToSystem(Value));
    else
        FForm.Kept().LogFolderName = utf8ToSystem(Value);
}
bool TTarqFiscalPrinter::GetHuginSveda() const {
    const DM* driver = Driver(kQuiet);
    return driver ? driver->GetHuginSveda() : FForm.Kept().HuginSveda.value_or(false);
}
void TTarqFiscalPrinter::SetHuginSveda(bool Value) {
    if (DM* driver = Driver(kQuiet))
        driver->SetHuginSveda(Value);
    else
        FForm.Kept().HuginSveda = Value;
}
bool TTarqFiscalPrinter::GetUseExternalDisplay() const {
    const DM* driver = Driver(kQuiet);
    return driver ? driver->GetUseExternalDisplay()
                  : FForm.Kept().UseExternalDisplay.value_or(false);
}
void TTarqFiscalPrinter::SetUseExternalDisplay(bool Value) {
    if (DM* driver = Driver(kQuiet))
        driver->SetUseExternalDisplay(Value);
    else
        FForm.Kept().UseExternalDisplay = Value;
}

// --- Tax rates and totals ---

TarqFPTaxRates TTarqFiscalPrinter::GetPrnTaxRates() const {
    return Driver(kNeedsDriver)->PrnTaxRates();
}
double TTarqFiscalPrinter::GetIRPrnTaxRates(std::int32_t i) const {
    const DM* driver = Driver(kQuiet);
    // Returns -1.0 both without a driver and for an out-of-range index. Each call reads the
    // driver's full rate record.
    return driver && isRateIndex(i) ? driver->PrnTaxRates().TAXRates[i] : -1.0;
}
TarqFPTaxRateNames TTarqFiscalPrinter::GetPrnTaxRateNames() const {
    TarqFPTaxRateNames names = Driver(kNeedsDriver)->PrnTaxRateNames();
    // Only the names are converted; TAXRatesUsed passes unchanged.
    for (auto& name : names.Names)
        name = systemToUtf8(name);
    return names;
}
std::string TTarqFiscalPrinter::GetIRPrnTaxRateNames(std::int32_t i) const {
    const DM* driver = Driver(kQuiet);
    return driver && isRateIndex(i) ? systemToUtf8(driver->PrnTaxRateNames().Names[i])
                                    : std::string();
}
// Gives 0 without a driver.
std::int32_t TTarqFiscalPrinter::GetIRPrnTaxRatesUsed() const {
    const DM* driver = Driver(kQuiet);
    return driver ? driver->PrnTaxRates().TAXRatesUsed : 0;
}
TarqFPSaleTotals TTarqFiscalPrinter::GetPrnSaleTotals() const {
    return Driver(kNeedsDriver)->PrnSaleTotals();
}
Currency TTarqFiscalPrinter::GetIRPrnSaleTotals(std::int32_t i) const {
    const DM* driver = Driver(kQuiet);
    if (!driver) return {};
    // Index kTaxRateCount, one past the last rate, gives the cash total. With ten rates, 0 to 9
    // give TotalA to TotalJ and 10 gives TotalCash. Any other index gives a zero Currency.
    if (isRateIndex(i)) return driver->PrnSaleTotals().Totals[i];
    return i == kTaxRateCount ? driver->PrnSaleTotals().TotalCash : Currency();
}
TarqFPSaleTotals TTarqFiscalPrinter::GetPrnReturnTotals() const {
    return Driver(kNeedsDriver)->PrnReturnTotals();
}
Currency TTarqFiscalPrinter::GetIRPrnReturnTotals(std::int32_t i) const {
    const DM* driver = Driver(kQuiet);
    // Return totals have no cash index, so only the rate indexes answer.
    return driver && isRateIndex(i) ? driver->PrnReturnTotals().Totals[i] : Currency();
}
double TTarqFiscalPrinter::GetIRTaxRates(std::int32_t i) const {
    // Staged values live in the control only. An out-of-range index reads 0.0, and writing to one
    // is ignored.
    return isRateIndex(i) ? FStagedRates.TAXRates[i] : 0.0;
}
void TTarqFiscalPrinter::SetIRTaxRates(std::int32_t i, double Value) {
    if (isRateIndex(i)) FStagedRates.TAXRates[i] = Value;
}
std::string TTarqFiscalPrinter::GetIRTaxRateNames(std::int32_t i) const {
    return isRateIndex(i) ? FStagedRateNames.Names[i] : std::string();
}
void TTarqFiscalPrinter::SetIRTaxRateNames(std::int32_t i, const std::string& Value) {
    // Staged names are kept in UTF-8 and converted only when ProgramTaxRatesExIR sends them.
    if (isRateIndex(i)) FStagedRateNames.Names[i] = Value;
}
std::string TTarqFiscalPrinter::GetIRTaxRateInfos(std::int32_t i) const {
    return isRateIndex(i) ? FStagedRateInfos.Names[i] : std::string();
}
void TTarqFiscalPrinter::SetIRTaxRateInfos(std::int32_t i, const std::string& Value) {
    if (isRateIndex(i)) FStagedRateInfos.Names[i] = Value;
}

bool TTarqFiscalPrinter::ProgramTaxRates(double TAXARate, double TAXBRate, double TAXCRate,
                                         double TAXDRate, double TAXERate, double TAXFRate,
                                         double TAXGRate, double TAXHRate, double TAXIRate,
                                         double TAXJRate) {
    TarqFPTaxRates rates;
    // All rates are marked used, and the ten arguments fill the array in letter order before the
    // -1 and -2 mapping.
    rates.TAXRatesUsed = kTaxRateCount;
    rates.TAXRates = {TAXARate, TAXBRate, TAXCRate, TAXDRate, TAXERate,
                      TAXFRate, TAXGRate, TAXHRate, TAXIRate, TAXJRate};
    for (double& rate : rates.TAXRates)
        rate = programmedRate(rate);
    // No names or infos are passed to the driver here.
    return Drive(kNeedsDriver, &DM::ProgramTaxRatesEx, rates, nullptr, nullptr);
}

namespace {

// A names record as the driver takes it: system code page texts, or none for an empty argument.
std::optional<TarqFPTaxRateNames> namesToDriver(const Variant& names) {
    // An empty or null Variant means the client gave no record, and the driver then receives a
    // null pointer.
    if (names.isEmpty() || names.isNull()) return std::nullopt;
    TarqFPTaxRateNames record = AutomationType<TarqFPTaxRateNames>::from(names);
    for (auto& name : record.Names)
        name = utf8ToSystem(name);
    return record;
}

void namesFromDriver(const std::optional<TarqFPTaxRateNames>& record, Variant& names) {
    // Nothing is written back for an argument that was empty, so it stays empty.
    if (!record) return;
    TarqFPTaxRateNames back = *record;
    for (auto& name : back.Names)
        name = systemToUtf8(name);
    // Whatever the driver left in the record goes back to the client as UTF-8 in a new Variant
    // record.
    names = AutomationType<TarqFPTaxRateNames>::to(back);
}

}  // namespace

bool TTarqFiscalPrinter::ProgramTaxRatesEx(const TarqFPTaxRates& Rates, Variant& RateNames,
                                           Variant& RateInfos) {
    auto names = namesToDriver(RateNames);
    auto infos = namesToDriver(RateInfos);
    // The pointers refer to the optionals, which live until the end of the method, past the driver
    // call and the write-back.
    const bool ok = Drive(kQuiet, &DM::ProgramTaxRatesEx, Rates, names ? &*names : nullptr,
                          infos ? &*infos : nullptr);
    namesFromDriver(names, RateNames);
    namesFromDriver(infos, RateInfos);
    return ok;
}

bool TTarqFiscalPrinter::ProgramTaxRatesExIR() {
    // The staged names follow the same Variant path as client arguments, so they are converted the
    // same way.
    Variant names = AutomationType<TarqFPTaxRateNames>::to(FStagedRateNames);
    Variant infos = AutomationType<TarqFPTaxRateNames>::to(FStagedRateInfos);
    auto driverNames = namesToDriver(names);
    auto driverInfos = namesToDriver(infos);
    return Drive(kNeedsDriver, &DM::ProgramTaxRatesEx, FStagedRates, &*driverNames, &*driverInfos);
}

// --- Text sections ---

std::int32_t TTarqFiscalPrinter::SectionCount(TextSection section) const {
    // The section and index go to the driver unchecked.
    return Driver(kNeedsDriver)->SectionCount(section);
}
std::string TTarqFiscalPrinter::Section(TextSection section, std::int32_t i) const {
    return systemToUtf8(Driver(kNeedsDriver)->SectionGet(section, i));
}
void TTarqFiscalPrinter::SetSection(TextSection section, std::int32_t i, const std::string& text) {
    // The text is converted to the system code page before it is stored.
    Driver(kNeedsDriver)->SectionPut(section, i, utf8ToSystem(text));
}

// --- Receipts and payments done by the control itself ---

bool TTarqFiscalPrinter::ReceiptItem(const std::string& Name, const std::string& TaxRate,
                                     Currency Price, double Qtty, const std::string& QttyUnit,
                                     Currency ItemValue) {
    // For the plain item, a zero Currency discount and discount type 0 fill the driver's last two
    // parameters.
    return Drive(kQuiet, &DM::ReceiptItem, Name, TaxRate, Price, Qtty, QttyUnit, ItemValue,
                 Currency(), 0);
}
bool TTarqFiscalPrinter::ReceiptItemEx(const std::string& Name, const std::string& TaxRate,
                                       Currency Price, double Qtty, const std::string& QttyUnit,
                                       Currency Value, Currency Discount,
                                       std::int32_t DiscountType) {
    return Drive(kQuiet, &DM::ReceiptItem, Name, TaxRate, Price, Qtty, QttyUnit, Value, Discount,
                 DiscountType);
}
bool TTarqFiscalPrinter::CloseReceiptExIR(Currency TotalSale, Currency Discount,
                                          std::int32_t DiscountType) {
    // The payments come from FStagedPayments, which SetIRPaymentValues fills beforehand.
    return Drive(kNeedsDriver, &DM::CloseReceiptEx, TotalSale, FStagedPayments, Discount,
                 DiscountType);
}
Currency TTarqFiscalPrinter::GetIRPaymentValues(std::int32_t i) const {
    // Indexes follow the payment value order, 0 for cash through 7 for the rest. An out-of-range
    // index reads zero, and writing to one is ignored.
    return i >= 0 && i < std::int32_t(FStagedPayments.Values.size()) ? FStagedPayments.Values[i]
                                                                     : Currency();
}
void TTarqFiscalPrinter::SetIRPaymentValues(std::int32_t i, Currency Value) {
    if (i >= 0 && i < std::int32_t(FStagedPayments.Values.size()))
        FStagedPayments.Values[i] = Value;
}
bool TTarqFiscalPrinter::PaymentItem(std::int32_t AmountType, const std::string& Name,
                                     Currency Value) {
    // The driver is fetched first, so a missing driver fails before the amount object is made.
    DM* driver = Driver(kNeedsDriver);
    const Ref<ITarqFPAmount> amount = CreateAmount();
    amount->AmountType = AmountType;
    amount->Name = Name;  // objects hold texts as the client gave them
    amount->Value = Value;
    return driver->PaymentItemEx(amount.get());
}

// --- Electronic copy reads answered as results ---

std::string TTarqFiscalPrinter::SDFileName() {
    std::string name;
    // InOut lets the driver fill a system code page copy, which converts back into name when the
    // wrapper ends with this statement.
    Drive(kNeedsDriver, &DM::SDFileName, InOut(name));
    return name;
}
std::int32_t TTarqFiscalPrinter::SDPacketIndex() {
    // If the driver does not set the index, the result stays -1.
    int index = -1;
    Drive(kNeedsDriver, &DM::SDPacketIndex, index);
    return index;
}

// --- Object factories ---

Ref<ITarqFPAmount> TTarqFiscalPrinter::CreateAmount() {
    // Each factory makes a new object and stores nothing in the control.
    return makeRef<ITarqFPAmount>();
}
Ref<ITarqFPCardTransaction> TTarqFiscalPrinter::CreateCardTransaction() {
    return makeRef<ITarqFPCardTransaction>();
}
Ref<ITarqFPCashierReport> TTarqFiscalPrinter::CreateCashierReport() {
    return makeRef<ITarqFPCashierReport>();
}
Ref<ITarqFPFiscalMemoryRecord> TTarqFiscalPrinter::CreateFiscalMemoryRecord() {
    return makeRef<ITarqFPFiscalMemoryRecord>();
}
Ref<ITarqPrnInfo> TTarqFiscalPrinter::CreatePrnInfo() {
    return makeRef<ITarqPrnInfo>();
}
Ref<ITarqFPReceipt> TTarqFiscalPrinter::CreateReceipt() {
    return makeRef<ITarqFPReceipt>();
}
Ref<ITarqFPReceiptItem> TTarqFiscalPrinter::CreateReceiptItem() {
    return makeRef<ITarqFPReceiptItem>();
}
Ref<ITarqFPReceiptSummary> TTarqFiscalPrinter::CreateReceiptSummary() {
    return makeRef<ITarqFPReceiptSummary>();
}
Ref<ITarqFPVariantList> TTarqFiscalPrinter::CreateVariantList() {
    return makeRef<ITarqFPVariantList>();
}
Ref<ITarqFPOptions> TTarqFiscalPrinter::CreateOptions() {
    return makeRef<ITarqFPOptions>();
}
Ref<ITarqFPPLU> TTarqFiscalPrinter::CreatePLU() {
    return makeRef<ITarqFPPLU>();
}
Ref<ITarqFPSDIDFile> TTarqFiscalPrinter::CreateSDIDFile() {
    return makeRef<ITarqFPSDIDFile>();
}
Ref<ITarqFPInvoiceOpenParameters> TTarqFiscalPrinter::CreateInvoiceOpenParameters() {
    return makeRef<ITarqFPInvoiceOpenParameters>();
}
Ref<ITarqFPInvoiceItem> TTarqFiscalPrinter::CreateInvoiceItem() {
    return makeRef<ITarqFPInvoiceItem>();
}
Ref<ITarqFPInvoiceCloseParameters> TTarqFiscalPrinter::CreateInvoiceCloseParameters() {
    return makeRef<ITarqFPInvoiceCloseParameters>();
}

}  // namespace tarq
