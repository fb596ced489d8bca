/*
 * Runs a byte link over one non-blocking TCP socket. Open resolves and connects through connect(),
 * which also turns on no-delay and keep-alive. A failure that Write, ReadAvailable or WaitForInput
 * finds marks gone_ through lineGone instead of closing, so IsOpen stays true. Only Write
 * reconnects, and only before it has sent a byte; Close or the next Open drop the socket.
 */
#include "comm/tcp_link.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

#include "comm/config_string.h"
#include "platform/text.h"

using tarq::serial::csOk;
using tarq::serial::csSystemError;
using tarq::serial::csTimeout;

namespace tarq::comm {
namespace {

using Clock = std::chrono::steady_clock;

// Keep-alive: the first probe after 10 s of silence, then every 5 s, the peer counted gone after
// 3 unanswered ones; bytes left unacknowledged as long fail the connection as well.
constexpr int kKeepIdleS = 10;
constexpr int kKeepIntervalS = 5;
constexpr int kKeepCount = 3;
// The user time-out equals the keep-alive window: 10 + 5 × 3 = 25 s, so 25000 ms of unacknowledged
// data drops the connection as silence does.
constexpr unsigned kUserTimeoutMs = (kKeepIdleS + kKeepIntervalS * kKeepCount) * 1000;

constexpr const char* kPrefix = "TCP:";

int msLeft(Clock::time_point deadline) {
    // Rounding up keeps a remainder such as 0.3 ms at 1 ms instead of 0, so poll does not return
    // before the deadline; a deadline already past gives 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// poll() on one descriptor until an event or the deadline; -1 waits without end. The events
// that came, 0 when the time ran out.
short pollFor(int fd, short events, int timeoutMs) {
    // The deadline is fixed once, so a poll interrupted by a signal resumes with only the time
    // left.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, timeoutMs < 0 ? -1 : msLeft(deadline));
        if (n > 0) return p.revents;
        if (n == 0) return 0;
        if (errno != EINTR) return POLLERR;
    }
}

void setOption(int fd, int level, int name, int value) {
    ::setsockopt(fd, level, name, &value, sizeof value);
}

std::optional<int> portNumber(std::string_view text) {
    int port = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The whole text must be the number: "9100" passes, while "9100x", "", "0" and "70000" do not.
    if (err != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

}  // namespace

bool isTcpPortName(const std::string& name) {
    const std::string_view text = trimmed(name);
    return text.size() >= 4 && sameName(text.substr(0, 4), kPrefix);
}

std::optional<TcpEndpoint> parseTcpPortName(const std::string& name) {
    if (!isTcpPortName(name)) return std::nullopt;
    const std::string_view rest = trimmed(name).substr(4);
    // The last colon splits off the port, so in "TCP:[::1]:9100" the host is "[::1]", unwrapped to
    // "::1"; an unbracketed "TCP:::1:9100" is refused below.
    const auto colon = rest.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view host = rest.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    else if (host.find(':') != std::string_view::npos)
        return std::nullopt;  // an IPv6 address goes in brackets
    const auto port = portNumber(rest.substr(colon + 1));
    if (host.empty() || !port) return std::nullopt;
    return TcpEndpoint{std::string(host), *port};
}

std::string tcpPortName(const TcpEndpoint& endpoint) {
    const bool v6 = endpoint.host.find(':') != std::string::npos;
    return kPrefix + (v6 ? "[" + endpoint.host + "]" : endpoint.host) + ":" +
           std::to_string(endpoint.port);
}

TTcpLink::~TTcpLink() {
    closeSocket();
}

void TTcpLink::closeSocket() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // A new socket starts without the gone mark of the old one.
    gone_ = false;
}

bool TTcpLink::Open(const std::string& portName) {
    closeSocket();
    open_ = false;
    failure_.clear();
    // Until the connection is made, status_ says csSystemError and IsOpen says false; an empty
    // portName keeps the name set before.
    status_ = csSystemError;
    if (!portName.empty()) SetPortName(portName);
    if (!endpoint_) {
        failure_ = "\"" + name_ + "\" is no network port (TCP:host:port)";
        return false;
    }
    if (!connect()) return false;
    open_ = true;
    status_ = csOk;
    return true;
}

bool TTcpLink::connect() {
    const TcpEndpoint& to = *endpoint_;
    const std::string where = to.host + ":" + std::to_string(to.port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(to.port);
    if (const int err = ::getaddrinfo(to.host.c_str(), service.c_str(), &hints, &found)) {
        failure_ = "cannot find the host " + to.host + " (" + ::gai_strerror(err) + ")";
        return false;
    }
    // One deadline covers all addresses the host resolves to, so the time-out is not granted again
    // for each address.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(connectTimeout_, 0));
    int lastError = 0;
    bool timedOut = false;
    for (const addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        int err = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
        // The socket is non-blocking, so connect usually reports EINPROGRESS; writability then
        // marks the end of the attempt, and SO_ERROR tells its outcome.
        if (err == EINPROGRESS) {
            const short events = pollFor(fd, POLLOUT, msLeft(deadline));
            socklen_t size = sizeof err;
            if (events == 0) {
                err = ETIMEDOUT;
                timedOut = true;
            } else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &size) != 0) {
                err = errno;
            }
        }
        if (err != 0) {
            lastError = err;
            ::close(fd);
            // After a time-out the deadline is spent, so the remaining addresses are not tried;
            // other errors move on to the next address.
            if (timedOut) break;
            continue;
        }
        fd_ = fd;
    }
    ::freeaddrinfo(found);
    if (fd_ < 0) {
        failure_ = "cannot connect to " + where + ": " +
                   (timedOut ? "no answer within " + std::to_string(connectTimeout_) + " ms"
                             : std::string(std::strerror(lastError)));
        return false;
    }
    // Written bytes go out without delay, and keep-alive probes notice a silent peer after the
    // times above.
    setOption(fd_, IPPROTO_TCP, TCP_NODELAY, 1);
    setOption(fd_, SOL_SOCKET, SO_KEEPALIVE, 1);
    setOption(fd_, IPPROTO_TCP, TCP_KEEPIDLE, kKeepIdleS);
    setOption(fd_, IPPROTO_TCP, TCP_KEEPINTVL, kKeepIntervalS);
    setOption(fd_, IPPROTO_TCP, TCP_KEEPCNT, kKeepCount);
    setOption(fd_, IPPROTO_TCP, TCP_USER_TIMEOUT, static_cast<int>(kUserTimeoutMs));
    return true;
}

bool TTcpLink::Close() {
    closeSocket();
    open_ = false;
    return true;
}

void TTcpLink::Configure(const std::string& config) {
    // A PortName key counts only when it names a TCP link; otherwise Host and TcpPort build the
    // name, and without either the name stays as it was.
    if (const auto name = configValue(config, "PortName"); name && isTcpPortName(*name)) {
        SetPortName(*name);
    } else if (const auto host = configValue(config, "Host")) {
        const auto port = configNumber(config, "TcpPort");
        // Without TcpPort the port is 0, which parseTcpPortName refuses, so "TCP:host:0" is kept
        // as given and Open fails naming it.
        SetPortName(tcpPortName({*host, port.value_or(0)}));
    }
    int timeout = configNumber(config, "Timeout").value_or(40000);
    // A missing or negative value gives 40000 ms; 0 stays 0, and then Write waits for the socket
    // without limit.
    if (timeout < 0) timeout = 40000;
    readTimeout_ = writeTimeout_ = timeout;
    const auto connectTimeout = configNumber(config, "ConnectTimeout");
    connectTimeout_ =
        connectTimeout && *connectTimeout > 0 ? *connectTimeout : kDefaultConnectTimeout;
}

void TTcpLink::SetPortName(const std::string& name) {
    endpoint_ = parseTcpPortName(name);
    // name_ is kept only for an invalid name, for Open's failure text; a valid name is rebuilt
    // from endpoint_, so " tcp:host:9100 " reads back as "TCP:host:9100".
    name_ = endpoint_ ? std::string() : name;
}

std::string TTcpLink::PortName() const {
    return endpoint_ ? tcpPortName(*endpoint_) : name_;
}

std::string TTcpLink::Describe(const std::string& portName) const {
    return portName.empty() ? PortName() : portName;
}

bool TTcpLink::peerClosed() const {
    if (fd_ < 0) return true;
    pollfd p{fd_, POLLRDHUP, 0};
    // A zero-time poll only looks: without a hang-up flag, or when poll fails, the peer counts as
    // still there.
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLRDHUP | POLLHUP | POLLERR))) return false;
    int waiting = 0;
    // A hang-up with bytes still unread does not count yet, so those bytes can be read first; a
    // failed FIONREAD counts as closed.
    return ::ioctl(fd_, FIONREAD, &waiting) != 0 || waiting == 0;
}

