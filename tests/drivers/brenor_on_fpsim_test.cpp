// BRENOR PL 1.0 against the virtual printer through the real serial path: a receipt read back
// whole, options, the auxiliary ports and the power-off notification.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <thread>

#include "driverlib/drivers/brenor_pl_printer.h"
#include "driverlib/objects/option.h"
#include "tests/drivers/printer_line.h"
#include "tests/support/driver_fixtures.h"
#include "tools/fpsim/model_registry.h"

namespace tarq {
namespace {

// Returns the user plus system CPU time of this process in seconds, with microseconds folded in as
// millionths.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Each test gets a serial line to a simulated printer, a driver that owns the line's channel with
// a timeout of 1000, and the first two tax rate slots programmed inside the simulator.
class BrenorOnFpsim : public ::testing::Test {
protected:
    BrenorOnFpsim() : line(test::LineKind::Serial, fpsim::model("BRENOR PL 1.0")) {
        driver = std::make_unique<TTarqDruvexPL7PrinterDM>(line.TakeChannel());
        driver->SetTimeout(1000);
        EXPECT_TRUE(driver->Open());
        // withPrinter runs the lambda against the simulator's state; its return value is unused
        // here.
        line.printer.withPrinter([](fpsim::PrinterEngine& p) {
            auto& rates = p.state().programming.rates;
            rates[0] = {fpsim::TaxRate::Kind::Percent, Currency::parse("23")};
            rates[1] = {fpsim::TaxRate::Kind::Percent, Currency::parse("8")};
            return 0;
        });
    }
    std::string Error() { return driver->GetLastErrorMessage(); }

