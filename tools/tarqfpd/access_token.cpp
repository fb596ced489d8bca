/*
 * Makes the access token once and reads it back on every start. Creation uses an exclusive open,
 * so a concurrent start never overwrites an existing token. Reading checks the file's type, owner
 * and mode before using its content.
 */
#include "tools/tarqfpd/access_token.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/xdg.h"
#include "tools/tarqfpd/private_files.h"

namespace tarq::tarqfpd {
namespace {

std::runtime_error Failure(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// 32 random bytes from getrandom, retried on EINTR and on short returns, become 64 lowercase hex
// digits with the high nibble first: 0xA7 gives "a7".
std::string NewToken() {
    unsigned char bytes[32];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw std::runtime_error(std::string("no random bytes: ") + std::strerror(errno));
        got += static_cast<std::size_t>(n);
    }
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char b : bytes) {
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    return token;
}

}  // namespace

std::string LoadOrCreateToken(const std::string& path) {
    MakeParentFolders(path);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // The file did not exist and was made by this call; a token that was not fully written and
    // synced is removed, so the next start makes a new one.
    if (fd >= 0) {
        const std::string token = NewToken() + "\n";
        const bool written =
            ::write(fd, token.data(), token.size()) == static_cast<ssize_t>(token.size()) &&
            ::fsync(fd) == 0;
        ::close(fd);
        if (!written) {
            ::unlink(path.c_str());
            throw Failure("cannot write", path);
        }
    } else if (errno != EEXIST) {
        throw Failure("cannot make", path);
    }

    // O_NOFOLLOW makes a symlink at path fail to open; the fstat checks then require a regular
    // file owned by the effective user, with no group or other permission bits.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) throw Failure("cannot read", path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) ||
        st.st_uid != ::geteuid()) {
        ::close(fd);
        throw std::runtime_error(path + " must be a file of this user readable by it only (0600)");
    }
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n < 0) throw Failure("cannot read", path);
    std::string token(buffer, static_cast<std::size_t>(n));
    // Trailing newlines, CRs and spaces are trimmed; fewer than 16 characters left is refused.
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r' || token.back() == ' '))
        token.pop_back();
    if (token.size() < 16) throw std::runtime_error(path + " holds no usable token");
    return token;
}

bool SameToken(std::string_view expected, std::string_view given) {
    // A length mismatch starts difference at 1, and the loop always runs over expected's full
    // length, reading 0 past the end of given, so the time taken does not depend on where the
    // texts differ.
    unsigned difference = expected.size() != given.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const unsigned char g = i < given.size() ? given[i] : 0;
        difference |= static_cast<unsigned char>(expected[i]) ^ g;
    }
    return difference == 0;
}

std::string DefaultTokenPath() {
    return xdgFolder(XdgFolder::Config) + "/tarq/tarqfpd.token";
}

}  // namespace tarq::tarqfpd
