/*
 * Turns printer replies into display lines and small result structs. replyContent strips the frame
 * first. Most parsers then walk the content with a ReplyTokenizer, reading the reply kind before
 * "#" and then fields up to separators such as ";" and "/". Where a reply kind carries a check
 * code, checkCodeProblem verifies it against the whole content and the code is cut from the last
 * text field; a mismatch is stored in checkProblem and parsing continues. Numbers are read with
 * from_chars, so results do not depend on the locale, and several numeric fields are clamped to
 * fixed ranges.
 */
#include "service/engine/reply_parsers.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "comm/frame_codec.h"
#include "comm/reply_tokenizer.h"
#include "service/engine/engine_text.h"

using tarq::comm::ReplyTokenizer;

namespace tarq::engine {
namespace {

// The whole text must be a decimal integer: "", "12a" and a leading '+' all give nothing.
std::optional<long long> asNumber(const std::string& text) {
    long long value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || at != end) return std::nullopt;
    return value;
}

// The printer writes decimals with a point whatever the locale the program runs under (Qt sets
// the user's, where strtod would want a comma).
std::optional<double> asDecimal(const std::string& text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || at != end) return std::nullopt;
    return value;
}

// Rate letter for index i, wrapping after Z: 0 gives "A", 25 gives "Z" and 26 gives "A" again.
std::string letter(std::size_t i) {
    return std::string(1, static_cast<char>('A' + i % 26));
}

// Takes the trailing check code off `text` after checking it against `content`.
std::optional<std::string> takeCheckCode(const std::string& content, std::string& text) {
    // The check covers the whole content, whatever `text` holds; `text` loses its last two
    // characters only when it has at least two.
    auto problem = checkCodeProblem(content);
    if (text.size() >= 2) text.resize(text.size() - 2);
    return problem;
}

// Reads the reply kind before "#" and skips to after `marker`, where the fields start; true
// when the kind is the one whose replies end with a check code.
bool startFields(ReplyTokenizer& t, std::string_view checkedKind, std::string_view marker) {
    // Both reads advance the tokenizer, so callers read their fields right after this returns.
    const bool checked = t.next("#") == checkedKind;
    t.next(marker);
    return checked;
}

}  // namespace

std::string replyContent(const std::string& reply, int protocolVersion) {
    // Without ESC P the whole reply is taken as content. The end marker is searched from the back,
    // so an earlier ETX or ESC "\" inside the content is kept.
    const auto start = reply.find("\x1bP");
    std::string content = start == std::string::npos ? reply : reply.substr(start + 2);
    const std::string end = protocolVersion == 2 ? std::string(1, wire::ETX) : "\x1b\\";
    const auto stop = content.rfind(end);
    if (stop != std::string::npos) content.resize(stop);
    return content;
}

std::optional<std::string> checkCodeProblem(const std::string& content) {
    // Content too short to hold a code is reported as having no problem.
    if (content.size() < 2) return std::nullopt;
    const std::string body = content.substr(0, content.size() - 2);
    const std::string received = content.substr(content.size() - 2);
    const std::string computed = wire::checkCode(body);
    std::string upper = received;
    // Only the received code is upper-cased before the comparison; the computed code is used as it
    // comes.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper == computed) return std::nullopt;
    return sys("Błędna suma kontrolna (jest ") + received + sys(" a powinno być ") + computed +
           ").";
}