    // Declared first, so it is constructed before the line and the driver and destroyed after
    // them.
    test::FixedLocale locale;
    test::PrinterLine line;
    std::unique_ptr<TTarqDruvexPL7PrinterDM> driver;
};

TEST_F(BrenorOnFpsim, AReceiptReadsBackWhole) {
    ASSERT_TRUE(driver->OpenReceipt()) << Error();
    auto bread = makeRef<ITarqFPReceiptItem>();
    bread->Name = "Chleb";
    bread->Code = "5900001";
    bread->Quantity = 2;
    bread->QuantityUnit = "szt";
    bread->TaxRateName = "A";
    bread->Price = 2.5;
    bread->Amount = 5;
    ASSERT_TRUE(driver->PrintReceiptItem(bread.get())) << Error();
    auto milk = makeRef<ITarqFPReceiptItem>();
    milk->Name = "Mleko";
    milk->Quantity = 1.5;
    milk->QuantityUnit = "l";
    milk->TaxRateName = "B";
    milk->Price = 3.2;
    milk->Amount = 4.8;
    ASSERT_TRUE(driver->PrintReceiptItem(milk.get())) << Error();
    // 2 × 2.50 + 1.5 × 3.20 = 9.80, and paying 20 leaves 10.20 change, as checked below.
    ASSERT_TRUE(driver->CloseReceipt(Currency::parse("9.8"), Currency::parse("20"), {}, 0))
        << Error();

    auto receipt = makeRef<ITarqFPReceipt>();
    ASSERT_TRUE(driver->ReadLastReceipt(receipt.get())) << Error();
    ASSERT_EQ(receipt->Items->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto& sent = i == 0 ? bread : milk;
        const auto& read = receipt->Items->Items(i);
        EXPECT_EQ(read->Index, i + 1);
        EXPECT_EQ(read->Name, sent->Name);
        EXPECT_EQ(read->Code, sent->Code);
        EXPECT_EQ(read->Quantity, sent->Quantity);
        EXPECT_EQ(read->QuantityUnit, sent->QuantityUnit);
        EXPECT_EQ(read->TaxRateName, sent->TaxRateName);
        EXPECT_EQ(read->Price, sent->Price);
        EXPECT_EQ(read->Amount, sent->Amount);
    }
    EXPECT_EQ(receipt->Deposits->Count(), 0);
    EXPECT_EQ(receipt->ItemsCount, 2);
    EXPECT_EQ(receipt->Number, 1);
    EXPECT_EQ(receipt->Total, 9.8);
    EXPECT_EQ(receipt->PaymentValue, 20);
    EXPECT_EQ(receipt->Change, 10.2);
    EXPECT_EQ(receipt->DateTime.days, test::Date(2024, 3, 7, 12, 0));

    // Reading again leaves the collections holding what the printer has, not twice as much.
    ASSERT_TRUE(driver->ReadLastReceiptPaymentForms(receipt.get())) << Error();
    // The count after one read, kept to compare against a second round of reads.
    const auto payments = receipt->Payments->Count();
    ASSERT_TRUE(driver->ReadLastReceipt(receipt.get())) << Error();
    ASSERT_TRUE(driver->ReadLastReceiptItems(receipt.get())) << Error();
    ASSERT_TRUE(driver->ReadLastReceiptPaymentForms(receipt.get())) << Error();
    EXPECT_EQ(receipt->Items->Count(), 2);
    EXPECT_EQ(receipt->Payments->Count(), payments);

    bool empty = false;
    auto item = makeRef<ITarqFPReceiptItem>();
    // Index 3 is past the two items, so the call succeeds and sets empty.
    ASSERT_TRUE(driver->ReadLastReceiptItem(3, item.get(), empty)) << Error();
    EXPECT_TRUE(empty);
}

TEST_F(BrenorOnFpsim, OptionsWrittenReadBack) {
    ASSERT_TRUE(driver->AUXPortSetup(1, "Speed=9600;FlowControl=XON")) << Error();
    auto options = makeRef<ITarqFPOptions>();
    ASSERT_TRUE(driver->ReadOptions(options.get())) << Error();
    ASSERT_GE(options->Count(), 18);
    EXPECT_EQ(options->Items(13)->Value, 3);
    EXPECT_EQ(options->Items(17)->Value, 0);
    // Option 2 is changed and written, then read back into a fresh object.
    options->Items(2)->Value = 1;
    ASSERT_TRUE(driver->WriteOptions(options.get())) << Error();
    auto again = makeRef<ITarqFPOptions>();
    ASSERT_TRUE(driver->ReadOptions(again.get())) << Error();
    EXPECT_EQ(again->Items(2)->Value, 1);
}

TEST_F(BrenorOnFpsim, AuxiliaryPortBothWays) {
    // The data is hex text that arrives in the simulator as raw bytes, and port 1 is ports[0].
    ASSERT_TRUE(driver->AUXPortWrite(1, "48656C6C6F")) << Error();
    const auto written = line.printer.withPrinter(
        [](fpsim::PrinterEngine& p) { return p.state().aux.ports[0].fromHost; });
    EXPECT_EQ(written, "Hello");

    line.printer.withPrinter([](fpsim::PrinterEngine& p) {
        auto& queue = p.state().aux.ports[1].toHost;
        // i is cast to char, so the values 0 to 299 wrap after 255, and the last three bytes are
        // 0x29, 0x2A and 0x2B.
        for (int i = 0; i < 300; ++i)
            queue.push_back(static_cast<char>(i));
        return 0;
    });
    int length = 0;
    ASSERT_TRUE(driver->AUXPortReadQueueLength(2, 0, length)) << Error();
    EXPECT_EQ(length, 300);
    std::string data;
    // length goes in as 600 and comes back as the 300 bytes read, while data holds two hex digits
    // per byte.
    length = 600;
    ASSERT_TRUE(driver->AUXPortRead(2, data, length)) << Error();
    EXPECT_EQ(length, 300);
    ASSERT_EQ(data.size(), 600u);
    EXPECT_EQ(data.substr(0, 6), "000102");
    EXPECT_EQ(data.substr(594), "292A2B");
}

TEST_F(BrenorOnFpsim, WaitEndsOnPowerOffAndOtherwiseIdlesUntilTimeout) {
    ASSERT_TRUE(driver->InitPC2Port()) << Error();
    ASSERT_TRUE(driver->SetPC2NotificationMode(1, 16, 0)) << Error();
    int mode = 0, lockMode = 0;
    ASSERT_TRUE(driver->ReadPC2NotificationInfo(mode, lockMode)) << Error();
    EXPECT_EQ(mode, 16);
    EXPECT_EQ(lockMode, 0);

    // Sends a notification after 100 ms, while the wait below is running.
    std::thread notifier([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        line.printer.notify("\x18");
    });
    bool powerOff = false;
    const bool woke = driver->WaitForPC2Notification(50, 10000, powerOff);
    // Joined before the asserts, because a std::thread still joinable at scope exit would
    // terminate the program.
    notifier.join();
    ASSERT_TRUE(woke) << Error();
    EXPECT_TRUE(powerOff);

    const double cpuBefore = CpuSeconds();
    // With no notification this time, the wait fails with a timeout and clears powerOff.
    EXPECT_FALSE(driver->WaitForPC2Notification(100, 1500, powerOff));
    const double cpu = CpuSeconds() - cpuBefore;
    EXPECT_EQ(driver->LastError(), ofpeCommunicationTimeout);
    EXPECT_FALSE(powerOff);
    // Sleeping in the kernel: a fraction of the wall time (the bound is generous).
    EXPECT_LT(cpu, 0.5);
}

}  // namespace
}  // namespace tarq
