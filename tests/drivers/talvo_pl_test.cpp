/*
 * Tests the PL2, PL3 and PL4 drivers (TalvoPL is the PL4 one) and the fiscal-memory reply parser.
 * Most tests compare the exact payload a call writes on the fake line. Others drive the fake
 * printer through its hooks: statusReply sets the status answer, refuse maps a payload to a native
 * error code and answer maps a payload to a framed reply. Refusal tests clear the payload record,
 * make the call and use NothingSent to show that only status polls went out. The parser test feeds
 * ParseFiscalMemoryReply framed bodies directly, without a driver.
 */
#include "driverlib/drivers/talvo_pl_printer.h"

#include <gtest/gtest.h>

#include <functional>

#include "driverlib/drivers/talvo_replies.h"
#include "driverlib/objects/card_transaction.h"
#include "driverlib/objects/cashier_report.h"
#include "driverlib/objects/fiscal_memory_record.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/receipt_summary.h"
#include "driverlib/objects/variant_list.h"
#include "platform/codepage.h"
#include "tests/support/driver_fixtures.h"

namespace tarq {
namespace {

using test::Date;
using test::DriverOnFakeLine;

// Replies are framed as ESC "P" body ESC "\", and the parser rejects bodies without that frame.
const std::string ESC = "\x1b";

// Fixture template, so one NothingSent helper serves every driver class.
template <class D>
class OnFakeLine : public ::testing::Test, public DriverOnFakeLine<D> {
protected:
    // Nothing but the status polls went out since the last check.
    bool NothingSent() {
        const bool none = this->printer->Commands().empty();
        this->printer->payloads.clear();
        return none;
    }
};

using DruvexPL2 = OnFakeLine<TTarqDruvexPL2PrinterDM>;
using DruvexPL3 = OnFakeLine<TTarqDruvexPL3PrinterDM>;
using TalvoPL = OnFakeLine<TTarqDruvexPL4PrinterDM>;

// Builds a variant list of texts for the non-fiscal printout calls.
Ref<ITarqFPVariantList> List(std::initializer_list<const char*> texts) {
    auto list = makeRef<ITarqFPVariantList>();
    for (const char* text : texts)
        list->Add(Variant(text));
    return list;
}

// Shows how discount value and type pick the flag after the line kind: zero sends no flag and no
// discount field, 0.5 with type 0 gives 2, -0.5 with type 0 gives 4, type 1 gives 1 and -0.5 with
// type 7 gives 2; the value is always sent unsigned.
TEST_F(DruvexPL2, ItemDiscountKinds) {
    const struct {
        const char* discount;
        int type;
        const char* payload;
    } cases[] = {
        {"0", 0, "1$lMleko\r1szt\rA/2.5/2.5/"},
        {"0.5", 0, "1;2$lMleko\r1szt\rA/2.5/2.5/0.5/"},
        {"-0.5", 0, "1;4$lMleko\r1szt\rA/2.5/2.5/0.5/"},
        {"0.5", 1, "1;1$lMleko\r1szt\rA/2.5/2.5/0.5/"},
        {"-0.5", 7, "1;2$lMleko\r1szt\rA/2.5/2.5/0.5/"},
    };
    for (const auto& c : cases) {
        // A receipt is opened for every case so each item is sent as a sold line.
        driver->OpenReceipt();
        ASSERT_TRUE(driver->ReceiptItem("Mleko", "A", Currency::parse("2.5"), 1, "szt",
                                        Currency::parse("2.5"), Currency::parse(c.discount),
                                        c.type));
        EXPECT_EQ(LastCommand(), c.payload) << c.discount << " " << c.type;
    }
    // A cancelled line goes out as line 0 with absolute quantity and value.
    ASSERT_TRUE(driver->ReceiptItem("Mleko", "A", Currency::parse("2.5"), -2, "szt",
                                    Currency::parse("-5"), Currency(), 0));
    // Quantity -2 and value -5 go out as "2szt" and "5/".
    EXPECT_EQ(LastCommand(), "0$lMleko\r2szt\rA/2.5/5/");
}

TEST_F(DruvexPL2, CloseWithAmountDiscountIsRefusedUnsent) {
    // The non-ASCII footer byte is converted to the printer's code page, as the expected "\x91"
    // shows.
    driver->SectionPut(TextSection::Footer, 0,
                       "Dzi\xea"
                       "kujemy");
    ASSERT_TRUE(driver->CloseReceipt(Currency::parse("10"), Currency::parse("20"),
                                     Currency::parse("-1"), 0));
    // The -1 discount is sent as "1/" after cash 20 and total 10.
    EXPECT_EQ(LastCommand(), "1;0;1;0;2;0$e00A\rDzi\x91kujemy\r20/10/1/");
    printer->payloads.clear();
    // Discount type 1 with a value of 1 is refused with ofpeDataError before anything is written.
    EXPECT_FALSE(driver->CloseReceipt(Currency::parse("10"), Currency::parse("20"),
                                      Currency::parse("1"), 1));
    EXPECT_EQ(driver->LastError(), ofpeDataError);
    EXPECT_TRUE(NothingSent());
}

// Log-out must send the names that were logged in, not those set later by ChangeLoginInfo.
TEST_F(DruvexPL3, LogOutSendsTheLoggedInValuesAfterAnOverride) {
    ASSERT_TRUE(driver->CashierLogIn("Jan", "Kasa 1"));
    EXPECT_EQ(LastCommand(), "0#pJan\rKasa 1\r");
    ASSERT_TRUE(driver->ChangeLoginInfo("Ewa", "Kasa 2"));
    EXPECT_EQ(driver->SectionGet(TextSection::Cashier, 1), "Ewa");
    ASSERT_TRUE(driver->CashierLogOut());
    EXPECT_EQ(LastCommand(), "0#qJan\rKasa 1\r");
    EXPECT_EQ(driver->SectionGet(TextSection::Cashier, 1), "");
    EXPECT_EQ(driver->SectionGet(TextSection::Cashier, 2), "");
}

// With no footer set, five empty lines stand in for it before the card name.
TEST_F(DruvexPL3, CloseWithEmptyFooterPadsFiveLines) {
    auto summary = makeRef<ITarqFPReceiptSummary>();
    summary->Amounts->Add(ofpatTotal, "", Currency::parse("12.5"), "");
    summary->Amounts->Add(ofpatCash, "", Currency::parse("20"), "");
    // A card amount of zero still sends its name "Visa".
    summary->Amounts->Add(ofpatCard, "Visa", Currency::parse("0"), "");
    summary->Amounts->Add(ofpatRest, "", Currency::parse("7.5"), "");
    // The negative discount goes out unsigned as "3".
    summary->DiscountValue = -3;
    summary->EndType = 2;
    ASSERT_TRUE(driver->CloseReceiptEx2(summary.get()));
    EXPECT_EQ(LastCommand(),
              "0;2;0;2;1;0;0;0;0;0;1$x00A\r\r\r\r\r\rVisa\r\r\r12.5/3/20/0/0/0/0/0/7.5/");
    EXPECT_EQ(driver->ItemLineNumber(), 0);
}

// The empty fields ahead of "Visa" are sent as bare carriage returns; the expiry month goes out
// unpadded as "5".
TEST_F(DruvexPL3, CardReceipt) {
    auto card = makeRef<ITarqFPCardTransaction>();
    card->CardName = "Visa";
    card->CardNumber = "1234";
    card->CardExpMonth = 5;
    card->CardExpYear = 27;
    card->Amount = Currency::parse("9.99");
    ASSERT_TRUE(driver->CardReceipt(card.get(), 1, false));
    EXPECT_EQ(LastCommand(), "1;2#g\r\r\r\r\rVisa\r1234\r5\r27\r\r9.99/");
    printer->payloads.clear();
    // Transaction type 2 is refused and nothing goes out.
    card->CardTransactionType = 2;
    EXPECT_FALSE(driver->CardReceipt(card.get(), 1, false));
    EXPECT_TRUE(NothingSent());
}

TEST_F(DruvexPL3, ShiftReportTakesEightCards) {
    auto report = makeRef<ITarqFPCashierReport>();
    // Ten card amounts, 1 to 10, check the cap: only K0 to K7 and amounts 1 to 8 are sent, with
    // count 8 in front.
    for (int i = 0; i < 10; ++i)
        report->Amounts->Add(ofpatCard, "K" + std::to_string(i), Currency::fromUnits(i + 1), "");
    report->Amounts->Add(ofpatCheque, "Cz", Currency::fromUnits(5), "");
    report->Amounts->Add(ofpatCash, "", Currency::fromUnits(1), "");
    report->Amounts->Add(ofpatCash, "", Currency::fromUnits(2), "");
    report->Shift = "Z";
    report->ReceiptCount = 4;
    ASSERT_TRUE(driver->CashierShiftReportEx(report.get()));
    // No cheque names; absent single amounts are empty fields; a later cash replaces an earlier.
    EXPECT_EQ(LastCommand(),
              "8;1;0#fZ\r\rK0\rK1\rK2\rK3\rK4\rK5\rK6\rK7\r\r\r\r\r\r\r"
              "/2/1/2/3/4/5/6/7/8/5/0/0/0/0/0/0/0//////4\r0\r0\r");
}

// Checks one payload for each of a range of PL4 commands.
TEST_F(TalvoPL, CommandPayloads) {
    auto& d = *driver;
    TarqFPTaxRates nine;
    nine.TAXRatesUsed = 9;
    // Only the first seven rates are sent; -2 goes out as 98.99 and -1 as 99.99.
    nine.TAXRates = {23, 8, -2, 5, 0, -1, 7, 9, 9, 9};
    // The rates as the printer reports them once programmed: the outcome check reads them.
    printer->statusReply = "\x1bP2#X0;1;0;1;0;0;9;3;7/23/8/98.99/5/0/99.99/7/3/" +
                           std::string("10/20/0/0/0/0/0/30/UNIQ123") + "\x1b\\";
    const struct {
        const char* name;
        std::function<bool()> run;
        std::string payload;
    } cases[] = {
        {"nine rates send seven", [&] { return d.ProgramTaxRatesEx(nine, nullptr, nullptr); },
         "7$p23/8/98.99/5/0/99.99/7/"},
        {"report by numbers in order", [&] { return d.PeriodicalReportByNo(40, 12, 0); },
         "16#o12/40/"},
        {"report by dates",
         [&] { return d.PeriodicalReport(Date(2009, 3, 7), Date(2009, 3, 1), 2); },
         "9;3;1;9;3;7;6#o"},
        {"discount method 0", [&] { return d.SetDiscountCalculationMethod(0); }, "1$r"},
        {"non-fiscal close keeps three lines",
         [&] {
             return d.CloseNonFiscalPrintout(7, Variant("S1"),
                                             List({"a", "b", "c", "d", "e"}).get());
         },
         "1;7;1;3$wS1\ra\rb\rc\r"},
        {"non-fiscal open", [&] { return d.OpenNonFiscalPrintout(7, 2); }, "0;7;2$w"},
        {"non-fiscal item",
         [&] {
             return d.NonFiscalPrintoutItem(7, 3, List({"x", "y"}).get());
         },
         "7;3$wx\ry\r"},
        {"deposit item 2 ends with a slash",
         [&] { return d.DepositItem2(1, "Butelka", Currency(), 2, "szt", Currency::parse("1.5")); },
         "4$zButelka\r2.00\r1.50/"},
        {"deposit item 2 bare",
         [&] { return d.DepositItem2(0, "", Currency(), 0, "", Currency::parse("1")); },
         "8$z1.00/"},
        {"deposit returned",
         [&] { return d.DepositItem(1, "", Currency(), 1, "", Currency::parse("-0.5")); },
         "10$d0.5/"},
        {"euro payment", [&] { return d.PaymentCashEUR(4.1234, 10, 20.5, 0, 3.25); },
         "99;5$z4.1234\r10\r20.5\r\r3.25\r"},
        {"subtotal discount", [&] { return d.SetSubtotalDiscount(100, 1, -5, 16, "Rabat"); },
         "4;16$Y100.00/-5.00/Rabat\r"},
        {"rate discount", [&] { return d.SetTaxRateDiscount("B", 50, 0, 10, 3, "x"); },
         "1;1;3$L50.00/10.00/"},
        {"fiscal memory by date",
         [&] { return d.SetFirstFiscalMemoryRecordByDate(Date(2024, 5, 6, 7, 8)); },
         "25;24;5;6;7;8;0#s"},
        {"fiscal memory by number", [&] { return d.SetFirstFiscalMemoryRecordByNo(15); },
         "26#s15/"},
        {"service date", [&] { return d.SetPeriodicalServiceDate(30, ""); }, "0$o30/"},
    };
    for (const auto& c : cases) {
        printer->payloads.clear();
        EXPECT_TRUE(c.run()) << c.name;
        EXPECT_EQ(LastCommand(), c.payload) << c.name;
    }
}

// Each case must fail with its LastError and leave nothing on the line.
TEST_F(TalvoPL, RefusalsSendNothing) {
    auto& d = *driver;
    auto transfer = makeRef<ITarqFPAmount>();
    transfer->AmountType = ofpatTransfer;
    transfer->Value = Currency::fromUnits(5);
    const struct {
        const char* name;
        std::function<bool()> run;
        // Some refusals leave ofpeNone rather than an error code.
        int error;  // LastError after the refusal
    } cases[] = {
        {"transfer payment", [&] { return d.PaymentItemEx(transfer.get()); }, ofpeNone},
        {"report by numbers type 2", [&] { return d.PeriodicalReportByNo(1, 2, 2); }, ofpeNone},
        {"report type 6", [&] { return d.PeriodicalReport(Date(2009, 1, 1), Date(2009, 1, 2), 6); },
         ofpeNone},
        {"pay type 2", [&] { return d.CashPaid(Currency::fromUnits(1), 2); }, ofpeNone},
        {"deposit type 3", [&] { return d.DepositItem(3, "", Currency(), 1, "", Currency()); },
         ofpeNone},
        {"discount method 2", [&] { return d.SetDiscountCalculationMethod(2); },
         ofpeParameterError},
        {"range type 2",
         [&] {
             auto record = makeRef<ITarqFPFiscalMemoryRecord>();
             return d.FMReadFirst(record.get(), 2, Variant(1));
         },
         ofpeFeatureNotSupported},
    };
    for (const auto& c : cases) {
        printer->payloads.clear();
        // A successful call before each case means the error checked comes from the case alone.
        EXPECT_TRUE(d.CashBalanceReport());
        printer->payloads.clear();
        EXPECT_FALSE(c.run()) << c.name;
        EXPECT_EQ(d.LastError(), c.error) << c.name;
        EXPECT_TRUE(NothingSent()) << c.name;
    }
}

// An override made with ChangeLoginInfo adds desk and cashier lines to later reports until
// RestoreLoginInfo.
TEST_F(TalvoPL, LoginOverrideLines) {
    ASSERT_TRUE(driver->CashierLogIn("Jan", "K1"));
    ASSERT_TRUE(driver->DailyReport());
    // Right after log-in, with no override, the daily report carries no lines.
    EXPECT_EQ(LastCommand(), "#r");
    driver->ChangeLoginInfo("Ewa", "K1");
    ASSERT_TRUE(driver->DailyReport());
    // The desk goes out before the cashier, the reverse of the argument order.
    EXPECT_EQ(LastCommand(), "#rK1\rEwa\r");
    ASSERT_TRUE(driver->ProgramHeader("SKLEP", 0, 0));
    // In the header command the override follows a 0xFF byte instead of a carriage return.
    EXPECT_EQ(LastCommand(), "0$fSKLEP\xFFK1\rEwa\r");
    driver->RestoreLoginInfo();
    ASSERT_TRUE(driver->CashBalanceReport());
    EXPECT_EQ(LastCommand(), "#t");
}

// Checks the order in which close fields go out: cashier, system number, footer, card and credit
// names, then each deposit's name and quantity with unit.
TEST_F(TalvoPL, TransactionEndWithFormsAndDeposits) {
    driver->SectionPut(TextSection::Footer, 0, "Dzieki");
    driver->SectionPut(TextSection::Cashier, 0, "07");
    auto summary = makeRef<ITarqFPReceiptSummary>();
    auto& a = *summary->Amounts;
    a.Add(ofpatTotal, "", Currency::parse("30"), "");
    a.Add(ofpatCash, "", Currency::parse("10"), "");
    a.Add(ofpatCredit, "Kredyt", Currency::parse("5"), "");
    a.Add(ofpatCard, "Visa", Currency::parse("15"), "");
    a.Add(ofpatRest, "", Currency::parse("0.5"), "");
    summary->Deposits->Add(ofpdtDepositIn, Currency::parse("0.5"), 1, "szt", "But", "");
    summary->Deposits->Add(ofpdtDepositOut, Currency::parse("1"), 2, "szt", "Skrz", "");
    summary->DiscountType = 1;
    summary->DiscountValue = 2;
    summary->SystemNumber = "N1";
    ASSERT_TRUE(driver->CloseReceiptEx2(summary.get()));
    EXPECT_EQ(LastCommand(),
              "1;0;0;0;3;1;1;1;2;1;1;1;5$y \r07\rN1\rDzieki\rVisa\rKredyt\rBut\r1szt\rSkrz\r2szt\r"
              "30/0/2/10/15/5/0.5/0.5/1/");
    printer->payloads.clear();
    // Discount type 5 is refused and nothing is sent.
    summary->DiscountType = 5;
    EXPECT_FALSE(driver->CloseReceiptEx2(summary.get()));
    EXPECT_TRUE(NothingSent());
}

// Deposits select the "#m" report; with none, the driver falls back to "#f".
TEST_F(TalvoPL, ShiftReportWithDeposits) {
    auto report = makeRef<ITarqFPCashierReport>();
    report->Amounts->Add(ofpatCash, "", Currency::parse("100"), "");
    report->Amounts->Add(ofpatOther, "Bon", Currency::parse("4"), "");
    report->Amounts->Add(ofpatCard, "Visa", Currency::parse("6"), "");
    report->Deposits->Add(ofpdtDepositIn, Currency::parse("1"), 1, "", "A", "");
    report->Deposits->Add(ofpdtDepositIn, Currency::parse("2"), 1, "", "B", "");
    report->Shift = "S";
    ASSERT_TRUE(driver->CashierShiftReportEx(report.get()));
    EXPECT_EQ(LastCommand(),
              "2;0;2;1;4;1#mS\r\r\r\r\rBon\rVisa\rA\rB\r0/100/0/0/0/4/6/3/1/2/0/0/0\r0\r0\r");
    // Without deposits the older report goes out.
    report->Deposits->Clear();
    ASSERT_TRUE(driver->CashierShiftReportEx(report.get()));
    EXPECT_EQ(LastCommand().substr(0, 7), "1;0;0#f");
}

TEST_F(TalvoPL, NativeErrorsInPolishWithFallBack) {
    // The refuse hook returns 999 for the cash balance report and 60 for the daily report, and
    // passes every other payload.
    printer->refuse = [](const std::string& p) { return p == "#t" ? 999 : p == "#r" ? 60 : 0; };
    EXPECT_FALSE(driver->CashBalanceReport());
    EXPECT_EQ(driver->LastNativeError(), 999);
    // Code 999 has its own message, given in the system code page with the code appended.
    EXPECT_EQ(driver->GetNativeErrorMessage(), utf8ToSystem("Brak papieru (999)"));
    EXPECT_FALSE(driver->DailyReport());
    EXPECT_EQ(driver->LastNativeError(), 60);
    // Code 60 has no such message, so the fallback text does not contain it.
    EXPECT_EQ(driver->GetNativeErrorMessage().find("Brak"), std::string::npos);
}

// Reads records in order until code 25, which sets the end-of-data flag.
TEST_F(TalvoPL, FiscalMemoryReadingEndsAtCode25) {
    std::vector<std::string> records = {
        ESC + "P10#X24;5;6;7;8;9;12;1;0;3.5/1/2/3/4/5/6/7/" + ESC + "\\",
        // An invoice printer's daily report, of the shorter form.
        ESC + "P20#X24;5;6;7;8;9;12;1;0;3.5/1/2/3/4/5/6/7/1/2/3/4/5/6/7/4;" + ESC + "\\",
        ESC + "P25#X" + ESC + "\\",
    };
    std::size_t next = 0;
    // Each "27#s" poll returns the next record; once they run out, the reply is empty.
    printer->answer = [&](const std::string& p) {
        return p == "27#s" && next < records.size() ? records[next++] : std::string();
    };
    auto record = makeRef<ITarqFPFiscalMemoryRecord>();
    ASSERT_TRUE(driver->FMReadFirst(record.get(), 1, Variant(1)));
    // The first read positions with "26#s1/" and then fetches with "27#s".
    EXPECT_EQ(printer->Commands(), (std::vector<std::string>{"26#s1/", "27#s"}));
    EXPECT_EQ(record->RecordType, ofmrtDailyReport);
    EXPECT_EQ(record->ReceiptCount, 12);
    // The sixth date field is seconds, so 9 adds 9/86400 of a day.
    EXPECT_NEAR(record->DateTime.days, Date(2024, 5, 6, 7, 8) + 9.0 / 86400, 1e-6);
    EXPECT_EQ(record->Amounts->Count(), 8);
    EXPECT_EQ(record->Amounts->Items(7)->Name, "Receipts Total G");
    EXPECT_FALSE(driver->FMEndOfData());
    ASSERT_TRUE(driver->FMReadNext(record.get())) << driver->GetLastErrorMessage();
    EXPECT_EQ(record->RecordType, ofmrtInvoiceDailyReport);
    EXPECT_FALSE(driver->FMEndOfData());
    ASSERT_TRUE(driver->FMReadNext(record.get()));
    EXPECT_EQ(record->RecordType, ofmrtEndOfData);
    EXPECT_TRUE(driver->FMEndOfData());
}

// Parses framed bodies directly: the code before "#X" picks the layout, and fields are read from
// the ';' and '/' lists.
TEST(TalvoReplies, FiscalMemoryRecordLayouts) {
    const auto parse = [](const std::string& body) {
        return ParseFiscalMemoryReply(ESC + "P" + body + ESC + "\\");
    };
    // The longer daily report carries valuations and charges.
    const auto ext = parse("10#X24;1;2;3;4;5;10;1;0;2;3.5/0.2/1/2/3/4/5/6/7/");
    ASSERT_TRUE(ext);
    EXPECT_EQ(ext->fields.ValuationCount, 2);
    ASSERT_EQ(ext->amounts.size(), 9u);
    EXPECT_EQ(ext->amounts[1].type, ofpatChargesTotal);
    // The invoice daily report, of both forms: its invoice count is no valuation count (the
    // shorter form leaves that unread).
    for (const auto& [body, valuations] :
         {std::pair<std::string, int>{"20#X24;1;2;3;4;5;10;1;0;3.5/1/2/3/4/5/6/7/1/2/3/4/5/6/7/4;",
                                      -1},
          {"20#X24;1;2;3;4;5;10;1;0;2;3.5/0.2/1/2/3/4/5/6/7/1/2/3/4/5/6/7/4;", 2}}) {
        const auto invoice = parse(body);
        ASSERT_TRUE(invoice) << body;
        EXPECT_EQ(invoice->fields.RecordType, ofmrtInvoiceDailyReport);
        EXPECT_EQ(invoice->fields.ReceiptCount, 10);
        EXPECT_EQ(invoice->fields.ValuationCount, valuations) << body;
        EXPECT_EQ(invoice->counters.back().value, 4) << body;
        EXPECT_EQ(invoice->amounts.back().label, "Invoices Total G") << body;
    }
    // Code 12 reads the seventh and eighth fields as reset reason and number.
    const auto reset = parse("12#X24;1;2;3;4;5;7;3;0;1/2/3/4/5/6/7/8/");
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->fields.ResetReason, 7);
    EXPECT_EQ(reset->fields.ResetNumber, 3);
    EXPECT_EQ(reset->counters.at(0).label, "RAM Reset Number");
    // Code 31 carries a currency name line; its rate 4.3 is the sixth amount field.
    const auto currency = parse("31#X24;1;2;3;4;5;0;0;0;EUR\r24/6/1/12/0/4.3/0/");
    ASSERT_TRUE(currency);
    EXPECT_EQ(currency->currencyName, "EUR");
    EXPECT_DOUBLE_EQ(currency->fields.CurrencyChangeRate, 4.3);
    // Month 13 and day 40 do not fail the parse; the date falls back to 1900-01-01.
    const auto bad_date = parse("12#X24;13;40;3;4;5;7;3;0;1/2/3/4/5/6/7/8/");
    ASSERT_TRUE(bad_date);
    EXPECT_EQ(bad_date->fields.DateTime.days, Date(1900, 1, 1));
    // An unknown code parses as ofmrtUnknown with no amounts.
    const auto unknown = parse("99#X1;2;3");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->fields.RecordType, ofmrtUnknown);
    EXPECT_TRUE(unknown->amounts.empty());
    // Cut, garbage or unframed records give nothing.
    for (const std::string body : {"10#X24;1;2;3;4;5;10;1;0;3.5/1/2/", "10#X24;1;x;3;4;5;1;1;0;",
                                   "12#X24;1;2", "31#X24;1;2;3;4;5;0;0;0;EUR", "10#"})
        EXPECT_FALSE(parse(body)) << body;
    // The same fields without ESC framing are rejected.
    EXPECT_FALSE(ParseFiscalMemoryReply("10#X24;1;2;3;4;5;"));
}

