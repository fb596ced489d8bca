#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <thread>

#include "tools/fpsim/transports.h"
#include "tools/fpsim/virtual_printer.h"
#include "tools/tarqfpd/access_token.h"
#include "tools/tarqfpd/http_service.h"

namespace tarq::tarqfpd {
namespace {

namespace fs = std::filesystem;

// Reads the printer's frame log as it is written: once armed, the replies after the next closing
// command ("$e") are cut, so the printer prints the receipt but the host hears no confirmation.
class CutAfterClose : public std::streambuf {
public:
    explicit CutAfterClose(fpsim::Faults& faults) : faults_(faults) {}
    std::atomic<bool> armed{false};

protected:
    int overflow(int c) override {
        if (c == '\n') {
            if (line_.find("$e") != std::string::npos && armed.exchange(false))
                faults_.cutNextReplies(20);
            line_.clear();
        } else if (c != EOF) {
            line_ += static_cast<char>(c);
        }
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
        printer.attach(pty.printerFd());
    }
    ~VirtualLine() { printer.detach(); }
    // Receipts on the roll that were not cancelled.
    int Receipts() const {
        const std::string roll = printer.roll();
        const auto count = [&](const char* text) {
            int n = 0;
            for (auto at = roll.find(text); at != std::string::npos; at = roll.find(text, at + 1))
                ++n;
            return n;
        };
        return count("Bread") - count("ANULOWANY");
    }
    fpsim::VirtualPrinter printer;  // writes to logStream only once attached
    CutAfterClose watcher{printer.faults()};
    std::ostream logStream{&watcher};
    fpsim::PseudoTerminal pty;
};

class ServiceTest : public ::testing::Test {
protected:
    ServiceTest() {
        dir = fs::temp_directory_path() / ("tarqfpd_test_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ::setenv("TARQ_PORTS",
                 ("COM11=" + front.pty.portPath() + ";COM12=" + back.pty.portPath()).c_str(), 1);
        config.port = 0;
        config.origins = {"http://shop.example"};
        config.maxBodyBytes = 4096;
        const std::string speed = "Speed=115200;Timeout=700";
        config.printers = {{"front", "DRUVEX PL 1.0", "COM11", speed},
                           {"back", "DRUVEX PL 1.0", "COM12", speed}};
        token = LoadOrCreateToken(dir / "token");
        Start();
    }
    ~ServiceTest() override {
        Shutdown();
        ::unsetenv("TARQ_PORTS");
        fs::remove_all(dir);
    }
    void Start() {
        journal = std::make_unique<DocumentJournal>(dir / "journal");
        service = std::make_unique<HttpService>(config, token, *journal, log,
                                                [this](const std::string& p, std::string_view s) {
                                                    if (observer) observer(p, s);
                                                });
        port = service->Bind();
        thread = std::thread([this] { service->Run(); });
    }
    void Shutdown() {
        if (!service) return;
        service->Stop();
        thread.join();
        service.reset();
        journal.reset();
    }
    httplib::Result Post(const std::string& path, const std::string& body,
                         httplib::Headers headers = {}) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(30, 0);
        if (headers.empty()) headers = Auth();
        return client.Post(path.c_str(), headers, body, "application/json");
    }
    httplib::Result Get(const std::string& path, httplib::Headers headers = {}) {
        httplib::Client client("127.0.0.1", port);
        if (headers.empty()) headers = Auth();
        return client.Get(path.c_str(), headers);
    }
    httplib::Headers Auth() { return {{"Authorization", "Bearer " + token}}; }
    static nlohmann::json Body(const httplib::Result& r) { return nlohmann::json::parse(r->body); }

    static nlohmann::json Receipt() {
        return nlohmann::json::parse(R"([
            {"call":"OpenReceipt"},
            {"call":"ReceiptItem","args":["Bread","A",2.5,2,"szt",5.0]},
            {"call":"CloseReceipt","args":[5.0,5.0]}])");
    }
    static std::string Document(const std::string& id) {
        return nlohmann::json{{"document", id}, {"requests", Receipt()}}.dump();
    }
    void ProgramRates(const char* printer) {
        const auto r = Post(std::string("/printers/") + printer + "/requests",
                            R"([{"call":"ProgramTaxRates","args":[23,8,0]}])");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << r->body;
        EXPECT_EQ(Body(r).at(0)["result"], true) << r->body;
    }

    fs::path dir;
    VirtualLine front{"DRUVEX PL 1.0"}, back{"DRUVEX PL 1.0"};
    ServiceConfig config;
    std::string token;
    ServiceLog log{nullptr};
    std::function<void(const std::string&, std::string_view)> observer;
    std::unique_ptr<DocumentJournal> journal;
    std::unique_ptr<HttpService> service;
    std::thread thread;
    int port = 0;
};

