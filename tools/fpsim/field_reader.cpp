/*
 * Checks that an amount keeps the wire's shape (an optional sign, then digits with at most one
 * point) before Currency::tryParse reads it.
 */
#include "tools/fpsim/field_reader.h"

namespace tarq::fpsim {

std::optional<Currency> parseWireAmount(std::string_view text) {
    auto digits = text;
    if (digits.starts_with('-')) digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '.') return std::nullopt;
    bool point = false;
    for (char c : digits) {
        // A second point falls through to the digit test and is refused.
        if (c == '.' && !point) {
            point = true;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    return Currency::tryParse(text);
}

}  // namespace tarq::fpsim
