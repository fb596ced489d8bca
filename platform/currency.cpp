/*
 * Implements Currency's conversions: text parses into the raw count of ten-thousandths through
 * parseRaw with no floating point, and format prints a magnitude with a chosen number of decimals
 * for toText and toFixed. fromDouble rounds a double to the nearest count, addition and
 * subtraction detect 64-bit overflow, and every failure throws CurrencyError.
 */
#include "platform/currency.h"

#include <cmath>

namespace tarq {

namespace {

// The largest magnitude a negative amount may have; a positive one must stay one below it.
constexpr std::uint64_t kMaxMagnitude = std::uint64_t{1} << 63;  // |INT64_MIN|
constexpr std::size_t kQuotedTextLimit = 64;

// Caps the quoted input at 64 characters plus "..." so a huge text cannot swell the error message.
std::string quoted(std::string_view text) {
    if (text.size() <= kQuotedTextLimit) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, kQuotedTextLimit)) + "...\"";
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Negates in unsigned arithmetic, so INT64_MIN gives 2^63 instead of overflowing a signed
// negation.
std::uint64_t magnitude(std::int64_t raw) {
    return raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
}

enum class ParseResult { Ok, NotANumber, OutOfRange };

// Takes spaces or tabs around an optional sign, digits and at most one '.' or ','; ".5" and "5."
// are numbers, "." and "" are not. Example "12.5": value 125 with one decimal, then three more
// factors of ten give 125000.
ParseResult parseRaw(std::string_view text, std::int64_t& raw) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint64_t value = 0;
    bool tooLarge = false;
    int digits = 0;
    int decimals = -1;  // -1 until the separator is seen
    for (const char c : text) {
        if (c == '.' || c == ',') {
            if (decimals >= 0) return ParseResult::NotANumber;
            decimals = 0;
            continue;
        }
        if (!isDigit(c)) return ParseResult::NotANumber;
        if (decimals >= 0 && ++decimals > 4) return ParseResult::NotANumber;
        ++digits;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // The test keeps value * 10 + digit at or below 2^63 without overflowing uint64.
        if (tooLarge || value > (kMaxMagnitude - digit) / 10) {
            tooLarge = true;  // keep reading: text that is not a number still says so
        } else {
            value = value * 10 + digit;
        }
    }
    if (digits == 0) return ParseResult::NotANumber;
    // Scales to exactly four decimals; with no separator decimals counts as 0, so all four factors
    // apply.
    for (int i = decimals < 0 ? 0 : decimals; i < 4 && !tooLarge; ++i) {
        if (value > kMaxMagnitude / 10) tooLarge = true;
        value *= 10;
    }
    // A magnitude of 2^63 passes only with a minus sign, where it is INT64_MIN.
    if (tooLarge || value > kMaxMagnitude - (negative ? 0 : 1)) return ParseResult::OutOfRange;
    raw = negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
    return ParseResult::Ok;
}

// Sign, integer part and the given number of decimals (`scaled` counts units of the last one).
std::string format(bool negative, std::uint64_t scaled, int decimals, char separator) {
    // Example: scaled 1 with 4 decimals gives integer part "0" and fraction "1" padded to "0001",
    // so "0.0001".
    std::uint64_t divisor = 1;
    for (int i = 0; i < decimals; ++i)
        divisor *= 10;
    std::string text = std::to_string(scaled / divisor);
    // No sign when the printed magnitude is zero, so raw -4 formatted with two decimals gives
    // "0.00", not "-0.00".
    if (negative && scaled != 0) text.insert(text.begin(), '-');
    if (decimals > 0) {
        std::string fraction = std::to_string(scaled % divisor);
        text += separator;
        text.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
        text += fraction;
    }
    return text;
}

}  // namespace

Currency Currency::fromDouble(double value) {
    // std::round rounds halves away from zero; 1.23456 becomes raw 12346.
    const double scaled = std::round(value * kScale);
    // 2^63 is exact in double; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    // NaN, infinities and any scaled value outside int64 are refused before the cast, which could
    // not represent them.
    if (!std::isfinite(scaled) || scaled >= kLimit || scaled < -kLimit) {
        throw CurrencyError("currency amount out of range: " + std::to_string(value));
    }
    return Currency(static_cast<std::int64_t>(scaled));
}

Currency Currency::parse(std::string_view text) {
    std::int64_t raw = 0;
    // Both outcomes other than Ok throw, with separate messages for a number too large and for
    // text that is no number.
    switch (parseRaw(text, raw)) {
        case ParseResult::Ok:
            return Currency(raw);
        case ParseResult::OutOfRange:
            throw CurrencyError("currency amount out of range: " + quoted(text));
        case ParseResult::NotANumber:
            break;
    }
    throw CurrencyError("not a currency amount: " + quoted(text));
}

std::optional<Currency> Currency::tryParse(std::string_view text) {
    std::int64_t raw = 0;
    if (parseRaw(text, raw) != ParseResult::Ok) return std::nullopt;
    return Currency(raw);
}

std::string Currency::toWireText() const {
    return toText('.');
}

std::string Currency::toText(char decimalSeparator) const {
    std::uint64_t scaled = magnitude(raw_);
    int decimals = 4;
    // Trailing zero decimals are dropped: raw 125000 ends as scaled 125 with one decimal, "12.5";
    // raw 30000 ends as 3 with none, "3".
    while (decimals > 0 && scaled % 10 == 0) {
        scaled /= 10;
        --decimals;
    }
    return format(raw_ < 0, scaled, decimals, decimalSeparator);
}

std::string Currency::toFixed(int decimals, char decimalSeparator) const {
    if (decimals < 0 || decimals > 4) {
        throw CurrencyError("currency decimals must be 0 to 4, not " + std::to_string(decimals));
    }
    // divisor is 10^(4 - decimals): for 2 decimals raw 125050 becomes (125050 + 50) / 100 = 1251,
    // printed "12.51".
    std::uint64_t divisor = 1;
    for (int i = decimals; i < 4; ++i)
        divisor *= 10;
    // Half away from zero; the magnitude of the extremes plus a half still fits in 64 bits.
    const std::uint64_t scaled = (magnitude(raw_) + divisor / 2) / divisor;
    return format(raw_ < 0, scaled, decimals, decimalSeparator);
}

Currency Currency::operator+(Currency other) const {
    std::int64_t sum = 0;
    // The compiler builtin stores the wrapped sum and reports whether the true sum overflowed; the
    // message names both operands.
    if (__builtin_add_overflow(raw_, other.raw_, &sum)) {
        throw CurrencyError("currency overflow: " + toWireText() + " + " + other.toWireText());
    }
    return Currency(sum);
}

Currency Currency::operator-(Currency other) const {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(raw_, other.raw_, &difference)) {
        throw CurrencyError("currency overflow: " + toWireText() + " - " + other.toWireText());
    }
    return Currency(difference);
}

}  // namespace tarq
