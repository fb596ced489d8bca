#pragma once
// The far end of a line that sends back whatever arrives: the peer of round-trip measurements.
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/support/pty_pair.h"

namespace tarq::test {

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
