#pragma once
// The daemon's log: one line per event, with the time. Never given the token.
#include <mutex>
#include <ostream>
#include <string>

namespace tarq::tarqfpd {

class ServiceLog {
public:
    explicit ServiceLog(std::ostream* out) : out_(out) {}
    void Write(const std::string& line);

private:
    std::mutex mutex_;
    std::ostream* out_;  // null: nowhere
};

}  // namespace tarq::tarqfpd
