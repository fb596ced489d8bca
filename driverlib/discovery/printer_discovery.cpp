/*
 * Finds printers on serial lines. The candidates are the port map's serial entries followed, if
 * asked, by the machine's /dev serial devices that the map does not already reach. Each candidate
 * is then probed in turn: opened under the drivers' lock, tried at each configured speed with a
 * one-byte status poll, and at the first valid answer asked for its version to fill in model,
 * device and version. Every FoundPort ends as printer, silent, in use or unusable, the last two
 * with a reason. ToJson and ToJsonLine render one port as one compact JSON line.
 */
#include "driverlib/discovery/printer_discovery.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <regex>

#include "comm/frame_codec.h"
#include "comm/serial_link.h"
#include "comm/status_bits.h"
#include "driverlib/drivers/printer_identity.h"
#include "driverlib/protocol/status_reply.h"
#include "serial/line_settings.h"
#include "serial/port_names.h"

using tarq::comm::TSerialLink;
using tarq::serial::TLumoCommDevice;
using tarq::serial::baudRateValue;
using tarq::serial::lineHasHardware;
using tarq::serial::mappedPorts;
using tarq::serial::parsePortName;

namespace tarq {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The machine's serial devices: ttyS (COMn by the default rule), USB and ACM adapters.
std::vector<FoundPort> MachinePorts() {
    static const std::regex kSerial(R"(ttyS([0-9]+)|ttyUSB[0-9]+|ttyACM[0-9]+)");
    std::vector<FoundPort> ports;
    std::error_code error;
    // The error_code overload makes an unreadable /dev give an empty list instead of throwing.
    for (const auto& entry : fs::directory_iterator("/dev", error)) {
        const std::string name = entry.path().filename();
        std::smatch match;
        if (!std::regex_match(name, match, kSerial)) continue;
        FoundPort port;
        port.path = entry.path();
        port.port = port.path;
        // Only ttyS numbers are captured: ttyS2 becomes COM3, while ttyS99 and above, like USB and
        // ACM devices, keep their path as their name.
        if (match[1].matched && std::stoi(match[1]) < 99)
            port.port = "COM" + std::to_string(std::stoi(match[1]) + 1);
        ports.push_back(std::move(port));
    }
    // Paths are compared as strings, so /dev/ttyS10 sorts before /dev/ttyS2.
    std::sort(ports.begin(), ports.end(),
              [](const FoundPort& a, const FoundPort& b) { return a.path < b.path; });
    return ports;
}

// The map's names first: a device reached by a mapped name is listed under that name.
std::vector<FoundPort> Candidates(bool machinePorts) {
    std::vector<FoundPort> ports;
    for (auto& [name, path] : mappedPorts()) {
        const auto parsed = parsePortName(name);
        // A mapped name that does not parse is kept as it is written.
        if (parsed && !parsed->serial) continue;  // printers of this family hang on serial lines
        FoundPort port;
        port.port = parsed ? parsed->name : name;
        port.path = path;
        ports.push_back(std::move(port));
    }
    if (!machinePorts) return ports;
    for (auto& device : MachinePorts()) {
        const bool known = std::any_of(ports.begin(), ports.end(), [&](const FoundPort& p) {
            std::error_code error;
            // Comparing through equivalent makes a link to an already mapped device count as
            // known. When either path cannot be examined, only the text comparison decides.
            return p.path == device.path || fs::equivalent(p.path, device.path, error);
        });
        if (!known) ports.push_back(std::move(device));
    }
    return ports;
}

// A candidate port opened as the drivers open theirs, under the lock that keeps other programs
// out; closed (and unlocked) on destruction.
class Probe {
public:
    // Probe keeps a reference to the port it reports into, so it must not outlive that port.
    explicit Probe(FoundPort& port) : port_(port) {
        // Failures are read from the device's error rather than raised.
        Device().OnOpenError = [](TLumoCommDevice&) {};
        // Setup errors arrive through this callback; Take and SetSpeed read them from setupError_.
        Device().OnSetupError = [this](TLumoCommDevice& d) { setupError_ = d.LastCommError(); };
    }

