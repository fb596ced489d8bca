/*
 * Converts Polish letters between four single-byte code pages. One table lists each letter's byte
 * in every page. makeMap builds a 256-entry map that is the identity except that each letter's
 * byte in the source page becomes its byte in the target page, and apply runs a string through
 * that map byte by byte. The three fixed conversions build their maps once, on first use, in
 * function-local statics; convertPolishLetters rebuilds its map on every call.
 */
#include "comm/printer_codepage.h"

#include <array>
#include <cstdint>

namespace tarq::comm {
namespace {

struct PolishLetter {
    std::uint8_t windows1250, mazovia, cp852, iso8859_2;
};

// ą ć ę ł ń ó ś ź ż Ą Ć Ę Ł Ń Ó Ś Ź Ż
constexpr std::array<PolishLetter, 18> kLetters{{
    {0xB9, 0x86, 0xA5, 0xB1},
    {0xE6, 0x8D, 0x86, 0xE6},
    {0xEA, 0x91, 0xA9, 0xEA},
    {0xB3, 0x92, 0x88, 0xB3},
    {0xF1, 0xA4, 0xE4, 0xF1},
    {0xF3, 0xA2, 0xA2, 0xF3},
    {0x9C, 0x9E, 0x98, 0xB6},
    {0x9F, 0xA6, 0xAB, 0xBC},
    {0xBF, 0xA7, 0xBE, 0xBF},
    {0xA5, 0x8F, 0xA4, 0xA1},
    {0xC6, 0x95, 0x8F, 0xC6},
    {0xCA, 0x90, 0xA8, 0xCA},
    {0xA3, 0x9C, 0x9D, 0xA3},
    {0xD1, 0xA5, 0xE3, 0xD1},
    {0xD3, 0xA3, 0xE0, 0xD3},
    {0x8C, 0x98, 0x97, 0xA6},
    {0x8F, 0xA0, 0x8D, 0xAC},
    {0xAF, 0xA1, 0xBD, 0xAF},
}};

using ByteMap = std::array<std::uint8_t, 256>;

ByteMap makeMap(std::uint8_t PolishLetter::*from, std::uint8_t PolishLetter::*to) {
    ByteMap map{};
    // Starts from the identity, so any byte that is not a listed letter passes through unchanged:
    // 0x41 stays 0x41.
    for (unsigned b = 0; b < 256; ++b)
        map[b] = static_cast<std::uint8_t>(b);
    for (const auto& letter : kLetters)
        map[letter.*from] = letter.*to;
    return map;
}

std::string apply(const ByteMap& map, std::string_view bytes) {
    std::string out(bytes);
    for (auto& c : out)
        c = static_cast<char>(map[static_cast<std::uint8_t>(c)]);
    return out;
}

constexpr std::uint8_t PolishLetter::*column(PolishCodePage page) {
    switch (page) {
        case PolishCodePage::Mazovia:
            return &PolishLetter::mazovia;
        case PolishCodePage::Cp852:
            return &PolishLetter::cp852;
        case PolishCodePage::Iso8859_2:
            return &PolishLetter::iso8859_2;
        case PolishCodePage::Windows1250:
            // Windows1250 leaves the switch and uses the column below, as does any value not
            // listed in the switch.
            break;
    }
    return &PolishLetter::windows1250;
}

}  // namespace

std::string convertPolishLetters(std::string_view bytes, PolishCodePage from, PolishCodePage to) {
    // When `from` and `to` are the same page, the map is the identity and the bytes come back
    // unchanged.
    return apply(makeMap(column(from), column(to)), bytes);
}

std::string windows1250ToMazovia(std::string_view bytes) {
    static const ByteMap map = makeMap(&PolishLetter::windows1250, &PolishLetter::mazovia);
    return apply(map, bytes);
}

std::string mazoviaToWindows1250(std::string_view bytes) {
    static const ByteMap map = makeMap(&PolishLetter::mazovia, &PolishLetter::windows1250);
    return apply(map, bytes);
}

std::string windows1250ToCp852(std::string_view bytes) {
    static const ByteMap map = makeMap(&PolishLetter::windows1250, &PolishLetter::cp852);
    return apply(map, bytes);
}

}  // namespace tarq::comm
