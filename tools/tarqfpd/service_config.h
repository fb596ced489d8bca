#pragma once
// The daemon's configuration: where it listens, what it accepts and which printers it drives.
#include <cstddef>
#include <string>
#include <vector>

namespace tarq::tarqfpd {

struct PrinterConfig {
    std::string name;    // the name in URLs: letters, digits, '-' and '_'
    std::string driver;  // e.g. "DRUVEX PL 1.0"
    std::string port;    // e.g. "COM1" (mapped with TARQ_PORTS or the port map)
    std::string config;  // port configuration string, e.g. "Speed=9600"
};

struct ServiceConfig {
    std::string address = "127.0.0.1";
    int port = 8457;
    std::vector<std::string> origins;  // browser origins allowed (CORS); none by default
    std::size_t maxBodyBytes = 256 * 1024;
    std::size_t maxRequests = 500;   // requests in one list
    std::size_t maxQueue = 32;       // lists waiting for one printer
    std::vector<std::string> hosts;  // Host names accepted besides the listening address and
                                     // the loopback names
    std::size_t maxConnections = 256;
    std::size_t maxConnectionsPerAddress = 32;
    int headerSeconds = 10;  // to send a request's headers
    int bodySeconds = 30;    // to send its body
    int keepDays = 7;        // outcomes kept in the journal
    std::size_t keepDocuments = 10000;
    std::vector<PrinterConfig> printers;
};

// Reads the configuration; throws std::runtime_error naming what is wrong.
ServiceConfig ParseServiceConfig(const std::string& jsonText);
ServiceConfig LoadServiceConfig(const std::string& path);

// $XDG_CONFIG_HOME/tarq/printers.json
std::string DefaultConfigPath();

}  // namespace tarq::tarqfpd