CashInfo parseCashInfo(const std::string& content, const CashInfoRequest& request,
                       const ErrorTextFn& errorText) {
    CashInfo info;
    ReplyTokenizer t(content);
    const bool kind2 = startFields(t, "2", "X");
    // Counts every '/' in the content. With a second currency the reply holds one more '/' after
    // the unique number, and that one is taken off here.
    long long s = std::count(content.begin(), content.end(), '/');
    if (request.secondCurrency) --s;
    // Fields ending in "/": the day, n rates, the receipt count, n totalizers, the totalizer Z
    // (replies of a kind other than "2" that carry it) and the cash: 2n + 3, or 2n + 4 with Z.
    const bool withZ = !kind2 && s % 2 == 0;
    // Worked: 7 rates and no Z give s = 17 and 17/2 - 1 = 7; with Z, s = 18 and 18/2 - 2 = 7. The
    // clamp keeps n between 0 and the 26 rate letters.
    const long long n = std::clamp<long long>(s / 2 - (withZ ? 2 : 1), 0, 26);

    const std::string code = t.next(";");
    const auto number = asNumber(code);
    // A code that is not a number, or that has no known text, falls to the plain line and leaves
    // errorPresent false.
    const std::string text = number ? errorText(static_cast<int>(*number)) : std::string();
    if (number && !text.empty()) {
        info.lines.push_back(sys("Ostatni błąd = ") + text);
        info.errorPresent = true;
    } else {
        info.lines.push_back(sys("Ostatni błąd: ") + (number ? code : std::string("???")));
    }
    info.lines.push_back("Tryb fiskalny = " + t.next(";"));
    info.lines.push_back("Tryb transakcyjny = " + t.next(";"));
    info.lines.push_back("Poprawna transakcja = " + t.next(";"));
    // This field is consumed but not shown.
    t.next(";");
    info.lines.push_back(sys("Ilość zerowań RAM = ") + t.next(";"));
    const std::string year = t.next(";"), month = t.next(";"), day = t.next("/");
    info.lines.push_back("Data ostatniego zapisu = " + year + "-" + month + "-" + day);
    // Rate values shown as unused or exempt. The exact == below works because from_chars rounds to
    // the same double as these literals.
    const double unused = request.uRates ? 99.99 : 101, exempt = request.uRates ? 98.99 : 100;
    for (long long i = 0; i < n; ++i) {
        const std::string rate = t.next("/");
        const auto value = asDecimal(rate);
        std::string shown = rate + "%";
        if (value && *value == unused)
            shown = sys("Stawka nieużywana");
        else if (value && *value == exempt)
            shown = "ZW";
        info.lines.push_back("PTU " + letter(static_cast<std::size_t>(i)) + " = " + shown);
    }
    info.lines.push_back(sys("Ilość paragonów = ") + t.next("/"));
    for (long long i = 0; i < n; ++i)
        info.lines.push_back("Totalizer " + letter(static_cast<std::size_t>(i)) + " = " +
                             t.next("/"));
    if (withZ) info.lines.push_back("Totalizer Z = " + t.next("/"));
    info.lines.push_back(sys("Gotówka w kasie = ") + t.next("/"));
    // What follows the cash field: the unique number and, with a second currency, a CR and the
    // second cash amount. For kind "2" the check code is cut from the end first.
    std::string rest(t.rest());
    if (kind2) info.checkProblem = takeCheckCode(content, rest);
    if (request.secondCurrency) {
        ReplyTokenizer r(rest);
        info.lines.push_back("Numer unikatowy = " + r.next("\r"));
        info.lines.push_back(sys("Gotówka w drugiej walucie = ") + r.next("/"));
    } else {
        info.lines.push_back("Numer unikatowy = " + rest);
    }
    return info;
}

ParsedLines parseLastDocument(const std::string& content) {
    ParsedLines parsed;
    ReplyTokenizer t(content);
    const bool checked = startFields(t, "50", "X");
    parsed.lines.push_back("Numer ostatniego dokumentu = " + t.next("/"));
    std::string state(t.rest());
    if (checked) parsed.checkProblem = takeCheckCode(content, state);
    // Only the part up to the first "/" counts: "0" is shown as non-zero totalizers and anything
    // else as zeroed.
    state = ReplyTokenizer(state).next("/");
    parsed.lines.push_back(state == "0" ? sys("Stan totalizerów: Niezerowe")
                                        : sys("Stan totalizerów: Zerowe"));
    return parsed;
}

ParsedLines parseFiscalMemoryInfo(const std::string& content, const std::string& sep) {
    ParsedLines parsed;
    std::string body = content;
    // This reply is always checked, so the check code is verified and cut before tokenizing.
    parsed.checkProblem = takeCheckCode(content, body);
    ReplyTokenizer t(body);
    t.next("X");
    const std::string year = t.next(";"), month = t.next(";"), day = t.next(";");
    parsed.lines.push_back("Data fiskalizacji: " + year + sep + month + sep + day);
    parsed.lines.push_back(sys("Liczba zapisanych rekordów dobowych: ") + t.next(";"));
    parsed.lines.push_back(sys("Liczba wolnych rekordów w pamięci fiskalnej: ") + t.next(";"));
    parsed.lines.push_back(sys("Liczba towarów zablokowanych: ") + t.nextOfAny(";/"));
    // Seven fixed rate letters A to G, unlike the counted rates in parseCashInfo.
    for (char l = 'A'; l <= 'G'; ++l)
        parsed.lines.push_back(sys("Aktualna wartość paragonu w stawce ") + l + ": " + t.next("/"));
    return parsed;
}

std::string parseClock(const std::string& content) {
    const auto at = content.find("#C");
    if (at == std::string::npos) return {};
    ReplyTokenizer t(std::string_view(content).substr(at + 2));
    // Year, month, day, hour and minute; a missing or non-numeric part becomes 0.
    int parts[5] = {};
    for (int& p : parts) {
        const auto n = asNumber(t.nextOfAny(";/"));
        p = n ? static_cast<int>(std::clamp<long long>(*n, 0, 9999)) : 0;
    }
    int year = parts[0];
    // Two-digit years pivot at 50: 24 becomes 2024 and 87 becomes 1987.
    if (year < 100) year += year < 50 ? 2000 : 1900;
    char text[40];
    // The clamp keeps the year at most 9999 and % 100 cuts the other parts to two digits, so the
    // text fits the 40-byte buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", year, parts[1] % 100,
                  parts[2] % 100, parts[3] % 100, parts[4] % 100);
    return text;
}

