// ZUNO PL 2.0 printouts (and those of BRENOR and FOSKA, built on it) over the serial path against
// the virtual printer playing the same model: payment-terminal receipts and reports with their
// duplicates, loyalty and PRP receipts, the information replies, and the operator-retry procedure
// while the printer stops mid-printout.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <sstream>

#include "driverlib/drivers/printer_drivers.h"
#include "driverlib/objects/eft_receipt.h"
#include "driverlib/objects/eft_reconciliation_report.h"
#include "driverlib/objects/eft_reports.h"
#include "driverlib/objects/loyalty_receipt.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/printer_info.h"
#include "driverlib/objects/prp_receipt.h"
#include "platform/prompt.h"
#include "tests/drivers/printer_line.h"
#include "tests/support/driver_fixtures.h"
#include "tests/support/temp_file_fixture.h"
#include "tools/fpsim/model_registry.h"

namespace tarq {
namespace {

using Lines = std::vector<std::string>;

// ZUNO PL 2.0 and the models built on it, each on the virtual printer playing it.
class ZunoPlOnVirtualPrinter : public test::TempFileTest,
                               public ::testing::WithParamInterface<const char*> {
protected:
    // Builds a serial fake line whose virtual printer plays the model named by the test parameter,
    // then creates the driver of that same name on the line's channel. This works because line is
    // declared before driver, and members are built in declaration order.
    ZunoPlOnVirtualPrinter()
        : line(test::LineKind::Serial, fpsim::model(GetParam())),
          driver(test::CreateOnChannel(PrinterDrivers(), GetParam(), line.TakeChannel())) {
        // The timeout is set before Open, so the open already uses it; every test starts from a
        // driver that opened successfully.
        driver->SetTimeout(300);
        EXPECT_TRUE(driver->Open());
    }
    void SetUp() override {
        // TARQ_DATA_DIR points at the temp folder, so the files the driver stores for duplicates
        // land there.
        MakeFolderFor("FP.DAT");
        ::setenv("TARQ_DATA_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("TARQ_DATA_DIR");
        // Swaps out the test's handler, whose captures refer to test locals, before the base
        // teardown runs.
        installPromptHandler({});
        TempFileTest::TearDown();
    }

    std::string Error() { return driver->GetLastErrorMessage(); }
    // Number of the non-fiscal printout the virtual printer holds open: empty when none is open,
    // and 101 while a summary report waits for its end.
    std::optional<int> OpenPrintout() {
        return line.printer.withPrinter(
            [](fpsim::PrinterEngine& p) { return p.state().nonFiscal.open; });
    }
    // The roll's lines, one printout after another (a printout ends with its cut line).
    std::vector<Lines> Printouts() {
        // Splits the roll after each line containing "8<". For "a", "8<", "", "b", "8<" it yields
        // {a, 8<} and {b, 8<}: the blank line after each cut is skipped, and the empty group left
        // by the final cut is dropped.
        std::vector<Lines> out(1);
        std::istringstream roll(line.printer.roll());
        bool cut = false;
        for (std::string text; std::getline(roll, text);) {
            if (cut && text.empty()) continue;  // the cut's own blank line
            cut = text.find("8<") != std::string::npos;
            out.back().push_back(text);
            if (cut) out.emplace_back();
        }
        if (out.back().empty()) out.pop_back();
        return out;
    }
    // How many times the roll shows a line.
    long Count(const std::string& text) {
        // Counts exact matches across all printouts, so a line printed twice by a retry shows as
        // 2.
        const auto all = Printouts();
        long n = 0;
        for (const auto& printout : all)
            n += std::count(printout.begin(), printout.end(), text);
        return n;
    }

    test::FixedLocale locale;
    test::PrinterLine line;
    std::unique_ptr<TTarqFiscalPrinterDM> driver;
};

// A purchase with the merchant id, amount and signature flags set, shared by the receipt test.
Ref<ITarqFPEFTReceipt> Purchase() {
    auto r = makeRef<ITarqFPEFTReceipt>();
    r->MerchName = "Sklep";
    r->MerchAddress = "Polna 1";
    r->MerchCity = "Łódź";
    r->TerminalId = "T1";
    r->MerchIdFlag = true;
    r->MerchId = "M77";
    r->CardType = "VISA";
    r->ExpDate = "12/27";
    r->PAN = "****1234";
    r->PurchaseAmountFlag = true;
    r->Amount = "12.50";
    r->SignFlag = true;
    r->Date = "2024-03-07";
    r->Time = "12:00";
    r->OperatorId = "7";
    return r;
}

TEST_P(ZunoPlOnVirtualPrinter, EFTReceiptAndItsDuplicate) {
    ASSERT_TRUE(driver->EFTPrintReceipt(Purchase().get())) << Error();
    ASSERT_TRUE(driver->EFTPrintReceiptDuplicate()) << Error();
    // Both printouts were closed, so none is left open on the virtual printer.
    EXPECT_FALSE(OpenPrintout().has_value());

    const auto printouts = Printouts();
    ASSERT_EQ(printouts.size(), 2u);
    const auto& original = printouts[0];
    EXPECT_NE(std::find(original.begin(), original.end(), "WYDRUK 100"), original.end());
    for (const char* shown :
         {"[0] Sklep", "    Polna 1", "    Łódź", "    T1", "[1] M77", "[5] VISA", "    ****1234",
          "[6] 12.50", "[18]", "[19]", "[22] 2024-03-07"})
        EXPECT_NE(std::find(original.begin(), original.end(), shown), original.end()) << shown;
    // Item 18 is followed by its three blank lines.
    const auto sign = std::find(original.begin(), original.end(), "[18]");
    // Makes sure the four-line window read below lies inside the printout before it is
    // dereferenced.
    ASSERT_LT(sign + 4, original.end());
    EXPECT_EQ(Lines(sign + 1, sign + 4), Lines(3, ""));
    EXPECT_EQ(sign[4], "[19]");

    // The duplicate is the same printout with the duplicate line after the amounts.
    Lines expected = original;
    const auto refusal = std::find(expected.begin(), expected.end(), "[18]");
    expected.insert(refusal, {"[24]", ""});
    EXPECT_EQ(printouts[1], expected);
}

TEST_P(ZunoPlOnVirtualPrinter, ReconciliationReportAndItsDuplicateFromRR) {
    auto begin = makeRef<ITarqFPEFTReconciliationReportBeg>();
    // StoreFlag makes the driver keep the report in RR.DAT, which the duplicate call prints from.
    begin->StoreFlag = true;
    begin->CenterSecFlag = true;
    begin->MerchName = "Sklep";
    begin->QuantityHostDB = "2";
    begin->AmountHostDB = "20.00";
    begin->QuantityTermDB = "2";
    begin->AmountTermDB = "20.00";
    auto end = makeRef<ITarqFPEFTReconciliationReportEnd>();
    end->HoldCardFlag = true;
    end->HoldCards = "1111";
    end->Date = "2024-03-07";

    ASSERT_TRUE(driver->EFTOpenReconciliationReport(begin.get())) << Error();
    for (const char* pan : {"4111", "5222"}) {
        auto item = makeRef<ITarqFPEFTReconciliationReportItem>();
        item->TransNumber = "1";
        item->PAN = pan;
        item->Amount = "10.00";
        ASSERT_TRUE(driver->EFTPrintReconciliationReportItem(item.get())) << Error();
    }
    ASSERT_TRUE(driver->EFTCloseReconciliationReport(end.get())) << Error();
    ASSERT_TRUE(driver->EFTPrintReconciliationReportDuplicate()) << Error();
    EXPECT_FALSE(OpenPrintout().has_value());

    const auto printouts = Printouts();
    ASSERT_EQ(printouts.size(), 2u);
    // The duplicate matches the original line for line and, unlike the EFT receipt, has no
    // inserted duplicate line.
    EXPECT_EQ(printouts[1], printouts[0]);
    const auto& report = printouts[0];
    for (const char* shown : {"[5]", "[9] 2", "[14] 1", "     4111", "     5222", "[29] 10.00",
                              "[18]", "[19] 1111", "[20] 2024-03-07"})
        EXPECT_NE(std::find(report.begin(), report.end(), shown), report.end()) << shown;
}

TEST_P(ZunoPlOnVirtualPrinter, LoyaltyAndPRPReceipts) {
    auto loyalty = makeRef<ITarqFPLOYReceipt>();
    loyalty->GiftHeaderFlag = true;
    loyalty->MerchName = "Sklep";
    loyalty->PointsFlag = true;
    loyalty->Points = "120";
    loyalty->Underline1Flag = true;
    loyalty->Date = "2024-03-07";
    ASSERT_TRUE(driver->LOYPrintReceipt(loyalty.get())) << Error();

    auto prp = makeRef<ITarqFPPRPReceipt>();
    prp->OnlineTransactionFlag = true;
    prp->Provider = "Sieć";
    prp->CodeFlag = true;
    prp->CodePart1 = "1234";
    prp->CodePart2 = "5678";
    prp->InstructionsFlag = true;
    prp->Instructions = "Wybierz *123*";
    prp->Amount = "50.00";
    ASSERT_TRUE(driver->PRPPrintReceipt(prp.get())) << Error();
    EXPECT_FALSE(OpenPrintout().has_value());

    const auto printouts = Printouts();
    ASSERT_EQ(printouts.size(), 2u);
    // The BRENOR and FOSKA printers, named in their version's device field, underline with
    // their own item.
    const std::string& name = GetParam();
    // The model name comes from the test parameter; two of the three models print the underline as
    // item 254, and the remaining one prints item 20.
    const char* underline =
        name.starts_with("BRENOR") || name.starts_with("FOSKA") ? "[254]" : "[20]";
    // Pairs each printout with lines it must contain, in any position.
    const struct {
        const Lines& printout;
        std::vector<const char*> shown;
    } cases[] = {
        {printouts[0], {"WYDRUK 104", "[0] Sklep", "[6] 120", underline, "[2] 2024-03-07"}},
        {printouts[1],
         {"WYDRUK 102", "[22] 1234", "[22] 5678", "[7] 50.00", "[21] Sieć", "[24] Wybierz *123*",
          "[254]"}},
    };
    for (const auto& c : cases)
        for (const char* shown : c.shown)
            EXPECT_NE(std::find(c.printout.begin(), c.printout.end(), shown), c.printout.end())
                << shown;
}

TEST_P(ZunoPlOnVirtualPrinter, InformationBeforeFiscalisation) {
    auto info = makeRef<ITarqPrnInfo>();
    ASSERT_TRUE(driver->ReadPrinterInfo(info.get(), ofpitPrnInfo)) << Error();
    // An unfiscalised printer reports no unique id while still listing seven tax rates.
    EXPECT_FALSE(info->PrinterIsFiscal);
    EXPECT_EQ(info->UniqueID, "");
    EXPECT_EQ(info->TaxRates->Count(), 7);
}

TEST_P(ZunoPlOnVirtualPrinter, InformationRepliesAndEuroCash) {
    line.printer.withPrinter([](fpsim::PrinterEngine& p) {
        p.fiscalise("ABC12345678");
        return 0;
    });
    // Cash 40 goes in as type 0, then 25 as type 2 and 5 as type 3; the EUR form's cash total of
    // 20 is the 25 less the 5, while the PLN form still shows 40.
    ASSERT_TRUE(driver->CashPaid(Currency::parse("40"), 0)) << Error();
    ASSERT_TRUE(driver->CashPaid(Currency::parse("25"), 2)) << Error();
    ASSERT_TRUE(driver->CashPaid(Currency::parse("5"), 3)) << Error();
    const struct {
        int type;
        const char* currency;
        int lastType;
        const char* value;
    } cases[] = {{ofpitPrnInfo, "PLN", ofpatCash, "40"},
                 {ofpitPrnInfoEUR, "EUR", ofpatCash, "20"},
                 {ofpitReceiptInfo, "PLN", ofpatDeposits, "0"}};
    for (const auto& c : cases) {
        auto info = makeRef<ITarqPrnInfo>();
        ASSERT_TRUE(driver->ReadPrinterInfo(info.get(), c.type)) << Error();
        EXPECT_TRUE(info->PrinterIsFiscal) << c.type;
        EXPECT_EQ(info->UniqueID, "ABC12345678") << c.type;
        // All three forms list eight totals; the type and currency of the last one depend on the
        // form requested.
        ASSERT_EQ(info->Totals->Count(), 8) << c.type;
        EXPECT_EQ(info->Totals->Items(7)->AmountType, c.lastType);
        EXPECT_EQ(info->Totals->Items(7)->CurrencyName, c.currency);
        EXPECT_EQ(info->Totals->Items(7)->Value, Currency::parse(c.value)) << c.type;
    }
}

// The printer stops in the middle of a report; the operator is asked, sets it right, answers
// Yes, and every line comes out once.
TEST_P(ZunoPlOnVirtualPrinter, PrinterStoppedMidPrintoutCarriesOnAfterYes) {
    // Pairs a fault setter, called through a member pointer, with the start of the message the
    // operator must be shown.
    struct Stop {
        void (fpsim::Faults::*set)(bool);
        const char* problem;
    };
    const Stop stops[] = {{&fpsim::Faults::setPaperOut, "Brak papieru."},
                          {&fpsim::Faults::setOffline, "Drukarka nie jest w trybie On Line"},
                          {&fpsim::Faults::setMechanismError, "Błąd mechanizmu lub sterownika."}};
    auto begin = makeRef<ITarqFPEFTSummaryReportBeg>();
    begin->MerchName = "Sklep";
    begin->HostName = "HOST";
    ASSERT_TRUE(driver->EFTOpenSummaryReport(begin.get())) << Error();

    std::vector<std::string> asked;
    const Stop* now = nullptr;
    // Records each question, clears the current fault as the operator would, and answers Yes so
    // the driver retries.
    installPromptHandler([&](const PromptRequest& r) {
        asked.push_back(r.caption + ": " + r.text);
        if (now) (line.printer.faults().*now->set)(false);  // the operator sets it right
        return PromptAnswer::Yes;
    });
    int n = 0;
    for (const auto& stop : stops) {
        now = &stop;
        asked.clear();
        (line.printer.faults().*stop.set)(true);
        auto item = makeRef<ITarqFPEFTSummaryReportItem>();
        item->SecHeaderMsg = "VISA " + std::to_string(++n);
        ASSERT_TRUE(driver->EFTPrintSummaryReportItem(item.get())) << stop.problem << Error();
        ASSERT_EQ(asked.size(), 1u) << stop.problem;
        // The question must begin with the caption and the problem; rfind at position 0 tests for
        // a prefix.
        EXPECT_EQ(asked[0].rfind("Błąd drukarki: " + std::string(stop.problem), 0), 0u) << asked[0];
    }
    // Cleared so the handler touches no fault while the report is closed.
    now = nullptr;
    auto end = makeRef<ITarqFPEFTSummaryReportEnd>();
    end->Date = "2024-03-07";
    ASSERT_TRUE(driver->EFTCloseSummaryReport(end.get())) << Error();

    const auto printouts = Printouts();
    ASSERT_EQ(printouts.size(), 1u);
    for (const char* once :
         {"[26] VISA 1", "[26] VISA 2", "[26] VISA 3", "[25] HOST", "[20] 2024-03-07"})
        EXPECT_EQ(Count(once), 1) << once;
    // Each item also prints a "[9]" row; exactly three of them shows that no row was printed twice
    // by the retries.
    EXPECT_EQ(Count("[9]"), 3);
    EXPECT_FALSE(OpenPrintout().has_value());
}

TEST_P(ZunoPlOnVirtualPrinter, OperatorGivingUpLeavesThePrintoutOpen) {
    auto begin = makeRef<ITarqFPEFTSummaryReportBeg>();
    ASSERT_TRUE(driver->EFTOpenSummaryReport(begin.get())) << Error();
    // Paper runs out after the report is open, so printing the item runs into the fault.
    line.printer.faults().setPaperOut(true);
    auto item = makeRef<ITarqFPEFTSummaryReportItem>();
    item->SecHeaderMsg = "VISA";
    EXPECT_FALSE(driver->EFTPrintSummaryReportItem(item.get()));  // headless: No
    EXPECT_EQ(driver->LastError(), ofpeUserCancel);
    // The report stays open as printout 101, and the item never reaches the roll.
    EXPECT_EQ(OpenPrintout(), 101);
    EXPECT_EQ(Count("[26] VISA"), 0);
}

INSTANTIATE_TEST_SUITE_P(Models, ZunoPlOnVirtualPrinter,
                         ::testing::Values("ZUNO PL 2.0", "BRENOR PL 1.0", "FOSKA E PL 1.0"),
                         [](const auto& info) {
                             // Test names allow only letters, digits and underscores, so every
                             // other character becomes '_'; for example "PL 2.0" turns into
                             // "PL_2_0".
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace tarq
