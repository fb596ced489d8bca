/*
 * Tests the hub through which programs share numbered channels, one master and one slave side per
 * channel. Each test starts its own daemon in a runtime folder named after the test, then talks to
 * it through TCommunication in hub mode, the lower-level hub, channel and link types, or raw
 * socket frames. The tests cover exchanges in both directions, waiting reads, release of a side
 * when a client hangs up, refused masters, purging, starting a daemon on demand, a daemon killed
 * mid-read, and channels bound to a serial port.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "comm/hub_client.h"
#include "driverlib/link/communication.h"
#include "tests/support/hub_daemon.h"
#include "tests/support/pty_pair.h"

using tarq::comm::EHubError;
using tarq::comm::TTarqCommChannel;
using tarq::comm::TTarqCommHub;
using tarq::comm::TTarqCommLink;

namespace tarq {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Each test gets its own runtime folder, so its hub is its own.
class HubTest : public ::testing::Test {
protected:
    // Clears the port mapping some tests set, so it cannot reach later tests.
    void TearDown() override { ::unsetenv("TARQ_PORTS"); }

    // Starts the daemon and returns once it listens.
    void startDaemon(std::vector<std::string> extra = {}) {
        ASSERT_NO_THROW(hub_.start(std::move(extra)));
    }
    void stopDaemon(int signal) { hub_.stop(signal); }

    // The helper takes the daemon's binary path and the running test's name, from which its
    // runtime folder is made. runtime_ refers to that folder and is declared after hub_ so that
    // hub_ is built first.
    test::HubDaemon hub_{TARQCOMMHUB_PATH,
                         ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    const fs::path& runtime_ = hub_.runtime();
};

// A forked child opens channel 5 as slave and echoes one request with "echo:" in front; its exit
// status reports whether every step succeeded. The request holds NUL and 0xFF, so its 7 bytes must
// come back as 12 unchanged.
TEST_F(HubTest, TwoProgramsExchangeBytesAsMasterAndSlave) {
    startDaemon();
    const pid_t slave = ::fork();
    if (slave == 0) {
        // The second program: answers one request as the channel's slave.
        TCommunication channel;
        channel.Setup("PortName=TarqCommHub;HubChannelID=5;ConnectToHubAsMaster=0;Timeout=5000");
        std::string request;
        const bool ok = channel.OpenCurrent() && channel.Read(request, 0, "\r") &&
                        channel.Write("echo:" + request) && channel.Close();
        ::_exit(ok ? 0 : 1);
    }
    TCommunication master;
    master.Setup("PortName=TarqCommHub;HubChannelID=5;Timeout=5000");
    ASSERT_TRUE(master.OpenCurrent());
    ASSERT_TRUE(master.Write(std::string("ping\x00\xff\r", 7)));
    std::string reply;
    EXPECT_TRUE(master.Read(reply, 0, "\r"));
    EXPECT_EQ(reply, std::string("echo:ping\x00\xff\r", 12));
    // status starts at -1, so a wait that fails does not pass as a clean exit.
    int status = -1;
    ::waitpid(slave, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// With nothing written, ReadWait returns true with an empty string after about the wait, replacing
// the old text. With a count of 3 it returns the first three bytes written during the wait and
// keeps the rest. A later ReadWait with wait 0 returns those at once.
TEST_F(HubTest, AReadThatWaitsReturnsTheBytesOrNothingWhenTheTimeRunsOut) {
    startDaemon();
    const TTarqCommHub hub = TTarqCommHub::GetRunning();
    const auto master = hub.Connect(6, "c", true, "Master");
    const auto slave = TTarqCommHub::GetRunning().Connect(6, "c", false, "Slave");
    ASSERT_TRUE(master && slave);

    std::string text = "stale";
    auto start = Clock::now();
    ASSERT_TRUE(master->ReadWait(text, 200));
    EXPECT_EQ(text, "");
    EXPECT_GE(Clock::now() - start, 190ms);

    // Bytes written while the read waits end it at once, with them, up to the count asked for.
    std::thread writer([&] {
        std::this_thread::sleep_for(100ms);
        slave->WriteString("reply\r");
    });
    start = Clock::now();
    ASSERT_TRUE(master->ReadWait(text, 30000, 3));
    writer.join();
    EXPECT_EQ(text, "rep");
    EXPECT_LT(Clock::now() - start, 10s);
    ASSERT_TRUE(master->ReadWait(text, 0));
    EXPECT_EQ(text, "ly\r");

    // A link built on the hub's session for channel 99, which no one connected, fails its read.
    EXPECT_FALSE(TTarqCommLink(hub.Session(), 99, true).ReadWait(text, 0));  // no channel 99
}

// A raw client sends framed Connect and ReadWait requests for channel 9's master side with a 60000
// ms wait, then hangs up after the Connect answer. The hub must free that side: a new master is
// tried every 10 ms for up to 10 s. The slave's bytes must then reach it and not the departed
// client.
TEST_F(HubTest, AClientThatGoesAwayWhileItsReadWaitsFreesItsSide) {
    startDaemon();
    const std::string socket = (runtime_ / "tarqcommhub.sock").string();
    {
        // A raw client: takes the master side, asks for a long wait and hangs up unanswered.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // The copy includes the terminating NUL, so the whole path plus one byte has to fit in
        // sun_path.
        std::memcpy(addr.sun_path, socket.c_str(), socket.size() + 1);
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        hub::Writer connect, wait;
        connect.u8(static_cast<std::uint8_t>(hub::Op::Connect)).i32(9).str("c").u8(1).str("Gone");
        wait.u8(static_cast<std::uint8_t>(hub::Op::ReadWait)).i32(9).u8(1).i32(60000).i32(-1);
        const std::string out = connect.frame() + wait.frame();
        ASSERT_EQ(::send(fd, out.data(), out.size(), MSG_NOSIGNAL), ssize_t(out.size()));
        char reply[16];
        ASSERT_GT(::recv(fd, reply, sizeof reply, 0), 0);  // connected; the read now waits
        ::close(fd);
    }
    const TTarqCommHub hub = TTarqCommHub::GetRunning();
    std::optional<TTarqCommLink> master;
    for (const auto deadline = Clock::now() + 10s; !master && Clock::now() < deadline;)
        if (!(master = hub.Connect(9, "c", true, "Next"))) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(master);
    const auto slave = hub.Connect(9, "c", false, "Slave");
    ASSERT_TRUE(slave && slave->WriteString("for the next one"));
    std::string text;
    ASSERT_TRUE(master->ReadWait(text, 5000));
    EXPECT_EQ(text, "for the next one");
}

// TCommunication with only a port name holds channel 1, named ParvoChannel, as master, so a second
// master is refused while a slave may join. The read of two takes all eight bytes from the hub,
// returns two and buffers six. Purging therefore brings the hub's master count to 0 while the
// queue length still counts those six.
TEST_F(HubTest, DefaultChannelIsHeldByOneMasterAtATime) {
    startDaemon();
    TCommunication channel;
    channel.Setup("PortName=TarqCommHub");
    ASSERT_TRUE(channel.OpenCurrent());
    EXPECT_TRUE(channel.Open("TarqCommHub"));  // already open

    const TTarqCommHub hub = TTarqCommHub::GetRunning();
    ASSERT_EQ(hub.GetChannelCount(), 1);
    const TTarqCommChannel first = hub.GetChannel(0);
    EXPECT_EQ(first.GetChannelID(), 1);
    EXPECT_EQ(first.GetChannelName(), "ParvoChannel");
    EXPECT_FALSE(hub.Connect(1, "ParvoChannel", true, "Other"));  // the master side is taken
    const auto peer = hub.Connect(1, "ParvoChannel", false, "Peer");
    ASSERT_TRUE(peer);

    ASSERT_TRUE(peer->WriteString("hi there"));
    EXPECT_EQ(first.GetMasterCount(), 8);
    EXPECT_EQ(channel.InputQueueLength(), 8);
    std::string reply;
    ASSERT_TRUE(channel.Read(reply, 2, ""));
    EXPECT_EQ(reply, "hi");
    EXPECT_TRUE(channel.PurgeInput());
    EXPECT_EQ(first.GetMasterCount(), 0);
    EXPECT_EQ(channel.InputQueueLength(), 6);  // purging leaves the channel's buffer alone

    EXPECT_TRUE(channel.Close());
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_TRUE(hub.Connect(1, "ParvoChannel", true, "Other"));  // free again
}

// The second program's open fails without opening, and OpenFailure gives the hub's reason in
// words.
TEST_F(HubTest, SecondMasterIsRefusedWithTheReason) {
    startDaemon();
    TCommunication first, second;
    first.Setup("PortName=TarqCommHub");
    second.Setup("PortName=TarqCommHub");
    ASSERT_TRUE(first.OpenCurrent());
    EXPECT_FALSE(second.OpenCurrent());
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(second.OpenFailure(),
              "the hub refused channel 1: another program holds it as master");
}

// For a slave that has read nothing, PurgeInput drops the bytes the hub holds for it, so only the
// later "fresh" line is read.
TEST_F(HubTest, PurgingDropsWhatWaitsForASlaveToo) {
    startDaemon();
    TCommunication slave;
    slave.Setup("PortName=TarqCommHub;HubChannelID=4;ConnectToHubAsMaster=0;Timeout=2000");
    ASSERT_TRUE(slave.OpenCurrent());
    const auto master = TTarqCommHub::GetRunning().Connect(4, "ParvoChannel", true, "Master");
    ASSERT_TRUE(master);
    ASSERT_TRUE(master->WriteString("stale\r"));
    ASSERT_EQ(slave.InputQueueLength(), 6);
    EXPECT_TRUE(slave.PurgeInput());
    EXPECT_EQ(slave.InputQueueLength(), 0);
    ASSERT_TRUE(master->WriteString("fresh\r"));
    std::string reply;
    ASSERT_TRUE(slave.Read(reply, 0, "\r"));
    EXPECT_EQ(reply, "fresh\r");
}

// With no daemon running, opening starts one in the test's runtime folder, whose socket only its
// owner may read and write (mode 0600). The started hub is not this process's child, so it is
// stopped by signal through the pid the session reports.
TEST_F(HubTest, TheChannelStartsAHubWhenNoneRuns) {
    TCommunication channel;
    channel.Setup("PortName=TarqCommHub;HubChannelID=2");
    ASSERT_TRUE(channel.OpenCurrent());
    const fs::path socket = runtime_ / "tarqcommhub.sock";
    ASSERT_TRUE(fs::exists(socket));
    struct stat st {};
    ASSERT_EQ(::stat(socket.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const TTarqCommHub hub = TTarqCommHub::GetRunning();
    const pid_t started = hub.Session()->ServerPid();  // not our child
    EXPECT_EQ(hub.GetChannel(0).GetChannelID(), 2);
    channel.Close();
    ::kill(started, SIGTERM);
}

// The daemon killed 200 ms into a read with a 30 s time-out must make Read throw EHubError well
// before the time-out.
TEST_F(HubTest, AHubThatDiesMidExchangeFailsTheRead) {
    startDaemon();
    TCommunication channel;
    channel.Setup("PortName=TarqCommHub;Timeout=30000");
    ASSERT_TRUE(channel.OpenCurrent());
    std::thread killer([&] {
        std::this_thread::sleep_for(200ms);
        stopDaemon(SIGKILL);
    });
    std::string reply;
    const auto start = Clock::now();
    EXPECT_THROW(channel.Read(reply, 0, "\r"), EHubError);
    killer.join();
    EXPECT_LT(Clock::now() - start, 10s);
    EXPECT_TRUE(channel.Close());  // closing a dead hub's channel still succeeds
    EXPECT_FALSE(channel.IsOpen());
}

// With TARQ_COMMHUB and PATH pointing at a folder that does not exist, no daemon can be started.
// OpenCurrent throws EHubError and leaves the channel closed with an empty queue.
TEST_F(HubTest, NoHubAndNoDaemonToStartIsAClearError) {
    ::setenv("TARQ_COMMHUB", "/nonexistent/tarqcommhub", 1);
    ::setenv("PATH", "/nonexistent", 1);
    TCommunication channel;
    channel.Setup("PortName=TarqCommHub");
    EXPECT_THROW(channel.OpenCurrent(), EHubError);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.InputQueueLength(), 0);
}

// --bind ties hub channel 3 to COM6, which the mapping points at the pty. Bytes written on the
// channel reach the pty, and its reply comes back through the hub.
TEST_F(HubTest, AChannelBoundToASerialPortRelaysBothWays) {
    test::PtyPair printer;
    ::setenv("TARQ_PORTS", ("COM6=" + printer.slavePath()).c_str(), 1);
    startDaemon({"--bind", "3=PortName=COM6;Speed=19200"});
    TCommunication channel;
    channel.Setup("PortName=TarqCommHub;HubChannelID=3;Timeout=5000");
    ASSERT_TRUE(channel.OpenCurrent());
    ASSERT_TRUE(channel.Write("\x1bP0$h\x1b\\"));
    EXPECT_EQ(printer.receive(7), "\x1bP0$h\x1b\\");
    printer.send("\x06\r");
    std::string reply;
    ASSERT_TRUE(channel.Read(reply, 0, "\r"));
    EXPECT_EQ(reply, "\x06\r");
    // The port stands in the slave's place.
    EXPECT_FALSE(TTarqCommHub::GetRunning().Connect(3, "x", false, "y"));
}

// Up to eight 256 KiB chunks go to a port whose far end reads nothing; the hub must refuse one
// before all eight are taken. A new exchange on channel 8 must still finish within 3 s. Once the
// pty is read, for up to 10 s, every accepted byte must arrive in order.
TEST_F(HubTest, APortThatTakesNoBytesHoldsUpNoOtherChannel) {
    test::PtyPair printer;  // its far end reads nothing until the end
    ::setenv("TARQ_PORTS", ("COM6=" + printer.slavePath()).c_str(), 1);
    startDaemon({"--bind", "3=PortName=COM6;Speed=19200"});
    const TTarqCommHub hub = TTarqCommHub::GetRunning();
    const auto toPort = hub.Connect(3, "x", true, "Filler");
    ASSERT_TRUE(toPort);

    // Far more than the line buffers: the hub keeps the rest, up to its limit, then refuses.
    std::string accepted;
    bool refused = false;
    for (int i = 0; i < 8 && !refused; ++i) {
        std::string chunk(256 * 1024, static_cast<char>('a' + i));
        chunk.back() = '\n';
        if (toPort->WriteString(chunk))
            accepted += chunk;
        else
            refused = true;
    }
    EXPECT_TRUE(refused);

    // Meanwhile another channel's exchange goes through at once.
    const auto start = Clock::now();
    const auto master = hub.Connect(8, "y", true, "Master");
    const auto slave = hub.Connect(8, "y", false, "Slave");
    ASSERT_TRUE(master && slave);
    ASSERT_TRUE(master->WriteString("ping"));
    std::string text;
    ASSERT_TRUE(slave->ReadText(text, -1));
    EXPECT_EQ(text, "ping");
    EXPECT_LT(Clock::now() - start, 3s);

    // Once the far end reads, every accepted byte arrives, in order.
    const std::string received = printer.receive(accepted.size(), 10s);
    EXPECT_EQ(received.size(), accepted.size());
    // EXPECT_TRUE on == keeps a failure from printing up to two megabytes of text, as EXPECT_EQ
    // would.
    EXPECT_TRUE(received == accepted);
}

}  // namespace
}  // namespace tarq
