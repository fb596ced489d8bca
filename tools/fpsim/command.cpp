#include "tools/fpsim/command.h"

#include <charconv>

namespace tarq::fpsim {

std::optional<long long> Command::number(std::size_t i) const {
    if (i >= params.size() || params[i].empty()) return std::nullopt;
    const auto& text = params[i];
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::size_t findCommandCode(std::string_view payload) {
    constexpr std::string_view kCodeMarks = "#$@*&^?";
    for (std::size_t i = 0; i + 1 < payload.size(); ++i) {
        const char next = payload[i + 1];
        const bool letter = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
        if (kCodeMarks.find(payload[i]) != std::string_view::npos && letter) return i;
    }
    return std::string_view::npos;
}

}  // namespace tarq::fpsim
