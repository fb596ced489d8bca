// The payment-terminal, loyalty, invoice, PRP and identification-file objects: defaults,
// lists, and the duplicate files their printouts are reprinted from.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driverlib/objects/eft_authorization.h"
#include "driverlib/objects/eft_receipt.h"
#include "driverlib/objects/eft_reconciliation_report.h"
#include "driverlib/objects/eft_reports.h"
#include "driverlib/objects/invoice_parameters.h"
#include "driverlib/objects/loyalty_receipt.h"
#include "driverlib/objects/object_classes.h"
#include "driverlib/objects/prp_receipt.h"
#include "driverlib/objects/sd_id_file.h"
#include "platform/automation/error_info.h"
#include "tests/support/temp_file_fixture.h"

namespace tarq {
namespace {

namespace fs = std::filesystem;

// Reads a property by name, passing args as indexes for indexed properties. It expects S_OK and
// returns the value, or an empty Variant when the read fails.
Variant get(Dispatchable& object, std::string_view name, std::vector<Variant> args = {}) {
    Variant result;
    EXPECT_EQ(callMember(object, name, MemberKind::Get, args, &result), S_OK) << name;
    return result;
}

class DocumentFileTest : public test::TempFileTest {
protected:
    // Each test works on path_ inside dir_, both provided by TempFileTest. The last test expects
    // the file to be the only entry in dir_.
    void SetUp() override { MakeFolderFor("FP.DAT"); }
};

// Every stored property of the object changed to a value of its own: texts "<name>-x", numbers
// their position, flags inverted.
void fillProperties(Dispatchable& object) {
    // n counts the writable properties seen so far, so each gets a distinct number in member
    // order.
    int n = 0;
    for (const MemberInfo& m : object.interfaceInfo().members()) {
        // Only members with a Put accessor are stored properties; read-only ones are skipped.
        if (m.kind != MemberKind::Put) continue;
        ++n;
        std::vector<Variant> args;
        switch (m.params[0].type) {
            case VarType::String:
                args.emplace_back(m.name + "-x");
                break;
            case VarType::Bool:
                // A flag is read and its opposite written, so it differs from the default whatever
                // that is.
                args.emplace_back(!(get(object, m.name) == Variant(true)));
                break;
            default:
                // Any other type gets n converted to the property's type, e.g. the third writable
                // property gets 3.
                args.push_back(Variant(n).convertedTo(m.params[0].type));
        }
        // ASSERT ends the helper at the first write the object refuses.
        ASSERT_EQ(callMember(object, m.name, MemberKind::Put, args, nullptr), S_OK) << m.name;
    }
}

// Names of the stored properties whose values differ.
std::vector<std::string> differences(Dispatchable& a, Dispatchable& b) {
    std::vector<std::string> names;
    // Names come out in member order, so the result can be compared directly with a list written
    // in that order.
    for (const MemberInfo& m : a.interfaceInfo().members())
        if (m.kind == MemberKind::Put && !(get(a, m.name) == get(b, m.name)))
            names.push_back(m.name);
    return names;
}

TEST(EFTAuthorizationStatusTest, StateDescriptionCoversRangesAndUnknownCodes) {
    struct Case {
        std::int32_t code;
        const char* text;
    } cases[] = {{0, "Transaction not initialized"},
                 {2, "Transaction sent to terminal"},
                 {40, "Connection attempt"},
                 {45, "Connection attempt"},
                 {49, "Connection attempt"},
                 {50, "Data sent to center"},
                 {51, "Undefined authorization state"},
                 {100, "End of transaction"},
                 {-1, "Undefined authorization state"}};
    // StateDescription is derived from StateCode on each read, so one object serves all cases.
    ITarqFPEFTAuthorizationStatus status;
    for (const auto& c : cases) {
        status.StateCode = c.code;
        EXPECT_EQ(status.StateDescription(), c.text) << c.code;
    }
}

TEST(EFTAuthorizationStatusTest, AdditionalDataOutsideTheListFailsAndLeavesItWhole) {
    const auto status = makeRef<ITarqFPEFTAuthorizationStatus>();
    EXPECT_TRUE(status->AddAdditionalData("a"));
    EXPECT_TRUE(status->AddAdditionalData("b"));
    EXPECT_EQ(get(*status, "AdditionalData", {Variant(1)}), Variant("b"));
    // -1 and 2 lie just outside the two stored entries.
    for (int index : {-1, 2}) {
        std::vector<Variant> args{Variant(index)};
        Variant result;
        EXPECT_NE(callMember(*status, "AdditionalData", MemberKind::Get, args, &result), S_OK);
        EXPECT_EQ(getErrorInfo()->description,
                  "List index out of bounds (" + std::to_string(index) + ")");
    }
    // The failed reads left both entries in place.
    EXPECT_EQ(status->AdditionalDataCount(), 2);
    EXPECT_TRUE(status->ClearAdditionalData());
    EXPECT_EQ(status->AdditionalDataCount(), 0);
}

TEST(DocumentObjectsTest, DefaultsAfterCreation) {
    // The classes must be registered before create can find them by name.
    ensureDataObjectClassesRegistered();
    struct Case {
        const char* className;
        const char* property;
        Variant value;
    } cases[] = {
        {"TarqFPEFTSummaryReportBeg", "MerchIdFlag", Variant(true)},
        {"TarqFPEFTDetailedReportBeg", "MerchIdFlag", Variant(true)},
        {"TarqFPEFTReconciliationReportBeg", "MerchIdFlag", Variant(true)},
        {"TarqFPEFTPeKaOReportBeg", "MerchIdFlag", Variant(false)},
        {"TarqFPEFTReceipt", "PINFlag", Variant(false)},
        {"TarqFPEFTAuthorization", "TransactionStatus", Variant(0)},
        {"TarqFPEFTAuthorizationStatus", "StateDescription",
         Variant("Transaction not initialized")},
        {"TarqFPLOYReceipt", "Action", Variant("")},
        {"TarqFPInvoiceItem", "Quantity", Variant(0.0)},
        {"TarqFPInvoiceItem", "Price", Variant(0.0)},
        {"TarqFPInvoiceItem", "Value", Variant(0.0)},
        {"TarqFPInvoiceOpenParameters", "SaleDate", Variant(Date{0.0})},
        {"TarqFPInvoiceOpenParameters", "PrintFlags", Variant(0)},
        {"TarqFPSDIDFile", "PrintoutLineCharCount", Variant(-1)},
        {"TarqFPSDIDFile", "FileHeaderSize", Variant(-1)},
        {"TarqFPSDIDFile", "FirstInvoiceNumber", Variant(-1)},
        {"TarqFPSDIDFile", "StorageMediumCloseTime", Variant(Date{36526.0})},  // 2000-01-01
    };
    for (const auto& c : cases) {
        const auto object =
            ClassRegistry::instance().create("TarqFiscalPrinterLib." + std::string(c.className));
        EXPECT_EQ(get(*object, c.property), c.value) << c.className << "." << c.property;
    }
}

TEST(DocumentObjectsTest, IdentificationFileStartsWithEveryDateIn2000AndTwentyEightTotals) {
    const auto file = makeRef<ITarqFPSDIDFile>();
    for (const MemberInfo& m : file->interfaceInfo().members()) {
        if (m.kind != MemberKind::Put) continue;
        if (m.params[0].type == VarType::Date) {
            // Every Date property starts at 36526.0 and every Int32 property at -1. Other types
            // are not checked here.
            EXPECT_EQ(get(*file, m.name), Variant(Date{36526.0})) << m.name;
        } else if (m.params[0].type == VarType::Int32) {
            EXPECT_EQ(get(*file, m.name), Variant(-1)) << m.name;
        }
    }
    // The totals list always holds 28 entries in a fixed order; the names at indexes 0, 7, 27 and
    // 16 pin that order.
    ASSERT_EQ(file->Totals->Count(), 28);
    EXPECT_EQ(file->Totals->Items(0)->Name, "Printer Total A");
    EXPECT_EQ(file->Totals->Items(7)->Name, "Report Total A");
    EXPECT_EQ(file->Totals->Items(27)->Name, "Report Invoice Total G");
    for (const auto& total : file->Totals->items()) {
        EXPECT_EQ(total->AmountType, 7);
        EXPECT_EQ(total->Value, Currency{});
        EXPECT_EQ(total->TextInfo, "");
    }
    EXPECT_EQ(file->Totals->FindByName("Printer Invoice Total C"), file->Totals->Items(16));
}

TEST(DocumentObjectsTest, OwnedListsAreTheSameObjectOnEveryRead) {
    const auto open = makeRef<ITarqFPInvoiceOpenParameters>();
    const Variant first = get(*open, "BuyerData");
    // The item is added through the object returned by the property, and it shows in BuyerData.
    // The property therefore hands out the owned list itself.
    refCast<ITarqFPVariantList>(first.toObject())->Add(Variant("line 1"));
    EXPECT_EQ(open->BuyerData->Count(), 1);
    EXPECT_EQ(get(*open, "BuyerData"), first);
    const auto close = makeRef<ITarqFPInvoiceCloseParameters>();
    // A Variant holding the member list compares equal to the property read, so the read returns
    // that same object.
    EXPECT_EQ(get(*close, "FooterLines"), Variant(Ref<Dispatchable>(close->FooterLines)));
}

// Every file kind: all properties back after a save and a load into a fresh object, except the
// ones the layout leaves out.
template <class T>
void expectRoundTrip(const std::string& path, std::vector<std::string> notKept,
                     bool (T::*save)(const std::string&) const,
                     bool (T::*load)(const std::string&)) {
    // saved is filled and written, loaded reads the file back, and fresh keeps the defaults to
    // compare the properties that are not kept.
    const auto saved = makeRef<T>();
    fillProperties(*saved);
    ASSERT_TRUE(((*saved).*save)(path));
    const auto loaded = makeRef<T>();
    ASSERT_TRUE(((*loaded).*load)(path));
    const auto fresh = makeRef<T>();
    // The differing names must equal notKept exactly, in member order, so an extra or missing
    // difference fails.
    const auto changed = differences(*saved, *loaded);
    EXPECT_EQ(changed, notKept);
    // Properties the layout leaves out come back at their defaults, not at the saved values.
    for (const auto& name : notKept)
        EXPECT_EQ(get(*loaded, name), get(*fresh, name)) << name;
}

TEST_F(DocumentFileTest, ReceiptsRoundTripEveryKeptProperty) {
    expectRoundTrip<ITarqFPEFTReceipt>(path_, {}, &ITarqFPEFTReceipt::SaveToFile,
                                       &ITarqFPEFTReceipt::LoadFromFile);
    // The file is removed between kinds, so each save starts without the sections of the kind
    // before.
    fs::remove(path_);
    expectRoundTrip<ITarqFPLOYReceipt>(path_, {"DuplicateFlag", "Action"},
                                       &ITarqFPLOYReceipt::SaveToFile,
                                       &ITarqFPLOYReceipt::LoadFromFile);
    fs::remove(path_);
    expectRoundTrip<ITarqFPPRPReceipt>(path_, {"Action"}, &ITarqFPPRPReceipt::SaveToFile,
                                       &ITarqFPPRPReceipt::LoadFromFile);
}

TEST_F(DocumentFileTest, ReconciliationReportRoundTripsAsOneFile) {
    const auto beg = makeRef<ITarqFPEFTReconciliationReportBeg>();
    const auto end = makeRef<ITarqFPEFTReconciliationReportEnd>();
    std::vector<Ref<ITarqFPEFTReconciliationReportItem>> items;
    fillProperties(*beg);
    fillProperties(*end);
    ASSERT_TRUE(beg->SaveToFile(path_));
    // Eleven items are saved at positions 0 to 10. The end section is then saved with 11 as the
    // item count.
    for (int i = 0; i < 11; ++i) {
        items.push_back(makeRef<ITarqFPEFTReconciliationReportItem>());
        fillProperties(*items.back());
        // A distinct PAN for each item makes a load from the wrong position show up as a
        // difference.
        items.back()->PAN = "PAN " + std::to_string(i);
        ASSERT_TRUE(items.back()->SaveToFile(path_, i));
    }
    ASSERT_TRUE(end->SaveToFile(path_, 11));

    const auto begBack = makeRef<ITarqFPEFTReconciliationReportBeg>();
    std::int32_t count = 0;
    ASSERT_TRUE(begBack->LoadFromFile(path_, count));
    EXPECT_EQ(count, 11);
    // StoreFlag is the only property not kept in the file, and it loads as false.
    EXPECT_EQ(differences(*beg, *begBack), std::vector<std::string>{"StoreFlag"});
    EXPECT_FALSE(begBack->StoreFlag);
    for (int i = 0; i < count; ++i) {
        const auto item = makeRef<ITarqFPEFTReconciliationReportItem>();
        ASSERT_TRUE(item->LoadFromFile(path_, i));
        EXPECT_TRUE(differences(*items[i], *item).empty()) << i;
    }
    const auto endBack = makeRef<ITarqFPEFTReconciliationReportEnd>();
    ASSERT_TRUE(endBack->LoadFromFile(path_));
    EXPECT_TRUE(differences(*end, *endBack).empty());

    const std::string file = readRaw();
    // The item at position 10 is written under a section ending in "000A". The OperatorId property
    // is written under the key "OperatorID", and texts carry the "<name>-x" value from
    // fillProperties.
    EXPECT_NE(file.find("[ReportItem000A]\r\nAmount=Amount-x\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\nOperatorID=OperatorId-x\r\n"), std::string::npos);
    EXPECT_NE(file.find("[ItemCount]\r\nItemCount=11\r\n"), std::string::npos);
}

TEST_F(DocumentFileTest, LayoutsAreByteExact) {
    auto end = makeRef<ITarqFPEFTReconciliationReportEnd>();
    end->HoldCardFlag = true;
    end->OperatorId = "Op 1";
    end->Date = "2026-12-13";
    ASSERT_TRUE(end->SaveToFile(path_, 3));
    // Keys are in alphabetical order with CRLF line ends, unset texts are empty, and flags are
    // written 0 or 1. A blank line separates the two sections.
    EXPECT_EQ(
        readRaw(),
        "[ReportEnd]\r\nDate=2026-12-13\r\nHoldCardFlag=1\r\nHoldCards=\r\nOperatorID=Op 1\r\n"
        "Time=\r\nVersion=\r\nVersionFlag=0\r\n\r\n[ItemCount]\r\nItemCount=3\r\n");
    // Saving again replaces the section instead of adding keys to it.
    end->Version = "2";
    ASSERT_TRUE(end->SaveToFile(path_, 4));
    // After the second save, ItemCount comes first and ReportEnd follows with all its keys, so the
    // rewritten section goes after the others.
    EXPECT_EQ(
        readRaw(),
        "[ItemCount]\r\nItemCount=4\r\n\r\n[ReportEnd]\r\nDate=2026-12-13\r\nHoldCardFlag=1\r\n"
        "HoldCards=\r\nOperatorID=Op 1\r\nTime=\r\nVersion=2\r\nVersionFlag=0\r\n");

    fs::remove(path_);
    ASSERT_TRUE(makeRef<ITarqFPLOYReceipt>()->SaveToFile(path_));
    const std::string loyalty = readRaw();
    // The first 45 characters are exactly the section header and the first two keys.
    EXPECT_EQ(loyalty.substr(0, 45), "[Receipt]\r\nAdvertisement1=\r\nAdvertisement2=\r\n");
    EXPECT_NE(loyalty.find("\r\nPointsTotFlag=0\r\nPOSID=\r\nTerminalId=\r\n"), std::string::npos);
    EXPECT_TRUE(loyalty.ends_with("\r\nWWW2=\r\nWWWLoginFlag=0\r\n"));

    fs::remove(path_);
    ASSERT_TRUE(makeRef<ITarqFPPRPReceipt>()->SaveToFile(path_));
    EXPECT_NE(
        readRaw().find("\r\nServerTransactionId=\r\nTerminalID=\r\nTime=\r\nTransNumber=\r\n"),
        std::string::npos);

    fs::remove(path_);
    ASSERT_TRUE(makeRef<ITarqFPEFTReceipt>()->SaveToFile(path_));
    const std::string card = readRaw();
    EXPECT_TRUE(card.starts_with("[Receipt]\r\nAmount=\r\nAmountAcceptFlag=0\r\nAuthCode=\r\n"));
    EXPECT_TRUE(card.ends_with("\r\nTransNumber=\r\nVoidMsg1Flag=0\r\nVoidMsg2Flag=0\r\n"));
    // 47 line ends means the header plus 46 keys and no trailing blank line.
    EXPECT_EQ(std::count(card.begin(), card.end(), '\n'), 47);  // header and 46 keys
}

TEST_F(DocumentFileTest, ReceiptSaveKeepsOtherKeysOfTheSection) {
    writeRaw("[Receipt]\r\nExtra=kept\r\n");
    ASSERT_TRUE(makeRef<ITarqFPPRPReceipt>()->SaveToFile(path_));
    // A key already in the section stays, ahead of the keys the save writes.
    EXPECT_TRUE(readRaw().starts_with("[Receipt]\r\nExtra=kept\r\nAdvertisement1=\r\n"));
}

TEST_F(DocumentFileTest, MissingKeysKeepTheCurrentValues) {
    // The file has LF line ends and a key in another case ("posid"), and both are accepted.
    writeRaw("[Receipt]\nPAN=1234\nposid=P1\nPINFlag=x\n");  // LF ends, keys in any case
    const auto loyalty = makeRef<ITarqFPLOYReceipt>();
    loyalty->MerchName = "kept";
    loyalty->GiftFlag = true;
    ASSERT_TRUE(loyalty->LoadFromFile(path_));
    EXPECT_EQ(loyalty->PAN, "1234");
    EXPECT_EQ(loyalty->POSId, "P1");
    // Keys absent from the file leave the current values, here the text and the flag set before
    // loading.
    EXPECT_EQ(loyalty->MerchName, "kept");
    EXPECT_TRUE(loyalty->GiftFlag);

    const auto card = makeRef<ITarqFPEFTReceipt>();
    card->PINFlag = true;
    card->SignFlag = true;
    writeRaw("[Receipt]\r\nSignFlag=7\r\n");
    ASSERT_TRUE(card->LoadFromFile(path_));
    // This file sets only SignFlag, so PINFlag keeps the true set before.
    EXPECT_TRUE(card->PINFlag);  // no "PINFlag" key
    writeRaw("[Receipt]\r\nSignFlag=0\r\nPINFlag=x\r\n");
    ASSERT_TRUE(card->LoadFromFile(path_));
    EXPECT_FALSE(card->SignFlag);
    // A flag value that is not a number leaves the flag as it was, while SignFlag=0 clears its
    // flag.
    EXPECT_TRUE(card->PINFlag);  // not a number
}

TEST_F(DocumentFileTest, BeginningWithoutItemCountReturnsMinusOne) {
    writeRaw("[ReportBeg]\r\nMerchName=Shop\r\n");
    const auto beg = makeRef<ITarqFPEFTReconciliationReportBeg>();
    std::int32_t count = 5;
    ASSERT_TRUE(beg->LoadFromFile(path_, count));
    // Without an ItemCount section the load still succeeds but reports a count of -1.
    EXPECT_EQ(count, -1);
    EXPECT_EQ(beg->MerchName, "Shop");
    // Late bound the count comes back through the by-reference argument.
    std::vector<Variant> args{Variant(path_), Variant(9)};
    Variant result;
    ASSERT_EQ(callMember(*beg, "LoadFromFile", MemberKind::Method, args, &result), S_OK);
    // The late-bound call writes the count back into the second argument, replacing the 9 passed
    // in.
    EXPECT_EQ(args[1], Variant(-1));
}

TEST_F(DocumentFileTest, TextsTravelInTheSystemCodePage) {
    const auto prp = makeRef<ITarqFPPRPReceipt>();
    prp->MerchName = "Łódź";
    ASSERT_TRUE(prp->SaveToFile(path_));
    // Texts are written in the system code page bytes rather than as UTF-8, and they are decoded
    // back to the same text on load.
    EXPECT_NE(readRaw().find("MerchName=\xA3\xF3"
                             "d\x9F\r\n"),
              std::string::npos);
    const auto back = makeRef<ITarqFPPRPReceipt>();
    ASSERT_TRUE(back->LoadFromFile(path_));
    EXPECT_EQ(back->MerchName, "Łódź");
}

TEST_F(DocumentFileTest, MultiLineTextsRoundTripAndOneLineTextsStayVerbatim) {
    // The texts mix CRLF, LF and CR breaks, leading and trailing line breaks, spaces, quotes, tabs
    // and literal percent sequences.
    const char* texts[] = {
        "Krok 1\r\nKrok 2",  "A\nB\n",          "\rCR\rends",      " blank \nends ",
        "\"quoted\"\n'too'", "100%\n%0A stays", "tab\tand\nLF\r\n"};
    for (const char* text : texts) {
        const auto prp = makeRef<ITarqFPPRPReceipt>();
        prp->Instructions = text;
        ASSERT_TRUE(prp->SaveToFile(path_)) << text;
        const std::string file = readRaw();
        // A text with a line break is written escaped, with the companion key
        // "Instructions.Escaped=1" marking it.
        EXPECT_NE(file.find("\r\nInstructions.Escaped=1\r\n"), std::string::npos) << text;
        const auto back = makeRef<ITarqFPPRPReceipt>();
        ASSERT_TRUE(back->LoadFromFile(path_)) << text;
        EXPECT_EQ(back->Instructions, text);
    }
    // The same key written again on one line drops the escape mark and stands as before.
    const auto prp = makeRef<ITarqFPPRPReceipt>();
    // A one-line text containing "%0A" is written verbatim without the mark, and it reads back
    // unchanged.
    prp->Instructions = "100%0A";
    ASSERT_TRUE(prp->SaveToFile(path_));
    EXPECT_EQ(readRaw().find("Escaped"), std::string::npos);
    EXPECT_NE(readRaw().find("\r\nInstructions=100%0A\r\n"), std::string::npos);
    const auto back = makeRef<ITarqFPPRPReceipt>();
    ASSERT_TRUE(back->LoadFromFile(path_));
    EXPECT_EQ(back->Instructions, "100%0A");

    // Files written before hold "%" as it stands.
    writeRaw("[ReportEnd]\r\nHoldCards=1111%0A2222\r\n");
    const auto end = makeRef<ITarqFPEFTReconciliationReportEnd>();
    ASSERT_TRUE(end->LoadFromFile(path_));
    EXPECT_EQ(end->HoldCards, "1111%0A2222");
}

TEST_F(DocumentFileTest, BadFilesFailAndChangeNothing) {
    const auto card = makeRef<ITarqFPEFTReceipt>();
    card->PAN = "kept";
    EXPECT_FALSE(card->LoadFromFile((dir_ / "missing.dat").string()));
    // The explicit length of 31 keeps the NUL bytes. A binary header before the section makes the
    // load fail.
    writeRaw(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR[Receipt]\nPAN=x\n", 31));
    EXPECT_FALSE(card->LoadFromFile(path_));
    // Lines before the first section that are not keys make the load fail, even though a valid
    // section follows.
    writeRaw("this is a letter,\nnot a duplicate\n[Receipt]\nPAN=x\n");
    EXPECT_FALSE(card->LoadFromFile(path_));
    EXPECT_FALSE(card->LoadFromFile(dir_.string()));  // a folder
    // None of the failed loads changed PAN.
    EXPECT_EQ(card->PAN, "kept");

    const auto beg = makeRef<ITarqFPEFTReconciliationReportBeg>();
    std::int32_t count = 3;
    EXPECT_FALSE(beg->LoadFromFile((dir_ / "missing.dat").string(), count));
    // A failed load also sets the count to -1, overwriting the 3 passed in.
    EXPECT_EQ(count, -1);
    const auto item = makeRef<ITarqFPEFTReconciliationReportItem>();
    // Item positions below 0 or at 0x10000 and above are refused.
    EXPECT_FALSE(item->SaveToFile(path_, -1));
    EXPECT_FALSE(item->SaveToFile(path_, 0x10000));
}

TEST_F(DocumentFileTest, FailedSaveLeavesTheOldFileWhole) {
    const auto card = makeRef<ITarqFPEFTReceipt>();
    card->PAN = "old";
    ASSERT_TRUE(card->SaveToFile(path_));
    const std::string before = readRaw();

    // A value that cannot be stored fails the whole save, not just its own key.
    card->PAN = "new";
    // The explicit length of 8 keeps the embedded NUL in the string.
    card->FooterMsg = std::string("NUL\0byte", 8);
    EXPECT_FALSE(card->SaveToFile(path_));
    // The refused save left the file byte for byte as it was.
    EXPECT_EQ(readRaw(), before);

    // A full disk while the new file is written, before it replaces the old one.
    card->FooterMsg = std::string(4000, 'f');
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored, so a write past the size limit returns an error instead of ending the
    // process.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // The limit allows the old file plus 100 bytes, less than the new file with its 4000-character
    // footer needs.
    small.rlim_cur = before.size() + 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = card->SaveToFile(path_);
    // The limit and the handler are restored before any check, so a failing expectation cannot
    // leave them in place.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(readRaw(), before);
    // A single entry in dir_ shows that no partly written file was left beside the old one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tarq
