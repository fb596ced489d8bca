// The daemon program itself, as a systemd unit or a person starts it: it comes up, makes its
// token file for its user only, serves a receipt on a virtual printer and stops on SIGTERM.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/child_process.h"
#include "tools/fpsim/transports.h"
#include "tools/fpsim/virtual_printer.h"

namespace tarq {
namespace {

namespace fs = std::filesystem;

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
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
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
    // SIGTERM, then the exit status.
    int Stop() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string log;

private:
    pid_t pid_ = -1;
    int log_ = -1;
};

TEST(DaemonProgram, StartsServesAReceiptAndStops) {
    const fs::path dir =
        fs::temp_directory_path() / ("tarqfpd_daemon_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fpsim::VirtualPrinterOptions options;
    options.model = fpsim::findModel("DRUVEX PL 1.0");
    fpsim::VirtualPrinter printer(options);
    fpsim::PseudoTerminal pty;
    printer.attach(pty.printerFd());
    ::setenv("TARQ_PORTS", ("COM11=" + pty.portPath()).c_str(), 1);  // the child inherits it
    const int port = FreePort();
    std::ofstream(dir / "printers.json")
        << nlohmann::json{{"port", port},
                          {"printers",
                           {{{"name", "front"},
                             {"driver", "DRUVEX PL 1.0"},
                             {"port", "COM11"},
                             {"config", "Speed=115200;Timeout=700"}}}}};

    Daemon daemon({"--foreground", "--config", (dir / "printers.json").string(), "--token-file",
                   (dir / "token").string(), "--journal", (dir / "journal").string()});
    ASSERT_TRUE(daemon.WaitFor("listening on 127.0.0.1:" + std::to_string(port))) << daemon.log;

    struct stat st {};
    ASSERT_EQ(::stat((dir / "token").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    std::string token;
    std::getline(std::ifstream(dir / "token"), token);
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(daemon.log.find(token), std::string::npos) << "the token is never logged";

    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(30, 0);
    const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
    EXPECT_EQ(client.Get("/printers", auth)->status, 200);
    EXPECT_EQ(client.Get("/printers")->status, 401);
    const auto r = client.Post("/printers/front/requests", auth, R"([
        {"call":"ProgramTaxRates","args":[23,8,0]},
        {"call":"OpenReceipt"},
        {"call":"ReceiptItem","args":["Bread","A",2.5,2,"szt",5.0]},
        {"call":"CloseReceipt","args":[5.0,5.0]}])",
                               "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(nlohmann::json::parse(r->body).at(3)["result"], true) << r->body;
    EXPECT_NE(printer.roll().find("Bread"), std::string::npos);

    EXPECT_EQ(daemon.Stop(), 0);
    printer.detach();
    ::unsetenv("TARQ_PORTS");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tarq
