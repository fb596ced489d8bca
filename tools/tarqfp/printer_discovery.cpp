/*
 * Finds serial lines that carry a printer. Candidates come from the port map and, when asked, from
 * the machine's /dev devices. Each candidate is opened under an exclusive advisory lock and tried
 * at each configured speed with a one-byte status poll. The first speed that gets a one-byte reply
 * marks a printer, and a version request then fills in its device, version and, on an exact match,
 * its driver. Every candidate is returned with its state, so silent, busy and unusable ports are
 * listed too.
 */
#include "tools/tarqfp/printer_discovery.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>

#include "comm/frame_codec.h"
#include "comm/printer_codepage.h"
#include "comm/status_bits.h"
#include "driverlib/drivers/printer_drivers.h"
#include "driverlib/drivers/talvo_replies.h"
#include "driverlib/protocol/status_reply.h"
#include "platform/codepage.h"
#include "serial/port_names.h"

namespace tarq {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Pairs a baud rate in bits per second with the termios constant that selects it; SetSpeed accepts
// only the rates listed in kSpeeds.
struct SpeedCode {
    int speed;
    speed_t code;
};
constexpr SpeedCode kSpeeds[] = {{1200, B1200},   {2400, B2400},    {4800, B4800},
                                 {9600, B9600},   {19200, B19200},  {38400, B38400},
                                 {57600, B57600}, {115200, B115200}};

// The machine's serial devices: ttyS (COMn by the default rule), USB and ACM adapters.
std::vector<FoundPort> MachinePorts() {
    // Only the ttyS alternative has a capture group, so match[1] is set for built-in ports alone.
    static const std::regex kSerial(R"(ttyS([0-9]+)|ttyUSB[0-9]+|ttyACM[0-9]+)");
    std::vector<FoundPort> ports;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/dev", error)) {
        const std::string name = entry.path().filename();
        std::smatch match;
        if (!std::regex_match(name, match, kSerial)) continue;
        FoundPort port;
        port.path = entry.path();
        port.port = port.path;
        // ttyS3 becomes COM4; numbers from 99 up, and all USB and ACM devices, keep their device
        // path as the port name.
        if (match[1].matched && std::stoi(match[1]) < 99)
            port.port = "COM" + std::to_string(std::stoi(match[1]) + 1);
        ports.push_back(std::move(port));
    }
    std::sort(ports.begin(), ports.end(),
              [](const FoundPort& a, const FoundPort& b) { return a.path < b.path; });
    return ports;
}

// The map's names first: a device reached by a mapped name is listed under that name.
std::vector<FoundPort> Candidates(bool machinePorts) {
    std::vector<FoundPort> ports;
    // A mapped name that parsePortName cannot read is still probed under its raw name.
    for (auto& [name, path] : mappedPorts()) {
        const auto parsed = parsePortName(name);
        if (parsed && !parsed->serial) continue;  // printers of this family hang on serial lines
        FoundPort port;
        port.port = parsed ? parsed->name : name;
        port.path = path;
        ports.push_back(std::move(port));
    }
    if (!machinePorts) return ports;
    for (auto& device : MachinePorts()) {
        // fs::equivalent also matches a mapped path that links to the same device; on an error it
        // reports false, so the device is added as a separate port.
        const bool known = std::any_of(ports.begin(), ports.end(), [&](const FoundPort& p) {
            std::error_code error;
            return p.path == device.path || fs::equivalent(p.path, device.path, error);
        });
        if (!known) ports.push_back(std::move(device));
    }
    return ports;
}

// An open port held under the advisory lock; closed (and unlocked) on destruction.
class Probe {
public:
    explicit Probe(FoundPort& port) : port_(port) {}
    ~Probe() {
        if (fd_ >= 0) ::close(fd_);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // Opens and locks the port without touching its line; false with the port's state set.
    bool Take() {
        // O_NONBLOCK: the open does not wait for a modem line.
        fd_ = ::open(port_.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            const bool busy = errno == EBUSY;
            port_.state = busy ? FoundPort::State::InUse : FoundPort::State::Unusable;
            port_.reason = std::strerror(errno);
            return false;
        }
        // The lock goes away when the descriptor is closed, so a failed Take needs no unlock; the
        // destructor closes fd_ on every path.
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            port_.state = FoundPort::State::InUse;
            port_.reason = "held by another program";
            return false;
        }
        serial_struct info{};
        // A device that reports PORT_UNKNOWN has a node but no hardware behind it; a failing ioctl
        // is not treated as fatal here.
        if (::ioctl(fd_, TIOCGSERIAL, &info) == 0 && info.type == PORT_UNKNOWN) {
            port_.state = FoundPort::State::Unusable;
            port_.reason = "no such serial port on this machine";
            return false;
        }
        termios tio{};
        if (::tcgetattr(fd_, &tio) != 0) {
            port_.state = FoundPort::State::Unusable;
            port_.reason = "not a terminal line";
            return false;
        }
        return true;
    }

