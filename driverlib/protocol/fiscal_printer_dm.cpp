/*
 * Implements the model-independent part of the fiscal printer driver: text sections, port and
 * trace settings, settings transfer between driver objects, error and status texts, and the raw
 * port operations. The driver owns a TExchange that holds the channel. Its error fields are
 * references into the exchange's report, so values set here and values set by the exchange are the
 * same storage. Port setters forward to the channel. SetActive, Open and Close first tell the
 * exchange that the application now controls the port. The line width is learnt once through the
 * model's ReadVersion and cached until a closed port is opened again.
 */
#include "driverlib/protocol/fiscal_printer_dm.h"

#include <algorithm>
#include <cctype>

#include "driverlib/protocol/error_messages.h"
#include "driverlib/protocol/text_functions.h"
#include "driverlib/protocol/wire_format.h"
#include "platform/codepage.h"
#include "platform/locale_settings.h"

namespace tarq {

// The four references bind into the exchange's report, which works because FExchange is declared
// before them in the class; moving a reference member above FExchange would bind it to an
// unconstructed object.
TTarqFiscalPrinterDM::TTarqFiscalPrinterDM(std::unique_ptr<TPrinterChannel> channel)
    : FExchange(std::move(channel), *this),
      FLastError(FExchange.Report().error),
      FLastNativeError(FExchange.Report().nativeError),
      FRefusedByPrinter(FExchange.Report().refusedByPrinter),
      FFailedExchanges(FExchange.Report().failedExchanges) {}

TTarqFiscalPrinterDM::~TTarqFiscalPrinterDM() = default;

int TTarqFiscalPrinterDM::SectionCount(TextSection section) const {
    return static_cast<int>(Sections(section).size());
}

std::string TTarqFiscalPrinterDM::SectionGet(TextSection section, int i) const {
    const auto& list = Sections(section);
    // Out-of-range reads give an empty string; with three header lines, i = 3 or i = -1 returns
    // "".
    if (i < 0 || i >= static_cast<int>(list.size())) return {};
    return list[i];
}

void TTarqFiscalPrinterDM::SectionPut(TextSection section, int i, const std::string& text) {
    auto& list = Sections(section);
    // A negative index writes element 0, and an index past the end is silently dropped, so an
    // empty section ignores every write.
    i = std::max(i, 0);
    if (i < static_cast<int>(list.size())) list[i] = text;
}

void TTarqFiscalPrinterDM::SetPortConfigString(const std::string& config) {
    Channel().Setup(config);
    // The string is kept here because SaveSettings reads it back from this field, not from the
    // channel.
    FPortConfig = config;
}

void TTarqFiscalPrinterDM::SetPortName(const std::string& name) {
    // An open port is reopened under the new name; a closed one only records it for the next open.
    if (Channel().IsOpen())
        Channel().Open(name);
    else
        Channel().SetPortName(name);
}

std::string TTarqFiscalPrinterDM::GetPortName() const {
    return Channel().GetPortName();
}
bool TTarqFiscalPrinterDM::GetActive() const {
    return Channel().IsOpen();
}
void TTarqFiscalPrinterDM::SetActive(bool active) {
    FExchange.PortTakenOver();  // the application decides about the port now
    // The printer behind a newly opened port may be another model.
    if (active && !Channel().IsOpen()) {
        FLineWidth = -1;
        FModelWord.clear();
    }
    Channel().SetOpen(active);
    // The previous open failure is cleared first, so a stale reason never outlives a successful
    // open or a close.
    FExchange.SetOpenFailure({});
    // The rest runs only when opening was asked for and the channel stayed closed; the channel's
    // reason is stored so GetLastErrorMessage can append it.
    if (!active || Channel().IsOpen()) return;
    // A port that stays closed is the caller's answer; LastError says why.
    FLastError = ofpeCommunicationError;
    FLastNativeError = 0;
    FExchange.SetOpenFailure(Channel().OpenFailure());
}

void TTarqFiscalPrinterDM::SetUseExternalDisplay(bool use) {
    FUseExternalDisplay = use;
    // The result is ignored. In the base class this call only sets LastError to
    // feature-not-supported.
    if (use) DisplayTextEx(4 /* external display */, {}, 0, true);
}

bool TTarqFiscalPrinterDM::GetLogTransmission() const {
    return Channel().TraceEnabled();
}
void TTarqFiscalPrinterDM::SetLogTransmission(bool on) {
    Channel().SetTraceEnabled(on);
}
std::string TTarqFiscalPrinterDM::GetLogFolderName() const {
    return Channel().TraceFolder();
}
void TTarqFiscalPrinterDM::SetLogFolderName(const std::string& folder) {
    Channel().SetTraceFolder(folder);
}

int TTarqFiscalPrinterDM::LineCharCount() {
    // A failed ReadVersion, or a version text with no listed word, leaves the width at -1, so each
    // later call asks the printer again.
    if (FLineWidth != -1) return FLineWidth;
    // First match wins, so the longer names come before the words they contain.
    static constexpr std::pair<const char*, int> kWidths[] = {
        {"ZUNO", 48},           {"NIRA MOBIL", 22}, {"DRUVEX", 22}, {"TALVO", 33},
        {"POSNET THERMAL", 40}, {"BRENOR", 44},     {"FOSKA", 44},
    };
    std::string device, version;
    if (!ReadVersion(device, version)) return -1;
    // Some printers name the model only in the device field, others only in the version.
    std::string upper = device + " " + version;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Example: device "Talvo T1" and an empty version give "TALVO T1 ", which matches "TALVO", so
    // the width is 33 and the model word is TALVO.
    for (const auto& [word, width] : kWidths) {
        if (upper.find(word) != std::string::npos) {
            FLineWidth = width;
            FModelWord = word;
            break;
        }
    }
    return FLineWidth;
}

TTarqFiscalPrinterProperties TTarqFiscalPrinterDM::SaveSettings() const {
    TTarqFiscalPrinterProperties p;
    p.Sections = FSections;
    p.LastRecordDate = FLastRecordDate;
    p.UseExternalDisplay = FUseExternalDisplay;
    p.HuginSveda = GetHuginSveda();
    p.PortName = Channel().GetPortName();
    p.Timeout = Channel().GetTimeout();
    p.TraceOn = Channel().TraceEnabled();
    p.TraceFolder = Channel().TraceFolder();
    p.PortConfigString = FPortConfig;
    return p;
}

void TTarqFiscalPrinterDM::RestoreSettings(const TTarqFiscalPrinterProperties& p) {
    // Each model keeps its own number of sections; the texts of those both models have carry.
    for (int kind = 0; kind < kTextSectionKinds; ++kind) {
        const auto& from = p.Sections[kind];
        auto& to = FSections[kind];
        std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
    }
    FLastRecordDate = p.LastRecordDate;
    FUseExternalDisplay = p.UseExternalDisplay;
    SetHuginSveda(p.HuginSveda);
    // If the port is already open, this reopens it under the restored name.
    SetPortName(p.PortName);
    Channel().SetTraceEnabled(p.TraceOn);
    Channel().SetTraceFolder(p.TraceFolder);
    SetPortConfigString(p.PortConfigString);
    // After the string, which applies its own time-out (or the default) and would undo it.
    if (p.Timeout) SetTimeout(*p.Timeout);
}

void TTarqFiscalPrinterDM::ClearTaxRates() {
    FTaxRates.TAXRatesUsed = 0;
    // Every rate starts as unused, with slot 6 (G) marked exempt and no rates counted as used.
    FTaxRates.TAXRates.fill(kTaxRateUnused);
    FTaxRates.TAXRates[6] = kTaxRateExempt;  // G
}

void TTarqFiscalPrinterDM::ClearTotals() {
    FSaleTotals = {};
    FReturnTotals = {};
}

std::string TTarqFiscalPrinterDM::GetLastErrorMessage() {
    const std::string message = ErrorMessage(FLastError) + " (" + std::to_string(FLastError) + ")";
    // The channel's reason is appended only for a communication error while the port is closed,
    // giving "message (code): reason".
    const bool openFailed = FLastError == ofpeCommunicationError && !Channel().IsOpen();
    const std::string& why = FExchange.OpenFailure();
    return openFailed && !why.empty() ? message + ": " + why : message;
}

std::string TTarqFiscalPrinterDM::GetNativeErrorMessage() {
    return FExchange.NativeErrorMessage(FLastNativeError);
}

std::string TTarqFiscalPrinterDM::ObjectText(std::string_view utf8) const {
    return utf8ToSystem(utf8);
}

void TTarqFiscalPrinterDM::SetObjectText(std::string& field, std::string_view text) const {
    field = systemToUtf8(text);
}

void TTarqFiscalPrinterDM::SetObjectTextFromPrinter(std::string& field,
                                                    const std::string& printerText) {
    // The exchange converts the printer's text first, and the result then goes from the system
    // code page to UTF-8.
    SetObjectText(field, FExchange.TextFromPrinter(printerText));
}

std::string TTarqFiscalPrinterDM::GetStatusMessage() {
    const char sep = localeSettings().decimalSeparator;
    auto yesNo = [](bool b) { return b ? "Yes" : "No"; };
    std::vector<std::string> lines = {
        "ID number = " + FPrinterIDNo,
        std::string("Command OK = ") + yesNo(FLastCmdOK),
        "Last error = " + GetLastErrorMessage(),
        "Last native error = " + GetNativeErrorMessage(),
        std::string("Fiscal mode = ") + yesNo(FPrinterIsFiscal),
        std::string("Last receipt OK = ") + yesNo(FLastReceiptOK),
        std::string("Open receipt = ") + yesNo(FReceiptIsOpen),
        "Receipt count = " + std::to_string(FReceiptCount),
        "Last record date = " +
            formatDateTime(localeSettings().shortDateFormat, fromAutomationDate(FLastRecordDate)),
    };
    for (int i = 0; i < kTaxRateCount; ++i) {
        const double rate = FTaxRates.TAXRates[i];
        // A negative rate shows as "(Not used)". If wire formatting fails, only "%" follows the
        // equals sign.
        const std::string value =
            rate >= 0 ? FromDotDecimal(FormatWireDouble(rate).value_or("")) + "%" : "(Not used)";
        lines.push_back(std::string("Tax ") + char('A' + i) + " rate = " + value);
    }
    for (int i = 0; i < kTaxRateCount; ++i)
        lines.push_back(std::string("Sale ") + char('A' + i) + " = " +
                        FSaleTotals.Totals[i].toText(sep));
    lines.push_back("Cash = " + FSaleTotals.TotalCash.toText(sep));
    std::string out;
    for (const auto& line : lines) {
        // Lines are joined by CR LF, with no break after the last one.
        if (!out.empty()) out += "\r\n";
        out += line;
    }
    return out;
}

int TTarqFiscalPrinterDM::GetTimeout() {
    return Channel().GetTimeout();
}

void TTarqFiscalPrinterDM::SetTimeout(int ms) {
    // Read and write time-outs are given the same value, and GetTimeout reports the channel's
    // single time-out.
    Channel().SetReadTimeout(ms);
    Channel().SetWriteTimeout(ms);
}

bool TTarqFiscalPrinterDM::Open() {
    FExchange.PortTakenOver();
    // The port is reopened under the name already stored in the channel.
    return Channel().Open(Channel().GetPortName());
}
bool TTarqFiscalPrinterDM::Close() {
    FExchange.PortTakenOver();
    return Channel().Close();
}
bool TTarqFiscalPrinterDM::ResetPort() {
    return Channel().Reset();
}
bool TTarqFiscalPrinterDM::PurgeInput() {
    return FExchange.PurgeInput();
}

bool TTarqFiscalPrinterDM::Read(std::string& Packet, int Length, const std::string& Terminator) {
    return FExchange.ReceiveRaw(Packet, Length, Terminator);
}

bool TTarqFiscalPrinterDM::Send(const std::string& Packet) {
    return FExchange.SendRaw(Packet);
}

void TTarqFiscalPrinterDM::UpdateStatusRecord() {
    // Called from SetCommandDone, so the record is refreshed after every command outcome the
    // exchange reports.
    FPrnStatus.LastCmdOK = FLastCmdOK;
    FPrnStatus.LastError = FLastError;
    FPrnStatus.LastNativeError = FLastNativeError;
    FPrnStatus.ReceiptIsOpen = FReceiptIsOpen;
    FPrnStatus.PrinterIsFiscal = FPrinterIsFiscal;
    FPrnStatus.LastReceiptOK = FLastReceiptOK;
    FPrnStatus.ReceiptCount = FReceiptCount;
    FPrnStatus.IDNo = FPrinterIDNo;
}

}  // namespace tarq
