#pragma once
// Runs one of our programs as a person would, for tests of command lines: its exit status and
// everything it wrote, standard error included; and a test whose configuration folder is its own.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tarq::test {

struct ProgramRun {
    int exitCode;
    std::string output;
};

inline ProgramRun runProgram(const std::string& commandLine) {
    FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
    std::string out;
    char buf[512];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        out.append(buf, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// XDG_CONFIG_HOME points into a fresh folder for the test, removed afterwards.
class WithOwnConfigHome : public ::testing::Test {
protected:
    void SetUp() override {
        config_ =
            std::filesystem::temp_directory_path() / ("tarq-config-" + std::to_string(::getpid()));
        std::filesystem::create_directories(config_);
        ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    }
    void TearDown() override {
        std::filesystem::remove_all(config_);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    std::filesystem::path config_;
};

}  // namespace tarq::test
