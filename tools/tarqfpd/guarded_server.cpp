#include "tools/tarqfpd/guarded_server.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace tarq::tarqfpd {
namespace {

using Clock = std::chrono::steady_clock;

// "address port" of a socket's far end (or, with `local`, its near end); "" for what is not an
// internet socket.
std::string Endpoint(int sock, bool local) {
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    const int result = local ? ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &length)
                             : ::getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &length);
    if (result != 0) return "";
    char text[INET6_ADDRSTRLEN] = "";
    int port = 0;
    if (addr.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<sockaddr_in&>(addr);
        ::inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
        port = ntohs(in.sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<sockaddr_in6&>(addr);
        ::inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
        port = ntohs(in6.sin6_port);
    } else {
        return "";
    }
    return std::string(text) + ' ' + std::to_string(port);
}

std::string AddressOf(const std::string& endpoint) {
    return endpoint.substr(0, endpoint.rfind(' '));
}

// Answers 503 and ends the connection; the library then finds it closed by the peer.
void RefuseBusy(int sock) {
    static const std::string kBody =
        "{\"error\":\"Too many connections from this address.\",\"status\":503}";
    static const std::string kBusy =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
        "Retry-After: 2\r\nConnection: close\r\nContent-Length: " +
        std::to_string(kBody.size()) + "\r\n\r\n" + kBody;
    ::send(sock, kBusy.data(), kBusy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(sock, SHUT_RDWR);
}

thread_local GuardedServer* tServer = nullptr;
thread_local int tSocket = -1;

}  // namespace

// Runs each connection on a thread of its own; shutdown waits until they have all ended.
class GuardedServer::ThreadPerConnection : public httplib::TaskQueue {
public:
    explicit ThreadPerConnection(GuardedServer& server) : server_(server) {}
    void enqueue(std::function<void()> fn) override {
        // On the listening thread, straight after the accept.
        const int sock = server_.NewSocket();
        const std::string peer = sock < 0 ? "" : Endpoint(sock, false);
        {
            std::lock_guard lock(mutex_);
            ++running_;
        }
        std::thread([this, sock, peer, fn = std::move(fn)] {
            server_.Serve(fn, sock, peer);
            std::lock_guard lock(mutex_);
            if (--running_ == 0) done_.notify_all();
        }).detach();
    }
    void shutdown() override {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return running_ == 0; });
    }

private:
    GuardedServer& server_;
    std::mutex mutex_;
    std::condition_variable done_;
    std::size_t running_ = 0;
};

GuardedServer::GuardedServer(ConnectionLimits limits) : limits_(limits) {
    new_task_queue = [this] { return new ThreadPerConnection(*this); };
}

GuardedServer::~GuardedServer() {
    StopWatch();
}

void GuardedServer::StartWatch() {
    std::lock_guard lock(mutex_);
    if (watching_) return;
    watching_ = true;
    watch_ = std::thread([this] { Watch(); });
}

void GuardedServer::StopWatch() {
    {
        std::lock_guard lock(mutex_);
        watching_ = false;
    }
    wake_.notify_all();
    if (watch_.joinable()) watch_.join();
}

void GuardedServer::Closing() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
}

std::size_t GuardedServer::Connections() const {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

void GuardedServer::Watch() {
    std::unique_lock lock(mutex_);
    while (watching_) {
        wake_.wait_for(lock, std::chrono::milliseconds(100));
        const auto now = Clock::now();
        for (auto& [sock, connection] : connections_)
            if (!connection->cut &&
                (connection->deadline <= now ||
                 (closing_ && connection->deadline != Clock::time_point::max()))) {
                connection->cut = true;  // the thread reading it sees the end and lets go
                ::shutdown(sock, SHUT_RDWR);
            }
    }
}

int GuardedServer::NewSocket() {
    // The library hands an accepted connection on without its socket; it is the one socket on
    // the listening port not handed on yet (or handed on with another peer: its number was
    // reused by a connection accepted since). An accepted socket takes the lowest free number,
    // so the numbers below it were all open a moment ago: the search ends after a run of closed
    // ones.
    const int listening = svr_sock_;
    const std::string here = Endpoint(listening, true);
    if (here.empty()) return -1;
    const std::string port = here.substr(here.rfind(' '));
    std::lock_guard lock(mutex_);
    for (int fd = 0, closed = 0; closed < 256; ++fd) {
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            ++closed;
            continue;
        }
        closed = 0;
        if (fd == listening || !S_ISSOCK(st.st_mode)) continue;
        const std::string local = Endpoint(fd, true);
        if (local.empty() || local.substr(local.rfind(' ')) != port) continue;
        const std::string peer = Endpoint(fd, false);
        if (peer.empty()) continue;
        const auto known = handedOn_.find(fd);
        if (known != handedOn_.end() && known->second == peer) continue;
        handedOn_[fd] = peer;
        return fd;
    }
    return -1;
}

void GuardedServer::Serve(const std::function<void()>& connection, int sock,
                          const std::string& peer) {
    if (sock < 0) return connection();  // not found: served without the bounds
    Connection guarded{sock, AddressOf(peer), Clock::now() + limits_.headers};
    {
        std::lock_guard lock(mutex_);
        std::size_t& fromThere = perAddress_[guarded.address];
        if (fromThere >= limits_.perAddress || connections_.size() >= limits_.total) {
            if (fromThere == 0) perAddress_.erase(guarded.address);
            RefuseBusy(sock);
            guarded.sock = -1;
        } else {
            ++fromThere;
            connections_[sock] = &guarded;
        }
    }
    if (guarded.sock >= 0) {
        tServer = this;
        tSocket = sock;
    }
    connection();  // closes the socket
    tServer = nullptr;
    tSocket = -1;
    std::lock_guard lock(mutex_);
    const auto handed = handedOn_.find(sock);
    if (handed != handedOn_.end() && handed->second == peer) handedOn_.erase(handed);
    if (guarded.sock < 0) return;
    const auto it = connections_.find(sock);
    if (it != connections_.end() && it->second == &guarded) connections_.erase(it);
    if (--perAddress_[guarded.address] == 0) perAddress_.erase(guarded.address);
}

void GuardedServer::SetDeadline(Clock::time_point when) {
    if (!tServer) return;
    std::lock_guard lock(tServer->mutex_);
    const auto it = tServer->connections_.find(tSocket);
    if (it != tServer->connections_.end()) it->second->deadline = when;
}

void GuardedServer::HeadersRead() {
    if (tServer) SetDeadline(Clock::now() + tServer->limits_.body);
}

void GuardedServer::Working() {
    SetDeadline(Clock::time_point::max());
}

void GuardedServer::Answered() {
    // The library closes a connection idle for its keep-alive time (5 s) itself.
    if (tServer) SetDeadline(Clock::now() + std::chrono::seconds(5) + tServer->limits_.headers);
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
