#pragma once
// Member, field and program names compare without regard to (ASCII) case, as automation does.
#include <string>
#include <string_view>

namespace tarq {

inline char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

inline bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

inline std::string lowerName(std::string_view name) {
    std::string result(name);
    for (char& c : result)
        c = asciiLower(c);
    return result;
}

}  // namespace tarq
