/*
 * Tests the PL driver over a scripted fake line. Table-driven cases each call one public method
 * and compare the exact rows sent; refused calls are checked for their error code and for sending
 * nothing. The operator-retry prompt is driven through the fake printer's unanswered-poll count
 * and its DLE status byte. SetUp points TARQ_DATA_DIR at a temp folder, so the files stored for
 * duplicates (FP.DAT, RR.DAT, LS.DAT, PR.DAT) land there, and it answers each version request with
 * the fixture's model string, which Reconnect swaps between connections. The info-reply parser is
 * also tested on its own, with frames built by InfoFrame whose check code comes from the frame
 * codec.
 */
#include "driverlib/drivers/zuno_pl_printer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "comm/frame_codec.h"
#include "driverlib/drivers/zuno_replies.h"
#include "driverlib/objects/eft_receipt.h"
#include "driverlib/objects/eft_reconciliation_report.h"
#include "driverlib/objects/eft_reports.h"
#include "driverlib/objects/loyalty_receipt.h"
#include "driverlib/objects/loyalty_reports.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/printer_info.h"
#include "driverlib/objects/prp_receipt.h"
#include "driverlib/objects/prp_report.h"
#include "platform/prompt.h"
#include "tests/support/driver_fixtures.h"
#include "tests/support/temp_file_fixture.h"

namespace tarq {
namespace {

using Driver = TTarqDruvexPL6PrinterDM;
using Lines = std::vector<std::string>;

// Frames a version reply around a fixed prefix and the given model string; the driver asks for it
// with "#v", and the returned model decides which underline item is used.
std::string VersionReply(const std::string& version) {
    return "\x1bP1#RMAZ/" + version + "\x1b\\";
}

// The driver on a scripted printer, its duplicates in a fresh folder named by TARQ_DATA_DIR.
class ZunoPL : public test::TempFileTest, public test::DriverOnFakeLine<Driver> {
protected:
    // The data folder is set before any printout, since stored duplicates go to the folder
    // TARQ_DATA_DIR names.
    void SetUp() override {
        MakeFolderFor("FP.DAT");
        setenv("TARQ_DATA_DIR", dir_.c_str(), 1);
        // Captures this and reads model on each call, so Reconnect changes the reply without
        // installing a new answer; every other payload gets an empty reply.
        printer->answer = [this](const std::string& payload) {
            return payload == "#v" ? VersionReply(model) : std::string();
        };
    }
    void TearDown() override {
        unsetenv("TARQ_DATA_DIR");
        // Puts back an empty handler so a test's handler, which captures its locals, does not
        // outlive the test.
        installPromptHandler({});
        TempFileTest::TearDown();
    }
    // The commands sent since the last call, without polls, error modes and version requests.
    Lines Sent() {
        // Drops the "#v" version requests from the printer's commands, then clears the payloads,
        // so each call returns only the rows sent since the previous call.
        Lines out;
        for (auto& c : printer->Commands())
            if (c != "#v") out.push_back(std::move(c));
        printer->payloads.clear();
        return out;
    }
    void Reconnect(const std::string& version) {
        // Deactivating and reactivating makes the driver ask for the version again, and this time
        // the answer carries the new model.
        driver->SetActive(false);
        model = version;
        driver->SetActive(true);
    }

