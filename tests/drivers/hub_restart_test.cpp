// The hub daemon killed in the middle of a receipt and started again: the call in flight
// reports no false success, and the next receipt prints on its own, never continuing the
// receipt the hub's death left open.
#include <gtest/gtest.h>

#include <thread>

#include "driverlib/drivers/printer_drivers.h"
#include "tests/drivers/roll_text.h"
#include "tests/support/driver_fixtures.h"
#include "tests/support/hub_daemon.h"
#include "tools/fpsim/transports.h"
#include "tools/fpsim/virtual_printer.h"

namespace tarq {
namespace {

using namespace std::chrono_literals;

Currency Cy(const char* text) {
    return Currency::parse(text);
}

using test::CountRollLines;

TEST(HubRestart, TheNextReceiptAbortsTheOneTheDeadHubLeftOpen) {
    test::FixedLocale locale;
    fpsim::VirtualPrinterOptions options;
    options.model = &fpsim::model("DRUVEX PL 1.0");
    fpsim::VirtualPrinter printer(options);
    fpsim::PseudoTerminal pty;
    printer.attach(pty.printerFd());
    ::setenv("TARQ_PORTS", ("COM6=" + pty.portPath()).c_str(), 1);
    test::HubDaemon hub(TARQCOMMHUB_PATH, "HubRestart");
    const std::vector<std::string> bind = {"--bind", "3=PortName=COM6;Speed=115200"};
    hub.start(bind);

    auto driver = PrinterDrivers().Create("DRUVEX PL 1.0");
    ASSERT_TRUE(driver);
    driver->SetPortConfigString("PortName=TarqCommHub;HubChannelID=3;Timeout=1000");
    driver->SetPortName("TarqCommHub");
    ASSERT_TRUE(driver->Open()) << driver->GetLastErrorMessage();
    TarqFPTaxRates rates;
    rates.TAXRatesUsed = 2;
    rates.TAXRates = {23, 8, -1, -1, -1, -1, -1, -1, -1, -1};
    ASSERT_TRUE(driver->ProgramTaxRatesEx(rates, nullptr, nullptr))
        << driver->GetLastErrorMessage();
    ASSERT_TRUE(driver->OpenReceipt());
    ASSERT_TRUE(driver->ReceiptItem("Bread", "A", Cy("2.5"), 2, "", Cy("5"), {}, 0));

    // The hub dies while the printer works on the next item and comes back a little later,
    // started by its service manager: the driver must not start one of its own meanwhile.
    const std::string path = ::getenv("PATH");
    ::setenv("TARQ_COMMHUB", "/nonexistent/tarqcommhub", 1);
    ::setenv("PATH", "/nonexistent", 1);
    printer.faults().setDelay(400ms);
    bool restarted = false;
    std::thread killer([&] {
        std::this_thread::sleep_for(150ms);
        hub.stop(SIGKILL);
        std::this_thread::sleep_for(300ms);
        try {
            hub.start(bind);
            restarted = true;
        } catch (const std::exception&) {
        }
    });
    const bool milk = driver->ReceiptItem("Milk", "B", Cy("3.2"), 1, "", Cy("3.2"), {}, 0);
    killer.join();
    ::setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(restarted);
    printer.faults().setDelay(0ms);
    std::string roll = printer.roll();
    if (driver->LastError() != ofpeOutcomeUnknown) {
        EXPECT_EQ(CountRollLines(roll, "Milk"), milk ? 1 : 0) << roll;
    }

    // The application goes on with the next sale and does nothing about the line.
    ASSERT_TRUE(driver->OpenReceipt()) << driver->GetLastErrorMessage();
    ASSERT_TRUE(driver->ReceiptItem("Tea", "A", Cy("1"), 1, "", Cy("1"), {}, 0))
        << driver->GetLastErrorMessage();
    ASSERT_TRUE(driver->CloseReceipt(Cy("1"), Cy("1"), {}, 0)) << driver->GetLastErrorMessage();
    roll = printer.roll();
    EXPECT_EQ(CountRollLines(roll, "KASJER"), 1) << roll;
    const auto aborted = roll.find("PARAGON ANULOWANY");
    const auto tea = roll.find("\nTea");
    ASSERT_NE(aborted, std::string::npos) << roll;
    EXPECT_EQ(roll.rfind("PARAGON ANULOWANY"), aborted) << "aborted once\n" << roll;
    EXPECT_LT(aborted, tea);
    const std::string second = roll.substr(aborted, tea - aborted);
    EXPECT_EQ(CountRollLines(second, "Bread") + CountRollLines(second, "Milk"), 0) << roll;
    driver->Close();
    ::unsetenv("TARQ_PORTS");
}

}  // namespace
}  // namespace tarq
