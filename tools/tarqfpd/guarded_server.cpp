#include "tools/tarqfpd/guarded_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace tarq::tarqfpd {
namespace {

using Clock = std::chrono::steady_clock;

// A connection thread left without work for this long ends.
constexpr auto kIdleThread = std::chrono::seconds(60);

// The address and port of a socket's far end (or, with `local`, its near end); no address for
// what is not an internet socket.
std::pair<std::string, int> Endpoint(int sock, bool local) {
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    const int result = local ? ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &length)
                             : ::getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &length);
    if (result != 0) return {};
    char text[INET6_ADDRSTRLEN] = "";
    if (addr.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<sockaddr_in&>(addr);
        ::inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
        return {text, ntohs(in.sin_port)};
    }
    if (addr.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<sockaddr_in6&>(addr);
        ::inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
        return {text, ntohs(in6.sin6_port)};
    }
    return {};
}

// Whether the socket becomes ready for `events` within `ms`.
bool Ready(int sock, short events, int ms) {
    pollfd pfd{sock, events, 0};
    for (;;) {
        const int n = ::poll(&pfd, 1, ms);
        if (n < 0 && errno == EINTR) continue;
        return n > 0;
    }
}

int Milliseconds(time_t sec, time_t usec) {
    return static_cast<int>(sec * 1000 + usec / 1000);
}

// Answers 503 and ends the connection, taking what the client sent so that its end hears the
// answer and not a reset.
void RefuseBusy(int sock) {
    static const std::string kBody =
        "{\"error\":\"Too many connections from this address.\",\"status\":503}";
    static const std::string kBusy =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
        "Retry-After: 2\r\nConnection: close\r\nContent-Length: " +
        std::to_string(kBody.size()) + "\r\n\r\n" + kBody;
    ::send(sock, kBusy.data(), kBusy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(sock, SHUT_WR);
    char drain[4096];
    while (::recv(sock, drain, sizeof drain, MSG_DONTWAIT) > 0) {
    }
    ::close(sock);
}

thread_local GuardedServer* tServer = nullptr;
thread_local int tSocket = -1;

}  // namespace

// A connection's socket as the HTTP library reads and writes it, with the library's time limits
// for each wait; reads in blocks, since the library takes a request's head a byte at a time.
class GuardedServer::SocketStream : public httplib::Stream {
public:
    SocketStream(int sock, int readMs, int writeMs)
        : sock_(sock), readMs_(readMs), writeMs_(writeMs) {}

    bool Buffered() const { return at_ < end_; }
    bool is_readable() const override {
        if (Buffered()) return true;
        Flush();
        return Ready(sock_, POLLIN, readMs_);
    }
    bool is_writable() const override { return Ready(sock_, POLLOUT, writeMs_); }
    ssize_t read(char* ptr, size_t size) override {
        if (!Buffered()) {
            // What was written before a wait for the client goes out first ("100 Continue").
            Flush();
            if (!Ready(sock_, POLLIN, readMs_)) return -1;
            ssize_t got;
            do {
                got = ::recv(sock_, buffer_, sizeof buffer_, 0);
            } while (got < 0 && errno == EINTR);
            if (got <= 0) return got;
            at_ = 0;
            end_ = static_cast<std::size_t>(got);
        }
        size = std::min(size, end_ - at_);
        std::memcpy(ptr, buffer_ + at_, size);
        at_ += size;
        return static_cast<ssize_t>(size);
    }
    // The library writes a response's head and body apart; they are kept and go out together
    // with Flush(), in one segment, so that the client wakes once for its answer; and before the
    // stream waits for the client.
    ssize_t write(const char* ptr, size_t size) override {
        if (failed_) return -1;
        out_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    // Sends what the library wrote; false when the client does not take it within the write
    // time limit or has gone.
    bool Flush() const {
        std::size_t done = 0;
        while (!failed_ && done < out_.size()) {
            if (!is_writable()) {
                failed_ = true;
                break;
            }
            const ssize_t sent = ::send(sock_, out_.data() + done, out_.size() - done, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) continue;
            if (sent <= 0) {
                failed_ = true;
                break;
            }
            done += static_cast<std::size_t>(sent);
        }
        out_.clear();
        return !failed_;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        if (!remote_) remote_ = Endpoint(sock_, false);
        std::tie(ip, port) = *remote_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        if (!local_) local_ = Endpoint(sock_, true);
        std::tie(ip, port) = *local_;
    }
    socket_t socket() const override { return sock_; }

private:
    int sock_;
    int readMs_, writeMs_;
    char buffer_[4096];
    std::size_t at_ = 0, end_ = 0;
    // Written, not yet sent (mutable: the library asks whether it may read through a const call).
    mutable std::string out_;
    mutable bool failed_ = false;
    // A connection's ends do not change: asked once.
    mutable std::optional<std::pair<std::string, int>> remote_, local_;
};

GuardedServer::GuardedServer(ConnectionLimits limits) : limits_(limits) {}

GuardedServer::~GuardedServer() {
    Stop();
    if (listening_ >= 0) ::close(listening_);
}

int GuardedServer::Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), std::to_string(port).c_str(), &hints,
                      &found) != 0)
        return -1;
    int fd = -1;
    for (const addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0) return -1;
    std::lock_guard lock(mutex_);
    if (listening_ >= 0) ::close(listening_);
    listening_ = fd;
    return Endpoint(fd, true).second;
}

