/*
 * Reads the decimal separator and short date pattern of the process locale once, caches them under
 * one mutex, and lets tests put their own values in their place. readProcessLocale takes the
 * decimal point from localeconv and passes nl_langinfo(D_FMT) through windowsDatePattern. The date
 * separator is then taken from the resulting pattern. While an override is set, it wins over the
 * cache; the cache is filled on the first call made without one and kept from then on.
 */
#include "platform/locale_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <mutex>

namespace tarq {

namespace {

std::mutex settingsMutex;
std::optional<LocaleSettings> processSettings;
std::optional<LocaleSettings> overriddenSettings;

// Returns the first byte that is not an ASCII letter, so "dd.MM.yyyy" gives '.'; a pattern made
// only of letters gives '-'.
char dateSeparatorOf(const std::string& pattern) {
    for (const char c : pattern) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return c;
    }
    return '-';
}

LocaleSettings readProcessLocale() {
    LocaleSettings settings;
    // The host has chosen the locale with setlocale(LC_ALL, ""); the library only reads it.
    const lconv* conv = localeconv();
    // A decimal point longer than one byte cannot be held in one char, so the default '.' stays.
    if (conv && conv->decimal_point && conv->decimal_point[0] != '\0' &&
        conv->decimal_point[1] == '\0') {
        settings.decimalSeparator = conv->decimal_point[0];
    }
    if (const char* format = nl_langinfo(D_FMT)) {
        settings.shortDateFormat = windowsDatePattern(format);
    }
    // Taken from the final pattern, so the fallback "yyyy-MM-dd" gives '-'.
    settings.dateSeparator = dateSeparatorOf(settings.shortDateFormat);
    return settings;
}

}  // namespace

// Literal separators are copied and each directive becomes Windows letters, so "%d.%m.%Y" builds
// "dd" "." "MM" "." "yyyy". A bare letter or quote, a trailing '%' or an unknown directive returns
// the whole fallback, never a partial pattern.
std::string windowsDatePattern(const std::string& posixFormat) {
    const std::string fallback = "yyyy-MM-dd";
    std::string pattern;
    for (std::size_t i = 0; i < posixFormat.size(); ++i) {
        const char c = posixFormat[i];
        if (c != '%') {
            // Letters would read as fields in the Windows notation.
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'' || c == '"') {
                return fallback;
            }
            pattern += c;
            continue;
        }
        // A lone '%' at the end has no directive to map.
        if (++i == posixFormat.size()) return fallback;
        switch (posixFormat[i]) {
            case 'd':
                pattern += "dd";
                break;
            case 'e':
                pattern += "d";
                break;
            case 'm':
                pattern += "MM";
                break;
            case 'y':
                pattern += "yy";
                break;
            case 'Y':
                pattern += "yyyy";
                break;
            case 'F':
                pattern += "yyyy-MM-dd";
                break;
            case 'D':
                pattern += "MM/dd/yy";
                break;
            default:
                return fallback;  // names of months or days have no short-date form
        }
    }
    // An empty format yields the fallback.
    return pattern.empty() ? fallback : pattern;
}

const LocaleSettings& localeSettings() {
    std::lock_guard lock(settingsMutex);
    // Checked before the cache, so clearing the override brings back the cached process values
    // without reading the locale again.
    if (overriddenSettings) return *overriddenSettings;
    if (!processSettings) processSettings = readProcessLocale();
    return *processSettings;
}

void overrideLocaleSettings(std::optional<LocaleSettings> settings) {
    std::lock_guard lock(settingsMutex);
    overriddenSettings = std::move(settings);
}

}  // namespace tarq
