/*
 * Small text conversions for the drivers: locale separator to and from a point, line breaks to
 * single CRs, a missing suffix, counting a character and trimming. Each copies its view into a
 * fresh std::string.
 */
#include "driverlib/protocol/text_functions.h"

#include "platform/locale_settings.h"

namespace tarq {

std::string ToDotDecimal(std::string_view text) {
    std::string out(text);
    // When the locale separator is itself '.', both conversions return the text unchanged.
    const char sep = localeSettings().decimalSeparator;
    for (char& c : out)
        if (c == sep) c = '.';
    return out;
}

std::string FromDotDecimal(std::string_view text) {
    std::string out(text);
    const char sep = localeSettings().decimalSeparator;
    // Every point is replaced, not only one inside a number: with ',' as separator, "1.5 x 2.0"
    // becomes "1,5 x 2,0".
    for (char& c : out)
        if (c == '.') c = sep;
    return out;
}

std::string JoinLinesCR(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A CR followed by LF is one break, so "a\r\nb" gives "a\rb", while "a\n\nb" keeps its
            // empty line as "a\r\rb".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            // A break at the very end ends the last line; it adds no empty line.
            if (i + 1 < text.size()) out += '\r';
        } else {
            out += c;
        }
    }
    return out;
}

std::string EnsureSuffix(std::string_view text, std::string_view suffix) {
    std::string out(text);
    if (!text.ends_with(suffix)) out += suffix;
    return out;
}

int CountChar(std::string_view text, char c) {
    int n = 0;
    for (char x : text)
        n += (x == c);
    return n;
}

std::string TrimSpaces(std::string_view text) {
    // The cast to unsigned char makes bytes above 127 count as not blank instead of comparing as
    // negative.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

}  // namespace tarq
