/*
 * Parses the daemon's JSON configuration into ServiceConfig. Top-level keys are optional and
 * overwrite the defaults. The limits are then range-checked, and the required printers list is
 * read entry by entry. Every problem becomes a std::runtime_error with a readable message, and
 * LoadServiceConfig puts the file path in front of parse errors. DefaultConfigPath places the file
 * under the XDG config folder.
 */
#include "tools/tarqfpd/service_config.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/xdg.h"

namespace tarq::tarqfpd {
namespace {

using Json = nlohmann::json;

// Accepts 1 to 64 letters, digits, '-' or '_'. For example, "till-2" passes and "till 2" fails on
// the space.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

// A missing key leaves the default in place. A present key of the wrong type, for example "port":
// "80", throws an error that names the key.
template <class T>
void Read(const Json& object, const char* key, T& into) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    try {
        into = it->get<T>();
    } catch (const Json::exception&) {
        throw std::runtime_error(std::string("\"") + key + "\" has the wrong type");
    }
}

}  // namespace

ServiceConfig ParseServiceConfig(const std::string& jsonText) {
    // Parses without exceptions: malformed text gives a discarded value, which is reported with
    // the same message as a root that is not an object.
    const Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        throw std::runtime_error("the configuration is not a JSON object");
    ServiceConfig config;
    Read(root, "listen", config.address);
    Read(root, "port", config.port);
    Read(root, "origins", config.origins);
    Read(root, "maxBodyBytes", config.maxBodyBytes);
    Read(root, "maxRequests", config.maxRequests);
    Read(root, "maxQueue", config.maxQueue);
    Read(root, "hosts", config.hosts);
    Read(root, "maxConnections", config.maxConnections);
    Read(root, "maxConnectionsPerAddress", config.maxConnectionsPerAddress);
    Read(root, "headerSeconds", config.headerSeconds);
    Read(root, "bodySeconds", config.bodySeconds);
    Read(root, "keepDays", config.keepDays);
    Read(root, "keepDocuments", config.keepDocuments);
    if (config.port <= 0 || config.port > 65535) throw std::runtime_error("\"port\" out of range");
    // Zero in any limit is rejected; the signed ones (headerSeconds, bodySeconds, keepDays) must
    // also not be negative.
    if (!config.maxBodyBytes || !config.maxRequests || !config.maxQueue || !config.maxConnections ||
        !config.maxConnectionsPerAddress || config.headerSeconds <= 0 || config.bodySeconds <= 0 ||
        config.keepDays <= 0 || !config.keepDocuments)
        throw std::runtime_error("limits must be above zero");

    const auto printers = root.find("printers");
    if (printers == root.end() || !printers->is_array())
        throw std::runtime_error("\"printers\" must be a list");
    // Names seen so far, so that a repeated printer name is rejected.
    std::set<std::string> names;
    for (const Json& entry : *printers) {
        if (!entry.is_object()) throw std::runtime_error("a printer must be an object");
        PrinterConfig printer;
        Read(entry, "name", printer.name);
        Read(entry, "driver", printer.driver);
        Read(entry, "port", printer.port);
        Read(entry, "config", printer.config);
        // An entry without "name" keeps the empty default and fails this check.
        if (!ValidName(printer.name))
            throw std::runtime_error("printer name \"" + printer.name +
                                     "\" must be 1-64 letters, digits, '-' or '_'");
        if (!names.insert(printer.name).second)
            throw std::runtime_error("printer \"" + printer.name + "\" named twice");
        if (printer.driver.empty())
            throw std::runtime_error("printer \"" + printer.name + "\" has no driver");
        config.printers.push_back(std::move(printer));
    }
    return config;
}

ServiceConfig LoadServiceConfig(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    // Only runtime errors are re-thrown with the path in front; the ifstream failure above already
    // names the path.
    try {
        return ParseServiceConfig(text.str());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

std::string DefaultConfigPath() {
    return xdgFolder(XdgFolder::Config) + "/tarq/printers.json";
}

}  // namespace tarq::tarqfpd
