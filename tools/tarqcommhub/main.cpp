// tarqcommhub: shares serial lines and byte channels among the programs of one user.
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "comm/hub_protocol.h"
#include "platform/xdg.h"
#include "tools/tarqcommhub/hub_server.h"

namespace {

// Set only while the server object lives in main's try block; the handler does nothing while it is
// null.
tarq::hub::HubServer* g_server = nullptr;

void onSignal(int) {
    if (g_server) g_server->stop();
}

// "ID=CONFIG", e.g. "1=PortName=COM1;Speed=19200".
bool parseBinding(const std::string& text, std::vector<std::pair<int, std::string>>& out) {
    // The first '=' ends the id, so the configuration keeps its own '=' signs: "1=PortName=COM1"
    // gives id 1 and "PortName=COM1".
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    try {
        std::size_t used = 0;
        const int id = std::stoi(text.substr(0, eq), &used);
        // Rejects ids with trailing text such as "1x"; stoi throws on a non-number or an
        // out-of-range value, which the catch turns into false.
        if (used != eq) return false;
        out.emplace_back(id, text.substr(eq + 1));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string defaultBindingsFile() {
    const std::string config = tarq::xdgFolder(tarq::XdgFolder::Config);
    // Empty when there is no config folder; opening an empty path fails, so no file is read.
    return config.empty() ? config : config + "/tarq/hub";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"tarqcommhub - shares serial lines and byte channels among programs"};
    std::vector<std::string> binds;
    std::string bindingsFile = defaultBindingsFile();
    std::string socketPath;
    int idleExit = 0;
    int readyFd = -1;
    app.add_option("--bind", binds,
                   "bind a channel to a serial port or a printer on the network: ID=CONFIG, "
                   "e.g. 1=PortName=COM1;Speed=19200 or 2=PortName=TCP:10.0.0.5:4001");
    app.add_option("--bindings", bindingsFile, "file of ID=CONFIG lines")->capture_default_str();
    app.add_option("--socket", socketPath, "socket path (default: in $XDG_RUNTIME_DIR)");
    app.add_option("--idle-exit", idleExit, "exit after SECONDS without clients (0: never)");
    app.add_option("--ready-fd", readyFd, "write one byte to this descriptor once listening");
    CLI11_PARSE(app, argc, argv);

    tarq::hub::ServerOptions options;
    options.socketPath = socketPath.empty() ? tarq::hub::socketPath() : socketPath;
    options.idleExit = std::chrono::seconds(std::max(idleExit, 0));
    for (const std::string& b : binds)
        if (!parseBinding(b, options.bindings)) {
            std::cerr << "tarqcommhub: bad --bind " << b << " (want ID=CONFIG)\n";
            return 2;
        }
    // A missing file is ignored. Its bindings follow those from --bind, and a bad file line is
    // only skipped, while a bad --bind stops the program with 2.
    if (std::ifstream file(bindingsFile); file) {
        std::string line;
        while (std::getline(file, line)) {
            // Lets files with CR LF line ends parse.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            if (!parseBinding(line, options.bindings))
                std::cerr << "tarqcommhub: " << bindingsFile << ": skipped line " << line << "\n";
        }
    }

    try {
        tarq::hub::HubServer server(std::move(options));
        g_server = &server;
        // Handlers are installed only after the server exists, so a signal always finds g_server
        // set.
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
        // Port writes use plain write(), which could raise SIGPIPE on a closed TCP link.
        signal(SIGPIPE, SIG_IGN);
        // The byte is written only after the constructor returns, so the socket is already
        // listening when a waiting parent reads it.
        if (readyFd >= 0) {
            const char byte = 1;
            (void)!write(readyFd, &byte, 1);
            close(readyFd);
        }
        server.run();
        g_server = nullptr;
    } catch (const tarq::hub::EAlreadyRunning& e) {
        std::cerr << "tarqcommhub: " << e.what() << "\n";
        // Another running hub is not an error.
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tarqcommhub: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
