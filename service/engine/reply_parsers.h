#pragma once
// The catalogue's reply parsers: pure functions from the reply bytes to the lines the panel
// shows. Every reply is taken apart whole; a field that is missing yields an empty text, a bad
// check code is reported through `checkProblem` and parsing goes on.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarq::engine {

// Content between ESC "P" and the final ESC "\" (ETX in variant 2).
std::string replyContent(const std::string& reply, int protocolVersion);

// XOR check code (start 0xFF) of all but the last two characters, compared with them; the
// message "Błędna suma kontrolna ..." when they differ, else nothing.
std::optional<std::string> checkCodeProblem(const std::string& content);

using ErrorTextFn = std::function<std::string(int)>;

struct CashInfoRequest {
    bool secondCurrency = false;
    bool uRates = false;  // unused/exempt as 99.99/98.99 instead of 101/100
};

struct CashInfo {
    std::vector<std::string> lines;
    bool errorPresent = false;
    std::optional<std::string> checkProblem;
};
// The older layout of the panel's information commands parses the same way, with no switches.
CashInfo parseCashInfo(const std::string& content, const CashInfoRequest& request,
                       const ErrorTextFn& errorText);

struct ParsedLines {
    std::vector<std::string> lines;
    std::optional<std::string> checkProblem;
};
ParsedLines parseLastDocument(const std::string& content);
// `dateSeparator` from the locale's short date format.
ParsedLines parseFiscalMemoryInfo(const std::string& content, const std::string& dateSeparator);

// "yyyy-mm-dd hh:nn"; empty when the reply holds no "#C".
std::string parseClock(const std::string& content);

struct VersionReply {
    std::string text, type, version;
};
VersionReply parseVersion(const std::string& content);

struct HeaderReply {
    std::string header;
    std::optional<std::string> checkProblem;
};
HeaderReply parseHeader(const std::string& content);

// "OK", "Błąd" or "Nie testowany".
std::string parseTestResult(const std::string& content);

// The text after `marker` ("$G", "#M", "#R") up to the end.
std::string textAfter(const std::string& content, const std::string& marker);

struct AuthorizationState {
    std::string first, second;
    std::vector<std::string> items;
};
AuthorizationState parseAuthorizationState(const std::string& content);

struct FiscalMemoryRecord {
    int type = -1;
    int kind = 0;  // 1..8, 0 unknown
    std::vector<std::string> fields;
    std::optional<std::string> checkProblem;
};
FiscalMemoryRecord parseFiscalMemoryRecord(const std::string& content, bool macedonian);

struct ErrorReport {
    std::string code, sequenceId;
};
// The automatic error report "code#Zsequence" of any variant.
ErrorReport parseErrorReport(const std::string& reply, int protocolVersion);
// The number between "E" and ESC (ETX in variant 2); 65535 when empty or not a number.
int parseErrorNumber(const std::string& reply, int protocolVersion);

// Tunnel replies: the number after "^x" up to "/" (0 when not a number); the text after the
// first "/" behind "^x" up to CR.
std::string parseTunnelNumber(const std::string& reply);
std::string parseTunnelText(const std::string& reply);

}  // namespace tarq::engine
