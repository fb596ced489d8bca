// Each protocol variant through the real serial path against the virtual printer.
#include "platform/codepage.h"
#include "tests/engine/engine_fixture.h"

namespace tarq::engine {
namespace {

using testing::EngineOnPrinter;

// Converts each line from the system code page so expectations can be written in UTF-8.
std::vector<std::string> utf8(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        out.push_back(systemToUtf8(l));
    return out;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A receipt of one line for 5, then the daily report.
void sellAndReport(TKR270& kr) {
    // A fatal assertion here returns only from this helper; the calling test continues unless it
    // checks for failure.
    ASSERT_TRUE(kr.Run(Operation::BeginTransaction, {{"0"}, {}, {}}));
    ASSERT_TRUE(kr.SendTransactionLine({"1", "Mleko", "", "", "", "", "", "5", "2.5", "A", "2"}));
    TransactionEnd end;
    end.codeText = "K1";
    end.discount = "0";
    end.total = end.payment = "5";
    ASSERT_TRUE(kr.EndTransaction(end));
}

// The parameter is the protocol variant handed to EngineOnPrinter.
class EngineOnEachVariant : public ::testing::TestWithParam<int> {};

TEST_P(EngineOnEachVariant, ReceiptCashInformationAndDailyReport) {
    EngineOnPrinter p(GetParam());
    sellAndReport(*p.kr);
    // Default switches; the failure message prints every line read.
    const auto lines = utf8(p.kr->ReadCashInfo({}));
    EXPECT_TRUE(contains(lines, "Totalizer A = 5")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(contains(lines, "Gotówka w kasie = 5"));
    EXPECT_TRUE(contains(lines, "Numer unikatowy = ABC12345678"));
    EXPECT_TRUE(contains(lines, "PTU C = ZW"));
    CashInfoSwitches checked;
    checked.secondVariant = true;
    // The second variant of the reading must report the same totalizer.
    EXPECT_TRUE(contains(utf8(p.kr->ReadCashInfo(checked)), "Totalizer A = 5"));
    EXPECT_EQ(p.kr->ReadCashInDrawer(), "5");
    EXPECT_EQ(p.kr->ReadActiveRates(), "ABC");
    EXPECT_TRUE(p.kr->Run(Operation::DailyReport, {}));
    // The fixture fixes the printer's clock, so the reading is exact, shown without seconds.
    EXPECT_EQ(p.kr->ReadClock(), "2024-03-07 12:30");  // answered after the report ran
    // One daily report leaves exactly one fiscal record.
    EXPECT_EQ(p.state().fiscal.records.size(), 1u);
    EXPECT_EQ(p.kr->ReadHeader(), "SHOP\r");
    EXPECT_EQ(utf8(p.kr->ReadLastDocument())[1], "Stan totalizerów: Zerowe");
    EXPECT_TRUE(p.view.errors.empty()) << ::testing::PrintToString(utf8(p.view.errors));
}

// Modes 3 and 4 refuse the line and report one error with code and text. Mode 0 accepts it
// silently. Modes 1, 2 and 5 accept the send, but CheckPrinter then throws and one dialog is
// shown.
TEST_P(EngineOnEachVariant, EveryErrorModeWithARefusedCommand) {
    EngineOnPrinter p(GetParam());
    const SalesLine withoutReceipt = {"1", "X", "", "", "", "", "", "1", "1", "A", "1"};
    // The printer's number with what it means.
    const std::string reported = "Last error code: 21\r\n" +
                                 utf8ToSystem("Paragon nie został rozpoczęty (Kod błędu: 21)") +
                                 "\r\nLast sequence ID: $l";
    for (int mode = 0; mode <= 5; ++mode) {
        SCOPED_TRACE(mode);
        // The lists are cleared on each pass so the counts below are per mode.
        p.view.errors.clear();
        p.view.errorDialogs.clear();
        p.kr->SetErrorMode(mode);
        const bool sent = p.kr->SendTransactionLine(withoutReceipt);
        if (mode == 3 || mode == 4) {
            EXPECT_FALSE(sent);
            EXPECT_EQ(p.kr->LastErrorCode, 21);
            ASSERT_EQ(p.view.errors.size(), 1u);
            EXPECT_EQ(p.view.errors[0], reported);
            EXPECT_NO_THROW(p.kr->CheckPrinter());  // no check after documents in these modes
        } else if (mode == 0) {
            EXPECT_TRUE(sent);
            EXPECT_NO_THROW(p.kr->CheckPrinter());
            EXPECT_TRUE(p.view.errorDialogs.empty());
        } else {
            EXPECT_TRUE(sent);
            EXPECT_THROW(p.kr->CheckPrinter(), EKR270Error);
            ASSERT_EQ(p.view.errorDialogs.size(), 1u);
            EXPECT_EQ(systemToUtf8(p.view.errorDialogs[0][0]),
                      "Ostatni błąd = Paragon nie został rozpoczęty (Kod błędu: 21)");
        }
        // The printer goes on: a good command passes in the same mode.
        EXPECT_TRUE(p.kr->Run(Operation::PrintCashState, {}));
        // No error state lingers: after a good command, CheckPrinter passes in every mode.
        EXPECT_NO_THROW(p.kr->CheckPrinter());
    }
    // The last command of the loop succeeded, so the printer's error number reads 0.
    EXPECT_EQ(p.kr->ReadErrorNumber(), 0);
}

TEST_P(EngineOnEachVariant, EachCommandIsJudgedByItsOwnReportAfterABatch) {
    EngineOnPrinter p(GetParam());
    const SalesLine withoutReceipt = {"1", "X", "", "", "", "", "", "1", "1", "A", "1"};
    for (int mode : {3, 4}) {
        SCOPED_TRACE(mode);
        p.kr->SetErrorMode(mode);
        p.view.errors.clear();
        // A page sent as one batch: three commands, three reports.
        p.kr->BeginBatch();
        for (int i = 0; i < 3; ++i)
            p.kr->Run(Operation::PrintCashState, {});
        // In variant 1 each command goes out at once, so the batch result is not required.
        EXPECT_TRUE(p.kr->EndBatch() || GetParam() == 1);  // the envelope variant sends at once
        EXPECT_TRUE(p.view.errors.empty()) << ::testing::PrintToString(utf8(p.view.errors));
        EXPECT_FALSE(p.kr->SendTransactionLine(withoutReceipt));
        EXPECT_EQ(p.kr->LastErrorCode, 21);
        EXPECT_TRUE(p.kr->Run(Operation::PrintCashState, {}));
        // Only the refused line added an error; the good command after it added none.
        EXPECT_EQ(p.view.errors.size(), 1u);
        // A batch with a refusal in its middle fails with that command's code.
        p.kr->BeginBatch();
        p.kr->Run(Operation::PrintCashState, {});
        p.kr->SendTransactionLine(withoutReceipt);
        p.kr->Run(Operation::PrintCashState, {});
        // Where Batching() is false, the refusal was already reported at once and EndBatch is not
        // checked.
        if (p.kr->Batching()) {
            EXPECT_FALSE(p.kr->EndBatch());
            EXPECT_EQ(p.kr->LastErrorCode, 21);
        }
        p.view.errors.clear();
        // After a failed batch, a good command passes without a new error.
        EXPECT_TRUE(p.kr->Run(Operation::PrintCashState, {}));
        EXPECT_TRUE(p.view.errors.empty()) << ::testing::PrintToString(utf8(p.view.errors));
    }
}

// Runs every parameterised test once for protocols 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(Variants, EngineOnEachVariant, ::testing::Values(0, 1, 2));

TEST(EngineOnPrinter, MacedonianCashInformationHasTheSecondCurrency) {
    // true selects the "SERVICE MK" model and printer version 1.
    EngineOnPrinter p(0, true);
    sellAndReport(*p.kr);
    CashInfoSwitches sw;
    sw.secondCurrency = true;
    const auto lines = utf8(p.kr->ReadCashInfo(sw));
    // With secondCurrency the last two lines are the unique number and then the second-currency
    // cash.
    EXPECT_EQ(lines[lines.size() - 2], "Numer unikatowy = ABC12345678");
    EXPECT_EQ(lines.back(), "Gotówka w drugiej walucie = 5");
}

// The pharmacy close carries the cash paid, the total and the patient's charge in the order the
// printer reads them: the patient pays the charge and the rest of the total is refunded.
TEST(EngineOnPrinter, PharmacyCloseSendsCashTotalAndCharge) {
    EngineOnPrinter p(0);
    ASSERT_TRUE(p.kr->Run(Operation::BeginPharmacyTransaction, {{"0", "0"}, {}, {}}));
    ASSERT_TRUE(
        p.kr->SendPharmacyLine({"1", "Apap", "", "1", "R1", "A", "12.40", "12.40", "3.20"}));
    ASSERT_TRUE(p.kr->EndTransactionShort({"00A", {}, "5.00", "12.40", "3.20"}));
    // The patient paid the charge; the printer answers once it has done the commands before.
    EXPECT_EQ(p.kr->ReadCashInDrawer(), "3.2");
    const auto state = p.state();
    // The receipt is closed and counted once.
    EXPECT_FALSE(state.receipt.open.has_value());
    EXPECT_EQ(state.totals.dailyReceipts, 1);
    EXPECT_EQ(state.totals.cash, Currency::parse("3.20"));
    EXPECT_TRUE(p.view.errors.empty()) << ::testing::PrintToString(utf8(p.view.errors));
}

TEST(EngineOnPrinter, QueriesOfTheCatalogue) {
    EngineOnPrinter p(0);
    // RunPrinterTest leaves ReplyTimeout back at StandardTimeout, as the next line checks.
    EXPECT_EQ(p.kr->RunPrinterTest(1), "OK");
    EXPECT_EQ(p.kr->ReplyTimeout, p.kr->StandardTimeout);
    EXPECT_EQ(p.kr->ReadVersion(true), "SERVICE PL/1.00");
    EXPECT_EQ(p.kr->PrinterTypeText, "SERVICE PL");
    EXPECT_EQ(p.kr->CheckGoodsSale("Mleko", "A"), "1");
    EXPECT_EQ(p.kr->ReadExchangeRate("EUR"), "4.3");
    EXPECT_EQ(p.kr->ReadCurrentReceiptValue(), "0");
    EXPECT_EQ(p.kr->ReadAuthorizationState().first, "1");
    const auto info = utf8(p.kr->ReadFiscalMemoryInfo());
    EXPECT_EQ(info[2], "Liczba wolnych rekordów w pamięci fiskalnej: 2000");
    EXPECT_TRUE(p.view.errors.empty()) << ::testing::PrintToString(utf8(p.view.errors));
}

TEST(EngineOnPrinter, FiscalMemoryReadingEndsWithTheLastRecord) {
    EngineOnPrinter p(2);
    EXPECT_TRUE(p.kr->Run(Operation::DailyReport, {}));
    // The reading starts by record number, from record 1.
    FiscalMemoryStart start;
    start.byDate = false;
    start.recordNumber = "1";
    p.kr->BeginFiscalMemoryRead(start);
    const auto first = p.kr->ReadFiscalMemoryRecord();
    EXPECT_EQ(first.kind, 1);
    EXPECT_FALSE(p.kr->FiscalMemoryReadDone);
    // The second read returns kind 8 and sets FiscalMemoryReadDone, which was false after the
    // first record.
    EXPECT_EQ(p.kr->ReadFiscalMemoryRecord().kind, 8);
    EXPECT_TRUE(p.kr->FiscalMemoryReadDone);
}

}  // namespace
}  // namespace tarq::engine