VersionReply parseVersion(const std::string& content) {
    VersionReply v;
    if (const auto at = content.find("#V"); at != std::string::npos) {
        // For "#V" the type runs up to the first "/" and the version is the rest. A "#R" reply
        // fills only text, and a reply with neither leaves all three fields empty.
        v.text = content.substr(at + 2);
        ReplyTokenizer t(v.text);
        v.type = t.next("/");
        v.version = std::string(t.rest());
    } else if (const auto r = content.find("#R"); r != std::string::npos) {
        v.text = content.substr(r + 2);
    }
    return v;
}

HeaderReply parseHeader(const std::string& content) {
    HeaderReply h;
    ReplyTokenizer t(content);
    const bool checked = startFields(t, "1", "U");
    h.header = std::string(t.rest());
    if (checked) h.checkProblem = takeCheckCode(content, h.header);
    return h;
}

std::string parseTestResult(const std::string& content) {
    ReplyTokenizer t(content);
    // The result is what lies between the first and second "#T"; a first character '0' means
    // failure.
    t.next("#T");
    const std::string result = t.next("#T");
    if (result.empty()) return "Nie testowany";
    return result[0] == '0' ? sys("Błąd") : "OK";
}

std::string textAfter(const std::string& content, const std::string& marker) {
    const auto at = content.find(marker);
    return at == std::string::npos ? std::string() : content.substr(at + marker.size());
}

AuthorizationState parseAuthorizationState(const std::string& content) {
    AuthorizationState a;
    const std::string text = textAfter(content, "#A");
    ReplyTokenizer t(text);
    a.first = t.next("/");
    a.second = t.next("/");
    const std::string rest(t.rest());
    // Items are counted by '@' first, so only fields closed by '@' are read; each item keeps only
    // its part before CR.
    const auto count = std::count(rest.begin(), rest.end(), '@');
    ReplyTokenizer items(rest);
    for (long i = 0; i < count; ++i) {
        const std::string field = items.next("@");
        ReplyTokenizer item(field);
        a.items.push_back(item.next("\r"));
    }
    return a;
}

FiscalMemoryRecord parseFiscalMemoryRecord(const std::string& content, bool macedonian) {
    FiscalMemoryRecord r;
    std::string body = content;
    r.checkProblem = takeCheckCode(content, body);
    ReplyTokenizer t(body);
    const auto type = asNumber(t.next("#X"));
    // The clamp keeps the int cast from overflowing; a missing or bad type stays -1 and maps to
    // kind 0.
    r.type = type ? static_cast<int>(std::clamp<long long>(*type, -1, 1000)) : -1;
    const std::string rest(t.rest());
    const auto semicolons = std::count(rest.begin(), rest.end(), ';');
    switch (r.type) {
        case 10:
            // Type 10 depends on the layout: macedonian forces kind 2; otherwise fewer than ten
            // ';' give kind 1, and e.g. 12 give kind 4.
            r.kind = macedonian ? 2 : semicolons < 10 ? 1 : 4;
            break;
        case 14:
            r.kind = 3;
            break;
        case 11:
            r.kind = 5;
            break;
        case 12:
            r.kind = 6;
            break;
        case 13:
            r.kind = 7;
            break;
        case 25:
            r.kind = 8;
            break;
        default:
            r.kind = 0;
    }
    // Fields continue from where the type ended and are split at ';' or '/' until the tokenizer is
    // empty.
    while (!t.empty())
        r.fields.push_back(t.nextOfAny(";/"));
    return r;
}

ErrorReport parseErrorReport(const std::string& reply, int protocolVersion) {
    ErrorReport e;
    // Parsing starts after the first 'P' in the reply; if no "#Z" follows, both fields stay empty.
    const auto p = reply.find('P');
    if (p == std::string::npos) return e;
    ReplyTokenizer t(std::string_view(reply).substr(p + 1));
    std::string code;
    if (!t.tryNext("#Z", code)) return e;
    e.code = code;
    // The sequence id runs to ETX in variant 2 and to ESC otherwise.
    e.sequenceId = t.next(protocolVersion == 2 ? std::string(1, wire::ETX) : "\x1b");
    return e;
}

int parseErrorNumber(const std::string& reply, int protocolVersion) {
    const auto e = reply.find('E');
    // 65535 is returned in every failure case: no 'E', an empty or non-numeric field, or a value
    // outside 0..65535.
    if (e == std::string::npos) return 65535;
    ReplyTokenizer t(std::string_view(reply).substr(e + 1));
    const auto n = asNumber(t.next(protocolVersion == 2 ? std::string(1, wire::ETX) : "\x1b"));
    return n && *n >= 0 && *n <= 65535 ? static_cast<int>(*n) : 65535;
}

std::string parseTunnelNumber(const std::string& reply) {
    const std::string text = textAfter(reply, "^x");
    ReplyTokenizer t(text);
    const auto n = asNumber(t.next("/"));
    // Printing the parsed value normalizes it, e.g. "007" becomes "7".
    return n ? std::to_string(*n) : "0";
}

std::string parseTunnelText(const std::string& reply) {
    const std::string text = textAfter(reply, "^x");
    ReplyTokenizer t(text);
    t.next("/");
    // The text after the number's "/" up to CR.
    return t.next("\r");
}

}  // namespace tarq::engine
