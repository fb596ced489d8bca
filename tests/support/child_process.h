#pragma once
// Starts one of our programs as a child of the test: `args` with the program first, standard
// error into `errorFd` when one is given, `parentEnd` (the test's side of a pipe) closed in the
// child.
#include <unistd.h>

#include <string>
#include <vector>

namespace tarq::test {

inline pid_t spawnProgram(std::vector<std::string> args, int errorFd = -1, int parentEnd = -1) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (parentEnd >= 0) ::close(parentEnd);
        if (errorFd >= 0) ::dup2(errorFd, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

}  // namespace tarq::test