    std::string model = "ZUNO PL 2.0";
};

// ---------------------------------------------------------------- layouts

struct LayoutCase {
    // A row reads printout;item$w followed by its arguments, each closed by a carriage return; the
    // rows that open and close a printout begin with 0; and 1;.
    const char* name;
    std::function<bool(Driver&)> run;
    Lines sent;
};

const LayoutCase kLayoutCases[] = {
    {"EFT receipt with every flag clear prints items 0, 5 and 22",
     [](Driver& d) {
         // With every flag clear, items 1 and 6 are not sent, each printed group is followed by a
         // 255 row, and the city is sent as converted single bytes rather than as written in the
         // source.
         auto r = makeRef<ITarqFPEFTReceipt>();
         r->MerchName = "Sklep";
         r->MerchAddress = "Polna 1";
         r->MerchCity = "Łódź";
         r->TerminalId = "T1";
         r->CardType = "VISA";
         r->ExpDate = "12/27";
         r->PAN = "1234";
         r->Date = "2026-12-13";
         r->Time = "16:00";
         r->OperatorId = "7";
         return d.EFTPrintReceipt(r.get());
     },
     {"0;100;0$w",
      "100;0$wSklep\rPolna 1\r\x9c\xa2"
      "d\xa6\rT1\r",
      "100;255$w", "100;5$wVISA\r12/27\r1234\r", "100;255$w", "100;22$w2026-12-13\r16:00\r7\r",
      "100;255$w", "1;100;0;0$w"}},
    {"summary report heading prints MerchId in the attribute form when only bold",
     [](Driver& d) {
         auto r = makeRef<ITarqFPEFTSummaryReportBeg>();
         // MerchIdFlag is off but bold is on, so the id goes out as item 1 with an extra attribute
         // argument: 101;1;1.
         r->MerchIdFlag = false;
         r->MerchIdBoldFlag = true;
         r->MerchId = "M9";
         r->HostName = "HOST";
         return d.EFTOpenSummaryReport(r.get());
     },
     {"0;101;0$w", "101;0$w\r\r\r\r", "101;255$w", "101;1;1$wM9\r", "101;255$w", "101;25$wHOST\r"}},
    {"reconciliation heading without the centre section keeps rows 15 to 23",
     [](Driver& d) {
         auto r = makeRef<ITarqFPEFTReconciliationReportBeg>();
         r->MerchId = "M";
         r->QuantityTermDB = "2";
         r->AmountTermDB = "20.00";
         r->QuantityTermCR = "1";
         r->AmountTermCR = "5.00";
         r->BalanceAmountTerm = "15.00";
         // QuantityHostDB is set but never sent, because without the centre section the host rows
         // are left out.
         r->QuantityHostDB = "never";
         return d.EFTOpenReconciliationReport(r.get());
     },
     {"0;101;0$w", "101;0$w\r\r\r\r", "101;255$w", "101;1$wM\r", "101;255$w", "101;11$w", "101;6$w",
      "101;11$w", "101;31$w", "101;9$w2\r20.00\r", "101;10$w1\r5.00\r", "101;11$w",
      "101;12$w15.00\r", "101;255$w", "101;13$w"}},
    {"reconciliation end prints one item-19 row per held card, the last with its blank line",
     [](Driver& d) {
         auto r = makeRef<ITarqFPEFTReconciliationReportEnd>();
         r->HoldCardFlag = true;
         // A newline splits the held cards into one item-19 row each, and the blank 255 row comes
         // after the last one.
         r->HoldCards = "A\nB";
         r->Date = "D";
         r->Time = "T";
         r->OperatorId = "O";
         return d.EFTCloseReconciliationReport(r.get());
     },
     {"101;18$w", "101;19$wA\r", "101;19$wB\r", "101;255$w", "101;20$wD\rT\rO\r", "101;255$w",
      "1;101;0;0$w"}},
    {"PeKaO end prints the zeroise message when flagged",
     [](Driver& d) {
         auto r = makeRef<ITarqFPEFTPeKaOReportEnd>();
         r->ZeroiseMsgFlag = true;
         // Only the flag is set, so the date row carries three empty arguments and the zeroise row
         // 30 follows its blank row.
         return d.EFTClosePeKaOReport(r.get());
     },
     {"101;20$w\r\r\r", "101;255$w", "101;30$w", "101;255$w", "1;101;0;0$w"}},
    {"parameters item with an empty group prints the name only",
     [](Driver& d) {
         auto r = makeRef<ITarqFPLOYParametersReportItem>();
         // With no group fields the row carries the name alone, preceded by underline row 21 and
         // followed by blank row 255.
         r->Name = "Punkty";
         r->UnderlineBeforeFlag = true;
         r->EmptyLineAfterFlag = true;
         return d.LOYPrintParametersReportItem(r.get());
     },
     {"105;21$w", "105;4$wPunkty\r", "105;255$w"}},
    {"loyalty receipt opens with the gift header",
     [](Driver& d) {
         auto r = makeRef<ITarqFPLOYReceipt>();
         // When both headers are flagged the open carries 2, while the check header alone gives 4
         // in LoyaltyAndPRPReceiptsKeepTheirDuplicates.
         r->GiftHeaderFlag = true;
         r->CheckHeaderFlag = true;
         return d.LOYOpenReceipt(r.get());
     },
     {"0;104;2$w"}},
    {"loyalty advertisement row needs a text that is not blank",
     [](Driver& d) {
         auto r = makeRef<ITarqFPLOYReceipt>();
         r->AdvertisementFlag = true;
         // An advertisement made only of blanks counts as empty, so its row is left out.
         r->Advertisement2 = "  ";
         return d.LOYPrintReceiptLines(r.get());
     },
     {"104;0$w\r\r\r", "104;3$w\r\r", "104;255$w", "104;2$w\r\r"}},
    {"customer password",
     [](Driver& d) {
         auto r = makeRef<ITarqFPLOYCustomerPassword>();
         r->CustomerID = "C1";
         // Only the id and the password come from the object; the other rows are fixed texts sent
         // by the driver.
         r->CustomerPassword = "PWD";
         return d.LOYPrintCustomerPassword(r.get());
     },
     {"0;102;0$w", "102;15$w \rKOD POTRZEBNY DO ODEBRANIA NAGRODY\r",
      "102;28$wC1 (identyfikator klienta)\r", "102;6$wPWD\r", "102;254$w", "102;255$w",
      "102;18$w     STARANNIE PRZECHOWYWA\x95\r", "102;255$w", "1;102;0;0$w"}},
    {"options report item between its blank lines",
     [](Driver& d) {
         auto r = makeRef<ITarqFPLOYOptionsReportItem>();
         // The blank row comes before the item, and the item goes to printout 3 with its number
         // and name.
         r->EmptyLineBeforeFlag = true;
         r->OptionNumber = "3";
         r->OptionName = "Bonus";
         return d.LOYPrintOptionsReportItem(r.get());
     },
     {"3;255$w", "3;0$w3\rBonus\r"}},
    {"PRP receipt lines: operator, second code part, instructions, advertisements",
     [](Driver& d) {
         auto r = makeRef<ITarqFPPRPReceipt>();
         r->OperatorNameFlag = true;
         r->OperatorName = "Op";
         r->CodeFlag = true;
         r->CodePart1 = "111";
         r->CodePart2 = "222";
         r->InstructionsFlag = true;
         // The CRLF in the instructions splits them into one item-24 row per line.
         r->Instructions = "Krok 1\r\nKrok 2";
         r->AdvertisementFlag = true;
         r->Advertisement3 = "Reklama";
         return d.PRPPrintReceiptLines(r.get());
     },
     {"102;0$w\r\r\r", "102;3$w\r", "102;4$w\r", "102;1$w\rOp\r", "102;13$w\r", "102;25$w\r",
      "102;254$w", "102;22$w111\r", "102;22$w222\r", "102;7$w\r", "102;21$w\r", "102;254$w",
      "102;24$wKrok 1\r", "102;24$wKrok 2\r", "102;15$wReklama\r", "102;254$w", "102;2$w\r\r"}},
    {"PRP report heading of type 2",
     [](Driver& d) {
         auto r = makeRef<ITarqFPPRPReportBeg>();
         // Report type 2 adds row 8 before title row 26.
         r->ReportType = "2";
         r->Title = "Raport";
         return d.PRPOpenReport(r.get());
     },
     {"0;101;0$w", "101;0$w\r\r\r\r", "101;8$w", "101;26$wRaport\r", "101;254$w"}},
    {"PRP report item with its fields sends five arguments, the second empty",
     [](Driver& d) {
         auto r = makeRef<ITarqFPPRPReportItem>();
         r->FieldXFlag = true;
         // With the field flag on, the four fields go in a single row, with an empty argument
         // between the first two.
         r->Field12n = "A";
         r->Field6an = "B";
         r->Field10n = "C";
         r->Field15a = "D";
         return d.PRPPrintReportItem(r.get());
     },
     {"101;29$wA\r\rB\rC\rD\r"}},
};

TEST_F(ZunoPL, LayoutsSendTheirRows) {
    for (const auto& c : kLayoutCases) {
        // Cleared for each case so that Sent sees only that case's rows.
        printer->payloads.clear();
        EXPECT_TRUE(c.run(*driver)) << c.name;
        EXPECT_EQ(Sent(), c.sent) << c.name;
    }
}

TEST_F(ZunoPL, RefusedWithoutSending) {
    const struct {
        const char* name;
        std::function<bool(Driver&)> run;
        int error;
    } cases[] = {
        {"loyalty receipt without a header flag",
         [](Driver& d) {
             auto r = makeRef<ITarqFPLOYReceipt>();
             r->Underline1Flag = true;
             return d.LOYOpenReceipt(r.get());
         },
         ofpeParameterError},
        {"PRP receipt neither on-line nor off-line",
         [](Driver& d) { return d.PRPOpenReceipt(makeRef<ITarqFPPRPReceipt>().get()); },
         ofpeParameterError},
        {"EFT receipt without its object", [](Driver& d) { return d.EFTPrintReceipt(nullptr); },
         ofpeParameterError},
        {"report item without its object",
         [](Driver& d) { return d.EFTPrintSummaryReportItem(nullptr); }, ofpeParameterError},
        {"EFT duplicate without FP.DAT", [](Driver& d) { return d.EFTPrintReceiptDuplicate(); },
         ofpeDataError},
        {"loyalty duplicate without LS.DAT", [](Driver& d) { return d.LOYPrintReceiptDuplicate(); },
         ofpeDataError},
        {"PRP duplicate without PR.DAT", [](Driver& d) { return d.PRPPrintReceiptDuplicate(); },
         ofpeDataError},
        {"reconciliation duplicate without RR.DAT",
         [](Driver& d) { return d.EFTPrintReconciliationReportDuplicate(); }, ofpeDataError},
        {"a line break inside one argument",
         [](Driver& d) {
             auto r = makeRef<ITarqFPEFTSummaryReportItem>();
             // A carriage return separates arguments on the wire, so one inside an argument is
             // refused as a text error before anything is sent.
             r->SecHeaderMsg = "a\rb";
             return d.EFTPrintSummaryReportItem(r.get());
         },
         ofpeTextError},
        {"EFT authorization", [](Driver& d) { return d.EFTAuthorize(nullptr); },
         ofpeFeatureNotSupported},
    };
    // Each refusal must set its error and leave the line silent; in the fresh folder no stored
    // file exists, so every duplicate fails with a data error.
    for (const auto& c : cases) {
        printer->payloads.clear();
        EXPECT_FALSE(c.run(*driver)) << c.name;
        EXPECT_EQ(driver->LastError(), c.error) << c.name;
        EXPECT_TRUE(Sent().empty()) << c.name;
    }
}

TEST_F(ZunoPL, DamagedReconciliationFileSendsNothing) {
    // The end says two items were stored but the second is missing.
    std::ofstream(dir_ / "RR.DAT")
        << "[ReportBeg]\r\nMerchName=M\r\n[ReportItem0000]\r\n"
           "PAN=1\r\n[ReportEnd]\r\nDate=D\r\n[Report]\r\nItemCount=2\r\n";
    // The end section claims two stored items but only one is present, so the whole duplicate is
    // refused before its first row is sent.
    EXPECT_FALSE(driver->EFTPrintReconciliationReportDuplicate());
    EXPECT_TRUE(Sent().empty());
}

// ---------------------------------------------------------------- underline substitution

TEST_F(ZunoPL, UnderlineItemFollowsTheConnectedPrinter) {
    auto receipt = makeRef<ITarqFPLOYReceipt>();
    receipt->Underline1Flag = true;
    auto registration = makeRef<ITarqFPLOYCustomerRegistration>();
    // Row 3 of each printout is the underline row; the two rows are joined with a space so one
    // comparison checks both.
    const auto underline = [&] {
        printer->payloads.clear();
        EXPECT_TRUE(driver->LOYPrintReceiptLines(receipt.get()));
        const auto receiptLine = Sent().at(3);
        EXPECT_TRUE(driver->LOYPrintCustomerRegistration(registration.get()));
        return receiptLine + " " + Sent().at(3);
    };
    // Each pair runs in both directions, so the item is shown to follow the printer connected now
    // rather than the first one seen.
    for (const auto& order :
         {Lines{"FOSKA E PL 1.0", "ZUNO PL 2.0"}, Lines{"ZUNO PL 2.0", "BRENOR PL 1.0"}}) {
        Reconnect(order[0]);
        const auto first = underline();
        Reconnect(order[1]);
        const auto second = underline();
        const bool zunoFirst = order[0].starts_with("ZUNO");
        // The connection that had the prefix-matched model expects items 20 and 21; the other
        // connection expects 254 in both printouts.
        EXPECT_EQ(zunoFirst ? second : first, "104;254$w 105;254$w") << order[0];
        EXPECT_EQ(zunoFirst ? first : second, "104;20$w 105;21$w") << order[0];
    }
}

// ---------------------------------------------------------------- operator retry

TEST_F(ZunoPL, PaperPutBackAndYesCompletesTheLineOnce) {
    std::vector<PromptRequest> asked;
    installPromptHandler([&](const PromptRequest& r) {
        asked.push_back(r);
        printer->dleByte = 0x74;  // the operator put paper in
        return PromptAnswer::Yes;
    });
    auto item = makeRef<ITarqFPEFTSummaryReportItem>();
    // One poll goes unanswered, so the driver reads the DLE status, asks about the paper and,
    // after Yes, tries again.
    printer->enqUnanswered = 1;
    printer->dleByte = 0x76;  // on-line, paper out
    ASSERT_TRUE(driver->EFTPrintSummaryReportItem(item.get()));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Brak papieru.\r\n\r\nCzy ponowić próbę drukowania?");
    EXPECT_EQ(asked[0].caption, "Błąd drukarki");
    EXPECT_EQ(asked[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(asked[0].icon, PromptIcon::Warning);
    // Every row once; the error mode came back between the first two.
    EXPECT_EQ(printer->payloads.at(1), "1#e");
    // The four rows are each sent once, so the retry did not resend a row the printer had already
    // taken.
    EXPECT_EQ(Sent(), (Lines{"101;255$w", "101;26$w\r", "101;9$w\r\r", "101;10$w\r\r"}));
}

TEST_F(ZunoPL, EachProblemAsksItsQuestion) {
    const struct {
        std::uint8_t dle;
        const char* text;
        PromptIcon icon;
    } cases[] = {
        {0x77, "Brak papieru.\r\n\r\nCzy ponowić próbę drukowania?", PromptIcon::Warning},
        {0x75, "Błąd mechanizmu lub sterownika.\r\n\r\nCzy ponowić próbę drukowania?",
         PromptIcon::Warning},
        {0x70,
         "Drukarka nie jest w trybie On Line\r\n(Wyświetla komunikat lub jest w menu).\r\n\r\n"
         "Proszę przełączyć drukarkę z powrotem\r\ndo trybu sprzedaży aby móc kontynuować."
         "\r\n\r\nCzy ponowić próbę drukowania?",
         PromptIcon::Warning},
        {0x00, "Drukarka fiskalna wyłączona lub odłączona.\r\n\r\nCzy ponowić próbę?",
         PromptIcon::Error},
    };
    // Each DLE value picks its own text and icon; with a status of 0 the question uses the Error
    // icon and a shorter retry sentence.
    for (const auto& c : cases) {
        std::vector<PromptRequest> asked;
        installPromptHandler([&](const PromptRequest& r) {
            asked.push_back(r);
            return PromptAnswer::No;
        });
        // A fresh fixture for each case, so the cancelled state from the previous case does not
        // carry over.
        test::DriverOnFakeLine<Driver> fresh;
        // Polls never get an answer, so the first command leads straight to the question.
        fresh.printer->enqUnanswered = 1000;
        fresh.printer->dleByte = c.dle;
        EXPECT_FALSE(fresh.driver->LOYOpenOptionsReport());
        EXPECT_EQ(fresh.driver->LastError(), ofpeUserCancel);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, c.text);
        EXPECT_EQ(asked[0].icon, c.icon);
    }
}

TEST_F(ZunoPL, HeadlessHostAnswersNoAndThePrintoutStaysOpen) {
    auto receipt = makeRef<ITarqFPLOYReceipt>();
    receipt->CummulHeaderFlag = true;
    printer->enqUnanswered = 2;  // the open goes through, the first line waits for paper
    printer->dleByte = 0x76;
    EXPECT_FALSE(driver->LOYPrintReceipt(receipt.get()));
    EXPECT_EQ(driver->LastError(), ofpeUserCancel);
    const auto sent = Sent();
    ASSERT_FALSE(sent.empty());
    // The last row sent must not close printout 104: a No answer leaves the printout open.
    EXPECT_EQ(sent.back().rfind("1;104", 0), std::string::npos) << "the printout was closed";
    // Nothing is stored for a duplicate when the receipt fails.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "LS.DAT"));
}

TEST_F(ZunoPL, SilentPrinterThatShowsNoProblemIsLeftToTheOperator) {
    int questions = 0;
    installPromptHandler([&](const PromptRequest&) {
        ++questions;
        return PromptAnswer::No;
    });
    printer->enqUnanswered = 1000;  // never answers the poll, yet its DLE status is fine
    EXPECT_FALSE(driver->LOYOpenOptionsReport());
    // A DLE status showing no problem still leads to one question, and No ends the call.
    EXPECT_EQ(questions, 1);
}

TEST_F(ZunoPL, RefusedLineFetchesTheNativeError) {
    // The printer refuses the open row of printout 3 with native code 7, which the driver then
    // reads back.
    printer->refuse = [](const std::string& p) { return p == "0;3;0$w" ? 7 : 0; };
    EXPECT_FALSE(driver->LOYOpenOptionsReport());
    EXPECT_EQ(driver->LastNativeError(), 7);
    EXPECT_FALSE(driver->LastCmdOK());
}

// ---------------------------------------------------------------- duplicates

TEST_F(ZunoPL, EFTReceiptDuplicatePrintsFromFP) {
    auto receipt = makeRef<ITarqFPEFTReceipt>();
    receipt->PAN = "4444";
    ASSERT_TRUE(driver->EFTPrintReceipt(receipt.get()));
    ASSERT_TRUE(std::filesystem::exists(dir_ / "FP.DAT"));
    auto original = Sent();
    ASSERT_TRUE(driver->EFTPrintReceiptDuplicate());
    auto duplicate = Sent();
    // The same receipt with the duplicate line after the amounts.
    const auto at = std::find(original.begin(), original.end(), "100;22$w\r\r\r");
    original.insert(at, {"100;24$w", "100;255$w"});
    EXPECT_EQ(duplicate, original);
}

TEST_F(ZunoPL, StoredReconciliationReportPrintsAgainFromRR) {
    auto begin = makeRef<ITarqFPEFTReconciliationReportBeg>();
    begin->StoreFlag = true;
    begin->CenterSecFlag = true;
    begin->MerchName = "Sklep";
    auto end = makeRef<ITarqFPEFTReconciliationReportEnd>();
    end->HoldCardFlag = true;
    // CRLF and a bare LF both split the cards, giving three item-19 rows with "3333" appearing
    // once.
    end->HoldCards = "1111\r\n2222\n3333";
    ASSERT_TRUE(driver->EFTOpenReconciliationReport(begin.get()));
    for (const char* pan : {"1", "2", "3"}) {
        auto item = makeRef<ITarqFPEFTReconciliationReportItem>();
        item->PAN = pan;
        ASSERT_TRUE(driver->EFTPrintReconciliationReportItem(item.get()));
    }
    ASSERT_TRUE(driver->EFTCloseReconciliationReport(end.get()));
    const auto original = Sent();
    EXPECT_EQ(std::count(original.begin(), original.end(), "101;19$w3333\r"), 1);

    auto check = makeRef<ITarqFPEFTReconciliationReportBeg>();
    std::int32_t count = -1;
    // Reads RR.DAT back directly; count receives the number of stored items.
    ASSERT_TRUE(check->LoadFromFile((dir_ / "RR.DAT").string(), count));
    EXPECT_EQ(count, 3);

    ASSERT_TRUE(driver->EFTPrintReconciliationReportDuplicate());
    EXPECT_EQ(Sent(), original);
    // Printing the duplicate does not store it again over itself.
    ASSERT_TRUE(check->LoadFromFile((dir_ / "RR.DAT").string(), count));
    EXPECT_EQ(count, 3);
}

TEST_F(ZunoPL, LoyaltyAndPRPReceiptsKeepTheirDuplicates) {
    auto loyalty = makeRef<ITarqFPLOYReceipt>();
    loyalty->CheckHeaderFlag = true;
    loyalty->PointsFlag = true;
    loyalty->Points = "120";
    ASSERT_TRUE(driver->LOYPrintReceipt(loyalty.get()));
    const auto loyaltySent = Sent();
    // The check header opens printout 104 with 4, and the online PRP receipt opens 102 with 2.
    EXPECT_EQ(loyaltySent.front(), "0;104;4$w");
    ASSERT_TRUE(driver->LOYPrintReceiptDuplicate());
    EXPECT_EQ(Sent(), loyaltySent);

    auto prp = makeRef<ITarqFPPRPReceipt>();
    prp->OnlineTransactionFlag = true;
    prp->Amount = "50.00";
    prp->InstructionsFlag = true;
    prp->Instructions = "Krok 1\r\nKrok 2";
    ASSERT_TRUE(driver->PRPPrintReceipt(prp.get()));
    const auto prpSent = Sent();
    EXPECT_EQ(std::count(prpSent.begin(), prpSent.end(), "102;24$wKrok 2\r"), 1);
    EXPECT_EQ(prpSent.front(), "0;102;2$w");
    EXPECT_EQ(prpSent.back(), "1;102;0;0$w");
    ASSERT_TRUE(driver->PRPPrintReceiptDuplicate());
    // Each duplicate repeats the original rows exactly, and the PRP one includes both instruction
    // rows.
    EXPECT_EQ(Sent(), prpSent);
}

// ---------------------------------------------------------------- cash and information

TEST_F(ZunoPL, CashPaidInEuro) {
    const struct {
        int type;
        const char* payload;
    } cases[] = {{0, "#i12.5/"}, {1, "#d12.5/"}, {2, "99#i12.5/"}, {3, "99#d12.5/"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(driver->CashPaid(Currency::parse("12.5"), c.type));
        EXPECT_EQ(LastCommand(), c.payload);
    }
    printer->payloads.clear();
    EXPECT_FALSE(driver->CashPaid(Currency::parse("1"), 4));
    EXPECT_TRUE(Sent().empty());
}

std::string InfoFrame(const std::string& body, bool goodCheck = true) {
    std::string code = wire::checkCode(body);
    // Any code other than the right one fails: "00" becomes "01", and any other code becomes "00".
    if (!goodCheck) code = code == "00" ? "01" : "00";
    return "\x1bP" + body + code + "\x1b\\";
}

// One info body shared by every info test; it yields receipt count 12, two RAM resets, seven tax
// rates and eight totals ending in 345.67.
const std::string kInfoBody =
    "1#X0;1;0;1;0;2;26;3;7;23/8/5/0/100/101/101/12;100.50/20/0/0/0/0/0/345.67/ABC123";

TEST_F(ZunoPL, ReadPrinterInfoInItsThreeForms) {
    const struct {
        int type;
        const char* request;
        const char* currency;
        int lastType;
        const char* text;
    } cases[] = {{ofpitPrnInfo, "23#s", "PLN", ofpatCash, "Cash"},
                 {ofpitPrnInfoEUR, "99#s", "EUR", ofpatCash, "Cash"},
                 {ofpitReceiptInfo, "22#s", "PLN", ofpatDeposits, "Deposits"}};
    for (const auto& c : cases) {
        std::string requested;
        // Records the request so each form's prefix can be checked: 23, 99 or 22 before #s.
        printer->answer = [&](const std::string& p) {
            requested = p;
            return InfoFrame(kInfoBody);
        };
        auto info = makeRef<ITarqPrnInfo>();
        ASSERT_TRUE(driver->ReadPrinterInfo(info.get(), c.type));
        EXPECT_EQ(requested, c.request);
        EXPECT_EQ(info->ReceiptCount, 12);
        EXPECT_EQ(info->RAMResetCount, 2);
        EXPECT_TRUE(info->PrinterIsFiscal);
        EXPECT_FALSE(info->ReceiptIsOpen);
        EXPECT_EQ(info->UniqueID, "ABC123");
        // The date comes from the three fields after the RAM-reset count.
        EXPECT_EQ(info->LastRecordDate.days, *toAutomationDate({2026, 3, 7}));
        ASSERT_EQ(info->TaxRates->Count(), 7);
        EXPECT_EQ(info->TaxRates->Items(0)->Value, Currency::parse("23"));
        EXPECT_EQ(info->TaxRates->Items(4)->Value, Currency::parse("-2"));
        EXPECT_EQ(info->TaxRates->Items(5)->Value, Currency::parse("-1"));
        EXPECT_EQ(info->TaxRates->Items(6)->TextInfo, "PTU G");
        ASSERT_EQ(info->Totals->Count(), 8);
        EXPECT_EQ(info->Totals->Items(0)->Value, Currency::parse("100.5"));
        // Only the last total differs by form: cash in PLN, cash in EUR, or deposits, all with the
        // same value.
        EXPECT_EQ(info->Totals->Items(7)->AmountType, c.lastType);
        EXPECT_EQ(info->Totals->Items(7)->CurrencyName, c.currency);
        EXPECT_EQ(info->Totals->Items(7)->TextInfo, c.text);
        EXPECT_EQ(info->Totals->Items(7)->Value, Currency::parse("345.67"));
    }
}

TEST_F(ZunoPL, InfoReplyWithAWrongCheckCodeFillsNothing) {
    printer->answer = [](const std::string&) { return InfoFrame(kInfoBody, false); };
    auto info = makeRef<ITarqPrnInfo>();
    // A bad check code does not fail the call; the info object simply stays empty.
    EXPECT_TRUE(driver->ReadPrinterInfo(info.get(), ofpitReceiptInfo));
    EXPECT_EQ(info->ReceiptCount, 0);
    EXPECT_EQ(info->TaxRates->Count(), 0);
    EXPECT_EQ(info->Totals->Count(), 0);
}

TEST(ZunoInfoReply, ReadWholeOrNotAtAll) {
    const struct {
        std::string reply;
        int kind;  // 0 read, 1 wrong check code, 2 malformed
    } cases[] = {
        {InfoFrame(kInfoBody), 0},
        {InfoFrame(kInfoBody, false), 1},
        {"junk" + InfoFrame(kInfoBody), 1},  // not one whole frame
        {InfoFrame("1#X0;1;0;1"), 2},
        {InfoFrame(kInfoBody + "/extra"), 2},
        {InfoFrame("1#X0;1;0;1;0;x;26;3;7;23/8/5/0/100/101/101/12;1/2/0/0/0/0/0/3/U"), 2},
        {InfoFrame("no fields"), 2},
        {"", 1},
    };
    // The variant's index gives the outcome: junk before the frame and an empty reply count as a
    // bad check, while short, overlong or non-numeric bodies are malformed.
    for (const auto& c : cases) {
        const auto parsed = ParsePrinterInfoReply(c.reply);
        EXPECT_EQ(static_cast<int>(parsed.index()), c.kind) << c.reply;
    }
    // A month of 13 and a day of 40 still parse; the impossible date becomes 0 rather than making
    // the reply malformed.
    const auto badDate = ParsePrinterInfoReply(
        InfoFrame("1#X0;1;0;1;0;2;26;13;40;23/8/5/0/100/101/101/12;1/2/0/0/0/0/0/3/U"));
    ASSERT_EQ(badDate.index(), 0u);
    EXPECT_EQ(std::get<PrinterInfoReply>(badDate).lastRecordDate, 0);
}

TEST_F(ZunoPL, SupportedFeatures) {
    // Feature numbers are given as IsSupported takes them; 6, 8 and 11 are reported as unsupported
    // by this driver.
    for (int feature : {1, 2, 3, 4, 5, 7, 9, 10, 12, 13, 14})
        EXPECT_TRUE(driver->IsSupported(feature)) << feature;
    for (int feature : {6, 8, 11})
        EXPECT_FALSE(driver->IsSupported(feature)) << feature;
}

}  // namespace
}  // namespace tarq
