#include "driverlib/protocol/fiscal_printer_dm.h"

#include <algorithm>
#include <cctype>

#include "comm/hub_client.h"
#include "driverlib/protocol/error_messages.h"
#include "driverlib/protocol/text_functions.h"
#include "driverlib/protocol/wire_format.h"
#include "platform/codepage.h"
#include "platform/locale_settings.h"

namespace tarq {

TTarqFiscalPrinterDM::TTarqFiscalPrinterDM(std::unique_ptr<TPrinterChannel> channel)
    : FChannel(std::move(channel)) {}

TTarqFiscalPrinterDM::~TTarqFiscalPrinterDM() = default;

int TTarqFiscalPrinterDM::SectionCount(TextSection section) const {
    return static_cast<int>(Sections(section).size());
}

std::string TTarqFiscalPrinterDM::SectionGet(TextSection section, int i) const {
    const auto& list = Sections(section);
    if (i < 0 || i >= static_cast<int>(list.size())) return {};
    return list[i];
}

void TTarqFiscalPrinterDM::SectionPut(TextSection section, int i, const std::string& text) {
    auto& list = Sections(section);
    i = std::max(i, 0);
    if (i < static_cast<int>(list.size())) list[i] = text;
}

void TTarqFiscalPrinterDM::SetPortConfigString(const std::string& config) {
    FChannel->Setup(config);
    FPortConfig = config;
}

void TTarqFiscalPrinterDM::SetPortName(const std::string& name) {
    if (FChannel->IsOpen())
        FChannel->Open(name);
    else
        FChannel->SetPortName(name);
}

std::string TTarqFiscalPrinterDM::GetPortName() const {
    return FChannel->GetPortName();
}
bool TTarqFiscalPrinterDM::GetActive() const {
    return FChannel->IsOpen();
}
void TTarqFiscalPrinterDM::SetActive(bool active) {
    FReopenNeeded = false;  // the application decides about the port now
    // The printer behind a newly opened port may be another model.
    if (active && !FChannel->IsOpen()) {
        FLineWidth = -1;
        FModelWord.clear();
    }
    FChannel->SetOpen(active);
    FOpenFailure.clear();
    if (!active || FChannel->IsOpen()) return;
    // A port that stays closed is the caller's answer; LastError says why.
    FLastError = ofpeCommunicationError;
    FLastNativeError = 0;
    FOpenFailure = FChannel->OpenFailure();
}

void TTarqFiscalPrinterDM::SetUseExternalDisplay(bool use) {
    FUseExternalDisplay = use;
    if (use) DisplayTextEx(4 /* external display */, {}, 0, true);
}

bool TTarqFiscalPrinterDM::GetLogTransmission() const {
    return FChannel->TraceEnabled();
}
void TTarqFiscalPrinterDM::SetLogTransmission(bool on) {
    FChannel->SetTraceEnabled(on);
}
std::string TTarqFiscalPrinterDM::GetLogFolderName() const {
    return FChannel->TraceFolder();
}
void TTarqFiscalPrinterDM::SetLogFolderName(const std::string& folder) {
    FChannel->SetTraceFolder(folder);
}

int TTarqFiscalPrinterDM::LineCharCount() {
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
    p.HuginSveda = FHuginSveda;
    p.PortName = FChannel->GetPortName();
    p.Timeout = FChannel->GetTimeout();
    p.TraceOn = FChannel->TraceEnabled();
    p.TraceFolder = FChannel->TraceFolder();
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
    FHuginSveda = p.HuginSveda;
    SetPortName(p.PortName);
    FChannel->SetTraceEnabled(p.TraceOn);
    FChannel->SetTraceFolder(p.TraceFolder);
    SetPortConfigString(p.PortConfigString);
    // After the string, which applies its own time-out (or the default) and would undo it.
    if (p.Timeout) SetTimeout(*p.Timeout);
}

void TTarqFiscalPrinterDM::ClearTaxRates() {
    FTaxRates.TAXRatesUsed = 0;
    FTaxRates.TAXRates.fill(kTaxRateUnused);
    FTaxRates.TAXRates[6] = kTaxRateExempt;  // G
}

void TTarqFiscalPrinterDM::ClearTotals() {
    FSaleTotals = {};
    FReturnTotals = {};
}

std::string TTarqFiscalPrinterDM::GetLastErrorMessage() {
    const std::string message = ErrorMessage(FLastError) + " (" + std::to_string(FLastError) + ")";
    const bool openFailed = FLastError == ofpeCommunicationError && !FChannel->IsOpen();
    return openFailed && !FOpenFailure.empty() ? message + ": " + FOpenFailure : message;
}

std::string TTarqFiscalPrinterDM::GetNativeErrorMessage() {
    if (const NativeErrorTable* table = NativeErrors()) return table->Message(FLastNativeError);
    return "Error Code = " + std::to_string(FLastNativeError);
}

int TTarqFiscalPrinterDM::MapNativeError(int nativeError) {
    if (const NativeErrorTable* table = NativeErrors()) return table->Map(nativeError);
    return nativeError;
}

std::string TTarqFiscalPrinterDM::ObjectText(std::string_view utf8) const {
    return utf8ToSystem(utf8);
}

void TTarqFiscalPrinterDM::SetObjectText(std::string& field, std::string_view text) const {
    field = systemToUtf8(text);
}

void TTarqFiscalPrinterDM::SetObjectTextFromPrinter(std::string& field,
                                                    const std::string& printerText) {
    SetObjectText(field, TextFromPrinter(printerText));
}

bool TTarqFiscalPrinterDM::RequireOpen() {
    if (FChannel->IsOpen()) return true;
    // A line that went away and did not come back at once is tried again by each operation.
    if (FReopenNeeded) return ReopenLine();
    FLastError = ofpePortNotOpen;
    FLastNativeError = 0;
    return false;
}

std::string TTarqFiscalPrinterDM::TerminatedLines(std::string_view text) {
    const std::string lines = LinesToPrinter(std::string(text));
    return lines.empty() ? lines : EnsureSuffix(lines, "\r");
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
        if (!out.empty()) out += "\r\n";
        out += line;
    }
    return out;
}

