#pragma once
// Where the virtual printer's bytes travel: a pseudo-terminal that serial code opens like a real
// port, or an in-process byte pipe for tests.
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
