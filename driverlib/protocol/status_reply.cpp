/*
 * Parses the text of "#X" full status replies and "#C" clock replies. A tokenizer splits the reply
 * at each expected delimiter in turn. ParseFullStatus reads the mode digit, six head numbers, a
 * date, the "/"-terminated fields and the unique number into a FullStatusReply. A model then walks
 * those fields in order with StatusFieldReader. FamilyRateCount tells it how many rate fields its
 * layout holds.
 */
#include "driverlib/protocol/status_reply.h"

#include <algorithm>

#include "comm/reply_tokenizer.h"
#include "driverlib/protocol/text_functions.h"
#include "driverlib/protocol/wire_format.h"

using tarq::comm::ReplyTokenizer;

namespace tarq {

namespace {
constexpr std::string_view kFrameStart = "\x1bP";
constexpr std::string_view kEsc = "\x1b";

// The next field as a number; false when the delimiter is missing or the field is no number.
bool NextInt(ReplyTokenizer& tokens, std::string_view delimiter, int& value) {
    std::string field;
    if (!tokens.tryNext(delimiter, field)) return false;
    const auto number = ParseWireInt(field);
    if (!number) return false;
    value = *number;
    return true;
}
}  // namespace

// out is assigned only on Ok, because parsing fills a local copy that is moved out at the end.
ReplyParse ParseFullStatus(std::string_view reply, FullStatusReply& out, DateOrder order) {
    if (!reply.starts_with(kFrameStart)) return ReplyParse::NotFramed;
    FullStatusReply parsed;
    // Counts every "/" in the reply, including the one that ends the date.
    parsed.slashCount = CountChar(reply, '/');
    ReplyTokenizer tokens(reply.substr(kFrameStart.size()));
    // Whatever lies between ESC "P" and "#X" becomes the mode digit.
    if (!tokens.tryNext("#X", parsed.modeDigit)) return ReplyParse::Malformed;

    // All six head numbers must be present and numeric, but the sixth is not stored.
    int head[6] = {};
    for (int& value : head)
        if (!NextInt(tokens, ";", value)) return ReplyParse::Malformed;
    parsed.nativeError = head[0];
    parsed.fiscal = head[1] != 0;
    parsed.receiptOpen = head[2] != 0;
    parsed.lastReceiptOk = head[3] != 0;
    parsed.counter = head[4];

    // An unreadable date is not an error: it stands for "no record" (1900-01-01).
    std::string year, month, day;
    // References let the same three reads fill day or year first. With DayFirst, "05;03;24/" gives
    // day 5, month 3 and year 24.
    std::string& first = order == DateOrder::DayFirst ? day : year;
    std::string& last = order == DateOrder::DayFirst ? year : day;
    if (!tokens.tryNext(";", first) || !tokens.tryNext(";", month) || !tokens.tryNext("/", last))
        return ReplyParse::Malformed;
    const auto y = ParseWireInt(year), m = ParseWireInt(month), d = ParseWireInt(day);
    // Only two-digit years are converted. Any other year or an impossible date leaves the
    // 1900-01-01 default.
    if (y && m && d && *y >= 0 && *y < 100) {
        const int fullYear = WireCenturyYear(*y);
        if (isValidDate(fullYear, *m, *d)) parsed.lastRecordDate = {fullYear, *m, *d};
    }

    // The rest up to ESC: "/"-terminated fields, then the unique number.
    std::string body;
    if (!tokens.tryNext(kEsc, body)) return ReplyParse::Malformed;
    ReplyTokenizer fields(body);
    std::string field;
    while (fields.tryNext("/", field))
        parsed.fields.push_back(field);
    // With no "/" in the body, the whole body becomes the unique number.
    parsed.uniqueNumber = std::string(fields.rest());
    out = std::move(parsed);
    return ReplyParse::Ok;
}

bool StatusFieldReader::Rates(int count, std::vector<double>& rates) {
    for (int i = 0; i < count; ++i) {
        // The field index advances even when the field fails to parse. On failure, rates may
        // already hold the values read before the bad field.
        const auto rate = next_ < fields_.size() ? ParseWireDouble(fields_[next_++]) : std::nullopt;
        if (!rate) return false;
        rates.push_back(*rate);
    }
    return true;
}

bool StatusFieldReader::Integer(int& value) {
    // A failed read still consumes the field, so the next read starts after it.
    const auto number = next_ < fields_.size() ? ParseWireInt(fields_[next_++]) : std::nullopt;
    if (number) value = *number;
    return number.has_value();
}

bool StatusFieldReader::Amount(Currency& amount) {
    const auto parsed =
        next_ < fields_.size() ? Currency::tryParse(fields_[next_++]) : std::nullopt;
    if (parsed) amount = *parsed;
    return parsed.has_value();
}

int FamilyRateCount(const FullStatusReply& reply) {
    // A reply with exactly 17 "/" gives 7; one with 20 gives 20 / 2 - 2 = 8; 3 gives 1 - 2,
    // clamped to 0.
    if (reply.modeDigit == "2" || reply.slashCount == 17) return 7;
    return std::max(0, reply.slashCount / 2 - 2);
}

std::optional<std::vector<int>> ParseClockReply(std::string_view reply) {
    if (!reply.starts_with(kFrameStart)) return std::nullopt;
    ReplyTokenizer tokens(reply.substr(kFrameStart.size()));
    std::string skipped;
    // Text before "#C" is skipped.
    if (!tokens.tryNext("#C", skipped)) return std::nullopt;
    std::vector<int> values(6);
    for (int i = 0; i < 6; ++i)
        if (!NextInt(tokens, i < 5 ? std::string_view(";") : kEsc, values[i])) return std::nullopt;
    return values;
}

}  // namespace tarq
