/*
 * Serves the line on its own thread. It polls the line together with a self-pipe, passes each
 * chunk it reads to the handler, and writes the answer through writePaced under writing_, the same
 * lock send takes for notifications. stop ends every wait: the pipe wakes poll, and the condition
 * variable wakes the pacing sleeps.
 */
#include "tools/fpsim/port_runner.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace tarq::fpsim {

PortRunner::PortRunner(int fd, Handler handler, unsigned baud)
    : fd_(fd), handler_(std::move(handler)), baud_(baud) {
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    // Non-blocking, so a full output buffer shows up as EAGAIN in writePaced instead of blocking
    // the thread.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

PortRunner::PortRunner(Listening listener, Handler handler, unsigned baud)
    : fd_(-1), listenFd_(listener.fd), handler_(std::move(handler)), baud_(baud) {
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
}

void PortRunner::start() {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable() && !stopping_) thread_ = std::thread([this] { run(); });
}

PortRunner::~PortRunner() {
    stop();
    // Only a listening runner owns its connection; a descriptor passed to the first constructor is
    // left open.
    if (listenFd_ >= 0 && fd_ >= 0) close(fd_);
    close(wake_[0]);
    close(wake_[1]);
}

void PortRunner::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    // The byte in the pipe wakes whichever poll the thread is in. The pipe is never read, so every
    // later poll sees it too.
    [[maybe_unused]] auto written = write(wake_[1], "x", 1);
    if (thread_.joinable()) thread_.join();
}

void PortRunner::replaceFd(int fd) {
    fd_ = fd;
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

void PortRunner::hangUp() {
    std::lock_guard lock(writing_);
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

bool PortRunner::acceptNext() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (fds[1].revents) return false;
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) continue;  // the host gave up before we took it, or a signal
        const int on = 1;
        // TCP_NODELAY sends each short answer at once rather than holding it back to join later
        // bytes.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::lock_guard lock(writing_);
        fd_ = fd;
        return true;
    }
}

bool PortRunner::sleepFor(std::chrono::nanoseconds duration) {
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, duration, [this] { return stopping_; });
}

void PortRunner::run() {
    char buffer[4096];
    for (;;) {
        if (fd_ < 0) {
            if (!acceptNext()) return;
            continue;
        }
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (fds[0].revents & POLLNVAL) return;  // closed under us: poll() would return at once
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const auto count = read(fd_, buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // A read of 0 (end of file) or a hard error ends a direct runner's thread. A listening
        // runner instead closes the connection and goes back to accepting.
        if (count <= 0) {  // the host side is gone
            if (listenFd_ < 0) return;
            hangUp();
            continue;
        }
        // The handler may call replaceFd or hangUp. After a hang-up the answer is dropped, because
        // writePaced sees fd_ as -1.
        const auto answer = handler_(std::string_view(buffer, static_cast<std::size_t>(count)));
        if (!send(answer)) return;
    }
}

bool PortRunner::send(std::string_view bytes) {
    std::lock_guard lock(writing_);
    return writePaced(bytes);
}

bool PortRunner::waitWritable() {
    pollfd fds[2] = {{fd_, POLLOUT, 0}, {wake_[0], POLLIN, 0}};
    while (poll(fds, 2, -1) < 0)
        if (errno != EINTR) return false;
    return !fds[1].revents && (fds[0].revents & POLLOUT);
}

bool PortRunner::writePaced(std::string_view bytes) {
    using namespace std::chrono;
    if (fd_ < 0) return true;  // no host connected: nobody hears it
    const auto start = steady_clock::now();
    // Each byte takes ten bit times. At 9600 baud that is 10e9 / 9600 = 1,041,666 ns per byte, in
    // chunks of max(1, 9600 / 10000) = 1 byte. At 115200 baud it is 86,805 ns per byte, in chunks
    // of 11 bytes.
    const nanoseconds perByte = baud_ ? nanoseconds(10'000'000'000LL / baud_) : nanoseconds(0);
    // Chunks of about a millisecond keep the pace smooth without a wake-up per byte.
    const std::size_t chunk = baud_ ? std::max<std::size_t>(1, baud_ / 10'000) : bytes.size();
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const auto piece = std::min(chunk, bytes.size() - sent);
        const auto written = write(fd_, bytes.data() + sent, piece);
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN || !waitWritable()) return false;
            continue;
        }
        sent += static_cast<std::size_t>(written);
        if (baud_) {
            // Due times count from the start of the write, so sleep overshoot does not pile up. A
            // due time already past makes the sleep return at once.
            const auto due = start + perByte * static_cast<long long>(sent);
            if (!sleepFor(due - steady_clock::now())) return false;
        }
    }
    return true;
}

}  // namespace tarq::fpsim
