#pragma once
// Tick counter, local time and the automation date (days since 1899-12-30, the fraction is the
// time of day; -1.0 is 1899-12-29).
#include <cstdint>
#include <optional>
#include <string>

namespace tarq {

// Milliseconds of a steady clock; wraps like the 32-bit tick counter it stands for.
std::uint32_t tickCount();

struct DateTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    bool operator==(const DateTime&) const = default;
};

DateTime localNow();
bool isValidDate(int year, int month, int day);

// Automation date from parts; std::nullopt for an impossible date or time.
std::optional<double> toAutomationDate(const DateTime& dt);
// Parts from an automation date, rounded to the millisecond; negative values count back from
// 1899-12-30 with the time of day taken as its absolute fraction, as automation does.
DateTime fromAutomationDate(double date);

// "yyyy-mm-ddThh:nn:ss" (ISO 8601), used by the scripting client and dumps.
std::string toIsoText(const DateTime& dt);
std::optional<DateTime> parseIsoText(const std::string& text);
// Formats with a Windows pattern: yyyy yy mm m dd d hh h nn ss zzz, MM/M for months in
// short-date patterns; other characters are copied.
std::string formatDateTime(const std::string& pattern, const DateTime& dt);

}  // namespace tarq