int TTarqFiscalPrinterDM::GetTimeout() {
    return FChannel->GetTimeout();
}

void TTarqFiscalPrinterDM::SetTimeout(int ms) {
    FChannel->SetReadTimeout(ms);
    FChannel->SetWriteTimeout(ms);
}

void TTarqFiscalPrinterDM::SetTransferError() {
    FLastError = !FLineGone && FChannel->LastStatus() == csTimeout ? ofpeCommunicationTimeout
                                                                   : ofpeCommunicationError;
    FResyncNeeded = true;
    ++FFailedExchanges;
}

template <class F>
bool TTarqFiscalPrinterDM::OnLine(F&& transfer) {
    try {
        return transfer();
    } catch (const EHubError&) {
        // The hub daemon went away: a line failure like a pulled cable, not the caller's.
        FLineGone = true;
        return false;
    }
}

namespace {

// How long the line must stay quiet before late bytes count as gone, and how many are dropped
// at most (a printer that never stops talking is not waited for).
constexpr int kQuietMs = 40;
constexpr std::size_t kLateByteLimit = 4096;

// Failures after which the printer may have carried the command out without the driver
// hearing so.
bool AnswerLost(int error) {
    return error == ofpeCommunicationError || error == ofpeCommunicationTimeout ||
           error == ofpeInvalidCRC || error == ofpeDataError;
}

}  // namespace

std::string TTarqFiscalPrinterDM::DiscardLateBytes() {
    PurgeInput();
    const int timeout = FChannel->GetTimeout();
    FChannel->SetReadTimeout(std::min(timeout, kQuietMs));
    std::string dropped, byte;
    while (dropped.size() < kLateByteLimit && OnLine([&] { return FChannel->Read(byte, 1, {}); }))
        dropped += byte;
    FChannel->SetReadTimeout(timeout);
    return dropped;
}

bool TTarqFiscalPrinterDM::ReopenLine() {
    FLineGone = false;
    const std::string port = FChannel->GetPortName();
    const bool reopened = OnLine([&] {
        FChannel->Close();
        return FChannel->Open(port);
    });
    FReopenNeeded = !reopened;
    if (reopened) {
        FOpenFailure.clear();
        return true;
    }
    FLastError = ofpeCommunicationError;
    FLastNativeError = 0;
    FOpenFailure = FChannel->OpenFailure();
    FResyncNeeded = true;
    return false;
}

bool TTarqFiscalPrinterDM::Resync() {
    // A line that went away (the device closed, an adapter pulled, the hub daemon restarted)
    // is opened again, once per command, so the printer back on the line needs no restart.
    const auto status = FChannel->LastStatus();
    if ((FLineGone || status == csSystemError || status == csDeviceError) && !ReopenLine())
        return false;
    // A status answer followed by more bytes may itself have been late: ask once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        FResyncNeeded = false;
        DiscardLateBytes();
        if (!FChannel->IsOpen() || !Refresh()) continue;
        if (!DiscardLateBytes().empty()) continue;
        FResyncNeeded = false;
        StatusResynced();
        return true;
    }
    FResyncNeeded = true;
    return false;
}

bool TTarqFiscalPrinterDM::SendRaw(const std::string& bytes) {
    FLastNativeError = 0;
    if (!FChannel->IsOpen()) {
        FLastError = ofpePortNotOpen;
        return false;
    }
    if (!OnLine([&] { return FChannel->Write(bytes); })) {
        SetTransferError();
        return false;
    }
    FLastError = ofpeNone;
    return true;
}

