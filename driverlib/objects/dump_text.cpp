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

}  // namespace

std::string fixed(double value, int precision, int decimals) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    char text[400];
    std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
    const double rounded = std::strtod(text, nullptr);
    if (rounded != 0.0 && std::floor(std::log10(std::fabs(rounded))) >= precision)
        return withSystemSeparator(std::string(text));
    std::snprintf(text, sizeof text, "%.*f", decimals, rounded == 0.0 ? 0.0 : rounded);
    std::string result = text;
    // A value that rounds to zero prints without a sign.
    if (result.front() == '-' && result.find_first_not_of("-0.") == std::string::npos)
        result.erase(0, 1);
    return withSystemSeparator(result);
}

std::string fixed(Currency value, int precision, int decimals) {
    const double limit = std::pow(10.0, precision);
    if (std::fabs(value.toDouble()) >= limit) return fixed(value.toDouble(), precision, decimals);
    return value.toFixed(decimals, localeSettings().decimalSeparator);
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
