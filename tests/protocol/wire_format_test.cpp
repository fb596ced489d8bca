/*
 * Tests the wire-format helpers: doubles written as plain decimals, currency times quantity with
 * rounding, date fields without zero padding, and strict whole-string number parsing. It also
 * covers the text helpers for line breaks, suffixes, counting and trimming, and the conversion
 * between Windows-1250 and Mazovia in both directions.
 */
#include "driverlib/protocol/wire_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "comm/printer_codepage.h"
#include "driverlib/protocol/text_functions.h"

using tarq::comm::mazoviaToWindows1250;
using tarq::comm::windows1250ToMazovia;

namespace tarq {
namespace {

// Values are never written in exponent form: 1e-7 and 1e17 are spelled out in full, -0.0 prints as
// "0" without a sign, and 0.1 + 0.2 prints as "0.3".
TEST(WireFormat, DoublesArePlainShortestDecimals) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{2.5, "2.5"},
                 {3, "3"},
                 {0.001, "0.001"},
                 {-2.3, "-2.3"},
                 {0.1, "0.1"},
                 {1e-7, "0.0000001"},
                 {-0.0, "0"},
                 {0.1 + 0.2, "0.3"},
                 {123456789012, "123456789012"},
                 {1e17, "100000000000000000"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatWireDouble(c.value), c.text) << c.value;
    // Magnitudes far outside a printer's range are still written whole, never cut short.
    EXPECT_EQ(FormatWireDouble(1e70), "1" + std::string(70, '0'));
    // The value has 39 zeros after the point before the digits 15.
    EXPECT_EQ(FormatWireDouble(-1.5e-40), "-0." + std::string(39, '0') + "15");
    // NaN and infinity have no wire form and yield nothing.
    EXPECT_FALSE(FormatWireDouble(std::nan("")));
    EXPECT_FALSE(FormatWireDouble(std::numeric_limits<double>::infinity()));
}

TEST(WireFormat, AmountTimesQuantityRoundsHalvesAwayFromZero) {
    const struct {
        const char* price;
        double qty;
        const char* total;
    } cases[] = {{"0.05", 0.5, "0.03"},
                 {"0.05", -0.5, "-0.03"},
                 {"1.99", 3, "5.97"},
                 {"2.5", 0.333, "0.83"},
                 {"10", 0, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(AmountTimesQuantity(Currency::parse(c.price), c.qty)->toWireText(), c.total)
            << c.price << " x " << c.qty;
    EXPECT_FALSE(AmountTimesQuantity(Currency::parse("1"), std::nan("")));
    // A NaN quantity yields nothing, and so does a product of 9e23.
    EXPECT_FALSE(AmountTimesQuantity(Currency::parse("900000000000"), 1e12));
}

// Fields are never zero-padded, and 2009 is written as 9. The DayFirst variants swap day and year,
// and seconds are never written.
TEST(WireFormat, DatesHaveNoLeadingZeros) {
    const DateTime dt{2009, 3, 7, 14, 5, 0};
    EXPECT_EQ(FormatWireDate(dt), "9;3;7");
    EXPECT_EQ(FormatWireDateTime(dt), "9;3;7;14;5");
    EXPECT_EQ(FormatWireDateDayFirst(dt), "7;3;9");
    EXPECT_EQ(FormatWireDateTimeDayFirst(dt), "7;3;9;14;5");
}

// The whole string must be a number: empty text, trailing characters, a leading space, a second
// point, a doubled sign and a value too large for int all fail. Doubles need a point, not a comma,
// and "nan" is rejected.
TEST(WireFormat, ParsesOnlyWholeNumbers) {
    EXPECT_EQ(ParseWireInt("17"), 17);
    EXPECT_EQ(ParseWireInt("-1"), -1);
    EXPECT_EQ(ParseWireDouble("22.5"), 22.5);
    for (const char* bad : {"", "1x", " 1", "1.5.", "--1", "99999999999"}) {
        EXPECT_FALSE(ParseWireInt(bad)) << bad;
    }
    EXPECT_FALSE(ParseWireDouble("2,5"));
    EXPECT_FALSE(ParseWireDouble("nan"));
}

// Each CRLF, LF or CR becomes a single CR, and then one trailing break is dropped, so "a\r\n"
// gives "a" while "a\r\n\r\n" keeps one CR.
TEST(TextFunctions, JoinLinesCRNormalisesEveryLineBreak) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"a\r\nb\nc\rd", "a\rb\rc\rd"},
                 {"a\r\n", "a"},
                 {"a\n\nb", "a\r\rb"},
                 {"a\r\n\r\n", "a\r"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(JoinLinesCR(c.in), c.out);
}

// EnsureSuffix appends only when the suffix is missing, and TrimSpaces strips tabs and CR as well
// as spaces.
TEST(TextFunctions, SmallHelpers) {
    EXPECT_EQ(EnsureSuffix("ab", "\r"), "ab\r");
    EXPECT_EQ(EnsureSuffix("ab\r", "\r"), "ab\r");
    EXPECT_EQ(CountChar("a\rb\r", '\r'), 2);
    EXPECT_EQ(TrimSpaces(" \t01A \r"), "01A");
    // Windows-1250 "Łódź" in Mazovia.
    EXPECT_EQ(windows1250ToMazovia("\xa3\xf3\x64\x9f"), "\x9c\xa2\x64\xa6");
    // Converting back restores the original bytes, so the two conversions undo each other on these
    // characters.
    EXPECT_EQ(mazoviaToWindows1250("\x9c\xa2\x64\xa6"), "\xa3\xf3\x64\x9f");
}

}  // namespace
}  // namespace tarq
