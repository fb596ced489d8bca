// The TCP byte link against a plain loopback server the test plays: port names and settings,
// failures to connect told apart, and a peer that goes away.
#include "comm/tcp_link.h"

#include <gtest/gtest.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "driverlib/link/communication.h"
#include "tests/support/hub_daemon.h"
#include "tests/support/loopback.h"

using tarq::comm::TTcpLink;
using tarq::comm::isTcpPortName;
using tarq::comm::parseTcpPortName;
using tarq::comm::tcpPortName;
using tarq::serial::csSystemError;

namespace tarq {
namespace {

// A listening socket on 127.0.0.1 and the connections it takes.
class Server {
public:
    // listenOnLoopback returns the listening descriptor and writes the bound port into port_. A
    // failure is only recorded with EXPECT, so the object is still built and later calls on it
    // fail one by one.
    explicit Server(int backlog = 4) {
        fd_ = test::listenOnLoopback(backlog, port_);
        EXPECT_GE(fd_, 0);
    }
    // Any accepted client is closed before the listening socket, so nothing the server took stays
    // open after it goes out of scope.
    ~Server() {
        dropClient();
        ::close(fd_);
    }
    // The name has the "TCP:host:port" form that parseTcpPortName reads, so it can be passed
    // straight to Open or put after "PortName=".
    std::string name() const { return "TCP:127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    // Any earlier client is dropped first, so the server holds at most one accepted connection.
    // accept4 blocks until a connection is queued, and SOCK_CLOEXEC keeps the socket out of child
    // processes.
    void accept() {
        dropClient();
        client_ = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(client_, 0);
    }
    // MSG_NOSIGNAL makes a send to a vanished peer return an error instead of raising SIGPIPE. The
    // whole string must go out in one call.
    void send(std::string_view bytes) {
        ASSERT_EQ(::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    // recv may return fewer bytes than asked, so the loop keeps reading until count bytes arrive.
    // It stops early when the peer closes or an error occurs. For example, asking for 7 bytes when
    // the peer closes after 4 returns a string of 4.
    std::string receive(std::size_t count) {
        std::string bytes(count, '\0');
        std::size_t got = 0;
        while (got < count) {
            const ssize_t n = ::recv(client_, bytes.data() + got, count - got, 0);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        return bytes;
    }
    // client_ is reset to -1, so calling this twice, or before any accept, closes nothing.
    void dropClient() {
        if (client_ >= 0) ::close(client_);
        client_ = -1;
    }

private:
    // The listening socket, or a negative value if listening failed.
    int fd_ = -1;
    // The port the listening socket is bound to, filled in by listenOnLoopback.
    int port_ = 0;
    // The connection taken by accept, or -1 when there is none.
    int client_ = -1;
};

// Each case either parses to the given host and port or is refused (host nullptr). Surrounding
// spaces and a lowercase prefix are accepted. Brackets around an IPv6 host are stripped. Ports 0
// and 65536 fall outside the range, and a missing host or port, or a trailing non-digit, is
// refused.
TEST(TcpPortName, ReadsHostAndPortAndRefusesTheRest) {
    struct Case {
        const char* text;
        const char* host;  // nullptr: refused
        int port;
    } cases[] = {
        {"TCP:127.0.0.1:9100", "127.0.0.1", 9100},
        {" tcp:printer.shop.lan:4001 ", "printer.shop.lan", 4001},
        {"TCP:[::1]:65535", "::1", 65535},
        {"TCP:::1:9100", nullptr, 0},  // an IPv6 address without brackets
        {"TCP:host:0", nullptr, 0},
        {"TCP:host:65536", nullptr, 0},
        {"TCP:host:91x", nullptr, 0},
        {"TCP::9100", nullptr, 0},
        {"TCP:host", nullptr, 0},
        {"COM1", nullptr, 0},
    };
    for (const auto& c : cases) {
        const auto endpoint = parseTcpPortName(c.text);
        // ASSERT stops the case before endpoint is dereferenced when the parse result is not the
        // one expected.
        ASSERT_EQ(endpoint.has_value(), c.host != nullptr) << c.text;
        if (!endpoint) continue;
        EXPECT_EQ(endpoint->host, c.host) << c.text;
        EXPECT_EQ(endpoint->port, c.port) << c.text;
    }
    // Turning an endpoint back into a name puts the brackets around an IPv6 host, so the name
    // parses to the same endpoint.
    EXPECT_EQ(tcpPortName({"::1", 9100}), "TCP:[::1]:9100");
    // isTcpPortName accepts a name that parseTcpPortName refuses.
    EXPECT_TRUE(isTcpPortName("tcp:nonsense"));
}

// Both configuration forms, host and port given separately or as one port name, must yield the
// same port name and read time-out.
TEST(TcpLink, ConfigurationStringNamesTheHostAndItsTimes) {
    for (const char* config : {"Host=127.0.0.1;TcpPort=9100;Timeout=300;ConnectTimeout=700",
                               "PortName=TCP:127.0.0.1:9100;Timeout=300;ConnectTimeout=700"}) {
        TCommunication channel;
        channel.Setup(config);
        EXPECT_EQ(channel.GetPortName(), "TCP:127.0.0.1:9100") << config;
        EXPECT_EQ(channel.GetTimeout(), 300) << config;
    }
    // Line settings alone keep the network port and give it their time-out.
    TCommunication named;
    named.SetPortName("TCP:127.0.0.1:9100");
    named.Setup("Timeout=300");
    EXPECT_EQ(named.GetPortName(), "TCP:127.0.0.1:9100");
    EXPECT_EQ(named.GetTimeout(), 300);

    // Configured without Timeout or ConnectTimeout, the link falls back to a 40000 ms read
    // time-out and to kDefaultConnectTimeout for connecting.
    TTcpLink link;
    link.Configure("Host=127.0.0.1;TcpPort=9100");
    EXPECT_EQ(link.ReadTimeout(), 40000);
    EXPECT_EQ(link.ConnectTimeout(), TTcpLink::kDefaultConnectTimeout);
}

// The inner block builds a server only to learn a port; its destructor closes the socket, so the
// port is free and a connect to it is refused.
TEST(TcpLink, FailuresToConnectSayWhy) {
    int unused;
    {
        Server closed;
        unused = closed.port();
    }
    TTcpLink link;
    EXPECT_FALSE(link.Open("TCP:127.0.0.1:" + std::to_string(unused)));
    EXPECT_NE(link.OpenFailure().find("refused"), std::string::npos) << link.OpenFailure();
    EXPECT_EQ(link.LastStatus(), csSystemError);

    // A name without a port fails to parse, and the failure text quotes the expected form.
    EXPECT_FALSE(link.Open("TCP:nowhere"));
    EXPECT_NE(link.OpenFailure().find("TCP:host:port"), std::string::npos) << link.OpenFailure();

    // A server whose queue is full takes no more connections: the attempt runs out of time.
    Server full(0);
    TTcpLink first;
    // first is never accepted, so with a backlog of 0 its pending connection keeps the queue full
    // for the rest of the test.
    ASSERT_TRUE(first.Open(full.name()));
    link.Configure("PortName=" + full.name() + ";ConnectTimeout=200");
    // An empty name makes Open use the port name set by the Configure call above.
    EXPECT_FALSE(link.Open(""));
    EXPECT_NE(link.OpenFailure().find("no answer within 200 ms"), std::string::npos)
        << link.OpenFailure();
    EXPECT_FALSE(link.IsOpen());
}

TEST(TcpLink, ExchangesBytesAtOnce) {
    Server server;
    TTcpLink link;
    ASSERT_TRUE(link.Open(server.name())) << link.OpenFailure();
    server.accept();
    // on and size are reused for both getsockopt calls. size stays sizeof(int) because each option
    // fills an int.
    int on = 0;
    socklen_t size = sizeof on;
    ::getsockopt(link.Handle(), IPPROTO_TCP, TCP_NODELAY, &on, &size);
    EXPECT_EQ(on, 1);
    ::getsockopt(link.Handle(), SOL_SOCKET, SO_KEEPALIVE, &on, &size);
    EXPECT_EQ(on, 1);

    ASSERT_TRUE(link.Write("\x1bP1#e\x1b\\"));
    EXPECT_EQ(server.receive(7), "\x1bP1#e\x1b\\");
    server.send("\x10");
    std::string got;
    // WaitForInput waits up to 2000 ms for bytes; ReadAvailable then takes what is buffered.
    ASSERT_TRUE(link.WaitForInput(2000));
    ASSERT_TRUE(link.ReadAvailable(got));
    EXPECT_EQ(got, "\x10");
}

TEST(TcpLink, PeerGoneFailsTheReadAndTheChannelConnectsAgain) {
    Server server;
    TCommunication channel;
    channel.Setup("Timeout=2000");
    ASSERT_TRUE(channel.Open(server.name()));
    server.accept();
    server.send("late");
    // The connection closes right after the four bytes are sent, so the link sees data followed by
    // end of stream.
    server.dropClient();
    std::string reply;
    // What came before the close is still read; the close itself fails the read at once.
    ASSERT_TRUE(channel.Read(reply, 4, ""));
    EXPECT_EQ(reply, "late");
    // With the buffered bytes consumed, the closed connection fails the read with csSystemError at
    // once rather than after the 2000 ms time-out.
    EXPECT_FALSE(channel.Read(reply, 1, ""));
    EXPECT_EQ(channel.LastStatus(), csSystemError);

    // After Close, Open makes a new connection to the same server, which the second accept takes.
    ASSERT_TRUE(channel.Close());
    ASSERT_TRUE(channel.Open(server.name()));
    server.accept();
    ASSERT_TRUE(channel.Write("ok"));
    EXPECT_EQ(server.receive(2), "ok");
}

TEST(TcpLink, WriteAfterAQuietCloseGoesOutOnANewConnection) {
    Server server;
    TTcpLink link;
    ASSERT_TRUE(link.Open(server.name()));
    server.accept();
    server.dropClient();  // the terminal server restarted between two receipts
    ::usleep(20000);
    // The write succeeds because the link connects again. The second accept takes that new
    // connection, and the byte arrives on it.
    ASSERT_TRUE(link.Write("\x05"));
    server.accept();
    EXPECT_EQ(server.receive(1), "\x05");
}

// The hub is started with its channel 3 bound to the printer's port name. printer.accept then
// waits for the hub's own connection.
TEST(TcpLink, AHubChannelBoundToANetworkPrinterRelaysBothWays) {
    Server printer;
    test::HubDaemon hub(TARQCOMMHUB_PATH, "TcpBinding");
    ASSERT_NO_THROW(hub.start({"--bind", "3=PortName=" + printer.name()}));
    printer.accept();
    TCommunication channel;
    channel.Setup("PortName=TarqCommHub;HubChannelID=3;Timeout=5000");
    // OpenCurrent opens the port named in the Setup string, here the hub channel.
    ASSERT_TRUE(channel.OpenCurrent());
    ASSERT_TRUE(channel.Write("\x1bP0$h\x1b\\"));
    EXPECT_EQ(printer.receive(7), "\x1bP0$h\x1b\\");
    printer.send("\x06\r");
    std::string reply;
    // A count of 0 with the terminator "\r" reads until the terminator, and the reply keeps the
    // terminator.
    ASSERT_TRUE(channel.Read(reply, 0, "\r"));
    EXPECT_EQ(reply, "\x06\r");
}

}  // namespace
}  // namespace tarq
