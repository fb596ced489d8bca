#include "fpsim_fixture.h"

using namespace tarq;
using namespace tarq::fpsim;
using namespace tarq::fpsim::testing;

namespace {

class ReceiptTest : public PrinterTest {
protected:
    ReceiptTest() {
        run("1$n1234567890/");
        run("0;1$hTable 4\r");
    }
    std::vector<Currency> perRate() { return state().receipt.open->perRate(); }
};

TEST_F(ReceiptTest, ItemsAreNumberedVoidedAndSummedPerRate) {
    EXPECT_EQ(run("1$lBread\r2szt\rA/1.5/3/"), 0);
    EXPECT_EQ(run("2$lMilk\r1\rB/2.35/2.35/"), 0);
    EXPECT_EQ(run("3$lCheese\r0.333kg\rA/10/3.33/"), 0);
    EXPECT_EQ(run("0$lBread\r1szt\rA/1.5/1.5/"), 0);  // void of one loaf
    const auto rates = perRate();
    EXPECT_EQ(rates[0], Currency::parse("4.83"));
    EXPECT_EQ(rates[1], Currency::parse("2.35"));
    EXPECT_EQ(state().receipt.open->nextLineNumber(), 5);
    EXPECT_EQ(run("1$e00A\r10/7.18/"), 0);
    auto s = state();
    EXPECT_FALSE(s.receipt.open);
    EXPECT_EQ(s.totals.daily[0], Currency::parse("4.83"));
    EXPECT_EQ(s.totals.cash, Currency::parse("7.18"));
    EXPECT_EQ(s.totals.dailyReceipts, 1);
}

TEST_F(ReceiptTest, RefusesItemsThatBreakTheRules) {
    run("1$lBread\r2\rA/1.5/3/");
    struct Case {
        const char* payload;
        int error;
    } cases[] = {
        {"3$lBread\r1\rA/1/1/", 23},       // line number skips ahead
        {"1$lBread\r1\rA/1/1/", 23},       // line number repeats
        {"2$l\r1\rA/1/1/", 16},            // no name
        {"2$lBread\r0\rA/1/0/", 17},       // zero quantity
        {"2$lBread\rx\rA/1/1/", 17},       // no quantity
        {"2$lBread\r1\rG/1/1/", 18},       // no such letter
        {"2$lBread\r1\rE/1/1/", 18},       // unused rate
        {"2$lBread\r1\rAB/1/1/", 18},      // two letters
        {"2$lBread\r1\rA/0/0/", 19},       // zero price
        {"2$lBread\r1\rA/1,5/1.5/", 19},   // comma is not the wire's separator
        {"2$lBread\r3\rA/1.5/4/", 20},     // value is not price times quantity
        {"0$lBread\r3\rA/1.5/4.5/", 22},   // void of more than was sold
        {"0$lButter\r1\rA/1.5/1.5/", 22},  // void of something not sold
        {"2$lBread\r1\rA/1/", 3},          // value missing
        {"2;1$lBread\r1\rA/1/1/", 3},      // one parameter too many
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.payload), c.error) << c.payload;
    EXPECT_EQ(perRate()[0], Currency::fromUnits(3));  // nothing refused changed the receipt
    EXPECT_EQ(run("2$lBread\r1\rA/1.5/1.5/"), 0);
}