// A cut reply fails with ofpeDataError and resets the passed record: type and receipt count go to
// -1 and the old amount is removed.
TEST_F(TalvoPL, FailedRecordLeavesAResetObject) {
    printer->answer = [](const std::string& p) {
        return p == "27#s" ? ESC + "P10#X24;1;2;3;4;5;10;1;0;3.5/1/" + ESC + "\\" : std::string();
    };
    auto record = makeRef<ITarqFPFiscalMemoryRecord>();
    record->RecordType = ofmrtDailyReport;
    record->Amounts->Add(ofpatCash, "old", Currency(), "");
    EXPECT_FALSE(driver->ReadFiscalMemoryRecord(record.get()));
    EXPECT_EQ(driver->LastError(), ofpeDataError);
    EXPECT_EQ(record->RecordType, -1);
    EXPECT_EQ(record->Amounts->Count(), 0);
    EXPECT_EQ(record->ReceiptCount, -1);
}

TEST_F(TalvoPL, VersionAndPrinterInfo) {
    printer->answer = [](const std::string& p) {
        // The "#v" reply is split at '/' into device and version.
        if (p == "#v") return ESC + "P1#RTALVO/1.05" + ESC + "\\";
        if (p == "23#s")
            return ESC + "P1#X0;1;0;1;0;0;9;3;7/22/7/0/101/101/100/3/" +
                   "10/20/0/0/0/0/0/30/ABC123" + "4F" + ESC + "\\";
        return std::string();
    };
    std::string device, version;
    ASSERT_TRUE(driver->ReadVersion(device, version));
    EXPECT_EQ(device, "TALVO");
    EXPECT_EQ(version, "1.05");
    ASSERT_TRUE(driver->RefreshPrinterInfo());
    EXPECT_EQ(driver->PrinterIDNo(), "ABC123");
    printer->answer = [](const std::string& p) {
        // A reply without '/' fails and empties the device string.
        return p == "#v" ? ESC + "P1#TALVO" + ESC + "\\" : std::string();
    };
    EXPECT_FALSE(driver->ReadVersion(device, version));
    EXPECT_EQ(device, "");
}

}  // namespace
}  // namespace tarq
