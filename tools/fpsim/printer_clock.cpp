/*
 * Keeps the printer's time as a fixed offset in seconds from the host clock source. Dates are
 * converted to and from seconds since 1970 with calendar arithmetic.
 */
#include "tools/fpsim/printer_clock.h"

#include <chrono>

namespace tarq::fpsim {

long long PrinterClock::toSeconds(const DateTime& dt) {
    using namespace std::chrono;
    const sys_days day = year{dt.year} / month{static_cast<unsigned>(dt.month)} /
                         std::chrono::day{static_cast<unsigned>(dt.day)};
    return day.time_since_epoch().count() * 86400LL + dt.hour * 3600LL + dt.minute * 60LL +
           dt.second;
}

DateTime PrinterClock::fromSeconds(long long seconds) {
    using namespace std::chrono;
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Floor division for times before 1970: -1 becomes day -1 with 86399 seconds left, which is
    // 1969-12-31 23:59:59.
    if (rest < 0) rest += 86400, --days;
    const year_month_day ymd{sys_days{std::chrono::days{days}}};
    DateTime dt;
    dt.year = static_cast<int>(ymd.year());
    dt.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    dt.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    dt.hour = static_cast<int>(rest / 3600);
    dt.minute = static_cast<int>(rest / 60 % 60);
    dt.second = static_cast<int>(rest % 60);
    return dt;
}

DateTime PrinterClock::now() const {
    return fromSeconds(toSeconds(source_()) + offsetSeconds_);
}

void PrinterClock::set(const DateTime& printerTime) {
    // Example: setting 12:05:00 while the source says 12:00:00 gives an offset of 300, so a later
    // 13:00:00 reads as 13:05:00.
    offsetSeconds_ = toSeconds(printerTime) - toSeconds(source_());
}

}  // namespace tarq::fpsim
