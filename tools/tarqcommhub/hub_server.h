#pragma once
// The hub daemon's service loop: one poll() over the listening socket, the client connections
// and the bound ports (serial devices, or TCP connections to printers on the network); a bound
// port whose line goes away is unbound. Clients must be of the daemon's own user; the socket has mode 0600.
// Nothing in the loop blocks: bytes for a port that is flow-stopped or slow wait in its queue, so
// one stalled line never holds up the other channels.
#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "serial/lumo_comm_device.h"
#include "tools/tarqcommhub/hub_state.h"

namespace tarq::hub {

// Another daemon holds the socket.
class EAlreadyRunning : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ServerOptions {
    std::string socketPath;
    // Exit after this long with no client and no bound port; 0: never.
    std::chrono::seconds idleExit{0};
    // Channel id and the configuration string of its port ("PortName=COM1;Speed=19200",
    // "PortName=TCP:10.0.0.5:4001").
    std::vector<std::pair<int, std::string>> bindings;
};

class HubServer {
public:
    // The most bytes waiting for one port; writes past it are refused until the port drains.
    static constexpr std::size_t kPortQueueLimit = 1u << 20;

    // Binds the socket and opens the ports; EAlreadyRunning or std::runtime_error on failure.
    explicit HubServer(ServerOptions options);
    ~HubServer();
    HubServer(const HubServer&) = delete;
    HubServer& operator=(const HubServer&) = delete;

    // Serves until stop() or the idle time-out.
    void run();
    // Safe from a signal handler.
    void stop();

private:
    struct PendingWait;
    struct Session;
    struct Port;
    using Clock = std::chrono::steady_clock;

    void acceptClient();
    void readClient(Session& s);
    void flush(Session& s);
    void serve(Session& s);
    // The reply body, or std::nullopt when the request waits for input.
    std::optional<std::string> handle(Session& s, const std::string& request);
    // Answers the waits whose bytes came or whose time ran out.
    void answerWaits();
    std::string answer(const PendingWait& wait);
    // A ReadText reply: whether the channel exists, and up to `count` bytes (-1: all).
    std::string readReply(LinkRef link, int count);
    void readPort(Port& p);
    // Queues bytes for the port; false when they would pass kPortQueueLimit.
    bool queueForPort(Port& p, std::string_view bytes);
    // Writes what the port takes now; the rest waits for POLLOUT.
    void flushPort(Port& p);
    void dropPort(Port& p, const std::string& why);
    int pollTimeoutMs() const;

    ServerOptions options_;
    HubState state_;
    int listenFd_ = -1;
    int lockFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    SessionId nextSession_ = 1;
    std::map<int, std::unique_ptr<Session>> sessions_;  // by descriptor
    std::vector<std::unique_ptr<Port>> ports_;
    Clock::time_point idleSince_ = Clock::now();
};

}  // namespace tarq::hub
