#include "tools/fpsim/transports.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace tarq::fpsim {
namespace {

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

PseudoTerminal::PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) fail("posix_openpt");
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
