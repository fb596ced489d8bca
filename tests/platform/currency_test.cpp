/*
 * Tests Currency, which holds an int64 count of ten-thousandths. The tests cover parsing loose
 * user text, writing minimal wire text, fixed-decimal formatting, checked arithmetic and
 * conversion from doubles. A failure throws CurrencyError with a message that quotes the rejected
 * text, and tryParse refuses the same inputs without throwing.
 */
#include "platform/currency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tarq {
namespace {

// These raw limits correspond to 922337203685477.5807 and -922337203685477.5808, the largest
// amounts parse accepts.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(Currency, ParsesTextAndWritesWireText) {
    struct Case {
        const char* text;
        std::int64_t raw;
        const char* wire;
    };
    // Parsing trims spaces and accepts a leading plus, a comma or a dot as separator, and a
    // missing integer or fraction part; the result is scaled by 10000, so 12.5 becomes 125000.
    // Wire text drops trailing zeros and a bare dot, and "-0" comes out as "0".
    const Case cases[] = {
        {"12.5", 125000, "12.5"},
        {"3", 30000, "3"},
        {"0.01", 100, "0.01"},
        {"-2.3", -23000, "-2.3"},
        {"-0.0001", -1, "-0.0001"},
        {"+1,25", 12500, "1.25"},
        {"  7.1200 ", 71200, "7.12"},
        {"-0", 0, "0"},
        {".5", 5000, "0.5"},
        {"007.", 70000, "7"},
        {"922337203685477.5807", kMax, "922337203685477.5807"},
        {"-922337203685477.5808", kMin, "-922337203685477.5808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Currency value = Currency::parse(c.text);
        EXPECT_EQ(value.raw(), c.raw);
        EXPECT_EQ(value.toWireText(), c.wire);
        // Parsing the wire text again must give the same raw value, which shows the wire form
        // loses no digits.
        EXPECT_EQ(Currency::parse(value.toWireText()), value);
    }
}

TEST(Currency, RejectsTextThatIsNotAnAmount) {
    // A fifth fraction digit is refused, not rounded. Grouping spaces, exponents, hex, doubled
    // signs and a trailing percent sign are not amounts either.
    const char* notNumbers[] = {"",      "  ",  "-",    ".",   "abc", "12a",     "1.2.3", "1,2.3",
                                "1 000", "1e5", "0x10", "--1", "+-1", "1.23456", "12.5%"};
    for (const char* text : notNumbers) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Currency::tryParse(text));
        try {
            Currency::parse(text);
            ADD_FAILURE() << "accepted";
        } catch (const CurrencyError& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + std::string(text) + "\""),
                      std::string::npos)
                << e.what();
        }
    }
    // The first two are one unit past the int64 range; the last two overflow on their integer part
    // alone.
    for (const char* text : {"922337203685477.5808", "-922337203685477.5809",
                             "99999999999999999999999", "100000000000000000000.0"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Currency::parse(text), CurrencyError);
    }
}

TEST(Currency, FormatsWithSeparatorAndFixedDecimals) {
    const Currency amount = Currency::fromRaw(123450);  // 12.345
    EXPECT_EQ(amount.toText(','), "12,345");
    EXPECT_EQ(amount.toFixed(4), "12.3450");
    // Taking 12.345 to two places, the dropped 5 rounds away from zero to 12.35, and the negated
    // amount rounds to -12.35.
    EXPECT_EQ(amount.toFixed(2, ','), "12,35");  // half away from zero
    EXPECT_EQ((-amount).toFixed(2), "-12.35");
    EXPECT_EQ(amount.toFixed(0), "12");
    // Raw -1 is -0.0001; it rounds to zero and is written without a minus sign.
    EXPECT_EQ(Currency::fromRaw(-1).toFixed(2), "0.00");
    // Rounding the smallest amount half away from zero gives -922337203685478, and the text is
    // produced even though that rounded amount could not itself be held.
    EXPECT_EQ(Currency::fromRaw(kMin).toFixed(0), "-922337203685478");
    EXPECT_EQ(Currency::fromRaw(kMax).toFixed(2), "922337203685477.58");
    // Only zero to four decimals are accepted.
    EXPECT_THROW(amount.toFixed(5), CurrencyError);
    EXPECT_THROW(amount.toFixed(-1), CurrencyError);
}

TEST(Currency, ArithmeticAndDoublesStayInRange) {
    EXPECT_EQ((Currency::parse("0.1") + Currency::parse("0.2")).toWireText(), "0.3");
    EXPECT_EQ((Currency::parse("1") - Currency::parse("1.0001")).toWireText(), "-0.0001");
    EXPECT_THROW(Currency::fromRaw(kMax) + Currency::fromRaw(1), CurrencyError);
    EXPECT_THROW(Currency::fromRaw(kMin) - Currency::fromRaw(1), CurrencyError);

    // 0.285 has no exact binary form yet still yields 2850, and -1.00005 rounds half away from
    // zero to -10001.
    EXPECT_EQ(Currency::fromDouble(0.285).raw(), 2850);
    EXPECT_EQ(Currency::fromDouble(-1.00005).raw(), -10001);
    EXPECT_EQ(Currency::fromDouble(2.5).toDouble(), 2.5);
    EXPECT_THROW(Currency::fromDouble(1e300), CurrencyError);
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()), CurrencyError);
}

}  // namespace
}  // namespace tarq
