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

}  // namespace tarq