void GuardedServer::Listen() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || listening_ < 0) return;
        watch_ = std::thread([this] { Watch(); });
    }
    for (;;) {
        const int sock = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
        if (sock >= 0) {
            Admit(sock);
            continue;
        }
        const int error = errno;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        // Out of descriptors or memory for a moment: wait rather than spin.
        if (error != EINTR && error != ECONNABORTED)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::unique_lock lock(mutex_);
    workersDone_.wait(lock, [this] { return workers_ == 0; });
    lock.unlock();
    wake_.notify_all();  // the watch sees stopping_ and ends
    watch_.join();
}

void GuardedServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        if (listening_ >= 0) ::shutdown(listening_, SHUT_RDWR);  // wakes the accept
    }
    wake_.notify_all();
    work_.notify_all();
}

std::size_t GuardedServer::Connections() const {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

void GuardedServer::Admit(int sock) {
    const int yes = 1;
    // A response's head and body go in two sends; with Nagle's algorithm the body would wait for
    // the client's delayed acknowledgement of the head (about 40 ms a request).
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    const std::string address = Endpoint(sock, false).first;
    std::unique_lock lock(mutex_);
    std::size_t& fromThere = perAddress_[address];
    if (stopping_ || fromThere >= limits_.perAddress || connections_.size() >= limits_.total) {
        if (fromThere == 0) perAddress_.erase(address);
        lock.unlock();
        RefuseBusy(sock);
        return;
    }
    ++fromThere;
    connections_[sock] = Connection{address, Clock::now() + limits_.headers};
    handed_.emplace_back(sock, address);
    if (idle_ >= handed_.size()) {
        work_.notify_one();
        return;
    }
    ++workers_;
    std::thread([this] { Worker(); }).detach();
}

void GuardedServer::Worker() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        work_.wait_for(lock, kIdleThread, [this] { return !handed_.empty() || stopping_; });
        --idle_;
        if (handed_.empty()) break;  // long idle, or stopping
        const auto [sock, address] = handed_.front();
        handed_.pop_front();
        lock.unlock();
        Serve(sock, address);
        lock.lock();
    }
    if (--workers_ == 0) workersDone_.notify_all();
}

void GuardedServer::Serve(int sock, const std::string& address) {
    tServer = this;
    tSocket = sock;
    SocketStream stream(sock, Milliseconds(read_timeout_sec_, read_timeout_usec_),
                        Milliseconds(write_timeout_sec_, write_timeout_usec_));
    for (std::size_t count = 1;; ++count) {
        // Between requests the connection may stay idle for the keep-alive time; Stop() cuts it.
        if (count > 1 && !stream.Buffered() &&
            !Ready(sock, POLLIN, static_cast<int>(keep_alive_timeout_sec_ * 1000)))
            break;
        bool last;
        {
            std::lock_guard lock(mutex_);
            last = stopping_ || count >= keep_alive_max_count_;
        }
        bool closed = false;
        const bool kept = process_request(stream, last, closed, [](httplib::Request&) {});
        if (!stream.Flush() || !kept || closed || last) break;
    }
    tServer = nullptr;
    tSocket = -1;
    std::lock_guard lock(mutex_);
    connections_.erase(sock);  // before the number can be taken by another connection
    if (--perAddress_[address] == 0) perAddress_.erase(address);
    ::close(sock);
}

void GuardedServer::Watch() {
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto now = Clock::now();
        for (auto& [sock, connection] : connections_)
            if (!connection.cut &&
                (connection.deadline <= now ||
                 (stopping_ && connection.deadline != Clock::time_point::max()))) {
                connection.cut = true;  // the thread reading it sees the end and lets go
                ::shutdown(sock, SHUT_RDWR);
            }
        if (stopping_ && workers_ == 0) return;
        wake_.wait_for(lock, std::chrono::milliseconds(100));
    }
}

void GuardedServer::SetDeadline(Clock::time_point when) {
    if (!tServer) return;
    std::lock_guard lock(tServer->mutex_);
    const auto it = tServer->connections_.find(tSocket);
    if (it != tServer->connections_.end()) it->second.deadline = when;
}

void GuardedServer::HeadersRead() {
    if (tServer) SetDeadline(Clock::now() + tServer->limits_.body);
}

void GuardedServer::Working() {
    SetDeadline(Clock::time_point::max());
}

void GuardedServer::Answered() {
    // An idle connection ends after the keep-alive time by itself.
    if (tServer)
        SetDeadline(Clock::now() + std::chrono::seconds(tServer->keep_alive_timeout_sec_) +
                    tServer->limits_.headers);
}

bool GuardedServer::ClientGone(int sock) {
    if (sock < 0) return false;
    pollfd pfd{sock, POLLIN | POLLRDHUP, 0};
    if (::poll(&pfd, 1, 0) <= 0) return false;
    if (pfd.revents & (POLLRDHUP | POLLHUP | POLLERR)) return true;
    char byte;
    return ::recv(sock, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

int GuardedServer::Socket() {
    return tSocket;
}

}  // namespace tarq::tarqfpd
