/*
 * Checks the Polish-letter conversions between Windows-1250, Mazovia, CP852 and ISO 8859-2. The
 * eighteen letters must map position for position across the tables, and both directions between
 * Windows-1250 and Mazovia must agree. Bytes outside those letters must pass through unchanged.
 */
#include "comm/printer_codepage.h"

#include <gtest/gtest.h>

using tarq::comm::PolishCodePage;
using tarq::comm::convertPolishLetters;
using tarq::comm::mazoviaToWindows1250;
using tarq::comm::windows1250ToCp852;
using tarq::comm::windows1250ToMazovia;

namespace {

// The tables list the letters in one order, so byte i of one table is byte i of each other table.
// The generic convertPolishLetters is checked against the same tables, including the Mazovia to
// CP852 pair.
TEST(PrinterCodePage, ConvertsTheEighteenPolishLetters) {
    // ą ć ę ł ń ó ś ź ż Ą Ć Ę Ł Ń Ó Ś Ź Ż in Windows-1250
    const std::string win =
        "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
    const std::string mazovia =
        "\x86\x8D\x91\x92\xA4\xA2\x9E\xA6\xA7\x8F\x95\x90\x9C\xA5\xA3\x98\xA0\xA1";
    const std::string cp852 =
        "\xA5\x86\xA9\x88\xE4\xA2\x98\xAB\xBE\xA4\x8F\xA8\x9D\xE3\xE0\x97\x8D\xBD";
    EXPECT_EQ(windows1250ToMazovia(win), mazovia);
    EXPECT_EQ(mazoviaToWindows1250(mazovia), win);
    EXPECT_EQ(windows1250ToCp852(win), cp852);
    const std::string iso =
        "\xB1\xE6\xEA\xB3\xF1\xF3\xB6\xBC\xBF\xA1\xC6\xCA\xA3\xD1\xD3\xA6\xAC\xAF";
    EXPECT_EQ(convertPolishLetters(win, PolishCodePage::Windows1250, PolishCodePage::Iso8859_2),
              iso);
    EXPECT_EQ(convertPolishLetters(mazovia, PolishCodePage::Mazovia, PolishCodePage::Cp852), cp852);
}

TEST(PrinterCodePage, LodzReachesThePrinterAsItsFourBytes) {
    // Mixed text converts byte for byte: the ASCII d stays where it is and the output keeps the
    // input's length.
    EXPECT_EQ(windows1250ToMazovia("\xA3\xF3"
                                   "d\x9F"),
              "\x9C\xA2"
              "d\xA6");
}

TEST(PrinterCodePage, LeavesOtherBytesAlone) {
    std::string all;
    for (int b = 0; b < 0x80; ++b)
        all += static_cast<char>(b);
    // All 128 ASCII bytes survive both Mazovia directions unchanged.
    EXPECT_EQ(windows1250ToMazovia(all), all);
    EXPECT_EQ(mazoviaToWindows1250(all), all);
    // Neither 0x80 nor 0xFF is among the Windows-1250 letter codes above, so the CP852 conversion
    // leaves both as they are.
    EXPECT_EQ(windows1250ToCp852("\x80\xFF"), "\x80\xFF");
}

}  // namespace
