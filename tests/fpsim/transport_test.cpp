#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "fpsim_fixture.h"
#include "tools/fpsim/port_runner.h"
#include "tools/fpsim/transports.h"

using namespace tarq;
using namespace tarq::fpsim;
using namespace tarq::fpsim::testing;

namespace {

// Reads until `count` bytes arrived or a generous time-out passed.
std::string readBytes(int fd, std::size_t count) {
    std::string bytes;
    char buffer[256];
    while (bytes.size() < count) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) break;
        auto n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

void writeBytes(int fd, const std::string& bytes) {
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST(Transport, BytePipeCarriesAnEnvelopeExchange) {
    VirtualPrinter printer;
    BytePipe pipe;
    printer.attach(pipe.printerFd());
    writeBytes(pipe.hostFd(), wire::wrapEnvelope(kEnq));
    auto answer = readBytes(pipe.hostFd(), 62);
    EXPECT_EQ(answer.substr(0, 31), wire::ackEnvelope());
    auto status = wire::findEnvelope(answer.substr(31));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->sumOk);
    printer.detach();
}

TEST(Transport, PseudoTerminalServesTheSlavePathAtTheEmulatedRate) {
    VirtualPrinter printer;
    PseudoTerminal pty;
    printer.attach(pty.printerFd(), 9600);
    int host = open(pty.portPath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(host, 0);
    const auto start = std::chrono::steady_clock::now();
    writeBytes(host, frame("#s", false));
    auto answer = readBytes(host, 1);
    while (answer.find("\x1b\\") == std::string::npos) {
        auto more = readBytes(host, 1);
        if (more.empty()) break;
        answer += more;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(answer.substr(0, 5), "\x1bP1#X");
    // Ten bit times per byte at 9600 Bd: the reply cannot arrive faster than the wire allows.
    EXPECT_GE(elapsed, std::chrono::microseconds(answer.size() * 1000 - 2000));
    close(host);
}

std::chrono::nanoseconds processCpuTime() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

// A descriptor closed under the runner must end its thread, not leave it spinning in poll().
TEST(Transport, RunnerOnAClosedDescriptorDoesNotSpin) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int gone = dup(fds[0]);
    close(fds[0]);
    close(fds[1]);
    close(gone);
    PortRunner runner(
        gone, [](std::string_view) { return std::string(); }, 0);
    runner.start();
    const auto cpuBefore = processCpuTime();
    const auto wallBefore = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // A spinning thread burns about as much CPU as the time passes; a sleeping one next to none.
    // Half the elapsed time stays clear of scheduling noise on a loaded machine.
    EXPECT_LT(processCpuTime() - cpuBefore, (std::chrono::steady_clock::now() - wallBefore) / 2);
}

}  // namespace
