/*
 * Opens the three byte channels the virtual printer can be served on and closes them in the
 * destructors. PseudoTerminal creates a master and slave pair, puts the slave in raw mode and
 * keeps both ends open. TcpListener binds a non-blocking listening socket on the loopback address
 * and records the port it actually got. BytePipe is a connected Unix socket pair, one end per
 * side. Each constructor throws std::system_error carrying errno, closing any descriptor it had
 * already opened.
 */
#include "tools/fpsim/transports.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace tarq::fpsim {
namespace {

// The exception reads errno at the moment of the call, so a caller must not run anything that may
// change errno first.
[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

PseudoTerminal::PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) fail("posix_openpt");
    // The slave cannot be opened by its path until grantpt and unlockpt succeed; a failure of
    // either is reported as "unlockpt".
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        close(master_);
        fail("unlockpt");
    }
    char path[256];
    if (ptsname_r(master_, path, sizeof path) != 0) {
        close(master_);
        fail("ptsname_r");
    }
    slavePath_ = path;
    // O_NOCTTY keeps the slave from becoming this process's controlling terminal.
    slave_ = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        close(master_);
        fail("open pty");
    }
    // Raw until the host sets its own line: no echo, no line editing, no CR/LF mapping.
    termios tio{};
    tcgetattr(slave_, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave_, TCSANOW, &tio);
}

PseudoTerminal::~PseudoTerminal() {
    close(slave_);
    close(master_);
}

TcpListener::TcpListener(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) fail("socket");
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    // getsockname reads and updates this size, so it starts as the address's full length.
    socklen_t size = sizeof addr;
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
        // close can overwrite errno, so the bind, listen or getsockname error is saved and put
        // back for fail().
        const int err = errno;
        ::close(fd_);
        errno = err;
        fail(("listen on 127.0.0.1:" + std::to_string(port)).c_str());
    }
    // With port 0 the kernel picks a free port, and this is the number port() and portName()
    // report, not the 0 that was asked for.
    port_ = ntohs(addr.sin_port);
}

TcpListener::~TcpListener() {
    ::close(fd_);
}

std::string TcpListener::portName() const {
    return "TCP:127.0.0.1:" + std::to_string(port_);
}

BytePipe::BytePipe() {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) fail("socketpair");
    printer_ = fds[0];
    host_ = fds[1];
}

BytePipe::~BytePipe() {
    close(printer_);
    close(host_);
}

}  // namespace tarq::fpsim
