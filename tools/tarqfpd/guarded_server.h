#pragma once
// The HTTP server with the limits that keep slow or many clients from stopping it for others:
// its own listening socket and accept loop, each connection on a thread of its own (taken from
// threads kept for reuse, so a request waiting for its printer holds nobody else's), a bound on
// connections in all and from one address, and time limits for a request's headers and body
// enforced by a watch thread that shuts the socket of a client that dawdles. The routes and the
// reading and answering of each request are the HTTP library's.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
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

    // Listens on `host` (a name or an address) and `port` (0: a free one); the port, or -1.
    // Starts no thread, so a program may detach from its terminal afterwards.
    int Bind(const std::string& host, int port);
    // Accepts and serves connections until Stop(), then waits until they have all ended.
    void Listen();
    // Ends Listen(): no new connections; those not answering a request end at once, the others
    // once answered. May come before Listen() (which then returns at once).
    void Stop();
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
    class SocketStream;
    struct Connection {
        std::string address;
        std::chrono::steady_clock::time_point deadline;
        bool cut = false;
    };
    static void SetDeadline(std::chrono::steady_clock::time_point when);
    void Watch();
    // Takes an accepted socket in, or refuses it when its address or the server is full.
    void Admit(int sock);
    // A connection thread: serves the sockets handed to it, waiting a while for the next.
    void Worker();
    // Serves one admitted connection until it ends, and closes it.
    void Serve(int sock, const std::string& address);

    const ConnectionLimits limits_;
    int listening_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable wake_;     // the watch thread
    std::condition_variable work_;     // idle connection threads
    std::condition_variable workersDone_;
    std::map<int, Connection> connections_;  // by socket
    std::map<std::string, std::size_t> perAddress_;
    std::deque<std::pair<int, std::string>> handed_;  // admitted sockets and their addresses
    std::size_t workers_ = 0;
    std::size_t idle_ = 0;
    bool stopping_ = false;
    std::thread watch_;
};

}  // namespace tarq::tarqfpd
