/*
 * Turns a port name as typed into a device path. parsePortName() checks the name.
 * resolvePortPath() looks it up in the TARQ_PORTS variable, then in the ports file under the XDG
 * config folder, then falls back to a numbered /dev path. Both map sources are read again on every
 * call through eachEntry(). mappedPorts() uses the same walk to list every entry, with earlier
 * entries shadowing later ones of the same name regardless of case.
 */
#include "serial/port_names.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/text.h"
#include "platform/xdg.h"

namespace tarq::serial {
namespace {

// Calls `take(name, path)` for each "NAME=/path" entry separated by `separator` until it
// returns true; blank entries, comments and entries without a path are skipped.
template <class Take>
void eachEntry(std::istream& entries, char separator, Take take) {
    std::string entry;
    while (std::getline(entries, entry, separator)) {
        // The entry is trimmed before the '#' test, so an indented comment is still skipped.
        entry = std::string(trimmed(entry));
        if (entry.empty() || entry[0] == '#') continue;
        const auto eq = entry.find('=');
        if (eq == std::string::npos) continue;
        std::string path(trimmed(std::string_view(entry).substr(eq + 1)));
        if (path.empty()) continue;
        // Name and path are trimmed separately, so "COM7 = /dev/pts/3" gives the name "COM7" and
        // the path "/dev/pts/3". A true from take stops the scan there.
        if (take(trimmed(std::string_view(entry).substr(0, eq)), path)) return;
    }
}

// Finds `name` in "NAME=/path" entries separated by `separator`.
std::optional<std::string> lookUp(std::istream& entries, char separator, const std::string& name) {
    std::optional<std::string> found;
    // The first entry with a matching name wins; later entries of the same name are never looked
    // at.
    eachEntry(entries, separator, [&](std::string_view entryName, std::string& path) {
        if (!sameName(entryName, name)) return false;
        found = std::move(path);
        return true;
    });
    return found;
}

std::string portsFilePath() {
    const std::string config = xdgFolder(XdgFolder::Config);
    // With no config folder the empty string is returned, which both callers take as no file to
    // read.
    return config.empty() ? config : config + "/tarq/ports";
}

}  // namespace

std::optional<PortName> parsePortName(const std::string& text) {
    const std::string name = upperName(trimmed(text));
    // Three letters plus one or two digits, so "COM100" fails on length alone.
    if (name.size() < 4 || name.size() > 5) return std::nullopt;
    const std::string prefix = name.substr(0, 3);
    if (prefix != "COM" && prefix != "LPT") return std::nullopt;
    int number = 0;
    for (char c : name.substr(3)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        number = number * 10 + (c - '0');
    }
    // "COM0" and "COM00" are refused; "COM07" passes with number 7 and keeps "COM07" as its name.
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
    // Linux numbers devices from 0: COM1 is /dev/ttyS0 and LPT3 is /dev/lp2.
    return (port.serial ? "/dev/ttyS" : "/dev/lp") + std::to_string(port.number - 1);
}

std::vector<std::pair<std::string, std::string>> mappedPorts() {
    std::vector<std::pair<std::string, std::string>> ports;
    // Always returning false makes eachEntry read every entry. A name already listed, from
    // TARQ_PORTS or earlier in the file, is dropped, matching resolvePortPath's first-match order.
    auto add = [&](std::string_view name, std::string& path) {
        for (const auto& known : ports)
            if (sameName(known.first, name)) return false;
        ports.emplace_back(std::string(name), std::move(path));
        return false;
    };
    if (const char* env = std::getenv("TARQ_PORTS"); env && *env) {
        std::istringstream entries(env);
        eachEntry(entries, ';', add);
    }
    if (const std::string file = portsFilePath(); !file.empty()) {
        std::ifstream entries(file);
        if (entries) eachEntry(entries, '\n', add);
    }
    return ports;
}

}  // namespace tarq::serial
