// How the engine learns and reports printer errors: the automatic error report, the last error
// number, the six error-handling types and the check after a document.
#include <charconv>

#include "comm/frame_codec.h"
#include "comm/status_bits.h"
#include "service/engine/engine_text.h"
#include "service/engine/error_texts.h"
#include "service/engine/kr270.h"

namespace tarq::engine {
namespace {

struct ErrorModeRow {
    bool checkAfterDocument;
    int fullInfoCheck;  // 1 on, 0 off, -1 unchanged
    bool useDleBeforeEnq;
    bool autoErrorReply;
    int printerMode;  // sent as n + "#e"
};

// Indexed by the error-handling type chosen in the options dialog and the panel.
constexpr ErrorModeRow kErrorModes[] = {
    {false, -1, false, false, 0},  // "Wyświetlanie komunikatów na wyświetlaczu"
    {true, 1, false, false, 1},    // "Odczytywanie pełnych informacji"
    {true, 0, false, false, 1},    // "Odczytywanie statusu"
    {false, -1, false, true, 2},   // "Wyświetlanie komunikatów i odsyłanie kodu błędu"
    {false, -1, false, true, 3},   // "Odsyłanie kodu błędu"
    {true, 0, true, false, 1},     // "Odczytywanie statusu DLE + ENQ"
};

}  // namespace

std::string TKR270::ErrorText(int code) const {
    return printerErrorText(code);
}

bool TKR270::ReadErrorReply() {
    return judgeErrorReport(parseErrorReport(ReadReply(Terminator(), 256, false, true),
                                             ProtocolVersion));
}

bool TKR270::judgeErrorReport(const ErrorReport& report) {
    if (!report.code.empty()) {
        int code = 0;
        const auto* end = report.code.data() + report.code.size();
        if (std::from_chars(report.code.data(), end, code).ptr == end) LastErrorCode = code;
    }
    LastSequenceId = report.sequenceId;
    if (report.code == "0") return true;
    // The printer's number, and what it means where the number is one.
    std::string meaning;
    int number = 0;
    const auto* end = report.code.data() + report.code.size();
    if (!report.code.empty() && std::from_chars(report.code.data(), end, number).ptr == end)
        meaning = "\r\n" + ErrorText(number);
    view_.message("Last error code: " + report.code + meaning + "\r\n" +
                      "Last sequence ID: " + report.sequenceId,
                  MessageKind::Error);
    return false;
}

int TKR270::ReadErrorNumber() {
    ResetPorts();
    queryAnswered_ = false;
    if (!SendCommand(CommandPrefix + "#n", sfCheckCode | sfFrame)) return 65535;
    const std::string reply = ReadReply(Terminator(), 256);
    queryAnswered_ = lastReadComplete_;
    return parseErrorNumber(reply, ProtocolVersion);
}

void TKR270::SetErrorMode(int mode) {
    if (mode < 0 || mode >= static_cast<int>(std::size(kErrorModes))) return;
    const auto& row = kErrorModes[mode];
    CheckAfterDocument = row.checkAfterDocument;
    if (row.fullInfoCheck >= 0) FullInfoCheck = row.fullInfoCheck == 1;
    UseDleBeforeEnq = row.useDleBeforeEnq;
    // The printer's answer to the mode command itself is the first report in the new mode.
    AutoErrorReply = row.autoErrorReply;
    SendCommand(std::to_string(row.printerMode) + "#e", sfCheckCode | sfFrame);
}

void TKR270::CheckPrinter() {
    if (!CheckAfterDocument) return;
    if (!FullInfoCheck) {
        if (UseDleBeforeEnq) SendControlByte(wire::DLE);
        if (wire::enqCommandOk(SendControlByte(wire::ENQ))) return;
    }
    CashInfoSwitches sw;
    sw.secondVariant = true;
    sw.secondCurrency = Macedonian();
    const auto lines = ReadCashInfo(sw);
    if (!LastErrorPresent) return;
    const bool logging = LogToErrorDialog;
    StopErrorLog();
    view_.showErrorDialog(lines);
    if (logging) StartErrorLog();
    throw EKR270Error(sys("Błąd drukarki fiskalnej!"));
}

}  // namespace tarq::engine
