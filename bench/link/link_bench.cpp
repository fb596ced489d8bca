// Round trips of 64 bytes through the printer link, each against a direct exchange measured in
// the same run (ratio = link / direct):
//  - Channel: TCommunication on a serial port (a pseudo-terminal with an echoing far end), against
//    plain blocking read/write on a second pseudo-terminal;
//  - Hub: TCommunication as master of a hub channel whose slave echoes, against the same;
//  - Tcp: TCommunication on "TCP:127.0.0.1:port" to an echoing server, against plain blocking
//    send/recv on a second connection to the same server.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "comm/hub_client.h"
#include "driverlib/link/communication.h"
#include "tests/support/loopback.h"
#include "tests/support/pty_echo.h"
#include "tests/support/pty_pair.h"

namespace {

using Clock = std::chrono::steady_clock;
const std::string kMessage = std::string(63, 'x') + "\r";

// The direct exchange every link is measured against.
class Direct {
public:
    Direct() : echo_(line_) {}
    double roundTrip() {
        const auto t0 = Clock::now();
        const int fd = line_.slaveFd();
        if (write(fd, kMessage.data(), kMessage.size()) != 64) return -1;
        char buf[64];
        std::size_t got = 0;
        while (got < sizeof buf) {
            const ssize_t n = read(fd, buf + got, sizeof buf - got);
            if (n <= 0) return -1;
            got += static_cast<std::size_t>(n);
        }
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }

private:
    tarq::test::PtyPair line_;
    tarq::test::PtyEcho echo_;
};

double channelRoundTrip(tarq::TCommunication& channel) {
    const auto t0 = Clock::now();
    std::string reply;
    if (!channel.Write(kMessage) || !channel.Read(reply, 0, "\r") || reply != kMessage) return -1;
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

template <typename Exchange, typename Baseline>
void compareWith(benchmark::State& state, Exchange&& linkRoundTrip, Baseline&& direct) {
    double linkTime = 0, directTime = 0;
    for (auto _ : state) {
        const double l = linkRoundTrip();
        const double d = direct.roundTrip();
        if (l < 0 || d < 0) {
            state.SkipWithError("exchange failed");
            return;
        }
        linkTime += l;
        directTime += d;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["link_us"] = 1e6 * linkTime / n;
    state.counters["direct_us"] = 1e6 * directTime / n;
    state.counters["ratio"] = linkTime / directTime;
}

template <typename Exchange>
void compare(benchmark::State& state, Exchange&& linkRoundTrip) {
    Direct direct;
    compareWith(state, linkRoundTrip, direct);
}

void Channel(benchmark::State& state) {
    tarq::test::pinHostToFirstCores();  // before the channel's device creates its worker
    tarq::test::PtyPair printer;
    tarq::test::PtyEcho echo(printer);
    setenv("TARQ_PORTS", ("COM1=" + printer.slavePath()).c_str(), 1);
    tarq::TCommunication channel;
    channel.Setup("PortName=COM1;Speed=115200;Timeout=2000");
    if (!channel.OpenCurrent()) return state.SkipWithError("cannot open the line");
    compare(state, [&] { return channelRoundTrip(channel); });
}
BENCHMARK(Channel)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void Hub(benchmark::State& state) {
    tarq::test::pinHostToFirstCores();
    const auto runtime =
        std::filesystem::temp_directory_path() / ("tarq-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("TARQ_COMMHUB", TARQCOMMHUB_PATH, 1);
    const tarq::comm::TTarqCommHub hub = tarq::comm::TTarqCommHub::CreateNew();
    // The daemon, started from the pinned thread, shares the host's cores: it is part of this
    // computer's path to the line, while the slave stands for the far end.
    {
        tarq::TCommunication channel;
        channel.Setup("PortName=TarqCommHub;HubChannelID=7;Timeout=2000");
        if (!channel.OpenCurrent()) return state.SkipWithError("cannot connect");
        const auto slave = hub.Connect(7, "bench", false, "echo");
        std::atomic<bool> stop{false};
        // The other program, on the far end's core like the serial line's echo.
        std::thread echo([&] {
            tarq::test::pinToLastCore();
            while (!stop) {
                std::string bytes;
                if (slave->ReadWait(bytes, 50) && !bytes.empty()) slave->WriteString(bytes);
            }
        });
        compare(state, [&] { return channelRoundTrip(channel); });
        stop = true;
        echo.join();
    }
    // The daemon removes its socket as it ends: wait for that before clearing its folder.
    const int daemon = static_cast<int>(syscall(SYS_pidfd_open, hub.Session()->ServerPid(), 0));
    kill(hub.Session()->ServerPid(), SIGTERM);
    if (daemon >= 0) {
        pollfd ended{daemon, POLLIN, 0};
        poll(&ended, 1, 5000);
        close(daemon);
    }
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
}
BENCHMARK(Hub)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// A server on 127.0.0.1 that sends back whatever each of its connections sends, on the far end's
// core.
class TcpEcho {
public:
    TcpEcho() {
        listen_ = tarq::test::listenOnLoopback(4, port_);
        thread_ = std::thread([this] { run(); });
    }
    ~TcpEcho() {
        stop_ = true;
        thread_.join();
        for (int fd : clients_)
            close(fd);
        close(listen_);
    }
    int port() const { return port_; }

private:
    void run() {
        tarq::test::pinToLastCore();
        char buf[256];
        while (!stop_) {
            std::vector<pollfd> fds{{listen_, POLLIN, 0}};
            for (int fd : clients_)
                fds.push_back({fd, POLLIN, 0});
            if (poll(fds.data(), fds.size(), 50) <= 0) continue;
            if (fds[0].revents) {
                const int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
                const int on = 1;
                setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                if (fd >= 0) clients_.push_back(fd);
            }
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (!fds[i].revents) continue;
                const ssize_t n = read(fds[i].fd, buf, sizeof buf);
                if (n > 0) (void)!write(fds[i].fd, buf, static_cast<std::size_t>(n));
            }
        }
    }
    int listen_ = -1;
    int port_ = 0;
    std::vector<int> clients_;  // touched by the echo's thread only
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The plain exchange: blocking send and recv on a connection with Nagle's delay off.
class DirectSocket {
public:
    explicit DirectSocket(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        const int on = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~DirectSocket() { close(fd_); }
    double roundTrip() {
        if (!connected_) return -1;
        const auto t0 = Clock::now();
        if (send(fd_, kMessage.data(), kMessage.size(), MSG_NOSIGNAL) != 64) return -1;
        char buf[64];
        std::size_t got = 0;
        while (got < sizeof buf) {
            const ssize_t n = recv(fd_, buf + got, sizeof buf - got, 0);
            if (n <= 0) return -1;
            got += static_cast<std::size_t>(n);
        }
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

void Tcp(benchmark::State& state) {
    tarq::test::pinHostToFirstCores();
    TcpEcho echo;
    tarq::TCommunication channel;
    channel.Setup("Host=127.0.0.1;TcpPort=" + std::to_string(echo.port()) + ";Timeout=2000");
    if (!channel.OpenCurrent()) return state.SkipWithError("cannot connect");
    DirectSocket direct(echo.port());
    const auto link = [&] { return channelRoundTrip(channel); };
    compareWith(state, link, direct);
}
BENCHMARK(Tcp)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
