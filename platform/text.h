#pragma once
// Small text rules shared across the code: trimming, and ASCII case as names compare (member,
// field, program and port names, hexadecimal digits). Texts beyond ASCII compare through the
// code page (equalsIgnoreCase in codepage.h).
#include <string>
#include <string_view>

namespace tarq {

// Blanks of settings strings and "NAME=value" lines: spaces, tabs, line ends.
inline constexpr std::string_view kWhiteSpace = " \t\r\n";
// Blanks inside one line of an INI file or a number text.
inline constexpr std::string_view kSpacesAndTabs = " \t";

inline std::string_view trimmed(std::string_view text, std::string_view blanks = kWhiteSpace) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

inline char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

inline char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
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

inline std::string upperName(std::string_view name) {
    std::string result(name);
    for (char& c : result)
        c = asciiUpper(c);
    return result;
}

}  // namespace tarq