TEST_F(ServiceTest, TokenFileIsTheUsersOnly) {
    struct stat st {};
    ASSERT_EQ(::stat((dir / "token").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    EXPECT_EQ(LoadOrCreateToken(dir / "token"), token);  // kept across starts
    ::chmod((dir / "token").c_str(), 0644);
    EXPECT_THROW(LoadOrCreateToken(dir / "token"), std::runtime_error);
}

TEST_F(ServiceTest, PrintsAReceiptAndListsPrinters) {
    ProgramRates("front");
    const auto r = Post("/printers/front/requests", Receipt().dump());
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    const auto results = Body(r);
    ASSERT_EQ(results.size(), 3u);
    for (const auto& result : results)
        EXPECT_EQ(result["hresult"], 0) << result;
    EXPECT_EQ(front.Receipts(), 1);

    const auto list = Get("/printers");
    ASSERT_EQ(list->status, 200);
    EXPECT_EQ(Body(list).size(), 2u);
    const auto status = Get("/printers/front/status");
    ASSERT_EQ(status->status, 200) << status->body;
    EXPECT_EQ(Body(status)["ReceiptCount"], 1);
    EXPECT_EQ(Body(status)["ReceiptIsOpen"], false);
}

TEST_F(ServiceTest, TwoPrintersInParallel) {
    ProgramRates("front");
    ProgramRates("back");
    std::vector<std::thread> clients;
    std::atomic<int> ok{0};
    for (const char* printer : {"front", "back", "front", "back"})
        clients.emplace_back([&, printer] {
            const auto r =
                Post(std::string("/printers/") + printer + "/requests", Receipt().dump());
            if (r && r->status == 200 && Body(r).at(2)["result"] == true) ++ok;
        });
    for (auto& c : clients)
        c.join();
    EXPECT_EQ(ok, 4);
    EXPECT_EQ(front.Receipts(), 2);
    EXPECT_EQ(back.Receipts(), 2);
}

TEST_F(ServiceTest, RefusalsAreJsonWithTheirCodes) {
    const std::string big(config.maxBodyBytes + 1, ' ');
    struct Case {
        const char* what;
        std::string body;
        httplib::Headers headers;
        int status;
    } cases[] = {
        {"no token", "[]", {{"X-None", "1"}}, 401},
        {"wrong token", "[]", {{"Authorization", "Bearer " + std::string(64, 'a')}}, 401},
        {"not bearer", "[]", {{"Authorization", "Basic " + token}}, 401},
        {"origin not allowed",
         "[]",
         {{"Authorization", "Bearer " + token}, {"Origin", "http://evil.example"}},
         403},
        {"body over the limit", big, {}, 413},
        {"malformed JSON", "[{\"call\":", {}, 400},
        {"not a list", "{\"call\":\"Open\"}", {}, 400},
    };
    for (const auto& c : cases) {
        const auto r = Post("/printers/front/requests", c.body, c.headers);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
        EXPECT_EQ(Body(r)["status"], c.status) << c.what;
    }
    const auto unknown = Post("/printers/nobody/requests", "[]");
    EXPECT_EQ(unknown->status, 404);
    EXPECT_EQ(front.printer.roll(), "");  // nothing reached the printer

    // An allowed origin is answered with its CORS header; its preflight needs no token.
    const auto allowed =
        Post("/printers/front/requests", "[]",
             {{"Authorization", "Bearer " + token}, {"Origin", "http://shop.example"}});
    EXPECT_EQ(allowed->status, 200);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "http://shop.example");
    httplib::Client client("127.0.0.1", port);
    const auto preflight = client.Options(
        "/printers/front/requests",
        {{"Origin", "http://shop.example"}, {"Access-Control-Request-Method", "POST"}});
    EXPECT_EQ(preflight->status, 204);
}

TEST_F(ServiceTest, DocumentRetriedWithTheSameIdPrintsOnce) {
    ProgramRates("front");
    const auto first = Post("/printers/front/requests", Document("sale-1"));
    ASSERT_EQ(first->status, 200) << first->body;
    EXPECT_EQ(Body(first)["outcome"], "printed");
    EXPECT_EQ(Body(first)["replayed"], false);
    const auto again = Post("/printers/front/requests", Document("sale-1"));
    ASSERT_EQ(again->status, 200);
    EXPECT_EQ(Body(again)["outcome"], "printed");
    EXPECT_EQ(Body(again)["replayed"], true);
    EXPECT_EQ(Body(again)["results"], Body(first)["results"]);
    EXPECT_EQ(front.Receipts(), 1);
}

// The close's reply is lost: cut (the printer printed) or the command never ran (silence while
// it is sent). The printer is asked, never guessed.
TEST_F(ServiceTest, LostCloseReplyIsAnsweredFromThePrinter) {
    ProgramRates("front");
    struct Case {
        const char* id;
        bool runs;
        const char* outcome;
        int receipts;
    } cases[] = {{"cut", true, "printed", 1}, {"silent", false, "not printed", 1}};
    for (const auto& c : cases) {
        observer = [&](const std::string&, std::string_view stage) {
            auto& faults = front.printer.faults();
            if (stage == "closing") {
                if (c.runs)
                    front.watcher.armed = true;
                else
                    faults.setSilent(true);
            }
            if (stage == "asking") faults.clear();
        };
        const auto r = Post("/printers/front/requests", Document(c.id));
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << c.id << ": " << r->body;
        EXPECT_EQ(Body(r)["results"][2]["result"], false) << c.id;  // the close heard nothing
        EXPECT_EQ(Body(r)["outcome"], c.outcome) << c.id;
        EXPECT_EQ(front.Receipts(), c.receipts) << c.id;
        observer = nullptr;
        const auto again = Post("/printers/front/requests", Document(c.id));
        EXPECT_EQ(Body(again)["outcome"], c.outcome) << c.id;
        EXPECT_EQ(front.Receipts(), c.receipts) << c.id;
    }
    const auto status = Get("/printers/front/status");
    EXPECT_EQ(Body(status)["ReceiptIsOpen"], false);
}

// The service stops between the close and its reply; the restarted one answers the retry from
// its journal and the printer.
TEST_F(ServiceTest, RestartBetweenCloseAndReply) {
    ProgramRates("front");
    observer = [&](const std::string&, std::string_view stage) {
        if (stage == "closing") front.watcher.armed = true;
        if (stage == "asking") throw std::runtime_error("killed");
    };
    const auto r = Post("/printers/front/requests", Document("crash-1"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 500);
    observer = nullptr;
    front.printer.faults().clear();
    Shutdown();
    Start();
    const auto again = Post("/printers/front/requests", Document("crash-1"));
    ASSERT_EQ(again->status, 200) << again->body;
    EXPECT_EQ(Body(again)["outcome"], "printed");
    EXPECT_EQ(front.Receipts(), 1);
}

TEST_F(ServiceTest, DiscoveryNamesEachModelAndLeavesPortsInUseAlone) {
    ProgramRates("front");  // the service now holds COM11
    VirtualLine ve{"DRUVEX VE 1.0"}, ro{"XT9k RO 1.0"}, pl{"DRUVEX PL 1.0"};
    fpsim::PseudoTerminal nobody;  // a line with nothing behind it
    ::setenv("TARQ_PORTS",
             ("COM11=" + front.pty.portPath() + ";COM13=" + ve.pty.portPath() + ";COM14=" +
              ro.pty.portPath() + ";COM15=" + pl.pty.portPath() + ";COM16=" + nobody.portPath())
                 .c_str(),
             1);
    const auto r = Get("/discover");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    std::map<std::string, nlohmann::json> found;
    for (const auto& port : Body(r))
        found[port["port"]] = port;
    const struct {
        const char* port;
        const char* state;
        const char* model;
    } expected[] = {{"COM11", "in use", nullptr},
                    {"COM13", "printer", "DRUVEX VE 1.0"},
                    {"COM14", "printer", "XT9k RO 1.0"},
                    {"COM15", "printer", "DRUVEX PL 1.0"},
                    {"COM16", "silent", nullptr}};
    for (const auto& e : expected) {
        ASSERT_TRUE(found.count(e.port)) << e.port << "\n" << r->body;
        EXPECT_EQ(found[e.port]["state"], e.state) << found[e.port];
        if (e.model) {
            EXPECT_EQ(found[e.port]["model"], e.model) << found[e.port];
        }
    }
    // The printer in use was not disturbed: it prints on, and the probed ones printed nothing.
    const auto receipt = Post("/printers/front/requests", Receipt().dump());
    ASSERT_EQ(receipt->status, 200) << receipt->body;
    EXPECT_EQ(Body(receipt).at(2)["result"], true) << receipt->body;
    EXPECT_EQ(front.Receipts(), 1);
    EXPECT_EQ(ve.printer.roll(), "");
}

}  // namespace
}  // namespace tarq::tarqfpd