    // Opens and locks the port; false with the port's state set.
    bool Take() {
        Device().SetPortPath(port_.path);
        Device().SetActive(true);
        if (!Device().Active()) {
            const int error = Device().LastCommError();
            // EBUSY means the lock is held, so the port is in use. Any other errno marks it
            // unusable, with its strerror text as the reason.
            const bool busy = error == EBUSY;
            port_.state = busy ? FoundPort::State::InUse : FoundPort::State::Unusable;
            port_.reason = busy ? "held by another program" : std::strerror(error);
            return false;
        }
        if (!lineHasHardware(Device().Handle()))
            return Unusable("no such serial port on this machine");
        if (setupError_ == ENOTTY) return Unusable("not a terminal line");
        if (setupError_ != 0) return Unusable(std::strerror(setupError_));
        return true;
    }

    // No flow control: a silent line must not hold the probe's few bytes back.
    bool SetSpeed(int speed, int timeoutMs) {
        // The error is reset so a failure at an earlier speed cannot fail this one.
        setupError_ = 0;
        line_.Configure("Speed=" + std::to_string(speed) + ";Timeout=" + std::to_string(timeoutMs));
        // A speed counts only when the device reads back that very speed, no setup error came and
        // stale input could be purged; otherwise ProbePort goes on to the next speed.
        return baudRateValue(Device().BaudRate()) == speed && setupError_ == 0 && line_.Purge();
    }

    // Writes `bytes` and reads until `done` says the answer is whole or `ms` pass.
    template <class Done>
    std::string Ask(std::string_view bytes, int ms, Done done) {
        std::string answer;
        if (!line_.Write(bytes)) return answer;
        // The deadline is absolute. Each wait uses the time left, so several partial reads still
        // end near ms.
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (!done(answer)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            // Reading stops at the deadline, on a wait with no input, or on a read failure, and
            // whatever arrived so far is returned.
            if (left.count() <= 0 || !line_.WaitForInput(static_cast<int>(left.count())) ||
                !line_.ReadAvailable(answer))
                break;
        }
        return answer;
    }

private:
    TLumoCommDevice& Device() { return line_.Device(); }
    bool Unusable(const char* reason) {
        port_.state = FoundPort::State::Unusable;
        port_.reason = reason;
        return false;
    }

    FoundPort& port_;
    TSerialLink line_;
    int setupError_ = 0;
};

bool AnswersStatusPoll(Probe& probe, int ms) {
    // Reading is done as soon as any byte arrives. A longer answer, or a byte decodeEnqStatus
    // rejects, is not a printer.
    const auto answer =
        probe.Ask(std::string(1, wire::ENQ), ms, [](const std::string& a) { return !a.empty(); });
    // A printer answers one byte.
    return answer.size() == 1 && wire::decodeEnqStatus(static_cast<std::uint8_t>(answer[0]));
}

void Identify(Probe& probe, FoundPort& port, int ms) {
    const auto identity = IdentifyPrinter(
        probe.Ask(VersionRequest(), ms, [](const std::string& a) { return VersionReplyEnded(a); }));
    // Without an identity, model, device and version stay empty, but the port is still a printer.
    if (!identity) return;
    port.device = identity->device;
    port.version = identity->version;
    port.model = identity->model;
}

void ProbePort(FoundPort& port, const DiscoveryOptions& options) {
    Probe probe(port);
    if (!probe.Take()) return;
    // The line timeout is the larger of the two waits, so neither Ask is cut short by it.
    const int timeoutMs = std::max(options.pollMs, options.replyMs);
    // Speeds are tried in the order options gives, and the first that answers wins.
    for (int speed : options.speeds) {
        if (!probe.SetSpeed(speed, timeoutMs) || !AnswersStatusPoll(probe, options.pollMs))
            continue;
        port.state = FoundPort::State::Printer;
        port.speed = speed;
        Identify(probe, port, options.replyMs);
        return;
    }
    // Reached when no speed set up and answered, including when options lists no speeds.
    port.state = FoundPort::State::Silent;
}

}  // namespace

std::vector<FoundPort> DiscoverPrinters(const DiscoveryOptions& options) {
    auto ports = Candidates(options.machinePorts);
    // Ports are probed one after another, each once.
    for (auto& port : ports)
        ProbePort(port, options);
    return ports;
}

nlohmann::json ToJson(const FoundPort& found) {
    // The state's numeric value indexes this table, so its order must follow the declaration order
    // of FoundPort::State.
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

std::string ToJsonLine(const FoundPort& found) {
    // Indent -1 gives one compact line, and newlines inside texts come out escaped, so one port is
    // one line. The replace handler substitutes invalid UTF-8 in a text rather than throwing.
    return ToJson(found).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tarq
