/*
 * Creates the missing folders above a path, from the top down and each with owner-only mode, and
 * fsyncs a file's folder so that a rename inside it reaches the disk.
 */
#include "tools/tarqfpd/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tarq::tarqfpd {
namespace {

std::string Parent(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void MakeParentFolders(const std::string& path) {
    const auto slash = path.rfind('/');
    // A bare file name, or a file at the root, has no folder to make.
    if (slash == std::string::npos || slash == 0) return;
    const std::string parent = path.substr(0, slash);
    struct stat st {};
    if (::stat(parent.c_str(), &st) == 0) return;
    MakeParentFolders(parent);
    // A folder that already exists by the time mkdir runs is not an error.
    if (::mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot make " + parent + ": " + std::strerror(errno));
}

void SyncParentFolder(const std::string& path) {
    const int fd = ::open(Parent(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace tarq::tarqfpd
