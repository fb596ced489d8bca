/*
 * Stamps each line with the local time to the second, then writes and flushes it under the mutex,
 * so concurrent lines stay whole.
 */
#include "tools/tarqfpd/service_log.h"

#include <ctime>

namespace tarq::tarqfpd {

void ServiceLog::Write(const std::string& line) {
    if (!out_) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::lock_guard lock(mutex_);
    *out_ << stamp << ' ' << line << std::endl;
}

}  // namespace tarq::tarqfpd
