#pragma once
// Number and date formats of the user's locale, as the Windows locale settings give them.
#include <optional>
#include <string>

namespace tarq {

struct LocaleSettings {
    char decimalSeparator = '.';
    char dateSeparator = '-';
    // Short date pattern in Windows notation ("yyyy-MM-dd", "dd.MM.yyyy").
    std::string shortDateFormat = "yyyy-MM-dd";
};

// Read once from LC_NUMERIC / LC_TIME of the process, unless overridden.
const LocaleSettings& localeSettings();
// Tests pin the settings; std::nullopt returns to the process locale.
void overrideLocaleSettings(std::optional<LocaleSettings> settings);

// Maps a C library date format (nl_langinfo(D_FMT)) to the Windows notation: "%d.%m.%Y" gives
// "dd.MM.yyyy", "%m/%d/%y" "MM/dd/yy", "%F" "yyyy-MM-dd"; a format without a short-date form
// (month or day names) gives "yyyy-MM-dd".
std::string windowsDatePattern(const std::string& posixFormat);

}  // namespace tarq
