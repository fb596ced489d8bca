/*
 * Starts the HTTP print service inside the test process against two simulated printers on
 * pseudo-terminals and gives tests helpers to call it. The fixture constructor builds the two
 * VirtualLine members first, maps COM11 and COM12 to their terminal paths through TARQ_PORTS and
 * loads or creates the token. Start then binds the service and runs it on its own thread, and
 * Shutdown stops it and drops the service before the journal it refers to. Tests hook the
 * service's progress through the observer member and inject faults through each line's printer and
 * its CutAfterClose watcher.
 */
#pragma once
// The print service in this process on a free port with two virtual printers ("front" and
// "back") on pseudo-terminals, and an HTTP client for it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "tools/fpsim/transports.h"
#include "tools/fpsim/virtual_printer.h"
#include "tools/tarqfpd/access_token.h"
#include "tools/tarqfpd/http_service.h"

namespace tarq::tarqfpd {

namespace fs = std::filesystem;

// Reads the printer's frame log as it is written: once armed, the replies after the next closing
// command ("$e") are cut, so the printer prints the receipt but the host hears no confirmation.
class CutAfterClose : public std::streambuf {
public:
    explicit CutAfterClose(fpsim::Faults& faults) : faults_(faults) {}
    std::atomic<bool> armed{false};

protected:
    // No put area is ever set, so the stream hands every character to this method; it gathers one
    // log line at a time and judges it when the newline arrives.
    int overflow(int c) override {
        if (c == '\n') {
            // The exchange is reached only for a line holding "$e", so other lines leave the
            // arming alone, and it resets the flag so one arming cuts after one close only.
            if (line_.find("$e") != std::string::npos && armed.exchange(false))
                faults_.cutNextReplies(20);
            // The line is cleared whether or not it matched, so each log line is judged on its
            // own.
            line_.clear();
        } else if (c != EOF) {
            line_ += static_cast<char>(c);
        }
        // Returning the character rather than EOF tells the stream the write succeeded.
        return c;
    }

private:
    fpsim::Faults& faults_;
    std::string line_;
};

// A virtual printer on a pseudo-terminal.
struct VirtualLine {
    explicit VirtualLine(const char* model)
        : printer([&] {
              fpsim::VirtualPrinterOptions options;
              options.model = fpsim::findModel(model);
              options.log = &logStream;
              return options;
          }()) {
        // The body runs after all members, including pty, are built, so the printer's end of the
        // terminal is open here.
        printer.attach(pty.printerFd());
    }
    // Detaching first stops the printer before pty, logStream and watcher, declared after it, are
    // destroyed ahead of it.
    ~VirtualLine() { printer.detach(); }
    // Receipts on the roll that were not cancelled.
    int Receipts() const {
        const std::string roll = printer.roll();
        const auto count = [&](const char* text) {
            int n = 0;
            // Searching again from one past each hit counts every occurrence; a roll naming
            // "Bread" three times yields 3.
            for (auto at = roll.find(text); at != std::string::npos; at = roll.find(text, at + 1))
                ++n;
            return n;
        };
        // Each occurrence of the second marker takes one receipt off: three "Bread" and one marker
        // give 3 - 1 = 2.
        return count("Bread") - count("ANULOWANY");
    }
    fpsim::VirtualPrinter printer;  // writes to logStream only once attached
    // Built after printer, so printer.faults() refers to a finished object.
    CutAfterClose watcher{printer.faults()};
    // The ostream writes through watcher, so every log character the printer emits passes through
    // CutAfterClose::overflow.
    std::ostream logStream{&watcher};
    fpsim::PseudoTerminal pty;
};

class ServiceTest : public ::testing::Test {
protected:
    ServiceTest() {
        // The process id keeps concurrently running test binaries from sharing a directory;
        // leftovers from an earlier run with the same id are removed first.
        dir = fs::temp_directory_path() / ("tarqfpd_test_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ::setenv("TARQ_PORTS",
                 ("COM11=" + front.pty.portPath() + ";COM12=" + back.pty.portPath()).c_str(), 1);
        // The printers below name COM11 and COM12, which the variable just set maps to the two
        // pseudo-terminal paths; port 0 leaves the choice to Bind, whose result all helpers
        // connect to.
        config.port = 0;
        config.origins = {"http://shop.example"};
        // Kept small so the refusal test can exceed it with a 4097-byte body.
        config.maxBodyBytes = 4096;
        const std::string speed = "Speed=115200;Timeout=700";
        config.printers = {{"front", "DRUVEX PL 1.0", "COM11", speed},
                           {"back", "DRUVEX PL 1.0", "COM12", speed}};
        // The token lives in the test directory, so each fixture starts with a fresh one and a
        // later call on the same path reads it back.
        token = LoadOrCreateToken(dir / "token");
        Start();
    }
    ~ServiceTest() override {
        Shutdown();
        ::unsetenv("TARQ_PORTS");
        fs::remove_all(dir);
    }
    void Start() {
        // The journal is created first because the service keeps a reference to it; its directory
        // under dir outlives Shutdown, so a restarted service sees the same records.
        journal = std::make_unique<DocumentJournal>(dir / "journal", limits);
        // The callback checks observer at each call, so tests may set or clear it while the
        // service runs.
        service = std::make_unique<HttpService>(config, token, *journal, log,
                                                [this](const std::string& p, std::string_view s) {
                                                    if (observer) observer(p, s);
                                                });
        // Binding on the test thread means port is known before Run starts on the worker thread.
        port = service->Bind();
        thread = std::thread([this] { service->Run(); });
    }
    void Shutdown() {
        // Returns at once when already shut down, so after a test's own call the destructor has
        // nothing left to stop.
        if (!service) return;
        service->Stop();
        thread.join();
        // The service goes before the journal it refers to.
        service.reset();
        journal.reset();
    }
    httplib::Result Post(const std::string& path, const std::string& body,
                         httplib::Headers headers = {}) {
        httplib::Client client("127.0.0.1", port);
        // Print requests may wait on the printer, so reads get 30 seconds.
        client.set_read_timeout(30, 0);
        // An empty header set means the valid token; a test that wants no Authorization header
        // must pass some other header to avoid this.
        if (headers.empty()) headers = Auth();
        return client.Post(path.c_str(), headers, body, "application/json");
    }
    httplib::Result Get(const std::string& path, httplib::Headers headers = {}) {
        httplib::Client client("127.0.0.1", port);
        if (headers.empty()) headers = Auth();
        return client.Get(path.c_str(), headers);
    }
    httplib::Headers Auth() { return {{"Authorization", "Bearer " + token}}; }
    // Dereferences the result, so callers check that a reply arrived first; a body that is not
    // JSON throws.
    static nlohmann::json Body(const httplib::Result& r) { return nlohmann::json::parse(r->body); }

