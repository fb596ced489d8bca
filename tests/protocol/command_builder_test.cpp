/*
 * Tests the base fiscal-printer driver's command builder and the table that turns the printer's
 * native error codes into messages and driver errors. Builder calls append fields to one row in
 * call order, and Send writes the row once. Any refusal recorded while building makes Send write
 * nothing and sets LastError, and a closed channel is reported before any refusal.
 */
#include "driverlib/protocol/command_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "driverlib/protocol/fiscal_printer_dm.h"
#include "driverlib/protocol/native_errors.h"
#include "tests/protocol/fake_printer_channel.h"

namespace tarq {
namespace {

using test::FakePrinterChannel;

// The base driver with its texts unconverted; commands go out bare so the line sees payloads.
class Driver : public TTarqFiscalPrinterDM {
public:
    using TTarqFiscalPrinterDM::TTarqFiscalPrinterDM;
    TCommand Bare() { return Command().Bare(); }
    // Returned by reference so a test can preset the last error and then see whether a refused
    // send changed it.
    int& Error() { return FLastError; }
};

class CommandBuilder : public ::testing::Test {
protected:
    // Members initialise in declaration order, which this setup depends on. The channel is
    // created, its raw pointer is kept in line, and only then is the channel moved into the
    // driver, so line stays usable for the driver's lifetime.
    std::unique_ptr<FakePrinterChannel> channel = std::make_unique<FakePrinterChannel>();
    FakePrinterChannel* line = channel.get();
    std::unique_ptr<Driver> driver = std::make_unique<Driver>(std::move(channel));
};

TEST_F(CommandBuilder, WritesTheRowInOrder) {
    ASSERT_TRUE(driver->Bare()
                    .Num(1)
                    .Num(12)
                    .LineCount("a\rb")
                    .Date(*toAutomationDate({2009, 3, 7, 14, 5, 0}), true)
                    .Code("$e")
                    .Text("K1")
                    .Lines("a\rb")
                    .Lines("")
                    .Number(2.5, "")
                    .Text("kg")
                    .Amount(Currency::parse("-12.5"))
                    .Int(7)
                    .ObjectText("Łódź", "/")
                    .Raw("\xFF")
                    .Send());
    // In the expected row, Num and LineCount end in ";", and LineCount counts two lines. Date
    // writes the year as 9, then month, day, hour and minute. Text and each non-empty Lines end
    // with CR; an empty Lines adds nothing, and Number with an empty terminator writes only "2.5".
    // Amount and Int end in "/", and so does ObjectText with its given separator, after converting
    // its text from UTF-8. Raw copies its byte unchanged.
    EXPECT_EQ(line->writes.back(),
              "1;12;2;9;3;7;14;5$eK1\ra\rb\r2.5kg\r-12.5/7/\xA3\xF3"
              "d\x9F/\xFF");
}

TEST_F(CommandBuilder, RefusalsSendNothing) {
    // Refuse(true) fails the send but leaves LastError alone. The second case shows that a text
    // error recorded before the refusal still counts.
    const struct {
        const char* name;
        std::function<TCommand&(TCommand&)> build;
        int error;  // -1: LastError unchanged
    } cases[] = {
        {"refused", [](TCommand& c) -> TCommand& { return c.Refuse(true).Text("a\rb"); }, -1},
        {"line break in a one-line field",
         [](TCommand& c) -> TCommand& { return c.Text("a\nb").Refuse(true); }, ofpeTextError},
        {"ESC in lines", [](TCommand& c) -> TCommand& { return c.Lines("a\x1b\\"); },
         ofpeTextError},
        {"quantity not a number", [](TCommand& c) -> TCommand& { return c.Number(NAN); },
         ofpeValueError},
        {"date not a number", [](TCommand& c) -> TCommand& { return c.Date(INFINITY, false); },
         ofpeValueError},
        {"required", [](TCommand& c) -> TCommand& { return c.Require(false, ofpeParameterError); },
         ofpeParameterError},
    };
    for (const auto& c : cases) {
        // Presetting an unrelated error shows which refusals set LastError and which leave it as
        // it was.
        driver->Error() = ofpeDataError;
        auto command = driver->Bare();
        EXPECT_FALSE(c.build(command).Send()) << c.name;
        EXPECT_TRUE(line->writes.empty()) << c.name;
        EXPECT_EQ(driver->LastError(), c.error == -1 ? ofpeDataError : c.error) << c.name;
    }
    // A closed channel is reported before any refusal.
    line->open = false;
    // Even with a refusal recorded, the closed channel takes precedence and sets ofpePortNotOpen.
    EXPECT_FALSE(driver->Bare().Refuse(true).Text("a\rb").Send());
    EXPECT_EQ(driver->LastError(), ofpePortNotOpen);
}

TEST(NativeErrors, TextsAndMappingsFallBackSeparately) {
    static constexpr NativeErrorRow kParentRows[] = {
        {1, "Clock not set", ofpeInvalidMode}, {2, "Transmission error", ofpeCommunicationError}};
    static constexpr NativeErrorRow kChildRows[] = {{1, "Nie zainicjalizowany zegar RTC"},
                                                    {40, "Nieprawidłowy nagłówek"},
                                                    {50, "Brak papieru", ofpeDeviceError}};
    static constexpr NativeErrorTable kParent{kParentRows};
    static constexpr NativeErrorTable kChild{kChildRows, &kParent, &kParent};
    const struct {
        int native;
        const char* message;  // system code page
        int error;
    } cases[] = {
        {1, "Nie zainicjalizowany zegar RTC (1)", ofpeInvalidMode},  // text own, mapping parent's
        {2, "Transmission error (2)", ofpeCommunicationError},       // both the parent's
        {40, "Nieprawid\xB3owy nag\xB3\xF3wek (40)", ofpeUnknownError},  // nobody maps it
        {50, "Brak papieru (50)", ofpeDeviceError},
        {77, "Unknown error code (77)", ofpeUnknownError},
    };
    // Message appends the native code in brackets and returns text in the system code page. A
    // row's own text wins, and the mapping comes from the parent when the row has none. Code 40 is
    // mapped by neither table, so it gives ofpeUnknownError.
    for (const auto& c : cases) {
        EXPECT_EQ(kChild.Message(c.native), c.message) << c.native;
        EXPECT_EQ(kChild.Map(c.native), c.error) << c.native;
    }
    // Without a fall-back nothing is borrowed.
    EXPECT_EQ(NativeErrorTable(kChildRows).Message(2), "Unknown error code (2)");
}

}  // namespace
}  // namespace tarq
