/*
 * Tests the mapping from POSIX date formats to Windows short-date patterns, and checks that an
 * explicit override replaces the process locale until it is cleared.
 */
#include "platform/locale_settings.h"

#include <gtest/gtest.h>

namespace tarq {
namespace {

TEST(LocaleSettings, MapsDateFormatsToWindowsPatterns) {
    struct Case {
        const char* posix;
        const char* windows;
    };
    // Day, month and year codes map field by field, with %e becoming an unpadded day. Anything
    // without a pattern equivalent falls back to yyyy-MM-dd: day or month names, literal letters,
    // an empty format or a lone percent sign.
    const Case cases[] = {
        {"%d.%m.%Y", "dd.MM.yyyy"},
        {"%m/%d/%y", "MM/dd/yy"},
        {"%F", "yyyy-MM-dd"},
        {"%Y-%m-%d", "yyyy-MM-dd"},
        {"%D", "MM/dd/yy"},
        {"%e/%m/%Y", "d/MM/yyyy"},
        {"%a %b %e %Y", "yyyy-MM-dd"},  // names have no short form
        {"%d.%m.%Y r.", "yyyy-MM-dd"},  // letters would read as fields
        {"", "yyyy-MM-dd"},
        {"%", "yyyy-MM-dd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowsDatePattern(c.posix), c.windows) << c.posix;
}

TEST(LocaleSettings, OverrideWinsUntilCleared) {
    overrideLocaleSettings(LocaleSettings{',', '.', "dd.MM.yyyy"});
    EXPECT_EQ(localeSettings().decimalSeparator, ',');
    EXPECT_EQ(localeSettings().shortDateFormat, "dd.MM.yyyy");
    overrideLocaleSettings(std::nullopt);
    // The test program keeps the "C" locale.
    EXPECT_EQ(localeSettings().decimalSeparator, '.');
    // The "C" locale's date format is %m/%d/%y, which maps to this pattern and its slash
    // separator.
    EXPECT_EQ(localeSettings().shortDateFormat, "MM/dd/yy");
    EXPECT_EQ(localeSettings().dateSeparator, '/');
}

}  // namespace
}  // namespace tarq
