// Round trips of 64 bytes through the printer link, each against a direct exchange with plain
// blocking read/write on a pseudo-terminal measured in the same run (ratio = link / direct):
//  - Channel: TCommunication on a serial port (a pseudo-terminal with an echoing far end);
//  - Hub: TCommunication as master of a hub channel whose slave echoes.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "comm/hub_client.h"
#include "driverlib/link/communication.h"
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

template <typename Exchange>
void compare(benchmark::State& state, Exchange&& linkRoundTrip) {
    Direct direct;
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
    const tarq::TTarqCommHub hub = tarq::TTarqCommHub::CreateNew();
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

}  // namespace

BENCHMARK_MAIN();
