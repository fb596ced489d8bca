// tarqfpd: serves the configured fiscal printers over HTTP with JSON on this machine.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>

#include "tools/tarqfpd/access_token.h"
#include "tools/tarqfpd/http_service.h"

using namespace tarq::tarqfpd;

// Parses options, opens the log, loads configuration, token and journal, blocks the stop signals,
// binds, detaches unless --foreground, runs the service on its own thread and waits for SIGINT or
// SIGTERM to stop it.
int main(int argc, char** argv) {
    CLI::App app{"tarqfpd: serves the configured fiscal printers over HTTP with JSON"};
    std::string configPath = DefaultConfigPath(), tokenPath = DefaultTokenPath(),
                journalPath = DefaultJournalPath(), logPath;
    bool foreground = false;
    app.add_option("--config", configPath, "printers.json")->capture_default_str();
    app.add_option("--token-file", tokenPath, "bearer token file (made on first start)")
        ->capture_default_str();
    app.add_option("--journal", journalPath, "document journal")->capture_default_str();
    app.add_option("--log", logPath, "log file (default: standard error)");
    app.add_flag("--foreground", foreground, "stay attached to the terminal");
    // Returns from main for --help or bad options.
    CLI11_PARSE(app, argc, argv);

    std::ofstream logFile;
    if (!logPath.empty()) {
        logFile.open(logPath, std::ios::app);
        if (!logFile) {
            std::cerr << "tarqfpd: cannot write " << logPath << '\n';
            return 2;
        }
    }
    // With no --log the log goes to standard error.
    ServiceLog log(logPath.empty() ? &std::cerr : &logFile);
    try {
        const ServiceConfig config = LoadServiceConfig(configPath);
        const std::string token = LoadOrCreateToken(tokenPath);
        DocumentJournal journal(
            journalPath,
            JournalLimits{std::chrono::hours(24) * config.keepDays, config.keepDocuments},
            [&log](const std::string& what) { log.Write("warning: " + what); });

        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        // Threads made later inherit this mask, so neither signal interrupts them, and only
        // sigwait below receives it.
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before any thread starts

        HttpService service(config, token, journal, log);
        // Binding before detaching reports a busy port on the terminal, through the exception,
        // with exit code 1.
        service.Bind();
        log.Write("token in " + tokenPath + "; " + std::to_string(config.printers.size()) +
                  " printers");
        // daemon(1, …) keeps the working directory so relative paths still work; noclose is 1 only
        // when logging to standard error, so that stream stays open.
        if (!foreground && ::daemon(1, logPath.empty() ? 1 : 0) != 0) {
            std::cerr << "tarqfpd: cannot detach\n";
            return 2;
        }
        // Every thread (the printers', the server's) starts here, in the process that serves.
        log.Write("serving, process " + std::to_string(::getpid()));
        // Run() blocks while serving, so it gets its own thread and the main thread is left to
        // wait for the signal.
        std::thread server([&] { service.Run(); });
        int signal = 0;
        sigwait(&signals, &signal);
        log.Write("stopping");
        // Stop() makes Listen() return so join() can finish; the service's destructor calls Stop()
        // once more at the end of this scope.
        service.Stop();
        server.join();
    } catch (const std::exception& e) {
        log.Write(std::string("tarqfpd: ") + e.what());
        return 1;
    }
    return 0;
}
