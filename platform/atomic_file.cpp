/*
 * Writes the bytes into a uniquely named file beside the target, copies the old permission bits,
 * flushes with fsync and renames it over the target. A reported failure removes the temporary
 * first.
 */
#include "platform/atomic_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <stdexcept>

namespace tarq {

void replaceFileAtomically(const std::string& path, std::string_view bytes) {
    auto error = [&](const char* what) {
        return std::runtime_error(std::string(what) + " \"" + path + "\": " + std::strerror(errno));
    };
    // The pid separates processes and the counter separates calls in one process; O_EXCL makes a
    // clash fail rather than reuse a file.
    static std::atomic<unsigned> counter{0};
    const std::string temp =
        path + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw error("cannot write");
    // The error is built before close and unlink, so it keeps the errno of the step that failed.
    auto fail = [&](const char* what) {
        const auto e = error(what);
        ::close(fd);
        ::unlink(temp.c_str());
        return e;
    };
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as failure, so the loop cannot spin.
        if (n <= 0) throw fail("cannot write");
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) throw fail("cannot write");
    // After a failed close the descriptor is gone, so only the temporary is removed.
    if (::close(fd) != 0) {
        const auto e = error("cannot write");
        ::unlink(temp.c_str());
        throw e;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const auto e = error("cannot replace");
        ::unlink(temp.c_str());
        throw e;
    }
}

}  // namespace tarq
