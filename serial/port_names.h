#pragma once
// Port names as users type them ("COM3", "LPT1") and the device paths they stand for on Linux.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarq::serial {

struct PortName {
    std::string name;  // trimmed, upper case: "COM3"
    bool serial = true;
    int number = 0;  // 1..99
};

// Trims and upper-cases `text`; a valid name is at most five characters long, begins with "COM"
// or "LPT" and ends in a number from 1 to 99 written with digits only.
std::optional<PortName> parsePortName(const std::string& text);

// The device path of a valid port name, first match wins:
//  1. the environment variable TARQ_PORTS, e.g. "COM7=/dev/pts/3;LPT1=/dev/usb/lp0";
//  2. lines "COMn=/path" of $XDG_CONFIG_HOME/tarq/ports (default ~/.config/tarq/ports);
//  3. /dev/ttyS(n-1) for COMn, /dev/lp(n-1) for LPTn.
// Names in the map are compared without regard to case; blank lines and lines starting with '#'
// in the file are skipped.
std::string resolvePortPath(const PortName& port);

// Every name the port map knows (TARQ_PORTS first, then the file) with its path, each name once
// as resolvePortPath() takes it; names as written, paths as given.
std::vector<std::pair<std::string, std::string>> mappedPorts();

}  // namespace tarq::serial
