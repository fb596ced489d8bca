/*
 * Converts between calendar parts and the automation date, a double counting days from 1899-12-30
 * with the time of day as its fraction, and reads the tick counter and the local wall clock. Both
 * directions go through a count of days since 1970-01-01 (daysFromCivil and civilFromDays),
 * shifted by kAutomationEpoch and limited to years 1 to 9999. Text goes out as ISO 8601 or through
 * a Windows-style pattern, and comes in only as ISO 8601, with the same date and time checks that
 * toAutomationDate applies.
 */
#include "platform/clock.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace tarq {

namespace {

// Milliseconds in a day: the scale between the fraction of an automation date and the millisecond
// count of a time of day.
constexpr long long kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so February and any leap day end the year, and January and
    // February belong to the year before. Example 1970-01-01: y becomes 1969, era 4, yoe 369, doy
    // 306, doe 135080, and 4*146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    // C++ division truncates toward zero, so negative years are floored by hand to keep yoe in
    // 0..399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of daysFromCivil: fills year, month and day from a count of days since 1970-01-01 and
// leaves the time fields as they were.
void civilFromDays(long long z, DateTime& dt) {
    z += 719468;
    // Floor division again, so doe stays inside one 400-year cycle for days before the base.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    dt.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March (0 is March, 10 is January), so months 1 and 2 belong to the
    // following civil year, which the next line adds back.
    dt.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    dt.year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (dt.month <= 2));
}

// kAutomationEpoch is in days since 1970-01-01; subtracting it gives automation day numbers, so
// kFirstDay and kLastDay are the automation days of 0001-01-01 and 9999-12-31, the only range
// either conversion accepts.
constexpr long long kAutomationEpoch = daysFromCivil(1899, 12, 30);
constexpr long long kFirstDay = daysFromCivil(1, 1, 1) - kAutomationEpoch;
constexpr long long kLastDay = daysFromCivil(9999, 12, 31) - kAutomationEpoch;

bool isValidTime(const DateTime& dt) {
    return dt.hour >= 0 && dt.hour < 24 && dt.minute >= 0 && dt.minute < 60 && dt.second >= 0 &&
           dt.second < 60 && dt.millisecond >= 0 && dt.millisecond < 1000;
}

// Zero-pads to at least width digits and never cuts a longer value; 16 bytes hold any int.
std::string padded(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

}  // namespace

// The steady clock's epoch is arbitrary, so only differences mean anything; truncation to 32 bits
// wraps every 2^32 ms, about 49.7 days, and a difference taken in unsigned arithmetic stays right
// across one wrap.
std::uint32_t tickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// Seconds and nanoseconds come from one reading, so the millisecond belongs to the same second; a
// leap second reported as 60 is clamped to 59 so the result passes isValidTime.
DateTime localNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    return DateTime{local.tm_year + 1900,
                    local.tm_mon + 1,
                    local.tm_mday,
                    local.tm_hour,
                    local.tm_min,
                    local.tm_sec == 60 ? 59 : local.tm_sec,
                    static_cast<int>(ts.tv_nsec / 1'000'000)};
}

// A year divisible by 100 is a leap year only when also divisible by 400; month is range-checked
// before it indexes kDays.
bool isValidDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Example: 1899-12-29 06:00 has days -1 and fraction 0.25, giving -1.25 rather than -0.75;
// fromAutomationDate reverses this by taking the fraction's magnitude.
std::optional<double> toAutomationDate(const DateTime& dt) {
    if (!isValidDate(dt.year, dt.month, dt.day) || !isValidTime(dt)) return std::nullopt;
    const long long days =
        daysFromCivil(dt.year, static_cast<unsigned>(dt.month), static_cast<unsigned>(dt.day)) -
        kAutomationEpoch;
    const long long ms = ((dt.hour * 60LL + dt.minute) * 60 + dt.second) * 1000 + dt.millisecond;
    const double fraction = static_cast<double>(ms) / kMsPerDay;
    // Before the epoch the day counts down but the time of day still counts up.
    return days < 0 ? static_cast<double>(days) - fraction : static_cast<double>(days) + fraction;
}

