// The export variants of the first model: DRUVEX VE 1.0 and XT9k RO 1.0.
#include <gtest/gtest.h>

#include "driverlib/drivers/druvex_ro_printer.h"
#include "driverlib/drivers/druvex_ve_printer.h"
#include "tests/support/driver_fixtures.h"

namespace tarq {
namespace {

using test::Date;
using test::DriverOnFakeLine;

template <class D>
class ExportModel : public ::testing::Test, public DriverOnFakeLine<D> {};

using DruvexVE = ExportModel<TTarqDruvexVEPrinterDM>;
using XT9kRO = ExportModel<TTarqDruvexROPrinterDM>;

TEST_F(DruvexVE, TwoHeaderSectionsAndReturnReceipts) {
    EXPECT_EQ(driver->SectionCount(TextSection::Header), 2);
    driver->SectionPut(TextSection::Header, 0, "Shop");
    ASSERT_TRUE(driver->OpenReceipt());
    EXPECT_EQ(LastCommand(), "0;1;0$hShop\r");
    EXPECT_EQ(driver->ItemLineNumber(), 1);
    driver->SectionPut(TextSection::Header, 1, "L1\nL2");
    ASSERT_TRUE(driver->OpenReceiptEx(1, 0, 0));
    EXPECT_EQ(LastCommand(), "0;1;2$jL1\rL2\rShop\r");

    for (int type : {2, 3, 7}) {
        line->writes.clear();
        EXPECT_FALSE(driver->OpenReceiptEx(type, 0, 0)) << type;
        EXPECT_EQ(driver->LastError(), ofpeFeatureNotSupported) << type;
        EXPECT_TRUE(line->writes.empty()) << type;
    }
}

TEST_F(DruvexVE, CommandsOfItsOwn) {
    ASSERT_TRUE(driver->ProgramIDNo("123", 1, 5, ""));
    EXPECT_EQ(LastCommand(), "$i123/");
    ASSERT_TRUE(driver->ProgramIDNo("123", 0, 5, ""));
    EXPECT_EQ(LastCommand(), "5$n123/");
    EXPECT_FALSE(driver->ProgramIDNo("123", 2, 5, ""));
    EXPECT_EQ(driver->LastError(), ofpeFeatureNotSupported);
    ASSERT_TRUE(driver->PeriodicalReportByNo(5, 9, 1));
    EXPECT_EQ(LastCommand(), "1#o5/9/");
    // Texts go out unconverted.
    ASSERT_TRUE(driver->OpenReceipt());
    ASSERT_TRUE(
        driver->ReceiptItem("\xa3\xf3"
                            "d\x9f",
                            "A", Currency::parse("1"), 1, "", Currency::parse("1"), {}, 0));
    EXPECT_EQ(LastCommand(),
              "1$l\xa3\xf3"
              "d\x9f\r1\rA/1/1/");
}

TEST_F(DruvexVE, FullStatusCarriesReturnTotals) {
    // Two rates: 3 * 2 + 5 = 11 "/" (date, 2 rates, count, 2 + J sales, 2 + J returns, cash).
    printer->statusReply = std::string("\x1bP1#X0;1;0;1;0;0;9;3;7/22/7/4/10/20/1/2/3/0/50/VE001") +
                           std::string("\0junk", 5) + "\x1b\\";
    ASSERT_TRUE(driver->RefreshPrinterInfo());
    EXPECT_EQ(driver->PrnTaxRates().TAXRatesUsed, 2);
    EXPECT_EQ(driver->ReceiptCount(), 4);
    EXPECT_EQ(driver->PrnSaleTotals().Totals[1], Currency::parse("20"));
    EXPECT_EQ(driver->PrnSaleTotals().Totals[9], Currency::parse("1"));
    EXPECT_EQ(driver->PrnSaleTotals().TotalCash, Currency::parse("50"));
    EXPECT_EQ(driver->PrnReturnTotals().Totals[0], Currency::parse("2"));
    EXPECT_EQ(driver->PrnReturnTotals().Totals[1], Currency::parse("3"));
    EXPECT_EQ(driver->PrinterIDNo(), "VE001");
    const std::string message = driver->GetStatusMessage();
    EXPECT_NE(message.find("\r\nCash = 50\r\nReturn A = 2\r\nReturn B = 3\r\n"), std::string::npos);
    EXPECT_EQ(message.substr(message.size() - 14), "\r\nReturn J = 0");
}

TEST_F(XT9kRO, DayFirstDatesAndTwoFooterSections) {
    EXPECT_EQ(driver->SectionCount(TextSection::Footer), 2);
    ASSERT_TRUE(driver->ProgramClock(Date(2009, 3, 7, 14, 5)));
    EXPECT_EQ(LastCommand(), "7;3;9;14;5;0$c");
    ASSERT_TRUE(driver->PeriodicalReport(Date(2009, 3, 7), Date(2009, 3, 1), 0));
    EXPECT_EQ(LastCommand(), "1;3;9;7;3;9#o");

    driver->SectionPut(TextSection::Footer, 0, "F0");
    driver->SectionPut(TextSection::Footer, 1, "F1a\nF1b");
    ASSERT_TRUE(driver->OpenReceipt());
    ASSERT_TRUE(driver->CloseReceipt(Currency::parse("10"), Currency::parse("20"),
                                     Currency::parse("5"), 0));
    EXPECT_EQ(LastCommand(), "1;5;1;2$e00A\rF0\rF1a\rF1b\r20/10/");
    EXPECT_EQ(driver->ItemLineNumber(), 0);

    ASSERT_TRUE(driver->ProgramIDNo("123", 0, 1, "Line1\nLine2"));
    EXPECT_EQ(LastCommand(),
              "1$nLine1\rLine2\r\xff"
              "123/");
}

TEST_F(XT9kRO, CloseReceiptExIsRefusedWithoutWriting) {
    line->writes.clear();
    EXPECT_FALSE(driver->CloseReceiptEx(Currency::parse("1"), {}, {}, 0));
    EXPECT_TRUE(line->writes.empty());
}

TEST_F(XT9kRO, ReadClockSetsModeAndChecksStatusAfterTheReply) {
    printer->clockReply = "\x1bP1#C7;3;2009;14;5;30\x1b\\";
    double clock = 0;
    ASSERT_TRUE(driver->ReadClock(clock));
    EXPECT_EQ(fromAutomationDate(clock), (DateTime{2009, 3, 7, 14, 5, 30}));
    EXPECT_EQ(printer->payloads, (std::vector<std::string>{"1#e", "#c"}));
    EXPECT_EQ(line->writes.back(), "\x05");

    printer->refuse = [](const std::string& p) { return p == "#c" ? 5 : 0; };
    EXPECT_FALSE(driver->ReadClock(clock));
    EXPECT_EQ(driver->LastNativeError(), 5);
    EXPECT_EQ(driver->LastError(), ofpeCommandError);
}

TEST_F(XT9kRO, EnvelopedVariantPollsWithEnq) {
    // Not a DRUVEX model: commands are confirmed by the ENQ poll, in envelopes.
    printer->envelopes = true;
    driver->SetHuginSveda(true);
    ASSERT_TRUE(driver->CashPaid(Currency::parse("1"), 0));
    EXPECT_EQ(printer->payloads, (std::vector<std::string>{"1#e", "#i1/"}));
    printer->clockReply = "\x1bP1#C7;3;9;14;5;30\x1b\\";
    double clock = 0;
    ASSERT_TRUE(driver->ReadClock(clock));
}

TEST_F(XT9kRO, RepliesAreReadDayFirstWithTheCenturyRule) {
    const struct {
        const char* date;  // day;month;year as the model sends it
        DateTime expected;
    } clocks[] = {{"7;3;9", {2009, 3, 7, 14, 5, 30}},
                  {"31;12;99", {1999, 12, 31, 14, 5, 30}},
                  {"7;3;2009", {2009, 3, 7, 14, 5, 30}}};
    for (const auto& c : clocks) {
        printer->clockReply = std::string("\x1bP1#C") + c.date + ";14;5;30\x1b\\";
        double clock = 0;
        ASSERT_TRUE(driver->ReadClock(clock)) << c.date;
        EXPECT_EQ(fromAutomationDate(clock), c.expected) << c.date;
    }
    printer->statusReply = "\x1bP1#X0;1;0;1;0;0;25;12;8/22/7/0/101/101/100/3/" +
                           std::string("10/20/0/0/0/0/0/30/UNIQ123") + "\x1b\\";
    ASSERT_TRUE(driver->RefreshPrinterInfo());
    EXPECT_EQ(driver->LastRecordDate(), Date(2008, 12, 25));
}

}  // namespace
}  // namespace tarq