// The printer keeps every line to match voids, so a host that never closes cannot grow it forever.
TEST_F(ReceiptTest, ReceiptHoldsABoundedNumberOfLines) {
    int line = 1;
    while (line < 100'000 && run(std::to_string(line) + "$lA\r1\rA/1/1/") == 0)
        ++line;
    EXPECT_EQ(lastError(), 23);
    EXPECT_EQ(line, 5001);
    EXPECT_EQ(run("0$lA\r1\rA/1/1/"), 23);  // a void is a line too
    EXPECT_EQ(run("1$e00A\r0/5000/"), 0);
}

TEST_F(ReceiptTest, CloseAppliesWholePercentDiscountPerRate) {
    run("1$lA\r1\rA/10.05/10.05/");
    run("2$lB\r1\rB/0.05/0.05/");
    // 10.05 - 1.21 (12% rounded) + 0.05 - 0.01 = 8.88
    EXPECT_EQ(run("1;12;0$e00A\r8.88/8.89/"), 27);
    EXPECT_EQ(run("1;12;0$e00A\r8.87/8.88/"), 26);  // paid less than the total
    EXPECT_EQ(run("1;100;0$e00A\r0/8.88/"), 4);
    EXPECT_EQ(run("1;12;1$e00A\rThank you\r20/8.88/"), 0);
    EXPECT_EQ(state().totals.daily[0], Currency::parse("8.84"));
    const auto roll = printer.roll();
    for (const char* text : {"RABAT 12%", "SUMA PLN", "8,88", "RESZTA", "11,12", "Thank you",
                             "Table 4", "NR UNIKATOWY"})
        EXPECT_NE(roll.find(text), std::string::npos) << text;
}

TEST_F(ReceiptTest, CloseWithDiscountKindAndAmountField) {
    run("1$lA\r1\rA/100/100/");
    EXPECT_EQ(run("1;0;0;0;2;0$e00A\r0/110/10/"), 0);  // kind 2: surcharge of 10%
    EXPECT_EQ(state().totals.daily[0], Currency::fromUnits(110));
}

TEST_F(ReceiptTest, OfflineReceiptNeedsTheAnnouncedNumberOfLines) {
    run("0$e");
    EXPECT_EQ(run("2;0$h"), 0);
    run("1$lA\r1\rA/1/1/");
    EXPECT_EQ(run("1$e00A\r0/1/"), 23);
    run("2$lB\r1\rA/1/1/");
    EXPECT_EQ(run("3$lC\r1\rA/1/1/"), 23);
    EXPECT_EQ(run("1$e00A\r0/2/"), 0);
}

TEST_F(ReceiptTest, AbortDiscardsTheReceiptAndCommandsOutsideOneAreRefused) {
    run("1$lA\r1\rA/1/1/");
    EXPECT_EQ(run("#r"), 1031);  // no report while a receipt is open
    EXPECT_EQ(run("0;0$h"), 1031);
    EXPECT_EQ(run("0$e"), 0);
    EXPECT_EQ(enq() & 0x03, 0);  // no receipt, last transaction not finalised
    auto s = state();
    EXPECT_EQ(s.totals.daily[0], Currency{});
    EXPECT_EQ(s.totals.dailyReceipts, 0);
    EXPECT_NE(printer.roll().find("PARAGON ANULOWANY"), std::string::npos);
    struct Case {
        const char* payload;
        int error;
    } cases[] = {
        {"0$e", 29}, {"1$e00A\r0/0/", 29}, {"1$lA\r1\rA/1/1/", 21}, {"2$e", 4}, {"$e", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.payload), c.error) << c.payload;
}

TEST_F(PrinterTest, DailyReportWritesAFiscalRecordAndClearsTheTotals) {
    run("1$n1234567890/");
    run("0;0$h");
    run("1$lA\r1\rA/5/5/");
    run("1$e00A\r0/5/");
    EXPECT_EQ(run("#r"), 0);
    auto s = state();
    ASSERT_EQ(s.fiscal.records.size(), 1u);
    EXPECT_EQ(s.fiscal.records[0].totals[0], Currency::fromUnits(5));
    EXPECT_EQ(s.totals.daily[0], Currency{});
    EXPECT_EQ(s.totals.cash, Currency::fromUnits(5));
    EXPECT_EQ(run("24;3;1;24;3;31#o"), 0);
    EXPECT_EQ(run("24;3;31;24;3;1#o"), 7);
    EXPECT_NE(printer.roll().find("RAPORT OKRESOWY"), std::string::npos);
    EXPECT_EQ(run("24;3;6;10;0;0$c"), 7);  // before the last fiscal record
    EXPECT_EQ(run("24;2;30;10;0;0$c"), 7);
    EXPECT_EQ(run("24;3;8;10;5;0$c"), 0);
    EXPECT_EQ(send("#c", false), reply("1#C24;3;8;10;5;0"));
}

TEST_F(PrinterTest, ProgrammingFollowsTheFiscalRules) {
    struct Case {
        const char* payload;
        int error;
    } cases[] = {
        {"$p23/8/", 0},
        {"$p101/101/", 11},
        {"$p1/2/3/4/5/6/7/", 11},
        {"$px/", 4},
        {"0$f\xFF", 12},
        {"0$fSHOP\r", 3},
        {"$n/", 4},
        {"2$n1/", 4},
        {"0$n123/", 0},
        {"1$n1234567890/", 0},
        {"1$n1/", 13},
        {"0$fNEW\r\xFF", 14},
        {"#d5/", 32},
        {"#i5/", 0},
        {"#d2/", 0},
        {"#i-1/", 26},
        {"#kMorning\rAnn\r", 0},
        {"#k\rAnn\r", 33},
        {"#kMorning\r", 34},
        {"1$d", 0},
        {"3$d", 4},
        {"2$dHello", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.payload), c.error) << c.payload;
    EXPECT_EQ(state().totals.cash, Currency::fromUnits(3));
    EXPECT_EQ(state().status.display, "Hello");
    // Rates cannot change while the registers hold sales.
    run("0;0$h");
    run("1$lA\r1\rA/5/5/");
    run("1$e00A\r0/5/");
    EXPECT_EQ(run("$p5/"), 8);
}

TEST_F(PrinterTest, PaperRollShowsPolishTextInUtf8) {
    run("0;0$h");
    run("1$l\x9C\xA2"
        "d\xA6\r1\rA/2/2/");  // "Łódź" in Mazovia
    run("1$e00A\r0/2/");
    const auto roll = printer.roll();
    EXPECT_NE(roll.find("Łódź"), std::string::npos) << roll;
    EXPECT_NE(roll.find("NIEFISKALNY"), std::string::npos);
    EXPECT_NE(roll.find("PTU A 23%"), std::string::npos);
}

}  // namespace

namespace {

// The export models take texts in the system code page unconverted; only the PL model's come in
// Mazovia. "Łódź" reads the same on every roll.
TEST(PaperRollCodePage, FollowsTheModelsTextEncoding) {
    struct Case {
        const PrinterModel* model;
        std::string name;
    } cases[] = {
        {&model("DRUVEX PL 1.0"),
         "\x9C\xA2"
         "d\xA6"},
        {&model("DRUVEX VE 1.0"),
         "\xA3\xF3"
         "d\x9F"},
        {&model("XT9k RO 1.0"),
         "\xA3\xF3"
         "d\x9F"},
    };
    for (const auto& c : cases) {
        VirtualPrinterOptions options;
        options.model = c.model;
        VirtualPrinter printer(options);
        printer.feed(frame("$p23/"));
        printer.feed(frame("0;0$h"));
        printer.feed(frame("1$l" + c.name + "\r1\rA/2/2/"));
        EXPECT_NE(printer.roll().find("Łódź"), std::string::npos) << c.model->name;
    }
}

}  // namespace
