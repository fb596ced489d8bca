/*
 * Tests conversion between calendar fields, automation-date doubles (days from 1899-12-30, with
 * the time of day as a fraction) and ISO or Windows-pattern text, and tests the tick counter. Each
 * conversion case is checked in both directions, so each one fixes a round trip. Impossible fields
 * and out-of-range doubles must be refused, not clamped.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarq {
namespace {

TEST(AutomationDate, ConvertsBothWays) {
    struct Case {
        DateTime dt;
        double date;
    };
    // Before the epoch the whole-day part goes negative and the time of day adds to its size:
    // 1899-12-28 18:00 is day -2 with 0.75 added away from zero, giving -2.75 rather than -1.25.
    // The year 1 and year 9999 rows mark the two ends of the accepted range.
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 0.0},    {{1899, 12, 29, 0, 0, 0, 0}, -1.0},
        {{1899, 12, 29, 6, 0, 0, 0}, -1.25},  // time of day counts up before the epoch too
        {{1899, 12, 28, 18, 0, 0, 0}, -2.75}, {{1900, 1, 1, 12, 0, 0, 0}, 2.5},
        {{2000, 2, 29, 0, 0, 0, 0}, 36585.0}, {{2024, 5, 17, 18, 0, 0, 0}, 45429.75},
        {{1, 1, 1, 0, 0, 0, 0}, -693593.0},   {{9999, 12, 31, 0, 0, 0, 0}, 2958465.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toIsoText(c.dt));
        // toAutomationDate returns an optional that is empty for impossible fields, so this
        // compares the value it holds.
        EXPECT_EQ(toAutomationDate(c.dt), c.date);
        EXPECT_EQ(fromAutomationDate(c.date), c.dt);
    }
}

TEST(AutomationDate, KeepsMillisecondsAndRejectsImpossibleParts) {
    const DateTime precise{2023, 12, 31, 23, 59, 59, 999};
    // A millisecond-precise time must come back exactly after the trip through a double, both
    // after the epoch and before it.
    EXPECT_EQ(fromAutomationDate(*toAutomationDate(precise)), precise);
    const DateTime early{1850, 3, 1, 13, 14, 15, 160};
    EXPECT_EQ(fromAutomationDate(*toAutomationDate(early)), early);
    // Just short of midnight rounds into the next day.
    EXPECT_EQ(fromAutomationDate(1.0 - 1e-10), (DateTime{1899, 12, 31}));

    // 1900 is not a leap year under the century rule, and year 0 lies below the range. Hour 24,
    // minute 60 and 1000 milliseconds are each one past their last valid value.
    const DateTime impossible[] = {
        {2023, 2, 29}, {1900, 2, 29},    {2023, 13, 1},       {2023, 4, 31},
        {0, 1, 1},     {2023, 1, 1, 24}, {2023, 1, 1, 0, 60}, {2023, 1, 1, 0, 0, 0, 1000},
    };
    for (const auto& dt : impossible)
        EXPECT_FALSE(toAutomationDate(dt)) << toIsoText(dt);
    // 3e6 lies past 2958465, the value of 9999-12-31, so it is as out of range as NaN and the huge
    // values. Each of them yields a default DateTime.
    for (double junk : {std::nan(""), 1e300, -1e300, 3e6}) {
        EXPECT_EQ(fromAutomationDate(junk), DateTime{}) << junk;
    }
}

TEST(DateText, IsoTextRoundTripsAndRejectsJunk) {
    const DateTime dt{2009, 3, 7, 8, 5, 9, 0};
    EXPECT_EQ(toIsoText(dt), "2009-03-07T08:05:09");
    EXPECT_EQ(parseIsoText("2009-03-07T08:05:09"), dt);
    EXPECT_EQ(parseIsoText("2009-03-07"), (DateTime{2009, 3, 7}));
    // Parsing accepts either T or a space between date and time, an optional three-digit
    // millisecond fraction, or a date alone. The junk list shows that fields must have two digits
    // and that seconds are required once a time is given.
    EXPECT_EQ(parseIsoText("2009-03-07 08:05:09.250"), (DateTime{2009, 3, 7, 8, 5, 9, 250}));
    for (const char* junk : {"", "2009-3-7", "2009-02-30", "2009-03-07T", "2009-03-07T25:00:00",
                             "2009-03-07T08:05", "2009-03-07x", "abcd-ef-gh"}) {
        EXPECT_FALSE(parseIsoText(junk)) << junk;
    }
}

TEST(DateText, FormatsWindowsPatterns) {
    const DateTime dt{2009, 3, 7, 8, 5, 9, 42};
    struct Case {
        const char* pattern;
        const char* text;
    };
    // mm reads as minutes right after an hour field and as month elsewhere. nn gives minutes, zzz
    // gives three-digit milliseconds, single letters drop the leading zero, and quoted text is
    // copied as is.
    const Case cases[] = {
        {"[hh:nn:ss:zzz] ", "[08:05:09:042] "},
        {"dd.MM.yyyy", "07.03.2009"},
        {"M/d/yy", "3/7/09"},
        {"yyyy-mm-dd", "2009-03-07"},
        {"h:mm", "8:05"},  // minutes, right after an hour
        {"yymmdd'T'hhnn", "090307T0805"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDateTime(c.pattern, dt), c.text) << c.pattern;
}

TEST(TickCount, DoesNotGoBack) {
    const auto first = tickCount();
    // Casting the difference to uint32 keeps the check correct even if the counter wraps between
    // the two calls.
    EXPECT_LE(static_cast<std::uint32_t>(tickCount() - first), 60'000u);
}

}  // namespace
}  // namespace tarq
