#pragma once
// The HTTP server with the limits that keep slow or many clients from stopping it for others:
// each connection on its own thread (so a request waiting for its printer holds nobody else's),
// a bound on connections in all and from one address, and time limits for a request's headers
// and body enforced by a watch thread that shuts the socket of a client that dawdles.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace tarq::tarqfpd {

struct ConnectionLimits {
    std::chrono::milliseconds headers{10000};  // from connecting (or the last answer) to the
                                               // end of the headers
    std::chrono::milliseconds body{30000};     // from the end of the headers to that of the body
    std::size_t perAddress = 32;
    std::size_t total = 256;
};

class GuardedServer : public httplib::Server {
public:
    explicit GuardedServer(ConnectionLimits limits);
    ~GuardedServer() override;

    void StartWatch();
    void StopWatch();
    // From now on connections end as soon as they are not answering a request.
    void Closing();
    std::size_t Connections() const;

    // Called on a connection's own thread, as its request goes on:
    static void HeadersRead();  // the body must come within its limit
    static void Working();      // the request is whole: no limit while it is answered
    static void Answered();     // the next request's headers must come within their limit
    // Whether the client of a connection has closed its end.
    static bool ClientGone(int sock);
    // The socket of this thread's connection (-1 off a connection thread).
    static int Socket();

private:
    class ThreadPerConnection;
    struct Connection {
        int sock = -1;
        std::string address;
        std::chrono::steady_clock::time_point deadline;
        bool cut = false;
    };
    static void SetDeadline(std::chrono::steady_clock::time_point when);
    void Watch();
    // Runs one accepted connection on the calling thread, within the bounds.
    void Serve(const std::function<void()>& connection, int sock, const std::string& peer);
    // The socket the listening thread has just accepted and handed on with `connection`.
    int NewSocket();

    const ConnectionLimits limits_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<int, Connection*> connections_;
    std::map<int, std::string> handedOn_;  // sockets accepted and their peers, until they end
    std::map<std::string, std::size_t> perAddress_;
    bool watching_ = false;
    bool closing_ = false;
    std::thread watch_;
};

}  // namespace tarq::tarqfpd
