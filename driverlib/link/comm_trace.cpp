#include "driverlib/link/comm_trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/clock.h"

namespace tarq {
namespace {

// Taken when the library is loaded, so that every trace of one run goes to one file.
const std::string kFileName =
    "FP Report " + formatDateTime("yyyy-mm-dd hh`nn`ss", localNow()) + ".txt";

}  // namespace

const std::string& TCommTrace::FileName() {
    return kFileName;
}

std::string TCommTrace::ProgramFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

std::string TCommTrace::TimeStamp() {
    // Appended piece by piece: "literal" + string trips a false -Wrestrict in g++ 12 at -O2.
    std::string stamp = "[";
    stamp += formatDateTime("hh:nn:ss:zzz", localNow());
    stamp += "] ";
    return stamp;
}

void TCommTrace::TraceLine(const std::string& line) const {
    std::string path = folder_;
    if (path.empty() || path.back() != '/') path += '/';
    path += FileName();
    // One write per line with O_APPEND: lines of processes sharing the file do not interleave.
    const std::string text = line + "\n";
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw EInOutError("I/O error " + std::to_string(errno) + ": cannot open trace file " +
                          path + " (" + std::strerror(errno) + ")");
    const ssize_t written = ::write(fd, text.data(), text.size());
    const int err = errno;
    ::close(fd);
    if (written != static_cast<ssize_t>(text.size()))
        throw EInOutError("I/O error " + std::to_string(err) + ": cannot write trace file " + path +
                          " (" + std::strerror(err) + ")");
}

}  // namespace tarq
