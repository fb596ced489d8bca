#pragma once
// The far end of a line that sends back whatever arrives: the peer of round-trip measurements.
// It stands for a device outside the host, so on a machine with several cores it runs on a core
// of its own (the last); hosts measured against it pin themselves to the others with
// pinHostToFirstCores(), so that both the host and its baseline pay the same cross-core wake-ups.
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/support/pty_pair.h"

namespace tarq::test {

// The machine's cores, not the calling thread's: a thread started by a pinned host would
// otherwise see only the host's cores and leave the echo among them.
inline int cpuCount() {
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    return cpus > 0 ? static_cast<int>(cpus) : 1;
}

// Pins the calling thread, and the threads it creates from now on, away from the echo's core.
inline void pinHostToFirstCores() {
    const int cpus = cpuCount();
    if (cpus < 2) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int i = 0; i < cpus - 1; ++i)
        CPU_SET(i, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// Pins the calling thread to the core the far end of a line runs on (the last).
inline void pinToLastCore() {
    if (const int cpus = cpuCount(); cpus > 1) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpus - 1, &set);
        pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    }
}

class PtyEcho {
public:
    explicit PtyEcho(PtyPair& line) : line_(line), thread_([this] { run(); }) {}
    ~PtyEcho() {
        stop_ = true;
        thread_.join();
    }
    PtyEcho(const PtyEcho&) = delete;
    PtyEcho& operator=(const PtyEcho&) = delete;

private:
    void run() {
        pinToLastCore();
        char buf[256];
        while (!stop_) {
            pollfd pfd{line_.masterFd(), POLLIN, 0};
            if (poll(&pfd, 1, 50) <= 0) continue;
            const ssize_t n = read(line_.masterFd(), buf, sizeof buf);
            if (n > 0) line_.send(std::string(buf, static_cast<std::size_t>(n)));
        }
    }
    PtyPair& line_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace tarq::test
