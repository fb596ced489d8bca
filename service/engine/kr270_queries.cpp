// The catalogue's query operations: each sends its command and takes the reply apart with the
// parsers of reply_parsers.h.
#include <chrono>

#include "comm/frame_codec.h"
#include "platform/locale_settings.h"
#include "platform/text.h"
#include "service/engine/engine_text.h"
#include "service/engine/kr270.h"

namespace tarq::engine {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// Runs the query operations: each sends its command, reads the reply up to the variant's
// terminator and hands the content to a parser from reply_parsers.h, showing any check problem the
// parser returns as an error message. queryReply is the shared path: it clears queryAnswered_,
// reads only after a successful send, sets queryAnswered_ from lastReadComplete_ and strips the
// reply with replyContent. Most queries first call ResetPorts; the cash-info, last-document and
// header reads skip it while CheckAfterDocument is on. ReadClock and RunPrinterTest change
// AutoErrorReply or ReplyTimeout for one query and restore them when an exception passes too.
std::string TKR270::queryReply(const std::string& command, int flags, int maxLength,
                               int* elapsedMs) {
    // Taken before the send, so the elapsed time covers the send and the read.
    const auto start = Clock::now();
    std::string reply;
    queryAnswered_ = false;
    if (SendCommand(command, flags)) {
        reply = ReadReply(Terminator(), maxLength);
        queryAnswered_ = lastReadComplete_;
    }
    // Written even when the send failed; the caller then gets the content of an empty reply.
    if (elapsedMs)
        *elapsedMs = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    return replyContent(reply, ProtocolVersion);
}

std::vector<std::string> TKR270::cashInfoLines(const std::string& content,
                                               const CashInfoSwitches& sw) {
    CashInfoRequest request;
    request.secondCurrency = sw.secondCurrency;
    request.uRates = sw.u;
    auto info = parseCashInfo(content, request, [this](int code) { return ErrorText(code); });
    // Set on every parse; CheckPrinter tests it right after its ReadCashInfo.
    LastErrorPresent = info.errorPresent;
    if (info.checkProblem) view_.message(*info.checkProblem, MessageKind::Error);
    return info.lines;
}

std::vector<std::string> TKR270::ReadCashInfo(const CashInfoSwitches& sw, int* elapsedMs) {
    if (!CheckAfterDocument) ResetPorts();
    // The first set switch wins, in this order: u and euro both set send prefix + "#u".
    const std::string command = sw.u               ? CommandPrefix + "#u"
                                : sw.firstVariant  ? "22#s"
                                : sw.secondVariant ? "23#s"
                                : sw.euro          ? "99#s"
                                                   : CommandPrefix + "#s";
    return cashInfoLines(queryReply(command, sfFrame, 1024, elapsedMs), sw);
}

std::vector<std::string> TKR270::ReadCashInfoRaw(const std::string& command) {
    if (!CheckAfterDocument) ResetPorts();
    // Default switches: no second currency and no u rates for the parser.
    return cashInfoLines(queryReply(command, sfFrame, 1024), {});
}

std::vector<std::string> TKR270::ReadTotalizers() {
    CashInfoSwitches sw;
    sw.secondCurrency = Macedonian();
    std::vector<std::string> totals;
    const char sep = localeSettings().decimalSeparator;
    // Only lines holding "Totalizer " count; the value starts after " = ", or after the ten
    // characters of "Totalizer " when there is none.
    for (const auto& line : ReadCashInfo(sw)) {
        const auto at = line.find("Totalizer ");
        if (at == std::string::npos) continue;
        std::string value = line.substr(
            line.find(" = ", at) == std::string::npos ? at + 10 : line.find(" = ", at) + 3);
        // Trailing non-digits are cut and '.' becomes the locale separator: "12.50 x" → "12.50" →
        // "12,50" with a comma separator.
        while (!value.empty() && !(value.back() >= '0' && value.back() <= '9'))
            value.pop_back();
        for (char& c : value)
            if (c == '.') c = sep;
        totals.push_back(value);
    }
    return totals;
}

std::string TKR270::ReadCashInDrawer() {
    CashInfoSwitches sw;
    sw.secondCurrency = Macedonian();
    const std::string label = sys("Gotówka w kasie = ");
    for (const auto& line : ReadCashInfo(sw))
        if (line.starts_with(label)) return line.substr(label.size());
    return {};
}

std::string TKR270::ReadActiveRates() {
    CashInfoSwitches sw;
    sw.secondCurrency = Macedonian();
    std::string letters;
    const std::string unused = sys("nieużywana");
    // Takes the letter at index 4 of each "PTU " line not marked unused: "PTU A ..." adds "A".
    for (const auto& line : ReadCashInfo(sw))
        if (line.starts_with("PTU ") && line.size() > 4 && line.find(unused) == std::string::npos)
            letters += line[4];
    return letters;
}

std::vector<std::string> TKR270::ReadLastDocument() {
    if (!CheckAfterDocument) ResetPorts();
    // Unlike the cash info, this query sends a check code.
    auto parsed = parseLastDocument(queryReply("50#s", sfCheckCode | sfFrame, 1024));
    if (parsed.checkProblem) view_.message(*parsed.checkProblem, MessageKind::Error);
    return parsed.lines;
}

std::vector<std::string> TKR270::ReadFiscalMemoryInfo() {
    ResetPorts();
    // The parser gets the locale date separator as a one-character string.
    auto parsed = parseFiscalMemoryInfo(queryReply("24#s", sfFrame, 512),
                                        std::string(1, localeSettings().dateSeparator));
    if (parsed.checkProblem) view_.message(*parsed.checkProblem, MessageKind::Error);
    return parsed.lines;
}

std::string TKR270::ReadClock(int* elapsedMs) {
    ResetPorts();
    // The clock answers with its reply alone: no error report is read for this query. A printer
    // that sends one all the same has it judged and, when it is "0", passed over.
    const bool autoReport = AutoErrorReply;
    // The saved value is put back on both the exception path and the normal one.
    AutoErrorReply = false;
    std::string reply;
    const auto start = Clock::now();
    queryAnswered_ = false;
    try {
        if (SendCommand(CommandPrefix + "#c", sfFrame)) {
            reply = ReadReply(Terminator(), 256);
            // When the first reply is a report, a "0" lets the second read be the clock; a refused
            // report leaves the reply empty.
            const auto report = parseErrorReport(reply, ProtocolVersion);
            if (autoReport && !report.code.empty()) {
                reply = judgeErrorReport(report) ? ReadReply(Terminator(), 256) : std::string();
                // An empty second reply also counts as unanswered.
                if (reply.empty()) lastReadComplete_ = false;
            }
            queryAnswered_ = lastReadComplete_;
        }
    } catch (...) {
        AutoErrorReply = autoReport;
        throw;
    }
    AutoErrorReply = autoReport;
    if (elapsedMs)
        *elapsedMs = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    return parseClock(replyContent(reply, ProtocolVersion));
}

std::string TKR270::ReadVersion(bool typeAndVersion, int* elapsedMs) {
    ResetPorts();
    const auto v =
        parseVersion(typeAndVersion ? queryReply("1$v", sfCheckCode | sfFrame, 256, elapsedMs)
                                    : queryReply("#v", sfFrame, 256, elapsedMs));
    if (typeAndVersion) {
        PrinterTypeText = v.type;
        PrinterVersionText = v.version;
    }
    return v.text;
}

std::string TKR270::ReadHeader() {
    if (!CheckAfterDocument) ResetPorts();
    std::string reply;
    queryAnswered_ = false;
    if (SendCommand("^u", sfCheckCode | sfFrame)) {
        if (ProtocolVersion == 0)
            // The header may hold "\", so the reply ends only with ESC "\".
            reply = ReadReply("\x1b\\", 1024);
        else
            reply = ReadReply(Terminator(), 1024);
        queryAnswered_ = lastReadComplete_;
    }
    auto h = parseHeader(replyContent(reply, ProtocolVersion));
    if (h.checkProblem) view_.message(*h.checkProblem, MessageKind::Error);
    return h.header;
}

std::string TKR270::RunPrinterTest(int testNumber) {
    ResetPorts();
    // Restored to StandardTimeout, not to the value it had before the test.
    ReplyTimeout = TestTimeout;
    std::string content;
    try {
        content = queryReply(std::to_string(testNumber) + "$t", sfCheckCode | sfFrame, 256);
    } catch (...) {
        ReplyTimeout = StandardTimeout;
        throw;
    }
    ReplyTimeout = StandardTimeout;
    return parseTestResult(content);
}

std::string TKR270::CheckGoodsSale(const std::string& name, const std::string& rate) {
    ResetPorts();
    // Returns the reply text after "$G".
    return textAfter(queryReply("$g" + T(name) + "\r" + rate + "/", sfCheckCode | sfFrame, 256),
                     "$G");
}

std::string TKR270::ReadExchangeRate(const std::string& currency) {
    ResetPorts();
    // Returns the reply text after "#M".
    return textAfter(queryReply("&m" + T(currency) + "\r", sfCheckCode | sfFrame, 256), "#M");
}

AuthorizationState TKR270::ReadAuthorizationState() {
    ResetPorts();
    return parseAuthorizationState(queryReply("&a", sfFrame, 256));
}

std::string TKR270::ReadCurrentReceiptValue() {
    ResetPorts();
    return textAfter(queryReply("&r", sfFrame, 256), "#R");
}

FiscalMemoryRecord TKR270::ReadFiscalMemoryRecord(bool newerMacedonian) {
    // No ResetPorts here, unlike BeginFiscalMemoryRead; the variant flag picks "28#s" over "27#s",
    // and Macedonian() tells the parser how to read the record.
    auto record = parseFiscalMemoryRecord(
        queryReply(newerMacedonian ? "28#s" : "27#s", sfFrame, 512), Macedonian());
    if (record.checkProblem) view_.message(*record.checkProblem, MessageKind::Error);
    // A reply that is no record ends the reading too: asking again would only repeat it.
    FiscalMemoryReadDone = record.kind == 8 || record.kind == 0;
    return record;
}

void TKR270::BeginFiscalMemoryRead(const FiscalMemoryStart& start) {
    ResetPorts();
    std::string text;
    // By date: "25" or "52", each date part ";"-joined, then "#s". By number: record "15" gives
    // "26#s15/" or "62#s15/".
    if (start.byDate) {
        text = start.extendedPackets ? "52" : "25";
        for (const auto& part : start.dateTime)
            text += ";" + part;
        text += "#s";
    } else {
        text = std::string(start.extendedPackets ? "62" : "26") + "#s" + start.recordNumber + "/";
    }
    // Cleared before the send, whose result is not checked.
    FiscalMemoryReadDone = false;
    SendCommand(text, sfCheckCode | sfFrame);
}

// ---- tunnelling to the device behind the printer ----

std::string TKR270::TunnelQuery(int channel, int parameter, bool pc2) {
    // The reply is read to "\" on the same link; a failed send returns "0".
    const std::string text =
        "1;" + std::to_string(channel) + ";" + std::to_string(parameter) + "^x0/\r";
    if (!SendCommand(text, sfCheckCode | sfFrame, pc2)) return "0";
    return parseTunnelNumber(ReadReply("\\", 1024, pc2));
}

std::string TKR270::TunnelRead(int channel, int count, bool pc2) {
    const std::string text =
        "2;" + std::to_string(channel) + ";1^x" + std::to_string(count) + "/\r";
    // An empty string when the send fails.
    if (!SendCommand(text, sfCheckCode | sfFrame, pc2)) return {};
    return parseTunnelText(ReadReply("\\", 1024, pc2));
}

bool TKR270::TunnelSend(int channel, const std::string& hexText, bool pc2) {
    // The length field counts bytes, half the hex digits: "0A1B" → "2"; an odd digit rounds down.
    return SendCommand("3;" + std::to_string(channel) + ";2^x" +
                           std::to_string(hexText.size() / 2) + "/" + hexText + "\r",
                       sfCheckCode | sfFrame, pc2);
}

bool TKR270::TunnelStatus(int channel, int parameter, bool pc2) {
    // Only the send result counts; no reply is read here.
    return SendCommand("0;" + std::to_string(channel) + ";" + std::to_string(parameter) + "^x0//\r",
                       sfCheckCode | sfFrame, pc2);
}

}  // namespace tarq::engine