    // A three-call list whose item name "Bread" is what VirtualLine::Receipts counts on the roll.
    static nlohmann::json Receipt() {
        return nlohmann::json::parse(R"([
            {"call":"OpenReceipt"},
            {"call":"ReceiptItem","args":["Bread","A",2.5,2,"szt",5.0]},
            {"call":"CloseReceipt","args":[5.0,5.0]}])");
    }
    // Wraps a request list with a document id, the form whose outcomes the tests expect to be
    // recorded and replayed by id.
    static std::string Document(const std::string& id, const nlohmann::json& requests = Receipt()) {
        return nlohmann::json{{"document", id}, {"requests", requests}}.dump();
    }
    // Sends a single ProgramTaxRates call as a bare list and expects its one result to be true.
    void ProgramRates(const char* printer) {
        const auto r = Post(std::string("/printers/") + printer + "/requests",
                            R"([{"call":"ProgramTaxRates","args":[23,8,0]}])");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << r->body;
        EXPECT_EQ(Body(r).at(0)["result"], true) << r->body;
    }

    fs::path dir;
    // Declared before the other members, so both printers exist when the constructor body reads
    // their terminal paths.
    VirtualLine front{"DRUVEX PL 1.0"}, back{"DRUVEX PL 1.0"};
    ServiceConfig config;
    JournalLimits limits;
    std::string token;
    ServiceLog log{nullptr};
    // Called with the printer name and a stage name; the tests react to the stages "closing" and
    // "asking".
    std::function<void(const std::string&, std::string_view)> observer;
    std::unique_ptr<DocumentJournal> journal;
    std::unique_ptr<HttpService> service;
    std::thread thread;
    int port = 0;
};

}  // namespace tarq::tarqfpd
