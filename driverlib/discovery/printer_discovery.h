#pragma once
// Finding printers on the machine's serial lines: each candidate port is taken only when no
// other process holds it (the advisory lock every program of this system takes on a port),
// tried at the usual line speeds with the ENQ status poll, and asked for its version to name
// the model.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarq {

struct DiscoveryOptions {
    bool machinePorts = true;  // the serial devices under /dev, besides the port map's names
    std::vector<int> speeds = {9600, 19200, 38400, 57600, 115200, 4800, 2400};
    int pollMs = 150;   // wait for the status byte at one speed
    int replyMs = 600;  // wait for the version reply
};

struct FoundPort {
    std::string port;  // the name programs open it by (COMn, a mapped name), else its path
    std::string path;
    enum class State { Printer, Silent, InUse, Unusable } state = State::Silent;
    int speed = 0;        // the speed the printer answered at
    std::string model;    // the printer driver that serves it; empty when none matches
    std::string device;   // the printer's own device text, UTF-8
    std::string version;  // the printer's own version text, UTF-8
    std::string reason;   // why a port is in use or unusable
};

// Every candidate port with what was found on it. A port another program holds is not touched;
// each silent port costs one poll time per speed.
std::vector<FoundPort> DiscoverPrinters(const DiscoveryOptions& options = {});

// {"port", "path", "state": "printer"|"silent"|"in use"|"unusable", and per state "speed",
// "model", "device", "version" or "reason"}.
nlohmann::json ToJson(const FoundPort& found);
// The same as one line of text; bytes of a mapped path that are no UTF-8 become U+FFFD.
std::string ToJsonLine(const FoundPort& found);

}  // namespace tarq
