#pragma once
// One command as the printer reads it from a frame payload: leading numeric parameters, the
// command code, and the body of text and amount fields.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace tarq::fpsim {

struct Command {
    std::vector<std::string> params;  // the numbers before the code, as sent
    std::string code;                 // "$l", "#s", ...
    std::string body;                 // after the code, check code removed

    // Parameter `i` as a number, or nothing when absent, empty or not a number.
    std::optional<long long> number(std::size_t i) const;
    // Parameters from `first` on as yy;mm;dd[;hh;mm], two-digit years being 20yy; nothing when
    // absent or no valid date.
    std::optional<DateTime> date(std::size_t first, bool withTime) const;
};

// Where the code starts in a payload ('#', '$', '@', '*', '&', '^' or '?' followed by a letter),
// or npos when the payload holds none.
std::size_t findCommandCode(std::string_view payload);

}  // namespace tarq::fpsim
