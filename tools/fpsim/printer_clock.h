#pragma once
// The printer's own clock: the host's local time moved by whatever the last "$c" set.
#include <functional>

#include "platform/clock.h"

namespace tarq::fpsim {

class PrinterClock {
public:
    using Source = std::function<DateTime()>;
    explicit PrinterClock(Source source = localNow) : source_(std::move(source)) {}

    DateTime now() const;
    void set(const DateTime& printerTime);

    // Whole seconds since 1970 of a date treated as UTC; the offset arithmetic needs no zone.
    static long long toSeconds(const DateTime& dt);
    static DateTime fromSeconds(long long seconds);

private:
    Source source_;
    long long offsetSeconds_ = 0;
};

}  // namespace tarq::fpsim
