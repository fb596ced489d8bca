/*
 * Tests the control's behaviour beyond single members. It covers defaults before and after a
 * driver is chosen, driver lookup by name, and which settings survive a driver change. It also
 * covers how failures become result codes with error information, property saving and loading, the
 * fixed size, and registration in the running object table. Most tests use the fixture's spy
 * registry; two use the real drivers and channel.
 */
#include <gtest/gtest.h>

#include "driverlib/control/control_identity.h"
#include "platform/automation/error_info.h"
#include "platform/automation/running_object_table.h"
#include "tests/control/control_fixture.h"

namespace tarq::test {
namespace {

TEST_F(ControlTest, NewControlHasTheDefaultsAndTakesThemToItsFirstDriver) {
    Ref<TTarqFiscalPrinter> control = TTarqFiscalPrinter::Create(SpyDrivers());
    // The default driver is not in this registry, so there is no driver yet.
    EXPECT_EQ(control->GetPrinterDriver(), "");
    EXPECT_EQ(control->Form().Printer(), nullptr);
    EXPECT_EQ(control->GetPortName(), "COM1");
    EXPECT_FALSE(control->GetActive());
    EXPECT_EQ(control->GetPortConfigString(), kDefaultPortConfigString);

    // Choosing a driver later keeps the port name and configuration already set, and does not open
    // the port.
    control->SetPrinterDriver("SPY PL 1.0");
    EXPECT_EQ(control->GetPortName(), "COM1");
    EXPECT_EQ(control->GetPortConfigString(), kDefaultPortConfigString);
    EXPECT_FALSE(control->GetActive());
}

TEST_F(ControlTest, DriverNamesAreFoundWithoutRegardToCaseAndKeptAsWritten) {
    struct Case {
        const char* name;
        const char* reported;
        const char* selected;  // registry name of the driver in use afterwards
    };
    // A name that differs only in case selects the driver but is reported as written. An unknown,
    // empty or partial name leaves SPY PL 1.0 both reported and selected, so lookup needs the
    // whole name.
    for (const Case& c :
         {Case{"spy pl 2.0", "spy pl 2.0", "SPY PL 2.0"},
          Case{"NO SUCH 9.9", "SPY PL 1.0", "SPY PL 1.0"}, Case{"", "SPY PL 1.0", "SPY PL 1.0"},
          Case{"SPY PL", "SPY PL 1.0", "SPY PL 1.0"}}) {
        Ref<TTarqFiscalPrinter> control = WithSpy();
        control->SetPrinterDriver(c.name);
        EXPECT_EQ(control->GetPrinterDriver(), c.reported) << c.name;
        EXPECT_EQ(control->Form().Printer()->DriverName(), c.selected) << c.name;
    }
}

TEST_F(ControlTest, DriverChangeClosesThePortAndKeepsTheSettings) {
    Ref<TTarqFiscalPrinter> control = WithSpy();
    control->SetPortName("COM7");
    control->SetPortConfigString("Speed=19200;Timeout=800");
    control->SetHeaderTxtSections(0, "Sklep Żabka");
    control->SetLogFolderName("/tmp/ślad");
    control->SetLogTransmission(true);
    // The port is opened first, so the change can be seen closing it.
    control->SetActive(true);
    ASSERT_TRUE(control->GetActive());

    // The new driver gets the same settings, and SetTimeout is the only call it records.
    control->SetPrinterDriver("SPY PL 2.0");
    EXPECT_FALSE(control->GetActive());
    EXPECT_EQ(control->GetPortName(), "COM7");
    EXPECT_EQ(control->GetPortConfigString(), "Speed=19200;Timeout=800");
    EXPECT_EQ(control->GetHeaderTxtSections(0), "Sklep Żabka");
    EXPECT_EQ(control->GetLogFolderName(), "/tmp/ślad");
    EXPECT_TRUE(control->GetLogTransmission());
    EXPECT_EQ(Spy(*control).calls, std::vector<std::string>{"SetTimeout"});  // carried across
}

TEST_F(ControlTest, FailuresBecomeResultCodesWithErrorInformation) {
    Ref<TTarqFiscalPrinter> control = TTarqFiscalPrinter::Create(SpyDrivers());
    Variant result;
    // Feed needs a driver, and none is selected.
    EXPECT_EQ(Call(*control, "Feed", MemberKind::Method, {3}, &result), E_UNEXPECTED);
    const auto info = getErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->description, "No printer driver");
    // Source and interface id come from the control identity constants.
    EXPECT_EQ(info->source, kControlClassName);
    EXPECT_EQ(info->interfaceId, kControlInterfaceId);

