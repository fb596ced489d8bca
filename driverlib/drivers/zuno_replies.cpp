/*
 * Turns one framed ZUNO information reply into a PrinterInfoReply or one of two failure markers.
 * The whole input must be one frame with a matching check code. The two check-code characters are
 * then dropped, the text after "#X" is split into 26 fields, and the fields are converted by
 * position with the local Integer helper and Currency::tryParse. If any numeric or currency field
 * fails to convert, the whole reply is malformed, so a filled reply means every such field was
 * valid.
 */
#include "driverlib/drivers/zuno_replies.h"

#include <charconv>
#include <vector>

#include "comm/frame_codec.h"
#include "platform/clock.h"

namespace tarq {

namespace {

// Fields run from 0 to 25: integers at 0 and 5 to 8, flags at 1 to 3, seven rates at 9 to 15, a
// count at 16, seven totals at 17 to 23, an amount at 24 and the unique id at 25.
constexpr std::size_t kFieldCount = 26;
// Rate values sent in place of a percentage: 100 is stored as -2 (exempt) and 101 as -1 (unused).
constexpr double kExemptCode = 100;
constexpr double kUnusedCode = 101;

// Parses the whole string as a decimal int. It gives nullopt for empty text, trailing characters
// ("12x"), a leading "+" or space, or a value outside int; "-3" gives -3.
std::optional<int> Integer(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

}  // namespace

PrinterInfoParse ParsePrinterInfoReply(std::string_view reply) {
    const auto frame = wire::findFrame(reply);
    // The frame must span the reply exactly, so leading or trailing bytes give PrinterInfoBadCheck
    // just as a wrong check code does.
    if (!frame || frame->begin != 0 || frame->end != reply.size() ||
        !wire::hasValidCheckCode(frame->body))
        return PrinterInfoBadCheck{};
    const std::string_view body = frame->body.substr(0, frame->body.size() - 2);
    const auto code = body.find("#X");
    if (code == std::string_view::npos) return PrinterInfoMalformed{};

    // Split at every separator, so that an empty last field (the unique number of a printer not
    // yet fiscalised) still counts; a separator ending the last field is allowed.
    std::vector<std::string> fields(1);
    for (char c : body.substr(code + 2)) {
        if (c == ';' || c == '/')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    // Example: a reply ending ";AB12;" splits into 27 fields with an empty last one, which is
    // dropped so "AB12" stays field 25. With 27 fields and a non-empty last one, the reply is
    // malformed.
    if (fields.size() == kFieldCount + 1 && fields.back().empty()) fields.pop_back();
    if (fields.size() != kFieldCount) return PrinterInfoMalformed{};

    PrinterInfoReply out;
    std::array<int, 5> numbers{};  // native error, RAM resets, year, month, day
    constexpr std::size_t kNumberFields[] = {0, 5, 6, 7, 8};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto n = Integer(fields[kNumberFields[i]]);
        if (!n) return PrinterInfoMalformed{};
        numbers[i] = *n;
    }
    const auto count = Integer(fields[16]);
    if (!count) return PrinterInfoMalformed{};
    for (std::size_t i = 0; i < out.rates.size(); ++i) {
        const auto rate = Currency::tryParse(fields[9 + i]);
        const auto total = Currency::tryParse(fields[17 + i]);
        if (!rate || !total) return PrinterInfoMalformed{};
        const double percent = rate->toDouble();
        // The comparison is exact, so only rates that convert to exactly 100 or 101 are remapped;
        // 20.00 stays 20.
        out.rates[i] = percent == kExemptCode ? -2 : percent == kUnusedCode ? -1 : percent;
        out.totals[i] = *total;
    }
    const auto last = Currency::tryParse(fields[24]);
    if (!last) return PrinterInfoMalformed{};

    out.nativeError = numbers[0];
    // Only the text "1" is true; "0", "" or any other text is false and does not make the reply
    // malformed.
    out.fiscal = fields[1] == "1";
    out.receiptOpen = fields[2] == "1";
    out.lastReceiptOk = fields[3] == "1";
    out.ramResets = numbers[1];
    out.lastRecordDate =
        toAutomationDate({numbers[2] + 2000, numbers[3], numbers[4], 0, 0, 0, 0}).value_or(0);
    out.receiptCount = *count;
    out.lastAmount = *last;
    out.uniqueId = fields[25];
    return out;
}

}  // namespace tarq