DateTime fromAutomationDate(double date) {
    // NaN, infinity or a value outside the accepted days returns DateTime{}, whose default parts
    // are those of 0.0. The bounds sit one day outside because trunc moves toward zero: kFirstDay
    // - 0.5 still truncates to kFirstDay.
    if (!std::isfinite(date) || date <= kFirstDay - 1 || date >= kLastDay + 1) return DateTime{};
    const double whole = std::trunc(date);
    auto days = static_cast<long long>(whole);
    // The fraction is used as a magnitude for either sign: for -1.25 whole is -1 and ms is
    // 21600000, which is 06:00.
    long long ms = std::llround(std::fabs(date - whole) * kMsPerDay);
    if (ms >= kMsPerDay) {  // rounded up into the next day, in the direction of the sign
        ms = 0;
        days += date < 0 ? -1 : 1;
    }
    // Checked again because the carry can push a value just inside either bound one day outside
    // it.
    if (days < kFirstDay || days > kLastDay) return DateTime{};
    DateTime dt;
    civilFromDays(days + kAutomationEpoch, dt);
    dt.hour = static_cast<int>(ms / 3'600'000);
    dt.minute = static_cast<int>(ms / 60'000 % 60);
    dt.second = static_cast<int>(ms / 1000 % 60);
    dt.millisecond = static_cast<int>(ms % 1000);
    return dt;
}

// Milliseconds are left out, so the text parses back through parseIsoText with millisecond 0.
std::string toIsoText(const DateTime& dt) {
    return padded(dt.year, 4) + "-" + padded(dt.month, 2) + "-" + padded(dt.day, 2) + "T" +
           padded(dt.hour, 2) + ":" + padded(dt.minute, 2) + ":" + padded(dt.second, 2);
}

std::optional<DateTime> parseIsoText(const std::string& text) {
    // "yyyy-mm-dd", optionally followed by "T" (or a blank) and "hh:nn:ss" with optional ".zzz".
    std::size_t pos = 0;
    // Reads exactly width digits with no sign; pos advances only when all of them are digits.
    auto number = [&](std::size_t width, int& out) {
        if (pos + width > text.size()) return false;
        int value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const char c = text[pos + i];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        pos += width;
        out = value;
        return true;
    };
    // pos advances even on a mismatch, which does no harm because every mismatch ends the parse.
    auto literal = [&](char c) { return pos < text.size() && text[pos++] == c; };
    DateTime dt;
    // A date-only text yields midnight.
    dt.hour = dt.minute = dt.second = dt.millisecond = 0;
    if (!number(4, dt.year) || !literal('-') || !number(2, dt.month) || !literal('-') ||
        !number(2, dt.day)) {
        return std::nullopt;
    }
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
        ++pos;
        if (!number(2, dt.hour) || !literal(':') || !number(2, dt.minute) || !literal(':') ||
            !number(2, dt.second)) {
            return std::nullopt;
        }
        // After the seconds only "." with exactly three digits may follow, so "12:00:00.5" fails.
        if (pos < text.size() && (!literal('.') || !number(3, dt.millisecond))) {
            return std::nullopt;
        }
    }
    // pos must reach the end, so trailing text is refused; the range checks come last, so a
    // well-shaped text with month 13 or hour 24 is refused here.
    if (pos != text.size() || !isValidDate(dt.year, dt.month, dt.day) || !isValidTime(dt)) {
        return std::nullopt;
    }
    return dt;
}

// Walks the pattern once, taking each run of one repeated letter as a field and copying every
// other character.
std::string formatDateTime(const std::string& pattern, const DateTime& dt) {
    std::string out;
    bool afterHour = false;  // "m" right after an hour means minutes
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Text between matching single or double quotes is copied without them; an unclosed quote
        // copies the rest of the pattern.
        if (c == '\'' || c == '"') {
            const std::size_t end = pattern.find(c, i + 1);
            const std::size_t stop = end == std::string::npos ? pattern.size() : end;
            out.append(pattern, i + 1, stop - i - 1);
            i = stop == pattern.size() ? stop : stop + 1;
            continue;
        }
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
        // A run counts only identical characters, so "Mm" is two runs of one letter.
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        // Fields take at most two letters, except years (two or four) and milliseconds (one or
        // three); leftover letters start a new field, so "ddd" prints the day twice, "05" then
        // "5".
        std::size_t used = std::min<std::size_t>(run, 2);  // pattern letters taken
        int value = 0;
        switch (lower) {
            case 'y':
                used = run >= 4 ? 4 : used;
                value = used == 4 ? dt.year : dt.year % 100;
                break;
            case 'm':
                // Only lower-case m right after an hour field means minutes; afterHour survives
                // separators and quoted text, so "hh:mm" gives minutes while "MM" and "dd.mm" give
                // the month.
                value = afterHour && c == 'm' ? dt.minute : dt.month;
                break;
            case 'd':
                value = dt.day;
                break;
            case 'h':
                value = dt.hour;
                break;
            case 'n':
                value = dt.minute;
                break;
            case 's':
                value = dt.second;
                break;
            case 'z':
                used = run >= 3 ? 3 : 1;
                value = dt.millisecond;
                break;
            default:
                out += c;
                ++i;
                continue;
        }
        // One letter: no leading zero; a year takes at least two digits.
        out += padded(value, lower == 'y' ? std::max<int>(used, 2) : static_cast<int>(used));
        // Set by an h field and cleared by every other field.
        afterHour = lower == 'h';
        i += used;
    }
    return out;
}

}  // namespace tarq
