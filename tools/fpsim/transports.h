#pragma once
// Where the virtual printer's bytes travel: a pseudo-terminal that serial code opens like a real
// port, a TCP port on the loopback address that hosts connect to, or an in-process byte pipe for
// tests.
#include <string>

namespace tarq::fpsim {

class PseudoTerminal {
public:
    PseudoTerminal();  // throws std::system_error
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int printerFd() const { return master_; }
    const std::string& portPath() const { return slavePath_; }

private:
    int master_ = -1;
    int slave_ = -1;  // held open so the master never sees a hang-up between host sessions
    std::string slavePath_;
};

// A listening socket on 127.0.0.1; port 0 takes a free one.
class TcpListener {
public:
    explicit TcpListener(int port);  // throws std::system_error
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    int listenFd() const { return fd_; }
    int port() const { return port_; }
    // "TCP:127.0.0.1:port", the port name hosts open.
    std::string portName() const;

private:
    int fd_ = -1;
    int port_ = 0;
};

class BytePipe {
public:
    BytePipe();  // throws std::system_error
    ~BytePipe();
    BytePipe(const BytePipe&) = delete;
    BytePipe& operator=(const BytePipe&) = delete;

    int printerFd() const { return printer_; }
    int hostFd() const { return host_; }

private:
    int printer_ = -1;
    int host_ = -1;
};

}  // namespace tarq::fpsim
