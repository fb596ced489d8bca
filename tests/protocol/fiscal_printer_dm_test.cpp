/*
 * Tests the base fiscal printer driver TTarqFiscalPrinterDM against a FakePrinterChannel; the
 * driver owns the fake line while each test keeps a raw pointer to read its writes and flip its
 * failure flags. The checks cover the driver's defaults, operations the base class does not
 * implement (they fail with ofpeFeatureNotSupported, blank their outputs and never touch the
 * line), how raw Send and Read turn channel outcomes into error codes, text-section bounds, saving
 * and restoring settings across driver instances, the cached line width, the name registry, and
 * how a refused command is reported. Subclasses declared inside tests reach protected members such
 * as Sections and FLastCmdOK to build states the public interface cannot reach.
 */
#include "driverlib/protocol/fiscal_printer_dm.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "driverlib/protocol/driver_registry.h"
#include "driverlib/protocol/error_messages.h"
#include "tests/protocol/fake_printer_channel.h"
#include "tests/support/driver_fixtures.h"

namespace tarq {
namespace {

using test::FakePrinterChannel;

// The driver owns the channel, so `line` is valid only while `driver` lives; resetting `driver`
// and then using `line` would touch freed memory.
class BaseDriver : public ::testing::Test {
protected:
    BaseDriver() {
        auto channel = std::make_unique<FakePrinterChannel>();
        // The raw pointer must be taken before the move, since `channel` is empty afterwards.
        line = channel.get();
        driver = std::make_unique<TTarqFiscalPrinterDM>(std::move(channel));
    }
    // Declared first, so it is built before the driver and destroyed after it, because members are
    // destroyed in reverse order.
    test::FixedLocale locale;
    FakePrinterChannel* line;
    std::unique_ptr<TTarqFiscalPrinterDM> driver;
};

// With no command run yet, LastCmdOK is false, and LineCharCount stays -1 because the base
// ReadVersion fails and no width can be learned; all four sections start empty.
TEST_F(BaseDriver, FreshDriverState) {
    EXPECT_EQ(driver->LastRecordDate(), toAutomationDate({1900, 1, 1}));
    EXPECT_FALSE(driver->LastCmdOK());
    EXPECT_EQ(driver->LastError(), ofpeNone);
    EXPECT_EQ(driver->LineCharCount(), -1);
    for (TextSection s :
         {TextSection::Header, TextSection::Item, TextSection::Footer, TextSection::Cashier})
        EXPECT_EQ(driver->SectionCount(s), 0);
}

// Each unsupported call first resets its outputs (strings to empty, flags to false, index to -1,
// clock to 0), so a caller never sees values left over from before; the empty `writes` shows
// nothing reached the line.
TEST_F(BaseDriver, UnsupportedOperationsClearTheirOutputs) {
    std::string device = "x", version = "y";
    EXPECT_FALSE(driver->ReadVersion(device, version));
    // Joining the two strings checks that both are empty in one assertion.
    EXPECT_EQ(device + version, "");
    EXPECT_EQ(driver->LastError(), ofpeFeatureNotSupported);

    bool online = true, paper = true, error = true;
    EXPECT_FALSE(driver->ReadDLEStatus(online, paper, error));
    EXPECT_FALSE(online || paper || error);
    int index = 7;
    EXPECT_FALSE(driver->SDPacketIndex(index));
    EXPECT_EQ(index, -1);
    double clock = 5;
    EXPECT_FALSE(driver->ReadClock(clock));
    EXPECT_EQ(clock, 0);
    EXPECT_FALSE(driver->OpenReceipt());
    EXPECT_EQ(driver->Packet("x", true, true), "");
    EXPECT_TRUE(line->writes.empty());
}

// OpenReceipt sets LastError to FeatureNotSupported first; IsSupported then answers false for
// every number tried, 99 included, and leaves that error as it was.
TEST_F(BaseDriver, IsSupportedIsFalseAndKeepsLastError) {
    driver->OpenReceipt();
    for (int feature : {0, 2, 5, 8, 99})
        EXPECT_FALSE(driver->IsSupported(feature));
    EXPECT_EQ(driver->LastError(), ofpeFeatureNotSupported);
}

// Success gives ofpeNone; a Read with no terminator and count 3 on an empty queue times out;
// failWrites makes the fake report csDeviceError, which maps to ofpeCommunicationError; a closed
// line gives ofpePortNotOpen.
TEST_F(BaseDriver, SendRawReportsEachFailureKind) {
    EXPECT_TRUE(driver->Send("abc"));
    EXPECT_EQ(line->writes.back(), "abc");
    EXPECT_EQ(driver->LastError(), ofpeNone);

    std::string reply;
    EXPECT_FALSE(driver->Read(reply, 3, ""));
    EXPECT_EQ(driver->LastError(), ofpeCommunicationTimeout);
    line->failWrites = true;
    EXPECT_FALSE(driver->Send("abc"));
    EXPECT_EQ(driver->LastError(), ofpeCommunicationError);

    line->open = false;
    EXPECT_FALSE(driver->Send("abc"));
    EXPECT_EQ(driver->LastError(), ofpePortNotOpen);
    EXPECT_EQ(driver->LastNativeError(), 0);
    // The port-not-open error reads as unknown code 16, the same fallback ErrorMessage gives for
    // 16 in the table test below, with the number added in parentheses.
    EXPECT_EQ(driver->GetLastErrorMessage(), "Unknown error code (16)");
}

// Codes inside the table map to their text exactly, including the trailing space after code 4 and
// the separate "Unknown error" at 15; 16 and negative codes fall outside and get the generic text.
TEST(ErrorMessages, TableAndUnknownCodes) {
    const struct {
        int code;
        const char* text;
    } cases[] = {{0, "None"},
                 {4, "Command failed to execute "},
                 {14, "Printer register value overflow"},
                 {15, "Unknown error"},
                 {16, "Unknown error code"},
                 {-1, "Unknown error code"}};
    for (const auto& c : cases)
        EXPECT_EQ(ErrorMessage(c.code), c.text) << c.code;
}

// Only existing slots can be addressed: SectionPut at 5, past the one header, is dropped rather
// than appended. A negative index reads as empty on SectionGet but writes slot 0 on SectionPut.
TEST_F(BaseDriver, SectionsNeverGrowThroughTheInterface) {
    struct OneHeader : TTarqFiscalPrinterDM {
        using TTarqFiscalPrinterDM::TTarqFiscalPrinterDM;
        // A section can grow only in a subclass, through the protected Sections accessor.
        OneHeader() { Sections(TextSection::Header).push_back("first"); }
    } d;
    EXPECT_EQ(d.SectionGet(TextSection::Header, 5), "");
    EXPECT_EQ(d.SectionGet(TextSection::Header, -1), "");
    d.SectionPut(TextSection::Header, 5, "ignored");
    EXPECT_EQ(d.SectionCount(TextSection::Header), 1);
    d.SectionPut(TextSection::Header, -3, "replaced");
    EXPECT_EQ(d.SectionGet(TextSection::Header, 0), "replaced");
}

// Thirty lines joined by CRLF give 29 newlines. The last line, "Cash = 0", has no break after it,
// and after ClearTaxRates tax A shows as not used.
TEST_F(BaseDriver, StatusMessageHasThirtyLines) {
    driver->ClearTaxRates();
    const std::string message = driver->GetStatusMessage();
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 29);
    EXPECT_EQ(message.substr(0, 12), "ID number = ");
    EXPECT_NE(message.find("\r\nLast record date = 1900-01-01\r\n"), std::string::npos);
    EXPECT_NE(message.find("\r\nTax A rate = (Not used)\r\n"), std::string::npos);
    EXPECT_NE(message.find("\r\nLast error = None (0)\r\n"), std::string::npos);
    EXPECT_EQ(message.substr(message.size() - 8), "Cash = 0");
}

// After clearing, no rate counts as used and every slot is kTaxRateUnused except index 6, the
// seventh (G), which is kTaxRateExempt.
TEST_F(BaseDriver, ClearTaxRatesMarksGExempt) {
    driver->ClearTaxRates();
    const auto& rates = driver->PrnTaxRates();
    EXPECT_EQ(rates.TAXRatesUsed, 0);
    for (int i = 0; i < kTaxRateCount; ++i)
        EXPECT_EQ(rates.TAXRates[i], i == 6 ? kTaxRateExempt : kTaxRateUnused);
}

// Settings from one driver are restored into a second driver with its own closed channel. The
// restore brings back the header, flags, port, timeout and trace settings, and also passes the
// port config to the new channel's Setup; the driver stays inactive because its line is closed.
TEST_F(BaseDriver, SettingsSurviveADriverChange) {
    struct Sectioned : TTarqFiscalPrinterDM {
        using TTarqFiscalPrinterDM::TTarqFiscalPrinterDM;
        void AddHeader() { Sections(TextSection::Header).push_back("h"); }
    };
    auto oldLine = std::make_unique<FakePrinterChannel>();
    oldLine->open = false;
    Sectioned old(std::move(oldLine));
    old.AddHeader();
    old.SetHuginSveda(true);
    old.SetPortName("COM7");
    old.SetTimeout(1234);
    old.SetLogTransmission(true);
    old.SetLogFolderName("/tmp/trace");
    old.SetPortConfigString("Speed=19200");

    auto newLine = std::make_unique<FakePrinterChannel>();
    newLine->open = false;
    FakePrinterChannel* fresh = newLine.get();
    Sectioned next(std::move(newLine));
    next.AddHeader();
    // Blanking the slot first shows that the later "h" comes from the saved settings and not from
    // AddHeader.
    next.SectionPut(TextSection::Header, 0, "");
    next.RestoreSettings(old.SaveSettings());
    EXPECT_EQ(next.SectionGet(TextSection::Header, 0), "h");
    EXPECT_TRUE(next.GetHuginSveda());
    EXPECT_EQ(next.GetPortName(), "COM7");
    EXPECT_EQ(next.GetTimeout(), 1234);
    EXPECT_TRUE(next.GetLogTransmission());
    EXPECT_EQ(next.GetLogFolderName(), "/tmp/trace");
    EXPECT_EQ(next.GetPortConfigString(), "Speed=19200");
    EXPECT_EQ(fresh->Config(), "Speed=19200");
    EXPECT_FALSE(next.GetActive());
}

// LineCharCount calls ReadVersion again on every call while the width is still -1, so an
// unrecognised model is asked twice. Once a version gives a width (22 for "Druvex Thermal", whose
// uppercased first word becomes ModelWord), the width is cached and later version changes are
// never read.
TEST_F(BaseDriver, LineCharCountLearnsFromTheVersionAndRetriesWhenUnknown) {
    struct Versioned : TTarqFiscalPrinterDM {
        std::string version;
        int asked = 0;
        bool ReadVersion(std::string& device, std::string& v) override {
            ++asked;
            device = "dev";
            v = version;
            return true;
        }
    } d;
    d.version = "unknown model";
    EXPECT_EQ(d.LineCharCount(), -1);
    EXPECT_EQ(d.LineCharCount(), -1);
    EXPECT_EQ(d.asked, 2);
    d.version = "Druvex Thermal";
    EXPECT_EQ(d.LineCharCount(), 22);
    EXPECT_EQ(d.ModelWord(), "DRUVEX");
    d.version = "Zuno";
    EXPECT_EQ(d.LineCharCount(), 22);  // cached
    EXPECT_EQ(d.asked, 3);
}

// Entries keeps registration order as "name=class". A later name that differs only in case is
// dropped, and the first class is kept. Create builds through the factory and sets DriverName to
// the registered spelling; an entry with a null factory yields nothing.
TEST(DriverRegistry, KeepsOrderAndFindsNamesIgnoringCase) {
    TDriverRegistry registry;
    registry.Register("B ONE", "TB", [] { return std::make_unique<TTarqFiscalPrinterDM>(); });
    registry.Register("A TWO", "TA", nullptr);
    registry.Register("b one", "TOther", nullptr);
    EXPECT_EQ(registry.Entries(), (std::vector<std::string>{"B ONE=TB", "A TWO=TA"}));
    ASSERT_NE(registry.Find("b One"), nullptr);
    EXPECT_EQ(registry.Find("b One")->className, "TB");
    EXPECT_EQ(registry.Find("C"), nullptr);
    auto driver = registry.Create("b one");
    ASSERT_TRUE(driver);
    EXPECT_EQ(driver->DriverName(), "B ONE");
    EXPECT_FALSE(registry.Create("A TWO"));
}

// A printer that refuses every command (ENQ status) and then reports a full status without an
// error code.
class RefusingPrinter : public TTarqFiscalPrinterDM {
public:
    using TTarqFiscalPrinterDM::TTarqFiscalPrinterDM;
    // The poll itself succeeds but leaves FLastCmdOK false, so the command counts as refused.
    bool Refresh() override {
        FLastCmdOK = false;
        return true;
    }
    // A full status with native error 0 maps to no error and marks the command OK;
    // UpdateStatusRecord copies these values into PrnStatus.
    bool RefreshPrinterInfo() override {
        FLastNativeError = 0;
        FLastCmdOK = true;
        FLastError = MapNativeError(0);
        UpdateStatusRecord();
        return true;
    }
};

// The refusal holds even though the full status read afterwards reports OK with no error:
// ExecuteCommand fails with ofpeCommandError, and both LastCmdOK and the PrnStatus record agree.
TEST(BaseDriverRefusal, RefusedCommandReadsAsFailedEverywhere) {
    RefusingPrinter driver(std::make_unique<FakePrinterChannel>());
    EXPECT_FALSE(driver.ExecuteCommand("x", true, false));
    EXPECT_EQ(driver.LastError(), ofpeCommandError);
    EXPECT_FALSE(driver.LastCmdOK());
    EXPECT_FALSE(driver.PrnStatus().LastCmdOK);
    EXPECT_EQ(driver.PrnStatus().LastError, ofpeCommandError);
}

// Restoring keeps the receiving model's section count: two headers restored into a one-header
// model keep only the first, and one header restored into a two-header model fills slot 0 and
// leaves slot 1 free to write. An explicitly set timeout carries over.
TEST(BaseDriverSettings, ModelKeepsItsSectionsAndAnExplicitTimeout) {
    struct Sized : TTarqFiscalPrinterDM {
        // Each model fixes its header count when it is built, through the protected Sections.
        Sized(int headers) : TTarqFiscalPrinterDM(std::make_unique<FakePrinterChannel>()) {
            Sections(TextSection::Header).resize(headers);
        }
    };
    Sized one(1), two(2);
    two.SectionPut(TextSection::Header, 0, "first");
    two.SectionPut(TextSection::Header, 1, "second");
    two.SetTimeout(1234);
    one.RestoreSettings(two.SaveSettings());
    EXPECT_EQ(one.SectionCount(TextSection::Header), 1);
    EXPECT_EQ(one.SectionGet(TextSection::Header, 0), "first");
    EXPECT_EQ(one.GetTimeout(), 1234);

    Sized back(2);
    back.RestoreSettings(one.SaveSettings());
    EXPECT_EQ(back.SectionCount(TextSection::Header), 2);
    back.SectionPut(TextSection::Header, 1, "written");
    EXPECT_EQ(back.SectionGet(TextSection::Header, 0), "first");
    EXPECT_EQ(back.SectionGet(TextSection::Header, 1), "written");
}

}  // namespace
}  // namespace tarq
