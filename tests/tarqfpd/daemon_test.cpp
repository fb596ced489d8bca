// The daemon program itself, as a systemd unit or a person starts it: on a fresh account, in the
// foreground or detached, and killed in the middle of a receipt.
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <regex>

#include "tests/support/child_process.h"
#include "tests/tarqfpd/service_fixture.h"

namespace tarq::tarqfpd {
namespace {

using Json = nlohmann::json;

// A port nobody listens on now (the daemon's configuration needs a number).
int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t length = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &length);
    ::close(s);
    return ntohs(addr.sin_port);
}

// Whether a process has ended (a detached one is no child of the test: it may stay a zombie of
// whoever adopted it until reaped).
bool Ended(pid_t pid) {
    if (::kill(pid, 0) != 0) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    stat >> pidText >> name >> state;
    return state == "Z" || state == "X";
}

class Daemon {
public:
    explicit Daemon(std::vector<std::string> args) {
        int err[2];
        if (::pipe(err) != 0) throw std::runtime_error("pipe");
        args.insert(args.begin(), TARQFPD_PATH);
        pid_ = test::spawnProgram(std::move(args), err[1], err[0]);
        ::close(err[1]);
        log_ = err[0];
    }
    ~Daemon() {
        Kill();
        ::close(log_);
    }
    // Reads the log until a line holds `text` (or the program ends or 10 s pass).
    bool WaitFor(const std::string& text) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (log.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            pollfd pfd{log_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&pfd, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char buffer[512];
            const auto n = ::read(log_, buffer, sizeof buffer);
            if (n <= 0) return false;
            log.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    // The process that serves, from its log (the started one when it stays in the foreground).
    pid_t Server() {
        if (!WaitFor("serving, process ")) return -1;
        std::smatch m;
        std::regex_search(log, m, std::regex("serving, process ([0-9]+)"));
        return static_cast<pid_t>(std::stoi(m[1]));
    }
    // SIGTERM, then the exit status.
    int Stop() {
        ::kill(pid_, SIGTERM);
        return Wait();
    }
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    std::string log;

private:
    pid_t pid_ = -1;
    int log_ = -1;
};

// A fresh account (no folders of ours yet) with one virtual printer and its printers.json.
class DaemonTest : public ::testing::Test {
protected:
    DaemonTest() {
        dir = fs::temp_directory_path() / ("tarqfpd_daemon_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ::setenv("TARQ_PORTS", ("COM11=" + line.pty.portPath()).c_str(), 1);  // inherited
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        port = FreePort();
        std::ofstream(dir / "printers.json") << Json{{"port", port},
                                                     {"printers",
                                                      {{{"name", "front"},
                                                        {"driver", "DRUVEX PL 1.0"},
                                                        {"port", "COM11"},
                                                        {"config", "Speed=115200;Timeout=700"}}}}};
    }
    ~DaemonTest() override {
        for (const char* name : {"TARQ_PORTS", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            ::unsetenv(name);
        fs::remove_all(dir);
    }
    std::vector<std::string> Args(bool foreground) {
        std::vector<std::string> args{"--config", (dir / "printers.json").string()};
        if (foreground) args.push_back("--foreground");
        return args;
    }
    std::string Token() {
        std::string token;
        std::getline(std::ifstream(dir / "config/tarq/tarqfpd.token"), token);
        return token;
    }
    httplib::Result Post(const std::string& body) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(30, 0);
        return client.Post("/printers/front/requests", {{"Authorization", "Bearer " + Token()}},
                           body, "application/json");
    }
    static std::string Document(const std::string& id) {
        return Json{{"document", id}, {"requests", Json::parse(R"([
                        {"call":"OpenReceipt"},
                        {"call":"ReceiptItem","args":["Bread","A",2.5,2,"szt",5.0]},
                        {"call":"CloseReceipt","args":[5.0,5.0]}])")}}
            .dump();
    }
    void ProgramRates() {
        const auto r = Post(R"([{"call":"ProgramTaxRates","args":[23,8,0]}])");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << r->body;
    }

    fs::path dir;
    VirtualLine line{"DRUVEX PL 1.0"};
    int port = 0;
};

TEST_F(DaemonTest, StartsOnAFreshAccountServesAndStops) {
    Daemon daemon(Args(true));
    ASSERT_TRUE(daemon.WaitFor("listening on 127.0.0.1:" + std::to_string(port))) << daemon.log;
    ASSERT_GT(daemon.Server(), 0) << daemon.log;

    struct stat st {};
    ASSERT_EQ(::stat((dir / "config/tarq/tarqfpd.token").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    const std::string token = Token();
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(daemon.log.find(token), std::string::npos) << "the token is never logged";

    httplib::Client client("127.0.0.1", port);
    EXPECT_EQ(client.Get("/printers", {{"Authorization", "Bearer " + token}})->status, 200);
    EXPECT_EQ(client.Get("/printers")->status, 401);
    ProgramRates();
    const auto r = Post(Document("sale-1"));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(Json::parse(r->body)["outcome"], "printed") << r->body;
    EXPECT_EQ(line.Receipts(), 1);
    EXPECT_TRUE(fs::exists(dir / "data/tarq/tarqfpd-journal.jsonl"));

    EXPECT_EQ(daemon.Stop(), 0);
}

// Started without --foreground it detaches, and the detached process serves and stops on
// SIGTERM.
TEST_F(DaemonTest, DetachedServesAndStops) {
    Daemon daemon(Args(false));
    const pid_t server = daemon.Server();
    ASSERT_GT(server, 0) << daemon.log;
    EXPECT_EQ(daemon.Wait(), 0);  // the started process returns at once
    ProgramRates();
    const auto r = Post(Document("sale-1"));
    daemon.WaitFor("sale-1");
    ASSERT_TRUE(r) << daemon.log;
    EXPECT_EQ(Json::parse(r->body)["outcome"], "printed") << r->body;
    ::kill(server, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Ended(server) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(Ended(server));
    if (!Ended(server)) ::kill(server, SIGKILL);
}

// Killed (-9) with a receipt open on the printer: the next start cancels that receipt and
// records the document as not printed; the next sale prints, and the retried document too.
TEST_F(DaemonTest, KilledMidReceiptNeitherPoisonsTheIdNorTheNextSale) {
    auto daemon = std::make_unique<Daemon>(Args(true));
    ASSERT_GT(daemon->Server(), 0) << daemon->log;
    ProgramRates();
    line.printer.faults().setDelay(std::chrono::milliseconds(300));
    std::thread sale([&] { Post(Document("sale-A")); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (line.printer.roll().find("Bread") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    daemon->Kill();
    sale.join();
    line.printer.faults().clear();
    ASSERT_NE(line.printer.roll().find("Bread"), std::string::npos);
    ASSERT_EQ(line.Receipts(), 1) << "the receipt is open, not closed";

    daemon = std::make_unique<Daemon>(Args(true));
    ASSERT_GT(daemon->Server(), 0) << daemon->log;
    const auto b = Post(Document("sale-B"));
    ASSERT_TRUE(b);
    EXPECT_EQ(Json::parse(b->body)["outcome"], "printed") << b->body;
    const auto a = Post(Document("sale-A"));
    ASSERT_TRUE(a);
    EXPECT_EQ(Json::parse(a->body)["outcome"], "printed") << a->body;
    EXPECT_EQ(Json::parse(a->body)["replayed"], false);
    EXPECT_EQ(line.Receipts(), 2);  // A cancelled once, then A and B each once
    EXPECT_EQ(daemon->Stop(), 0);
}

}  // namespace
}  // namespace tarq::tarqfpd
