#include "driverlib/objects/dump_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/locale_settings.h"

namespace tarq::dump {
namespace {

std::string withSystemSeparator(std::string text) {
    const char separator = localeSettings().decimalSeparator;
    for (char& c : text)
        if (c == '.') c = separator;
    return text;
}

// A decimal number as its digits: the value is 0.d1d2d3... x 10^point, the sign apart. Rounding
// works on these digits, so a double and a currency value of the same decimal text round alike,
// half away from zero, as the printer does.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int point = 0;
};

// Keeps the first `keep` digits, rounding half away from zero; a carry out of the first digit
// adds a digit in front.
void roundDigits(DecimalDigits& n, std::size_t keep) {
    if (n.digits.size() <= keep) return;
    const bool up = n.digits[keep] >= '5';
    n.digits.resize(keep);
    if (!up) return;
    for (std::size_t i = keep; i-- > 0;) {
        if (n.digits[i] != '9') {
            ++n.digits[i];
            return;
        }
        n.digits[i] = '0';
    }
    n.digits.insert(0, 1, '1');
    ++n.point;
}

// The value's own digits first rounded to `precision` significant digits.
DecimalDigits significantDigits(double value, int precision) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
    DecimalDigits n;
    const char* c = text;
    if (*c == '-') {
        n.negative = true;
        ++c;
    }
    for (; *c != 'e'; ++c)
        if (*c != '.') n.digits += *c;
    n.point = std::atoi(c + 1) + 1;
    return n;
}

DecimalDigits significantDigits(Currency value, int precision) {
    DecimalDigits n;
    n.negative = value.raw() < 0;
    const auto raw = static_cast<std::uint64_t>(value.raw());
    n.digits = std::to_string(n.negative ? ~raw + 1 : raw);  // the magnitude, even of the minimum
    n.point = static_cast<int>(n.digits.size()) - 4;         // four decimals
    const std::size_t first = n.digits.find_first_not_of('0');
    if (first == std::string::npos) return {false, "0", 1};
    n.digits.erase(0, first);
    n.point -= static_cast<int>(first);
    roundDigits(n, static_cast<std::size_t>(precision));
    return n;
}

bool isZero(const DecimalDigits& n) {
    return n.digits.find_first_not_of('0') == std::string::npos;
}

std::string fixedText(DecimalDigits n, int decimals) {
    if (n.point < 1) {  // leading zeros up to the units digit
        n.digits.insert(0, static_cast<std::size_t>(1 - n.point), '0');
        n.point = 1;
    }
    const auto keep = static_cast<std::size_t>(n.point + decimals);
    if (n.digits.size() < keep) n.digits.append(keep - n.digits.size(), '0');
    roundDigits(n, keep);
    std::string text = n.digits.substr(0, static_cast<std::size_t>(n.point));
    if (decimals > 0)
        text +=
            localeSettings().decimalSeparator + n.digits.substr(static_cast<std::size_t>(n.point));
    // A value that rounds to zero prints without a sign.
    return n.negative && !isZero(n) ? "-" + text : text;
}

}  // namespace

std::string fixed(double value, int precision, int decimals) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    const DecimalDigits n = significantDigits(value, precision);
    if (!isZero(n) && n.point > precision) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
        return withSystemSeparator(text);
    }
    return fixedText(n, decimals);
}

std::string fixed(Currency value, int precision, int decimals) {
    const DecimalDigits n = significantDigits(value, precision);
    if (n.point > precision) return fixed(value.toDouble(), precision, decimals);
    return fixedText(n, decimals);
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string enumText(std::int32_t value, std::span<const std::string_view> names) {
    if (value >= 0 && static_cast<std::size_t>(value) < names.size())
        return std::string(names[value]) + " (" + std::to_string(value) + ")";
    return std::to_string(value);
}

std::string dateText(Date date) {
    return formatDateTime("yyyy-mm-dd hh:nn:ss", fromAutomationDate(date.days));
}

}  // namespace tarq::dump