    bool SetSpeed(int speed) {
        const auto* code = std::find_if(std::begin(kSpeeds), std::end(kSpeeds),
                                        [&](const SpeedCode& c) { return c.speed == speed; });
        if (code == std::end(kSpeeds)) return false;
        termios tio{};
        ::tcgetattr(fd_, &tio);
        ::cfmakeraw(&tio);
        // After cfmakeraw, CLOCAL ignores the modem control lines and CREAD enables the receiver;
        // clearing CSTOPB, PARENB and CRTSCTS gives one stop bit, no parity and no hardware flow
        // control.
        tio.c_cflag |= CLOCAL | CREAD;
        tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
        ::cfsetispeed(&tio, code->code);
        ::cfsetospeed(&tio, code->code);
        // The flush drops bytes left over from an earlier speed, which would otherwise be taken as
        // the poll's answer.
        return ::tcsetattr(fd_, TCSANOW, &tio) == 0 && ::tcflush(fd_, TCIOFLUSH) == 0;
    }

    // Writes `bytes` and reads until `done` says the answer is whole or `ms` pass.
    template <class Done>
    std::string Ask(std::string_view bytes, int ms, Done done) {
        std::string answer;
        // A short or failed write returns an empty answer without reading anything.
        if (::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            return answer;
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (!done(answer)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            pollfd pfd{fd_, POLLIN, 0};
            // The descriptor is non-blocking, so poll does the waiting; the loop ends when the
            // deadline passes, poll times out or fails, or read returns nothing.
            if (left.count() <= 0 || ::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[256];
            const auto n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            answer.append(buffer, static_cast<std::size_t>(n));
        }
        return answer;
    }

private:
    FoundPort& port_;
    int fd_ = -1;
};

std::optional<wire::EnqStatus> PollStatus(Probe& probe, int ms) {
    const auto answer =
        probe.Ask(std::string(1, wire::ENQ), ms, [](const std::string& a) { return !a.empty(); });
    // Ask stops after the first read that returns data, so two bytes that arrive in one read also
    // count as no printer.
    if (answer.size() != 1) return std::nullopt;  // a printer answers one byte
    return wire::decodeEnqStatus(static_cast<std::uint8_t>(answer[0]));
}

// Device texts are plain ASCII on every model known; Polish letters would come in Mazovia.
std::string PrinterText(std::string_view text) {
    return toUtf8(mazoviaToWindows1250(text), "CP1250");
}

void Identify(Probe& probe, FoundPort& port, int ms) {
    // Reads until the reply's end marker arrives or ms pass; when the reply does not parse,
    // device, version and model stay empty.
    const auto answer = probe.Ask(wire::buildFrame("#v", false), ms, [](const std::string& a) {
        return a.find("\x1b\\") != std::string::npos;
    });
    const auto version = ParseVersionReply(answer);
    if (!version) return;
    port.device = PrinterText(version->device);
    port.version = PrinterText(version->version);
    // A driver is chosen only when its name equals the device and the version joined by one space.
    const std::string name = port.device + " " + port.version;
    for (const auto& driver : PrinterDrivers().Names())
        if (driver == name) port.model = driver;
}

void ProbePort(FoundPort& port, const DiscoveryOptions& options) {
    Probe probe(port);
    if (!probe.Take()) return;
    // Speeds are tried in the order given; a speed the table lacks, or one that gets no
    // single-byte reply, is skipped.
    for (int speed : options.speeds) {
        if (!probe.SetSpeed(speed) || !PollStatus(probe, options.pollMs)) continue;
        port.state = FoundPort::State::Printer;
        port.speed = speed;
        Identify(probe, port, options.replyMs);
        return;
    }
    // Reached only when the port was taken and no speed answered; a failed Take keeps the state it
    // set.
    port.state = FoundPort::State::Silent;
}

}  // namespace

std::vector<FoundPort> DiscoverPrinters(const DiscoveryOptions& options) {
    auto ports = Candidates(options.machinePorts);
    for (auto& port : ports)
        ProbePort(port, options);
    return ports;
}

nlohmann::json ToJson(const FoundPort& found) {
    // Indexed by the state's numeric value, so these texts must stay in the order of
    // FoundPort::State's enumerators.
    static const char* kStates[] = {"printer", "silent", "in use", "unusable"};
    nlohmann::json out = {{"port", found.port},
                          {"path", found.path},
                          {"state", kStates[static_cast<int>(found.state)]}};
    if (found.state == FoundPort::State::Printer) {
        out["speed"] = found.speed;
        out["model"] = found.model;
        out["device"] = found.device;
        out["version"] = found.version;
    }
    if (!found.reason.empty()) out["reason"] = found.reason;
    return out;
}

}  // namespace tarq
