#include "driverlib/drivers/druvex_pl_printer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "driverlib/drivers/customer_display.h"
#include "tests/support/driver_fixtures.h"

namespace tarq {
namespace {

using test::Date;
using test::DriverOnFakeLine;

class DruvexPL : public ::testing::Test, public DriverOnFakeLine<TTarqDruvexPLPrinterDM> {
protected:
    DruvexPL() { driver->SetDriverName("DRUVEX PL 1.0"); }
};

TEST_F(DruvexPL, PayloadLongerThanAFrameIsRefusedBeforeSending) {
    ASSERT_TRUE(driver->OpenReceipt());
    const auto sent = printer->payloads.size();
    const std::string name(10'000'000, 'x');
    EXPECT_FALSE(
        driver->ReceiptItem(name, "A", Currency::parse("1"), 1, "", Currency::parse("1"), {}, 0));
    EXPECT_EQ(driver->LastError(), ofpeParameterError);
    EXPECT_EQ(printer->payloads.size(), sent);
    EXPECT_TRUE(driver->ReceiptItem(name.substr(0, 40), "A", Currency::parse("1"), 1, "",
                                    Currency::parse("1"), {}, 0));
}

TEST_F(DruvexPL, LineThatWentAwayIsOpenedAgainByTheNextCommand) {
    line->failWrites = true;  // the device is gone
    EXPECT_FALSE(driver->OpenReceipt());
    EXPECT_EQ(driver->LastError(), ofpeCommunicationError);
    line->failWrites = false;
    const int opens = line->opens;
    EXPECT_TRUE(driver->OpenReceipt()) << driver->GetLastErrorMessage();
    EXPECT_EQ(line->opens, opens + 1);
    EXPECT_TRUE(
        driver->ReceiptItem("Tea", "A", Currency::parse("1"), 1, "", Currency::parse("1"), {}, 0));
    EXPECT_EQ(line->opens, opens + 1);  // once
}

TEST_F(DruvexPL, PortThatRefusesToOpenSaysWhy) {
    driver->SetActive(false);
    line->refusal = "the hub refused channel 1: another program holds it as master";
    driver->SetActive(true);
    EXPECT_FALSE(driver->GetActive());
    EXPECT_EQ(driver->LastError(), ofpeCommunicationError);
    EXPECT_EQ(driver->GetLastErrorMessage(),
              "Communication error (2): the hub refused channel 1: another program holds it as "
              "master");
}

TEST_F(DruvexPL, CommandPayloads) {
    auto& d = *driver;
    TarqFPTaxRates rates;
    rates.TAXRatesUsed = 3;
    rates.TAXRates = {22, 7, 0, 5, 5, 5, 0, 0, 0, 0};
    const struct {
        const char* name;
        std::function<bool()> run;
        std::string payload;
    } cases[] = {
        {"daily report", [&] { return d.DailyReport(); }, "#r"},
        {"cash balance", [&] { return d.CashBalanceReport(); }, "#t"},
        {"cash in", [&] { return d.CashPaid(Currency::parse("12.5"), 0); }, "#i12.5/"},
        {"cash out", [&] { return d.CashPaid(Currency::parse("3"), 1); }, "#d3/"},
        {"clock", [&] { return d.ProgramClock(Date(2009, 3, 7, 14, 5)); }, "9;3;7;14;5;0$c"},
        {"periodic, dates swapped",
         [&] { return d.PeriodicalReport(Date(2009, 3, 7), Date(2009, 3, 1), 0); },
         "9;3;1;9;3;7#o"},
        {"header",
         [&] {
             return d.ProgramHeader(
                 "Sklep\r\nUl. \xa3\xf3"
                 "dzka",
                 0, 0);
         },
         "0$fSklep\rUl. \x9c\xa2"
         "dzka\xff"},
        {"unique number", [&] { return d.ProgramIDNo("ABC", 0, 2, ""); }, "2$nABC/"},
        {"shift report", [&] { return d.CashierShiftReport("Z1", "Jan"); }, "#kZ1\rJan\r"},
        {"tax rates", [&] { return d.ProgramTaxRatesEx(rates, nullptr, nullptr); },
         "$p22/7/0/99.99/99.99/99.99/"},
        {"display", [&] { return d.DisplayText("Hi"); }, "2$dHi"},
        {"drawer", [&] { return d.OpenDrawer(0); }, "1$d"},
    };
    for (const auto& c : cases) {
        printer->payloads.clear();
        EXPECT_TRUE(c.run()) << c.name;
        EXPECT_EQ(LastCommand(), c.payload) << c.name;
        EXPECT_EQ(d.LastError(), ofpeNone) << c.name;
    }
}

TEST_F(DruvexPL, FramesOnTheWire) {
    ASSERT_TRUE(driver->CashBalanceReport());
    const std::string esc = "\x1b";
    ASSERT_EQ(line->writes.size(), 4u);
    EXPECT_EQ(line->writes[0], esc + "P1#e" + wire::checkCode("1#e") + esc + "\\");
    EXPECT_EQ(line->writes[1], "\x05");
    EXPECT_EQ(line->writes[2], "\x1b\x50\x23\x74\x41\x38\x1b\x5c");
    EXPECT_EQ(line->writes[3], "\x05");
    // Commands without check code, and the packet helper.
    ASSERT_TRUE(driver->OpenDrawer(0));
    EXPECT_EQ(line->writes[line->writes.size() - 2], esc + "P1$d" + esc + "\\");
    EXPECT_EQ(driver->Packet("", true, true), esc + "PFF" + esc + "\\");
    EXPECT_EQ(driver->Packet("#t", true, false), "#tA8");
    EXPECT_EQ(driver->Checksum("#t"), "A8");
}

TEST_F(DruvexPL, ReceiptCycle) {
    driver->SectionPut(TextSection::Header, 0, "Shop\nAddress");
    driver->SectionPut(TextSection::Footer, 0, "Thanks");
    driver->SectionPut(TextSection::Cashier, 0, "  K1 ");
    ASSERT_TRUE(driver->OpenReceipt());
    EXPECT_EQ(LastCommand(), "0;2$hShop\rAddress\r");
    EXPECT_EQ(driver->ItemLineNumber(), 1);
    ASSERT_TRUE(driver->ReceiptItem(
        "\xa3\xf3"
        "d\x9f",
        "A", Currency::parse("1.5"), 2, "szt", Currency::parse("3"), Currency(), 0));
    EXPECT_EQ(LastCommand(),
              "1$l\x9c\xa2"
              "d\xa6\r2szt\rA/1.5/3/");
    // A negative quantity cancels: line 0, absolute quantity and value.
    ASSERT_TRUE(driver->ReceiptItem("Milk", "B", Currency::parse("2.3"), -2, "l",
                                    Currency::parse("-4.6"), Currency(), 0));
    EXPECT_EQ(LastCommand(), "0$lMilk\r2l\rB/2.3/4.6/");
    EXPECT_EQ(driver->ItemLineNumber(), 3);
    ASSERT_TRUE(driver->CloseReceipt(Currency::parse("20"), Currency::parse("50"),
                                     Currency::parse("12"), 0));
    EXPECT_EQ(LastCommand(), "1;12;1$eK1\rThanks\r50/20/");
    EXPECT_EQ(driver->ItemLineNumber(), 0);

    driver->SectionPut(TextSection::Cashier, 0, "");
    ASSERT_TRUE(driver->CloseReceiptEx(Currency::parse("9"), {}, Currency::parse("-5"), 0));
    EXPECT_EQ(LastCommand(), "1;0;1;0;2;0$e00A\rThanks\r0/9/5/");
}

TEST_F(DruvexPL, InputThePrinterCannotTakeIsRefusedBeforeSending) {
    const struct {
        const char* name;
        std::function<bool()> run;
        int error;  // LastError afterwards; -1: unchanged
    } cases[] = {
        {"12.5 % discount",
         [&] { return driver->CloseReceipt({}, {}, Currency::parse("12.5"), 0); }, -1},
        {"cash discount", [&] { return driver->CloseReceipt({}, {}, Currency::parse("5"), 1); },
         -1},
        {"100 % discount", [&] { return driver->CloseReceipt({}, {}, Currency::parse("100"), 0); },
         -1},
        {"cash discount on CloseReceiptEx",
         [&] { return driver->CloseReceiptEx({}, {}, Currency::parse("5"), 1); }, -1},
        {"item discount",
         [&] {
             return driver->ReceiptItem("A", "A", Currency::parse("1"), 1, "", Currency::parse("1"),
                                        Currency::parse("1"), 0);
         },
         -1},
        {"no tax rate in use", [&] { return driver->ProgramTaxRatesEx({}, nullptr, nullptr); }, -1},
        {"line break in a name",
         [&] { return driver->ReceiptItem("A\r1", "A", Currency::parse("1"), 1, "", {}, {}, 0); },
         ofpeTextError},
        {"ESC in a header", [&] { return driver->ProgramHeader("a\x1b\\b", 0, 0); }, ofpeTextError},
        {"ESC in a display text", [&] { return driver->DisplayText("a\x1b\\b"); }, ofpeTextError},
        {"ESC on the external display",
         [&] { return driver->DisplayTextEx(0, "a\x1b=b", 1, false); }, ofpeTextError},
        {"quantity not a number",
         [&] { return driver->ReceiptItem("A", "A", Currency::parse("1"), NAN, "", {}, {}, 0); },
         ofpeValueError},
    };
    for (const auto& c : cases) {
        driver->OpenReceipt();  // leaves LastError 0
        line->writes.clear();
        EXPECT_FALSE(c.run()) << c.name;
        EXPECT_TRUE(line->writes.empty()) << c.name;
        EXPECT_EQ(driver->LastError(), c.error == -1 ? ofpeNone : c.error) << c.name;
    }
}

TEST_F(DruvexPL, RefusedCommandFetchesAndMapsTheNativeError) {
    printer->refuse = [](const std::string& p) {
        return p.find("$l") != std::string::npos ? 17 : 0;
    };
    ASSERT_TRUE(driver->OpenReceipt());
    EXPECT_FALSE(
        driver->ReceiptItem("A", "A", Currency::parse("1"), 1, "", Currency::parse("1"), {}, 0));
    EXPECT_EQ(printer->payloads.back(), "#s");
    EXPECT_EQ(driver->LastNativeError(), 17);
    EXPECT_EQ(driver->LastError(), ofpeValueError);
    EXPECT_FALSE(driver->LastCmdOK());
    EXPECT_EQ(driver->GetNativeErrorMessage(), "Invalid quantity (17)");
    EXPECT_EQ(driver->ItemLineNumber(), 1);
}

TEST_F(DruvexPL, UnreadableStatusNeverTurnsAFailureIntoSuccess) {
    // CMD clear, and the full status asked for the reason is no frame.
    printer->refuse = [](const std::string& p) { return p == "#r" ? 5 : 0; };
    printer->statusReply = "garbage\\";
    EXPECT_FALSE(driver->DailyReport());
    EXPECT_EQ(driver->LastError(), ofpeCommandError);
    EXPECT_EQ(driver->LastNativeError(), -1);

    // Enveloped variant, where the full status alone decides: a command that went well before
    // must not lend its success to the next one.
    printer = std::make_unique<test::ScriptedPrinter>(*line);
    printer->envelopes = true;
    driver->SetHuginSveda(true);
    ASSERT_TRUE(driver->CashBalanceReport());
    printer->statusReply = "garbage\\";
    EXPECT_FALSE(driver->CashBalanceReport());
    EXPECT_EQ(driver->LastError(), ofpeCommandError);
}

TEST_F(DruvexPL, NativeErrorTable) {
    const struct {
        int native;
        int error;
        const char* message;
    } cases[] = {{-1, ofpeFeatureNotSupported, "Unknown error code (-1)"},
                 {0, ofpeNone, "None (0)"},
                 {8, ofpeReportNeeded, "Sale registers must be reseted - daily report needed (8)"},
                 {28, ofpePrinterValueOverflow, "Total overflow (28)"},
                 {37, ofpeUserCancel, "Operation cancelled by the user (37)"},
                 {39, ofpeDataError, "Invalid tax rate symbol (39)"},
                 {40, ofpeUnknownError, "Unknown error code (40)"}};
    for (const auto& c : cases) {
        EXPECT_EQ(driver->MapNativeError(c.native), c.error) << c.native;
        printer->refuse = [&](const std::string&) { return c.native; };
        driver->DailyReport();
        EXPECT_EQ(driver->GetNativeErrorMessage(), c.message) << c.native;
    }
}

TEST_F(DruvexPL, FullStatusFillsRatesTotalsAndStatus) {
    ASSERT_TRUE(driver->RefreshPrinterInfo());
    const auto& rates = driver->PrnTaxRates();
    EXPECT_EQ(rates.TAXRates[0], 22);
    EXPECT_EQ(rates.TAXRates[2], 0);
    EXPECT_EQ(rates.TAXRates[3], kTaxRateUnused);
    EXPECT_EQ(rates.TAXRates[5], kTaxRateExempt);
    EXPECT_EQ(rates.TAXRates[6], kTaxRateUnused);
    EXPECT_EQ(rates.TAXRatesUsed, 6);
    const auto& totals = driver->PrnSaleTotals();
    EXPECT_EQ(totals.Totals[0], Currency::parse("10"));
    EXPECT_EQ(totals.Totals[1], Currency::parse("20"));
    EXPECT_EQ(totals.TotalCash, Currency::parse("30"));
    EXPECT_EQ(totals.TotalsUsed, 6);
    EXPECT_EQ(driver->ReceiptCount(), 3);
    EXPECT_EQ(driver->PrinterIDNo(), "UNIQ123");
    EXPECT_EQ(driver->LastRecordDate(), Date(2009, 3, 7));
    EXPECT_TRUE(driver->PrinterIsFiscal());
    EXPECT_TRUE(driver->LastCmdOK());
    EXPECT_EQ(driver->PrnStatus().IDNo, "UNIQ123");
    EXPECT_EQ(driver->PrnStatus().ReceiptCount, 3);

    // Seven rates: the seventh total is G and no J follows.
    printer->statusReply = "\x1bP2#X0;1;0;1;0;0;9;3;7/1/2/3/4/5/6/7/8/1/2/3/4/5/6/7/99/ID\x1b\\";
    ASSERT_TRUE(driver->RefreshPrinterInfo());
    EXPECT_EQ(driver->PrnSaleTotals().Totals[6], Currency::parse("7"));
    EXPECT_EQ(driver->PrnSaleTotals().Totals[9], Currency());
    EXPECT_EQ(driver->PrnSaleTotals().TotalCash, Currency::parse("99"));
}

TEST_F(DruvexPL, BadStatusRepliesChangeNothing) {
    ASSERT_TRUE(driver->RefreshPrinterInfo());
    const auto before = driver->PrnSaleTotals();
    for (const std::string& bad :
         {std::string("\x1bP1#X0;1;0\x1b\\"), std::string("\x1bP1#Xz;1;0;1;0;0;9;3;7/\x1b\\"),
          std::string("\x1bP1#X0;1;0;1;0;0;9;3;7/22/x/7/\x1b\\"),
          std::string("\x1bP1#X0;1;0;1;0;0;9;3;7/1/2/3/4/5/6/7/8/9/1/2/3/4/5/6/7/8/9/1/2/3/4/") +
              "5/6/7/8/9/\x1b\\"}) {
        printer->statusReply = bad;
        EXPECT_FALSE(driver->RefreshPrinterInfo()) << bad;
        EXPECT_EQ(driver->LastError(), ofpeDataError);
        EXPECT_EQ(driver->PrnSaleTotals(), before);
        EXPECT_EQ(driver->PrinterIDNo(), "UNIQ123");
    }
    printer->statusReply = "no frame\\";
    EXPECT_TRUE(driver->RefreshPrinterInfo());
    EXPECT_EQ(driver->LastNativeError(), -1);
}

TEST_F(DruvexPL, ClockAndDleStatus) {
    double clock = 0;
    ASSERT_TRUE(driver->ReadClock(clock));
    EXPECT_EQ(fromAutomationDate(clock), (DateTime{2009, 3, 7, 14, 5, 30}));
    EXPECT_EQ(printer->payloads, std::vector<std::string>{"#c"});

    for (const char* bad : {"\x1bP1#C9;13;7;14;5;30\x1b\\", "\x1bP1#C2147483647;3;7;14;5;30\x1b\\",
                            "\x1bP1#C9;3;7\x1b\\"}) {
        printer->clockReply = bad;
        EXPECT_FALSE(driver->ReadClock(clock)) << bad;
        EXPECT_EQ(driver->LastError(), ofpeDataError) << bad;
    }

    bool online = false, paper = false, error = true;
    printer->dleByte = 0x76;
    ASSERT_TRUE(driver->ReadDLEStatus(online, paper, error));
    EXPECT_TRUE(online && paper && !error);
    printer->dleByte = 0x26;
    EXPECT_FALSE(driver->ReadDLEStatusV(online, paper, error));
}

TEST_F(DruvexPL, LineFailures) {
    printer->silent = true;
    EXPECT_FALSE(driver->DailyReport());
    EXPECT_EQ(driver->LastError(), ofpeCommunicationTimeout);

    line->open = false;
    line->writes.clear();
    EXPECT_FALSE(driver->DailyReport());
    EXPECT_TRUE(line->writes.empty());
    EXPECT_EQ(driver->GetLastErrorMessage(), "Unknown error code (16)");
}

TEST_F(DruvexPL, CustomerDisplay) {
    EXPECT_TRUE(driver->DisplayTextEx(4, "x", 1, false));
    EXPECT_TRUE(line->writes.empty());

    driver->SetUseExternalDisplay(true);
    EXPECT_EQ(printer->raw, (std::vector<std::string>{"\x1b=\x03",
                                                      "\x1b"
                                                      "cJ\x1b"
                                                      "fJ",
                                                      "\x1bQD\r"}));
    printer->raw.clear();
    driver->OpenReceipt();
    driver->ReceiptItem("Bread", "A", Currency::parse("2.5"), 2, "", Currency::parse("5"), {}, 0);
    ASSERT_GE(printer->raw.size(), 4u);
    EXPECT_EQ(printer->raw[printer->raw.size() - 4], "\x1bQABread           2.50\r");
    EXPECT_EQ(printer->raw.back(), "\x1bQBSuma:           5.00\r");
    EXPECT_EQ(driver->LastError(), ofpeNone);
    // The labels reach the display in its code page.
    ASSERT_TRUE(driver->CloseReceipt(Currency::parse("5"), Currency::parse("7"), {}, 0));
    ASSERT_GE(printer->raw.size(), 4u);
    EXPECT_EQ(printer->raw[printer->raw.size() - 4],
              "\x1bQADo zap\x88"
              "aty:     5.00\r");
    EXPECT_EQ(printer->raw.back(), "\x1bQBReszta:         2.00\r");
}

TEST(CustomerDisplayLine, AlignsOrCutsTheLabel) {
    test::FixedLocale locale(LocaleSettings{',', '-', "yyyy-MM-dd"});
    EXPECT_EQ(DisplayLine("Suma:", Currency::parse("12.5")), "Suma:          12,50");
    EXPECT_EQ(DisplayLine("A very long article name", Currency::parse("1234.5")),
              "A very long  1234,50");
}

TEST_F(DruvexPL, EnvelopedVariantAsksTheFullStatus) {
    printer->envelopes = true;
    driver->SetHuginSveda(true);
    ASSERT_TRUE(driver->CashPaid(Currency::parse("1"), 0));
    EXPECT_EQ(printer->payloads, (std::vector<std::string>{"1#e", "#s", "#i1/", "#s"}));
    printer->refuse = [](const std::string& p) { return p == "#t" ? 35 : 0; };
    EXPECT_FALSE(driver->CashBalanceReport());
    EXPECT_EQ(driver->LastError(), ofpeCommandError);
    EXPECT_EQ(driver->LastNativeError(), 35);
}

}  // namespace
}  // namespace tarq
