/*
 * Converts numbers and dates between C++ values and the printer's wire text. Doubles are formatted
 * by rearranging a fixed-precision scientific rendering, amounts are multiplied in cents in long
 * double and rounded, and dates are joined with ';' in either order. Parsing uses std::from_chars,
 * which ignores the locale, and refuses text that is not consumed to its end.
 */
#include "driverlib/protocol/wire_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tarq {

std::optional<std::string> FormatWireDouble(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // Fifteen significant digits in scientific form, then written out in plain notation: the
    // digits and exponent are moved by hand, so any magnitude fits and nothing is cut off.
    char buf[32];
    // The leading digit plus fourteen after the point make the fifteen significant digits; the
    // longest output, a sign with a three-digit exponent, fits the buffer.
    std::snprintf(buf, sizeof buf, "%.14e", value);  // [-]d.ddddddddddddddde[+-]xx
    std::string_view text(buf);
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const auto e = text.find('e');
    // The leading digit and the fraction are joined without the point: 2.5 prints as
    // "2.50000000000000e+00" and gives "250000000000000", trimmed below to "25" with exponent 0.
    std::string digits = std::string(text.substr(0, 1)) + std::string(text.substr(2, e - 2));
    const int exponent = std::atoi(text.data() + e + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // Zero returns before the sign is added, so -0.0 is written "0".
    if (digits == "0") return "0";
    const auto size = static_cast<int>(digits.size());
    std::string out;
    // For 0.001 (digits "1", exponent -3) the first branch gives "0." + "00" + "1"; for 1200
    // (digits "12", exponent 3) the second pads to "1200"; for 2.5 the third splits "25" after one
    // digit.
    if (exponent < 0)
        out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    else if (exponent + 1 >= size)
        out = digits + std::string(static_cast<std::size_t>(exponent + 1 - size), '0');
    else
        out = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    return negative ? "-" + out : out;
}

std::optional<Currency> AmountTimesQuantity(Currency price, double quantity) {
    if (!std::isfinite(quantity)) return std::nullopt;
    // Work in cents: raw is in ten-thousandths, so raw * qty / 100 is cents.
    const long double cents = static_cast<long double>(price.raw()) * quantity / 100.0L;
    // Rounding the magnitude sends halves away from zero: 246.5 cents gives 247 and -246.5 gives
    // -247.
    const long double rounded = cents < 0 ? -std::floor(-cents + 0.5L) : std::floor(cents + 0.5L);
    const long double limit = static_cast<long double>(std::numeric_limits<std::int64_t>::max()) /
                              (Currency::kScale / 100);
    // The limit keeps the multiplication by kScale / 100 below inside std::int64_t.
    if (std::fabs(rounded) >= limit) return std::nullopt;
    return Currency::fromRaw(static_cast<std::int64_t>(rounded) * (Currency::kScale / 100));
}

namespace {
std::string Join(std::initializer_list<int> parts) {
    std::string out;
    for (int p : parts) {
        if (!out.empty()) out += ';';
        out += std::to_string(p);
    }
    return out;
}
}  // namespace

std::string FormatWireDate(const DateTime& dt) {
    return Join({dt.year % 100, dt.month, dt.day});
}

std::string FormatWireDateTime(const DateTime& dt) {
    return Join({dt.year % 100, dt.month, dt.day, dt.hour, dt.minute});
}

std::string FormatWireDateDayFirst(const DateTime& dt) {
    return Join({dt.day, dt.month, dt.year % 100});
}

std::string FormatWireDateTimeDayFirst(const DateTime& dt) {
    return Join({dt.day, dt.month, dt.year % 100, dt.hour, dt.minute});
}

std::string FormatWireDate(const DateTime& dt, DateOrder order, bool withTime) {
    if (order == DateOrder::DayFirst)
        return withTime ? FormatWireDateTimeDayFirst(dt) : FormatWireDateDayFirst(dt);
    return withTime ? FormatWireDateTime(dt) : FormatWireDate(dt);
}

int WireCenturyYear(int twoDigitYear) {
    // 49 becomes 2049 and 50 becomes 1950.
    return twoDigitYear < 50 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

std::optional<int> ParseWireInt(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow, a leading space or trailing text such as "12a" all fail; the empty check also
    // refuses a lone "+".
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> ParseWireDouble(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Digits and one point only: no exponent, "nan" or "inf" comes from a printer.
    if (text.empty() || text.find_first_not_of("0123456789.-") != std::string_view::npos)
        return std::nullopt;
    double value = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // A second point or a misplaced sign stops the parse early, so "1.2.3" ends after "1.2" and is
    // refused.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace tarq
