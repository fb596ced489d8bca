#include "serial/port_names.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tarq {
namespace {

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Finds `name` in "NAME=/path" entries separated by `separator`.
std::optional<std::string> lookUp(std::istream& entries, char separator, const std::string& name) {
    std::string entry;
    while (std::getline(entries, entry, separator)) {
        entry = trim(entry);
        if (entry.empty() || entry[0] == '#') continue;
        const auto eq = entry.find('=');
        if (eq == std::string::npos) continue;
        if (upper(trim(entry.substr(0, eq))) != name) continue;
        std::string path = trim(entry.substr(eq + 1));
        if (!path.empty()) return path;
    }
    return std::nullopt;
}

std::string portsFilePath() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/tarq/ports";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/tarq/ports";
    return {};
}

}  // namespace

std::optional<PortName> parsePortName(const std::string& text) {
    const std::string name = upper(trim(text));
    if (name.size() < 4 || name.size() > 5) return std::nullopt;
    const std::string prefix = name.substr(0, 3);
    if (prefix != "COM" && prefix != "LPT") return std::nullopt;
    int number = 0;
    for (char c : name.substr(3)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (number == 0) return std::nullopt;
    return PortName{name, prefix == "COM", number};
}

std::string resolvePortPath(const PortName& port) {
    if (const char* env = std::getenv("TARQ_PORTS"); env && *env) {
        std::istringstream entries(env);
        if (auto path = lookUp(entries, ';', port.name)) return *path;
    }
    if (const std::string file = portsFilePath(); !file.empty()) {
        std::ifstream entries(file);
        if (entries)
            if (auto path = lookUp(entries, '\n', port.name)) return *path;
    }
    return (port.serial ? "/dev/ttyS" : "/dev/lp") + std::to_string(port.number - 1);
}

}  // namespace tarq
