// A printer whose serial line a terminal server puts on the network, as a shop does: the virtual
// printer on a pseudo-terminal, a real ser2net bridging a loopback TCP port to it in raw mode,
// the driver on "TCP:127.0.0.1:port". ser2net is killed and started again in the middle of a
// receipt; the receipt's results match the roll and the next receipt prints whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "driverlib/drivers/printer_drivers.h"
#include "driverlib/link/communication.h"
#include "tests/drivers/roll_text.h"
#include "tests/support/child_process.h"
#include "tests/support/driver_fixtures.h"
#include "tests/support/loopback.h"
#include "tools/fpsim/transports.h"
#include "tools/fpsim/virtual_printer.h"

namespace tarq {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string FindSer2net() {
    for (const char* dir : {"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/usr/local/bin"})
        if (const fs::path p = fs::path(dir) / "ser2net"; ::access(p.c_str(), X_OK) == 0) return p;
    return {};
}

// A port of 127.0.0.1 that nothing listens on now.
int FreePort() {
    int port = 0;
    ::close(test::listenOnLoopback(1, port));
    return port;
}

// Whether something listens on 127.0.0.1:port, from the kernel's table (a probe connection
// would take the server's only connection for a moment).
bool Listening(int port) {
    std::ifstream table("/proc/net/tcp");
    char local[64];
    std::snprintf(local, sizeof local, "0100007F:%04X", port);
    for (std::string line; std::getline(table, line);)
        if (line.find(local) != std::string::npos && line.find(" 0A ") != std::string::npos)
            return true;
    return false;
}

// ser2net serving one connection: 127.0.0.1:port to the terminal, raw, 115200 8N1; a new host
// pushes out one that did not say goodbye.
class TerminalServer {
public:
    TerminalServer(const std::string& program, const std::string& terminal)
        : program_(program), port_(FreePort()) {
        dir_ = fs::temp_directory_path() / ("tarq-ser2net-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "ser2net.yaml")
            << "connection: &printer\n"
            << "  accepter: tcp,127.0.0.1," << port_ << "\n"
            << "  connector: serialdev," << terminal << ",115200n81,local\n"
            << "  options:\n"
            << "    kickolduser: true\n";
        Start();
    }
    ~TerminalServer() {
        Kill();
        fs::remove_all(dir_);
    }
    void Start() {
        std::FILE* log = std::fopen((dir_ / "ser2net.log").c_str(), "a");
        pid_ = test::spawnProgram(
            {program_, "-n", "-u", "-c", dir_ / "ser2net.yaml", "-P", dir_ / "ser2net.pid"},
            log ? ::fileno(log) : -1);
        if (log) std::fclose(log);
        for (int i = 0; i < 100 && !Listening(port_); ++i)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(Listening(port_)) << "ser2net did not start";
    }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    int Port() const { return port_; }

private:
    std::string program_;
    int port_;
    fs::path dir_;
    pid_t pid_ = -1;
};

Currency Cy(const char* text) {
    return Currency::parse(text);
}

class PrinterBehindSer2net : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string program = FindSer2net();
        if (program.empty()) GTEST_SKIP() << "ser2net is not installed (scripts/deps.sh)";
        printer_.attach(pty_.printerFd());
        server_ = std::make_unique<TerminalServer>(program, pty_.portPath());
        auto channel = std::make_unique<TCommunication>();
        channel->Setup("Host=127.0.0.1;TcpPort=" + std::to_string(server_->Port()) +
                       ";Timeout=2000;ConnectTimeout=1000");
        driver_ = test::CreateOnChannel(PrinterDrivers(), "DRUVEX PL 1.0", std::move(channel));
        driver_->SetTimeout(500);
        ASSERT_TRUE(driver_->Open()) << Error();
        ASSERT_TRUE(driver_->ProgramTaxRatesEx(test::ThreeTaxRates(), nullptr, nullptr)) << Error();
    }
    void TearDown() override { printer_.detach(); }

    std::string Error() { return driver_->GetLastErrorMessage(); }
    bool Sell(const char* name, const char* price) {
        return driver_->ReceiptItem(name, "A", Cy(price), 1, "", Cy(price), {}, 0);
    }
    bool PrinterHasOpenReceipt() {
        return printer_.withPrinter(
            [](fpsim::PrinterEngine& p) { return p.state().receipt.open.has_value(); });
    }

    test::FixedLocale locale_;
    fpsim::PseudoTerminal pty_;
    fpsim::VirtualPrinter printer_{[] {
        fpsim::VirtualPrinterOptions options;
        options.clock = [] { return DateTime{2024, 3, 7, 12, 0, 0}; };
        return options;
    }()};
    std::unique_ptr<TerminalServer> server_;
    std::unique_ptr<TTarqFiscalPrinterDM> driver_;
};

TEST_F(PrinterBehindSer2net, ReceiptDailyReportAndARestartMidReceipt) {
    ASSERT_TRUE(driver_->OpenReceipt()) << Error();
    ASSERT_TRUE(Sell("Bread", "5")) << Error();
    ASSERT_TRUE(driver_->CloseReceipt(Cy("5"), Cy("5"), {}, 0)) << Error();
    ASSERT_TRUE(driver_->DailyReport()) << Error();
    std::string roll = printer_.roll();
    EXPECT_EQ(test::CountRollLines(roll, "Bread"), 1) << roll;
    const int closes = test::CountRollLines(roll, "KASJER");

    // Down in the middle of a receipt: what is called while it is away fails and is not
    // printed; once it is back the receipt goes on, its results matching the roll.
    ASSERT_TRUE(driver_->OpenReceipt()) << Error();
    ASSERT_TRUE(Sell("Milk", "3")) << Error();
    server_->Kill();
    const bool cheese = Sell("Cheese", "7");
    server_->Start();
    const bool butter = Sell("Butter", "4");
    const int total = 3 + (cheese ? 7 : 0) + (butter ? 4 : 0);
    const bool closed = driver_->CloseReceipt(Cy(std::to_string(total).c_str()), Cy("20"), {}, 0);
    roll = printer_.roll();
    EXPECT_FALSE(cheese) << "sold with no line to the printer";
    EXPECT_TRUE(butter && closed) << Error();
    EXPECT_EQ(test::CountRollLines(roll, "Cheese"), cheese ? 1 : 0) << roll;
    EXPECT_EQ(test::CountRollLines(roll, "Butter"), butter ? 1 : 0) << roll;
    EXPECT_EQ(test::CountRollLines(roll, "KASJER"), closes + (closed ? 1 : 0)) << roll;

    ASSERT_TRUE(driver_->OpenReceipt()) << Error();
    ASSERT_TRUE(Sell("Tea", "1")) << Error();
    ASSERT_TRUE(driver_->CloseReceipt(Cy("1"), Cy("1"), {}, 0)) << Error();
    roll = printer_.roll();
    EXPECT_EQ(test::CountRollLines(roll, "Tea"), 1) << roll;
    EXPECT_EQ(test::CountRollLines(roll, "Milk"), 1) << roll;
    EXPECT_FALSE(PrinterHasOpenReceipt());
}

}  // namespace
}  // namespace tarq
