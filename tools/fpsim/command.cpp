/*
 * Turns a command's text parameters into numbers and dates, and finds where the command code
 * starts in a raw payload. date reads its parameters through number, so a parameter that is empty
 * or has trailing characters fails both. findCommandCode gives the split point between the leading
 * parameters and the code and body.
 */
#include "tools/fpsim/command.h"

#include <charconv>

namespace tarq::fpsim {

std::optional<long long> Command::number(std::size_t i) const {
    // The whole parameter must be a number: "12" gives 12, while "12a" gives nothing because
    // from_chars stops before the 'a' and the end check rejects it.
    if (i >= params.size() || params[i].empty()) return std::nullopt;
    const auto& text = params[i];
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<DateTime> Command::date(std::size_t first, bool withTime) const {
    DateTime dt;
    auto y = number(first), m = number(first + 1), d = number(first + 2);
    // Only two-digit years 0 to 99 pass, and they are read as 2000 plus the year, so 25 becomes
    // 2025.
    if (!y || !m || !d || *y < 0 || *y > 99) return std::nullopt;
    dt.year = static_cast<int>(2000 + *y);
    dt.month = static_cast<int>(*m);
    dt.day = static_cast<int>(*d);
    if (!isValidDate(dt.year, dt.month, dt.day)) return std::nullopt;
    // Seconds are never set here and keep the DateTime default.
    if (withTime) {
        auto h = number(first + 3), n = number(first + 4);
        if (!h || !n || *h < 0 || *h > 23 || *n < 0 || *n > 59) return std::nullopt;
        dt.hour = static_cast<int>(*h);
        dt.minute = static_cast<int>(*n);
    }
    return dt;
}

std::size_t findCommandCode(std::string_view payload) {
    constexpr std::string_view kCodeMarks = "#$@*&^?";
    // The loop stops one byte early, so a mark in the last byte never matches. The first mark
    // followed by a letter wins: "1;2$h" returns 3.
    for (std::size_t i = 0; i + 1 < payload.size(); ++i) {
        const char next = payload[i + 1];
        const bool letter = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
        if (kCodeMarks.find(payload[i]) != std::string_view::npos && letter) return i;
    }
    return std::string_view::npos;
}

}  // namespace tarq::fpsim
