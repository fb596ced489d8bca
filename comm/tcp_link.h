#pragma once
// A byte link over a TCP connection: a printer with its own network socket, or a serial line put
// on the network by a terminal server in raw mode. Port names "TCP:host:port" ("TCP:[::1]:9100"
// for an IPv6 address), or the configuration keys Host and TcpPort.
//
// The connection is made with a time-out, sends at once (no Nagle delay) and has keep-alive on,
// so a peer that vanished without a word is noticed within about half a minute of silence. A
// peer that went away fails the transfer that finds it with csSystemError, as a hung-up serial
// line does, and the link stays open; the next Open connects again. A write that finds the
// connection gone before it sent anything connects again first, since no byte of it can have
// reached the printer.
#include <optional>

#include "comm/byte_link.h"

namespace tarq::comm {

struct TcpEndpoint {
    std::string host;  // a name, an IPv4 address or an IPv6 address without brackets
    int port = 0;      // 1..65535
};

// "TCP:host:port", the prefix without regard to case; std::nullopt for anything else.
std::optional<TcpEndpoint> parseTcpPortName(const std::string& name);
// Whether `name` asks for a TCP link (it starts with "TCP:"), well formed or not.
bool isTcpPortName(const std::string& name);
// The port name of an endpoint: "TCP:host:port", an IPv6 host in brackets.
std::string tcpPortName(const TcpEndpoint& endpoint);

class TTcpLink final : public TByteLink {
public:
    // Until a configuration says more: 500 ms to read, 5 s to write, 5 s to connect.
    static constexpr int kDefaultConnectTimeout = 5000;

    TTcpLink() = default;
    ~TTcpLink() override;
    TTcpLink(const TTcpLink&) = delete;
    TTcpLink& operator=(const TTcpLink&) = delete;

    bool Open(const std::string& portName) override;
    bool Close() override;
    // Open from a successful Open until Close, also while the peer is away.
    bool IsOpen() const override { return open_; }
    // Keys "PortName" (a TCP name), "Host" and "TcpPort", "Timeout" (ms to read and to write,
    // 40000 when not given) and "ConnectTimeout" (ms, 5000 when not given).
    void Configure(const std::string& config) override;
    void SetPortName(const std::string& name) override;
    std::string PortName() const override;
    bool SetupDialog() override { return true; }

    bool Write(std::string_view bytes) override;
    bool WaitForInput(int ms) override;
    bool ReadAvailable(std::string& to) override;
    int InputCount() override;
    bool Purge() override;
    void Reset() override { Purge(); }
    serial::TLumoCommStatus LastStatus() const override { return status_; }
    std::string OpenFailure() const override { return failure_; }

    int ReadTimeout() const override { return readTimeout_; }
    void SetReadTimeout(int ms) override { readTimeout_ = ms; }
    void SetWriteTimeout(int ms) override { writeTimeout_ = ms; }
    std::string Describe(const std::string& portName) const override;

    int ConnectTimeout() const { return connectTimeout_; }
    // The connected socket, -1 when there is none; for a poll() loop that serves the link itself.
    int Handle() const { return fd_; }

private:
    bool connect();
    void closeSocket();
    // The peer closed the connection and left nothing unread.
    bool peerClosed() const;
    bool lineGone();

    int fd_ = -1;
    bool open_ = false;
    std::optional<TcpEndpoint> endpoint_;
    std::string name_;  // as given, when it is no valid TCP name: Open fails on it
    int readTimeout_ = 500;
    int writeTimeout_ = 5000;
    int connectTimeout_ = kDefaultConnectTimeout;
    bool gone_ = false;  // the peer went away; the socket stays until Close
    serial::TLumoCommStatus status_ = serial::csOk;
    std::string failure_;
};

}  // namespace tarq::comm
