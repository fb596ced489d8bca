#pragma once
// Reads the body of a command: texts end with CR, amounts with "/".
#include <optional>
#include <string>
#include <string_view>

#include "comm/reply_tokenizer.h"
#include "platform/currency.h"

namespace tarq::fpsim {

// An amount as the wire writes it: optional "-", digits, optional "." and up to four decimals.
std::optional<Currency> parseWireAmount(std::string_view text);

class FieldReader {
public:
    explicit FieldReader(std::string_view body) : tokens_(body) {}

    std::optional<std::string> text() { return field("\r"); }
    std::optional<std::string> amountText() { return field("/"); }
    // Up to the given terminator byte (the header ends with FF).
    std::optional<std::string> until(std::string_view end) { return field(end); }
    // `count` CR-ended lines joined, each with its CR.
    std::optional<std::string> lines(long long count) {
        std::string joined;
        for (long long i = 0; i < count; ++i) {
            auto line = text();
            if (!line) return std::nullopt;
            joined += *line + '\r';
        }
        return joined;
    }
    std::string_view rest() const { return tokens_.rest(); }

private:
    std::optional<std::string> field(std::string_view end) {
        std::string value;
        if (!tokens_.tryNext(end, value)) return std::nullopt;
        return value;
    }
    comm::ReplyTokenizer tokens_;
};

}  // namespace tarq::fpsim
