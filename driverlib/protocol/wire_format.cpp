#include "driverlib/protocol/wire_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tarq {

std::optional<std::string> FormatWireDouble(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string text(buf);
    if (text.find('e') == std::string::npos) return text;
    // Very large or very small magnitudes: plain notation with the same 15 significant digits.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::max(0, 14 - exponent);
    std::snprintf(buf, sizeof buf, "%.*f", std::min(decimals, 40), value);
    text = buf;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

std::optional<Currency> AmountTimesQuantity(Currency price, double quantity) {
    if (!std::isfinite(quantity)) return std::nullopt;
    // Work in cents: raw is in ten-thousandths, so raw * qty / 100 is cents.
    const long double cents = static_cast<long double>(price.raw()) * quantity / 100.0L;
    const long double rounded = cents < 0 ? -std::floor(-cents + 0.5L) : std::floor(cents + 0.5L);
    const long double limit = static_cast<long double>(std::numeric_limits<std::int64_t>::max()) /
                              (Currency::kScale / 100);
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

std::optional<int> ParseWireInt(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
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
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace tarq