bool TTarqFiscalPrinterDM::ReceiveRaw(std::string& bytes, int count,
                                      const std::string& terminator) {
    FLastNativeError = 0;
    bytes.clear();
    if (!FChannel->IsOpen()) {
        FLastError = ofpePortNotOpen;
        return false;
    }
    if (!OnLine([&] { return FChannel->Read(bytes, count, terminator); })) {
        SetTransferError();
        return false;
    }
    FLastError = ofpeNone;
    return true;
}

bool TTarqFiscalPrinterDM::SendAndCheck(const std::string& frame, bool checkStatus) {
    FLastError = ofpeNone;
    FLastNativeError = 0;
    if (checkStatus) PurgeInput();
    if (!SendRaw(frame)) return false;
    if (!checkStatus) return true;
    return CheckLastCommand();
}

bool TTarqFiscalPrinterDM::CheckLastCommand() {
    if (FHuginSveda && ConfirmsByFullStatus()) {
        // No readable status: the caller finds out what happened to the command.
        if (!RefreshPrinterInfo()) return false;
        if (FLastCmdOK) return true;
        FLastError = ofpeCommandError;
        CommandRefused();
        return false;
    }
    if (!Refresh()) return false;
    if (FLastCmdOK) return true;
    FLastError = ofpeCommandError;
    // The printer's own error replaces the code; a status that names none (or none readable)
    // must not leave the failed command looking like a success.
    RefreshPrinterInfo();
    CommandRefused();
    return false;
}

void TTarqFiscalPrinterDM::CommandRefused() {
    // The status read after a refusal describes the printer now and may report no error; the
    // refused command still failed, and LastCmdOK, LastError and the status record say so alike.
    FLastCmdOK = false;
    FRefusedByPrinter = true;
    if (FLastError == ofpeNone) FLastError = ofpeCommandError;
    UpdateStatusRecord();
}

bool TTarqFiscalPrinterDM::ExecuteCommand(const std::string& payload, bool withCheck, bool setMode,
                                          bool checkStatus) {
    return ExecuteChecked(payload, withCheck, setMode, checkStatus, {});
}

bool TTarqFiscalPrinterDM::ExecuteChecked(const std::string& payload, bool withCheck, bool setMode,
                                          bool checkStatus, const TOutcomeCheck& check) {
    if (PayloadLimit() != 0 && payload.size() > PayloadLimit()) {
        // The printer would drop the frame whole and the status would still read "done".
        FLastError = ofpeParameterError;
        FLastNativeError = 0;
        return false;
    }
    const auto failed = [this] {
        ++FFailedExchanges;
        return false;
    };
    // A printer that still does not answer gets nothing: the command is not sent.
    if (FResyncNeeded && !Resync()) return failed();
    // Setting the error mode does nothing twice: when its answer was lost and the printer
    // answers again, it is set once more rather than failing a command that never went out.
    if (setMode && !SetErrorMode(1) &&
        !(AnswerLost(FLastError) && !FResyncNeeded && SetErrorMode(1)))
        return failed();
    FRefusedByPrinter = false;
    if (SendAndCheck(BuildFrame(payload, withCheck), checkStatus)) {
        if (!check) return true;
        // A check that reads the status again leaves its own codes; the command's stand.
        const bool done = check(*this) != false;
        FLastCmdOK = done;
        // "Done" came from a status that does not show this command: its frame was lost.
        FLastError = done ? ofpeNone : ofpeCommunicationError;
        FLastNativeError = 0;
        UpdateStatusRecord();
        return done || failed();
    }
    if (!checkStatus || FRefusedByPrinter || !AnswerLost(FLastError)) return failed();
    // The answer was lost: the printer may or may not have carried the command out.
    const int lost = FLastError;
    const bool answered = Resync();
    const auto outcome = answered && check ? check(*this) : std::nullopt;
    FLastCmdOK = outcome.value_or(false);
    FLastError = FLastCmdOK ? ofpeNone : (outcome || !check ? lost : ofpeOutcomeUnknown);
    UpdateStatusRecord();
    return FLastCmdOK || failed();
}

bool TTarqFiscalPrinterDM::Open() {
    FReopenNeeded = false;
    return FChannel->Open(FChannel->GetPortName());
}
bool TTarqFiscalPrinterDM::Close() {
    FReopenNeeded = false;
    return FChannel->Close();
}
bool TTarqFiscalPrinterDM::ResetPort() {
    return FChannel->Reset();
}
bool TTarqFiscalPrinterDM::PurgeInput() {
    return OnLine([&] { return FChannel->PurgeInput(); });
}

bool TTarqFiscalPrinterDM::Read(std::string& Packet, int Length, const std::string& Terminator) {
    return ReceiveRaw(Packet, Length, Terminator);
}

bool TTarqFiscalPrinterDM::Send(const std::string& Packet) {
    return SendRaw(Packet);
}

void TTarqFiscalPrinterDM::UpdateStatusRecord() {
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
