/*
 * Routes debug lines to one process-wide sink that a mutex guards. The default sink writes to
 * standard error only when TARQ_DEBUG_OUTPUT is exactly "1".
 */
#include "driverlib/control/debug_output.h"

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string_view>

namespace tarq {
namespace {

void toStandardError(const std::string& line) {
    // The variable is read once, on the first line written, so changing it later has no effect.
    static const bool enabled = [] {
        const char* flag = std::getenv("TARQ_DEBUG_OUTPUT");
        return flag && std::string_view(flag) == "1";
    }();
    if (enabled) std::cerr << line << '\n';
}

std::mutex sinkMutex;
DebugSink& currentSink() {
    static DebugSink sink = toStandardError;
    return sink;
}

}  // namespace

DebugSink SetDebugSink(DebugSink sink) {
    std::lock_guard lock(sinkMutex);
    // The old sink is moved out before it is replaced. An empty argument installs the standard
    // error writer again.
    DebugSink old = std::move(currentSink());
    currentSink() = sink ? std::move(sink) : DebugSink(toStandardError);
    return old;
}

void DebugOutput(const std::string& line) {
    DebugSink sink;
    {
        std::lock_guard lock(sinkMutex);
        // The sink is copied under the lock and called outside it. A sink that itself calls
        // DebugOutput or SetDebugSink therefore does not block on the non-recursive mutex.
        sink = currentSink();
    }
    sink(line);
}

}  // namespace tarq