bool TTcpLink::lineGone() {
    gone_ = true;
    status_ = csSystemError;
    return false;
}

bool TTcpLink::Write(std::string_view bytes) {
    // After Close nothing reconnects; the link must be opened again.
    if (!open_) return lineGone();
    if (fd_ < 0 || gone_ || peerClosed()) {
        // Nothing of these bytes has gone out: a new connection cannot double them.
        closeSocket();
        if (!connect()) return lineGone();
        failure_.clear();
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(writeTimeout_, 0));
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a broken connection into EPIPE instead of a SIGPIPE that would end
        // the process.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return lineGone();
        const short events = pollFor(fd_, POLLOUT, writeTimeout_ > 0 ? msLeft(deadline) : -1);
        if (events == 0) {
            // A time-out does not mark the line gone; part of the bytes may already have been
            // sent.
            status_ = csTimeout;
            return false;
        }
        if (!(events & POLLOUT)) return lineGone();
    }
    status_ = csOk;
    return true;
}

bool TTcpLink::WaitForInput(int ms) {
    if (fd_ < 0 || gone_) return lineGone();
    // Returns true whether data came or the time ran out; a negative ms waits 0, never without
    // end.
    pollFor(fd_, POLLIN, std::max(ms, 0));
    return true;
}

bool TTcpLink::ReadAvailable(std::string& to) {
    if (fd_ < 0 || gone_) return lineGone();
    const std::size_t had = to.size();
    char buffer[4096];
    for (;;) {
        // The loop keeps reading until the socket would block, whatever the size of each chunk.
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            to.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        // The peer closed the connection or it broke: what came before counts, the loss is
        // told by the next call.
        gone_ = true;
        if (to.size() > had) return true;
        return lineGone();
    }
}

int TTcpLink::InputCount() {
    int waiting = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &waiting) != 0) return 0;
    return waiting;
}

bool TTcpLink::Purge() {
    if (fd_ < 0) return false;
    std::string dropped;
    // The queued bytes are read and dropped; a peer that went away in the meantime makes this
    // false.
    return ReadAvailable(dropped);
}

}  // namespace tarq::comm
