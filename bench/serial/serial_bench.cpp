// The port device against plain system calls on pseudo-terminals, measured in the same run:
//  - IdleWaitCpu: the CPU the caller and the worker burn while a read waits 1 s for bytes that
//    never come, as a share of the wall time (cpu_share; target under 1 %);
//  - RoundTrip64: a 64-byte write and its echo read back, through the device and through
//    blocking read/write on a second line (ratio = device / plain; target within 1.10). The echo
//    stands for the printer on a core of its own, the host and its worker on the others.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "serial/lumo_comm_device.h"
#include "tests/support/pty_echo.h"
#include "tests/support/pty_pair.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void IdleWaitCpu(benchmark::State& state) {
    tarq::test::PtyPair line;
    setenv("TARQ_PORTS", ("COM1=" + line.slavePath()).c_str(), 1);
    tarq::serial::TLumoCommDevice device;
    device.DllMode = true;
    device.UseRdTimeouts = true;
    device.RdTimeout = 1000;
    device.SetActive(true);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        std::string buffer;
        const double cpu0 = cpuSeconds();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(device.Read(buffer, 1));
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        cpu += cpuSeconds() - cpu0;
    }
    state.counters["cpu_share_pct"] = 100.0 * cpu / wall;
}
BENCHMARK(IdleWaitCpu)->Iterations(3)->Unit(benchmark::kMillisecond);

void RoundTrip64(benchmark::State& state) {
    tarq::test::pinHostToFirstCores();  // before the device creates its worker
    tarq::test::PtyPair deviceLine, plainLine;
    setenv("TARQ_PORTS", ("COM1=" + deviceLine.slavePath()).c_str(), 1);
    tarq::serial::TLumoCommDevice device;
    device.DllMode = true;
    device.UseRdTimeouts = device.UseWrTimeouts = true;
    device.SetActive(true);
    tarq::test::PtyEcho deviceEcho(deviceLine), plainEcho(plainLine);
    const std::string message(64, 'x');
    const int plainFd = plainLine.slaveFd();

    double deviceTime = 0, plainTime = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::string reply;
        if (!device.Write(message) || !device.Read(reply, 64) || reply != message)
            state.SkipWithError("device exchange failed");
        deviceTime += std::chrono::duration<double>(Clock::now() - t0).count();

        t0 = Clock::now();
        char buf[64];
        std::size_t got = 0;
        if (write(plainFd, message.data(), message.size()) != 64)
            state.SkipWithError("plain write failed");
        while (got < sizeof buf) {
            const ssize_t n = read(plainFd, buf + got, sizeof buf - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        plainTime += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.counters["device_us"] = 1e6 * deviceTime / static_cast<double>(state.iterations());
    state.counters["plain_us"] = 1e6 * plainTime / static_cast<double>(state.iterations());
    state.counters["ratio"] = deviceTime / plainTime;
}
BENCHMARK(RoundTrip64)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