    // A quiet member answers without a driver and leaves no error behind.
    EXPECT_EQ(Call(*control, "OpenReceipt", MemberKind::Method, {}, &result), S_OK);
    // Quiet OpenReceipt answers false and leaves no error info, even right after a failing call.
    EXPECT_EQ(result, Variant(false));
    EXPECT_FALSE(getErrorInfo());

    // Errors of the automation layer keep their own codes.
    EXPECT_EQ(Call(*control, "NoSuchMember", MemberKind::Method), DISP_E_UNKNOWNNAME);
    // A text where an index is expected, or the control itself where another object is expected,
    // gives a type mismatch.
    EXPECT_EQ(Call(*control, "IRTaxRates", MemberKind::Get, {"x"}), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Call(*control, "EFTAuthorize", MemberKind::Method, {Variant(control)}),
              DISP_E_TYPEMISMATCH);
}

TEST_F(ControlTest, SettingsMadeBeforeADriverAreKeptForIt) {
    Ref<TTarqFiscalPrinter> control = TTarqFiscalPrinter::Create(SpyDrivers());
    control->SetPortName("COM4");
    control->SetPortConfigString("Speed=19200;Timeout=900");
    // The time-out is set apart from the Timeout in the configuration string, and it is the one
    // call the spy later records.
    control->SetTimeout(1500);
    control->SetLogFolderName("/tmp/ślad");
    control->SetLogTransmission(true);
    control->SetHuginSveda(true);
    control->SetUseExternalDisplay(true);
    // Read back as kept, before any driver exists.
    EXPECT_EQ(control->GetPortConfigString(), "Speed=19200;Timeout=900");
    EXPECT_EQ(control->GetTimeout(), 1500);
    EXPECT_EQ(control->GetLogFolderName(), "/tmp/ślad");
    EXPECT_TRUE(control->GetHuginSveda());

    control->SetPrinterDriver("SPY PL 1.0");
    const TTarqFiscalPrinterDM& driver = *control->Form().Printer();
    EXPECT_EQ(control->GetPortName(), "COM4");
    EXPECT_EQ(driver.GetPortConfigString(), "Speed=19200;Timeout=900");
    // The log folder reaches the driver converted from UTF-8 to the system code page; the flags
    // pass as kept.
    EXPECT_EQ(driver.GetLogFolderName(), utf8ToSystem("/tmp/ślad"));
    EXPECT_TRUE(driver.GetLogTransmission());
    EXPECT_TRUE(driver.GetHuginSveda());
    EXPECT_TRUE(driver.GetUseExternalDisplay());
    EXPECT_EQ(Spy(*control).calls, std::vector<std::string>{"SetTimeout"});
    // Selecting a driver does not open the port, even with settings in place.
    EXPECT_FALSE(control->GetActive());
}

TEST(ControlDefaultDriver, ANewControlDrivesFoskaEPL) {
    // With no registry argument, the built-in default driver is created at once, unlike with the
    // spy registry.
    Ref<TTarqFiscalPrinter> control = TTarqFiscalPrinter::Create();
    EXPECT_EQ(control->GetPrinterDriver(), "FOSKA E PL 1.0");
    ASSERT_NE(control->Form().Printer(), nullptr);
    EXPECT_EQ(control->Form().Printer()->DriverName(), "FOSKA E PL 1.0");
    EXPECT_EQ(control->GetPortName(), "COM1");
    EXPECT_EQ(control->GetPortConfigString(), kDefaultPortConfigString);
    EXPECT_FALSE(control->GetActive());
}

// The real drivers and channel: the configuration string carries a time-out of its own.
TEST(ControlDriverChange, ExplicitTimeoutAndEachModelsSectionsSurvive) {
    Ref<TTarqFiscalPrinter> control = TTarqFiscalPrinter::Create();
    control->SetPrinterDriver("DRUVEX PL 1.0");
    control->SetPortConfigString("Speed=9600;Timeout=3000");
    // The explicit time-out differs from the string's Timeout=3000, so the test can tell which one
    // survives.
    control->SetTimeout(1234);
    control->SetHeaderTxtSections(0, "Sklep");
    // Header section counts belong to each model, so this count is read before switching.
    const std::int32_t headers = control->GetHeaderTxtSectionCount();

    control->SetPrinterDriver("DRUVEX VE 1.0");
    EXPECT_EQ(control->GetTimeout(), 1234);
    EXPECT_EQ(control->GetPortConfigString(), "Speed=9600;Timeout=3000");
    const std::int32_t veHeaders = control->GetHeaderTxtSectionCount();
    EXPECT_GT(veHeaders, headers);  // the new model's own count
    EXPECT_EQ(control->GetHeaderTxtSections(0), "Sklep");
    // The last section of the larger model takes text.
    control->SetHeaderTxtSections(veHeaders - 1, "Druga");
    EXPECT_EQ(control->GetHeaderTxtSections(veHeaders - 1), "Druga");

    // Switching back restores the first model's count and keeps section 0.
    control->SetPrinterDriver("DRUVEX PL 1.0");
    EXPECT_EQ(control->GetHeaderTxtSectionCount(), headers);
    EXPECT_EQ(control->GetHeaderTxtSections(0), "Sklep");
}

TEST_F(ControlTest, ClosedPortClosesAgainQuietly) {
    Ref<TTarqFiscalPrinter> control = WithSpy();
    // WithSpy never opens the port, so this closes a closed port; the second call has no driver at
    // all.
    EXPECT_EQ(Call(*control, "Close", MemberKind::Method), S_OK);
    EXPECT_FALSE(control->GetActive());
    EXPECT_EQ(Call(*TTarqFiscalPrinter::Create(SpyDrivers()), "Close", MemberKind::Method), S_OK);
}

TEST_F(ControlTest, PropertiesSavedByTheContainerComeBackWhole) {
    Ref<TTarqFiscalPrinter> original = WithSpy();
    original->SetPortName("COM3");
    original->SetPortConfigString("Speed=115200");
    original->Form().ReceiptMode = ofprmOffline;
    original->SetActive(true);
    // Captures the driver name, port, configuration, receipt mode and active state, as the
    // restored control shows.
    const Record saved = original->Form().SaveProperties();

    Ref<TTarqFiscalPrinter> restored = TTarqFiscalPrinter::Create(SpyDrivers());
    // Loading into a control without a driver selects the saved driver and makes it active again.
    restored->Form().LoadProperties(saved);
    EXPECT_EQ(restored->GetPrinterDriver(), "SPY PL 1.0");
    EXPECT_EQ(restored->GetPortName(), "COM3");
    EXPECT_EQ(restored->GetPortConfigString(), "Speed=115200");
    EXPECT_EQ(restored->Form().ReceiptMode, ofprmOffline);
    EXPECT_TRUE(restored->GetActive());
    // Saving again gives an equal record, so a load followed by a save loses nothing.
    EXPECT_EQ(restored->Form().SaveProperties(), saved);
}

TEST_F(ControlTest, ControlStaysItsFixedSize) {
    Ref<TTarqFiscalPrinter> control = TTarqFiscalPrinter::Create(SpyDrivers());
    // Any requested size gives back 28 by 28.
    const auto size = control->Form().Resize(640, 10);
    EXPECT_EQ(size.width, 28);
    EXPECT_EQ(size.height, 28);
}

TEST_F(ControlTest, RunningObjectTableHoldsTheControlWhileItLives) {
    Ref<TTarqFiscalPrinter> control = TTarqFiscalPrinter::Create(SpyDrivers());
    // Creating the control registers it under its class id.
    EXPECT_EQ(RunningObjectTable::instance().getActive(kControlClassId),
              Ref<Dispatchable>(control));
    TTarqFiscalPrinter* raw = control.get();
    control.reset();  // the entry does not keep it alive
    const Ref<Dispatchable> active = RunningObjectTable::instance().getActive(kControlClassId);
    // After release, the table must not hand back the destroyed control.
    EXPECT_NE(active.get(), static_cast<Dispatchable*>(raw));
}

}  // namespace
}  // namespace tarq::test
