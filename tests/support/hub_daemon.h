#pragma once
// The hub daemon as a child process of a test, in a runtime folder of the test's own, so that
// each test's hub is its own.
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace tarq::test {

class HubDaemon {
public:
    // `program` is the daemon's executable; `name` makes the runtime folder unique.
    HubDaemon(std::string program, const std::string& name) : program_(std::move(program)) {
        namespace fs = std::filesystem;
        runtime_ =
            fs::temp_directory_path() / ("tarq-hub-" + std::to_string(::getpid()) + "-" + name);
        fs::create_directories(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        ::setenv("TARQ_COMMHUB", program_.c_str(), 1);
    }
    ~HubDaemon() {
        stop(SIGTERM);
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    HubDaemon(const HubDaemon&) = delete;
    HubDaemon& operator=(const HubDaemon&) = delete;

    // Starts the daemon and returns once it listens; throws when it does not come up.
    void start(std::vector<std::string> extra = {}) {
        int ready[2];
        if (::pipe(ready) != 0) throw std::runtime_error("pipe failed");
        std::vector<std::string> args = {program_, "--ready-fd", std::to_string(ready[1])};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_ = spawnProgram(std::move(args), -1, ready[0]);
        ::close(ready[1]);
        pollfd pfd{ready[0], POLLIN, 0};
        char byte = 0;
        const bool up = ::poll(&pfd, 1, 5000) == 1 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        if (!up) throw std::runtime_error("the hub daemon did not start");
    }
    void stop(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t pid() const { return pid_; }
    const std::filesystem::path& runtime() const { return runtime_; }

private:
    std::string program_;
    std::filesystem::path runtime_;
    pid_t pid_ = -1;
};

}  // namespace tarq::test
