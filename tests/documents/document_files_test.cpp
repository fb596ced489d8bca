/*
 * Loads and saves receipt, pharmacy and invoice documents through their INI-style files, and
 * checks what survives the round trip: cell keys, Windows-1250 bytes, sections the document does
 * not own, printer-version keys and invoice payment dates. Each test either writes raw bytes or
 * saves a document into the fixture's scratch folder. It then reads the result back with IniFile,
 * readRaw or the matching load function. A load may write into the DocumentSettings passed to it,
 * so several tests check printerVersion afterwards. The parameterised suite at the end switches
 * the pinned locale between saving and loading, to show that the date is read in the form the file
 * was saved in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "service/documents/document_files.h"
#include "service/documents/print_plan.h"
#include "tests/documents/document_fixture.h"

namespace tarq::documents::test {
namespace {

using DocumentFiles = DocumentTest;
using R = ReceiptDocument;

TEST_F(DocumentFiles, CellKeysAreRowThenColumn) {
    // Keys in [Bill lines] are the row number followed by one column digit: 10 is row 1 column 0,
    // 110 is row 11 column 0, and 114 is row 11 column 4.
    writeRaw("k.par",
             "[Bill lines]\r\n10=Chleb\r\n11=1\r\n12=A\r\n13=3.10\r\n"
             "110=Jedenasty\r\n114=5%\r\n20=\xA8\r\n");
    DocumentSettings settings;
    const ReceiptDocument receipt = loadReceiptFile(path("k.par"), 0, settings);
    EXPECT_EQ(receipt.lines.cell(1, 0), "Chleb");
    EXPECT_EQ(receipt.lines.cell(11, 0), "Jedenasty");
    EXPECT_EQ(receipt.lines.cell(11, 4), "5%");
    EXPECT_EQ(receipt.lines.cell(2, 0), "");  // the marker stands for an empty cell
    // Only one line counts although row 11 holds text, because row 2 reads back empty.
    EXPECT_EQ(receipt.lines.lineCount(), 1);
}

TEST_F(DocumentFiles, ReceiptWithRowsUpTo299RoundTrips) {
    ReceiptDocument receipt;
    // Fills every row from 1 up to kRows − 1 in all five columns, including row 299, which the
    // byte search below looks for.
    for (int row = 1; row < LineGrid::kRows; ++row) {
        receipt.lines.setCell(row, 0, "Towar " + std::to_string(row) + " żółć");
        receipt.lines.setCell(row, 1, std::to_string(row % 7 + 1));
        // Picks one letter as a one-character string: row 7 gives "A" and row 8 gives "B".
        receipt.lines.setCell(row, 2, "ABCDEFG"[row % 7] + std::string());
        // Prices run from "1.20" to "1.29" by the last digit of the row; for example, row 13 gives
        // "1.23".
        receipt.lines.setCell(row, 3, "1.2" + std::to_string(row % 10));
        // Column 4 is filled only on every third row, so empty cells inside a full grid must
        // round-trip too.
        receipt.lines.setCell(row, 4, row % 3 == 0 ? "10%" : "");
    }
    receipt.footer = {"Dziękujemy", "", "Zapraszamy ponownie"};
    receipt.discount = "2,5";
    receipt.cashier = "07B";
    receipt.copies = "3";
    receipt.shortSummary = false;
    receipt.endType = 2;
    receipt.receiptType = 1;
    receipt.closingVariant = 2;
    const DocumentSettings settings;
    receipt.recalculate(settings);
    // Row 2 gets a name and an amount, while row 6 gets only an amount.
    receipt.setPayment(2, R::PaymentNameColumn, "Visa");
    receipt.setPayment(2, R::AmountColumn, "20");
    receipt.setPayment(6, R::AmountColumn, "5");
    saveReceiptFile(receipt, settings, path("full.par"));

    // Polish letters are Windows-1250 bytes on disk.
    EXPECT_NE(readRaw("full.par").find("Towar 299 \xBF\xF3\xB3\xE6"), std::string::npos);

    // A fresh settings object is used, since loading may write into it.
    DocumentSettings readSettings;
    const ReceiptDocument back = loadReceiptFile(path("full.par"), 0, readSettings);
    for (int row = 1; row < LineGrid::kRows; ++row) {
        for (int column = 0; column < 5; ++column) {
            ASSERT_EQ(back.lines.cell(row, column), receipt.lines.cell(row, column))
                << row << "/" << column;
        }
    }
    // Every payment row is compared, not only the two set above, so untouched rows must come back
    // unchanged too.
    for (int row = 1; row < R::kPaymentRows; ++row) {
        EXPECT_EQ(back.payment(row, R::AmountColumn), receipt.payment(row, R::AmountColumn));
        EXPECT_EQ(back.payment(row, R::PaymentNameColumn),
                  receipt.payment(row, R::PaymentNameColumn));
    }
    EXPECT_EQ(back.footer, receipt.footer);
    EXPECT_EQ(back.discount, "2,5");
    EXPECT_EQ(back.cashier, "07B");
    EXPECT_EQ(back.copies, "3");
    EXPECT_FALSE(back.shortSummary);
    EXPECT_EQ(back.endType, 2);
    EXPECT_EQ(back.receiptType, 1);
    EXPECT_EQ(back.closingVariant, 2);
    // fileName keeps the full path given to the load, while captionFor reduces it to the bare file
    // name.
    EXPECT_EQ(back.fileName, path("full.par"));
    EXPECT_EQ(captionFor(back.fileName), "full.par");
}

TEST_F(DocumentFiles, LinesAfterAGapAreNotSaved) {
    ReceiptDocument receipt;
    // The empty middle row is a gap, and row 3 after it is dropped on save.
    fillRows(receipt.lines, {{"Chleb", "1", "A", "3"}, {}, {"Ukryty", "1", "A", "5"}});
    saveReceiptFile(receipt, DocumentSettings{}, path("gap.par"));
    const IniFile ini(path("gap.par"));
    // Five keys remain in the section and row 3 reads back empty, so nothing after the gap reached
    // the file.
    EXPECT_EQ(ini.keys("Bill lines").size(), 5u);
    DocumentSettings settings;
    EXPECT_EQ(loadReceiptFile(path("gap.par"), 0, settings).lines.cell(3, 0), "");
}

TEST_F(DocumentFiles, SavingKeepsWhatTheDocumentDoesNotOwn) {
    // The existing file has a section the document does not know, an extra key in [Type], and
    // stale keys in the two sections the save rewrites.
    writeRaw("old.par",
             "[Mine]\r\nkeep=1\r\n[Type]\r\nONLINE=1\r\nNote=x\r\n"
             "[Bill lines]\r\n10=Stary\r\n20=Drugi\r\n[Ending]\r\nOld=1\r\n");
    ReceiptDocument receipt;
    fillRows(receipt.lines, {{"Nowy", "1", "A", "2"}});
    receipt.receiptType = 1;
    saveReceiptFile(receipt, DocumentSettings{}, path("old.par"));
    const IniFile ini(path("old.par"));
    EXPECT_EQ(ini.readString("Mine", "keep"), "1");
    EXPECT_EQ(ini.readString("Type", "Note"), "x");  // "Type" is updated, not erased
    // receiptType 1 is saved as ONLINE=0, replacing the old 1.
    EXPECT_EQ(ini.readString("Type", "ONLINE"), "0");
    // [Bill lines] and [Ending] are rewritten whole, so keys the new document lacks disappear from
    // them.
    EXPECT_FALSE(ini.valueExists("Bill lines", "20"));
    EXPECT_FALSE(ini.valueExists("Ending", "Old"));
    // Existing sections keep their order, and the new [Extra lines] section is placed before [Bill
    // lines].
    EXPECT_EQ(ini.sections(),
              (std::vector<std::string>{"Mine", "Type", "Extra lines", "Bill lines", "Ending"}));
}

TEST_F(DocumentFiles, MacedonianFileInAPolishWindow) {
    // The file carries payment currencies, a second cash amount and CloseEx2, which only the
    // Macedonian version reads.
    writeRaw("mk.par",
             "[Type]\r\nONLINE=0\r\nRETURN=1\r\nPRINTERVERSION=1\r\n"
             "[Bill lines]\r\n10=Leb\r\n11=1\r\n12=A\r\n13=10.25\r\n"
             "[Ending]\r\nCash=11\r\nOther=2\r\nCash2=7\r\nCardCurrency=EUR\r\n"
             "VoucherCurrency=USD\r\nCloseEx2=1\r\n");
    DocumentSettings settings;  // the engine is in the Polish version
    const ReceiptDocument receipt = loadReceiptFile(path("mk.par"), 0, settings);
    EXPECT_EQ(settings.printerVersion, 1);  // the window selects it in the engine
    // The document's own layout stays 0 while the settings move to 1.
    EXPECT_EQ(receipt.layoutVersion(), 0);
    EXPECT_EQ(receipt.paymentTitles().size(), 3u);
    // ONLINE=0 together with RETURN=1 gives receipt type 3.
    EXPECT_EQ(receipt.receiptType, 3);
    EXPECT_EQ(receipt.payment(2, R::CurrencyColumn), "EUR");
    EXPECT_EQ(receipt.payment(4, R::CurrencyColumn), "USD");
    EXPECT_EQ(receipt.payment(5, R::AmountColumn), "7");  // "Cash2" after "Other"
    // CloseEx2=1 becomes closingVariant 1.
    EXPECT_EQ(receipt.closingVariant, 1);

    // Written back from the Polish window the Macedonian keys stay.
    saveReceiptFile(receipt, settings, path("mk2.par"));
    const IniFile ini(path("mk2.par"));
    EXPECT_EQ(ini.readString("Ending", "CardCurrency"), "EUR");
    EXPECT_EQ(ini.readString("Type", "PRINTERVERSION"), "1");

    // A Polish engine does not read them.
    DocumentSettings polish;
    // With PRINTERVERSION=0 in the file, the currency key is skipped and the row's currency stays
    // empty.
    writeRaw("pl.par", "[Type]\r\nPRINTERVERSION=0\r\n[Ending]\r\nCardCurrency=EUR\r\n");
    EXPECT_EQ(loadReceiptFile(path("pl.par"), 1, polish).payment(2, R::CurrencyColumn), "");
}

TEST_F(DocumentFiles, MacedonianLayoutWritesNoCreditRow) {
    // Layout 1 is given to the constructor, and printerVersion 1 in the settings matches it.
    ReceiptDocument receipt(1);
    fillRows(receipt.lines, {{"Leb", "1", "A", "1"}});
    // Row 6 gets an amount and a currency, yet the saved Credit and CreditCurrency keys stay
    // empty; only the Credit key itself is present.
    receipt.setPayment(6, R::AmountColumn, "9");
    receipt.setPayment(6, R::CurrencyColumn, "EUR");
    DocumentSettings settings;
    settings.printerVersion = 1;
    saveReceiptFile(receipt, settings, path("mk.par"));
    const IniFile ini(path("mk.par"));
    EXPECT_TRUE(ini.valueExists("Ending", "Credit"));
    EXPECT_EQ(ini.readString("Ending", "Credit"), "");
    EXPECT_EQ(ini.readString("Ending", "CreditCurrency"), "");
}

TEST_F(DocumentFiles, MissingAndForeignFilesLoadWhatTheyCan) {
    DocumentSettings settings;
    settings.printerVersion = 1;
    // A missing file is not an error: the document comes back with its defaults, and the settings
    // keep printerVersion 1.
    const ReceiptDocument missing = loadReceiptFile(path("none.par"), 0, settings);
    EXPECT_EQ(settings.printerVersion, 1);
    EXPECT_EQ(missing.cashier, "00A");
    EXPECT_EQ(missing.copies, "1");
    EXPECT_TRUE(missing.shortSummary);
    EXPECT_EQ(missing.payment(1, R::AmountColumn), "0");

    // The file holds two stray leading bytes, an unclosed section header, out-of-range EndType and
    // CloseEx2 values, a cashier with an undefined byte, an unknown printer version and a line
    // with an empty key.
    writeRaw("bad.par", std::string("\0\xff", 2) +
                            "[Ending\r\n[Ending]\r\nEndType=77\r\nCloseEx2=-4\r\n"
                            "Cashier=01\x81\r\n[Type]\r\nPRINTERVERSION=9\r\n=\r\n");
    settings.printerVersion = 0;
    const ReceiptDocument foreign = loadReceiptFile(path("bad.par"), 0, settings);
    // PRINTERVERSION=9 is not taken, so the settings stay at 0.
    EXPECT_EQ(settings.printerVersion, 0);
    // EndType 77 and CloseEx2 −4 both fall back to 0.
    EXPECT_EQ(foreign.endType, 0);
    EXPECT_EQ(foreign.closingVariant, 0);
    EXPECT_EQ(utf8ToSystem(foreign.cashier), "01\x81");  // undefined byte kept, not dropped
}

TEST_F(DocumentFiles, EveryByteSurvivesLoadEditSaveAndPrint) {
    // Rate byte 0x81 is bucket F; 0x81, 0x83, 0x88, 0x90 and 0x98 are undefined in Windows-1250.
    writeRaw("f.par", "[Bill lines]\r\n10=Sok\r\n11=1\r\n12=\x81\r\n13=4\r\n");
    DocumentSettings settings;
    // The line with that rate still counts: 1 × 4 gives a sales total of 4 units.
    ReceiptDocument rateF = loadReceiptFile(path("f.par"), 0, settings);
    EXPECT_EQ(rateF.salesTotal(settings, false), Currency::fromUnits(4));
    rateF.lines.setCell(1, 3, "5");  // an edit elsewhere in the document
    // Saving after an unrelated price edit must write the rate byte back unchanged, next to the
    // new price.
    saveReceiptFile(rateF, settings, path("f.par"));
    EXPECT_NE(readRaw("f.par").find("12=\x81\r\n13=5\r\n"), std::string::npos);

    ReceiptDocument test;
    // The save, load and print plan that follow must carry every byte that fillCharacterTest put
    // into the name cells.
    ASSERT_TRUE(test.fillCharacterTest());
    saveReceiptFile(test, settings, path("chars.par"));
    const ReceiptDocument back = loadReceiptFile(path("chars.par"), 0, settings);
    const PrintPlan plan = receiptPrintPlan(back, settings);
    std::string saved, printed;
    // Joins the names of rows 1 to 12 in the system code page; together they must give every byte
    // from 32 to 255 in order.
    for (int row = 1; row <= 12; ++row)
        saved += utf8ToSystem(back.lines.cell(row, 0));
    // The same bytes must reach the name of each SendTransactionLine in the print plan.
    for (const auto& call : plan.perCopy)
        if (call.operation == "SendTransactionLine")
            printed += utf8ToSystem(std::get<std::string>(call.argument("name")));
    std::string every;
    for (int b = 32; b < 256; ++b)
        every += static_cast<char>(b);
    EXPECT_EQ(saved, every);
    EXPECT_EQ(printed, every);
    // The high bytes sit raw in the file, with no escaping.
    EXPECT_NE(readRaw("chars.par").find("\x81\x82\x83"), std::string::npos);
}

TEST_F(DocumentFiles, FailedSaveLeavesTheOldFileWhole) {
    ReceiptDocument receipt;
    fillRows(receipt.lines, {{"Chleb", "1", "A", "3"}});
    saveReceiptFile(receipt, DocumentSettings{}, path("keep.par"));
    const std::string before = readRaw("keep.par");

    // A name containing a newline makes the save throw invalid_argument.
    receipt.lines.setCell(1, 0, "Zła\nnazwa");
    EXPECT_THROW(saveReceiptFile(receipt, DocumentSettings{}, path("keep.par")),
                 std::invalid_argument);
    // The old bytes are still in place, so the failed save did not replace the existing file.
    EXPECT_EQ(readRaw("keep.par"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);  // no leftovers
    receipt.lines.setCell(1, 0, "Chleb");
    // A folder that does not exist gives runtime_error instead.
    EXPECT_THROW(saveReceiptFile(receipt, DocumentSettings{}, path("no/such/dir.par")),
                 std::runtime_error);
}

TEST_F(DocumentFiles, PharmacyPaymentComesFromTheFileNotFromTheFees) {
    // Column 4 holds a fee of 3.50 and column 5 a prescription mark, but [Ending] has no payment
    // key.
    writeRaw("a.apt",
             "[Receipt lines]\r\n10=Lek\r\n11=1\r\n12=A\r\n13=10\r\n14=3.50\r\n15=Rp\r\n"
             "[Ending]\r\nCashier=02C\r\n");
    const PharmacyDocument pharmacy = loadPharmacyFile(path("a.apt"));
    // The payment stays "0"; it is not computed from the fee column.
    EXPECT_EQ(pharmacy.payment, "0");
    EXPECT_EQ(pharmacy.cashier, "02C");
    EXPECT_EQ(pharmacy.lines.cell(1, PharmacyDocument::PrescriptionColumn), "Rp");

    PharmacyDocument edited = pharmacy;
    edited.online = false;
    // The payment keeps its comma as typed through the save and the load.
    edited.payment = "3,50";
    edited.footer = {"Zdrowia!"};
    savePharmacyFile(edited, path("b.apt"));
    const PharmacyDocument back = loadPharmacyFile(path("b.apt"));
    EXPECT_FALSE(back.online);
    EXPECT_EQ(back.payment, "3,50");
    EXPECT_EQ(back.footer, edited.footer);
    // The fee cell comes back exactly as the file wrote it, dot included.
    EXPECT_EQ(back.lines.cell(1, 4), "3.50");
}

TEST_F(DocumentFiles, InvoiceKeysRoundTripBesideTheReceiptKeys) {
    // The DateTime is the day used as today; paymentDate below replaces it.
    InvoiceDocument invoice(0, DateTime{2026, 12, 13});
    fillRows(invoice.receipt.lines, {{"Usługa", "1", "A", "100"}});
    InvoiceFields& f = invoice.invoice;
    f.number = "FV/12/2026";
    f.nip = "123-456-32-18";
    f.description = 2;
    f.additionalCopies = "2";
    f.signaturePlace = true;
    f.skipAmountsBlock = true;
    f.paymentDate = DateTime{2027, 1, 31};
    f.paymentForm = "przelew";
    f.buyerOption = 2;
    f.sellerOption = 1;
    f.paid = "100,00";
    f.buyer = "Żabka sp. z o.o.";
    f.formType = 3;
    saveInvoiceFile(invoice, DocumentSettings{}, path("fv.par"));
    // Saved under the fixture's Polish pattern, the payment date is written day first.
    EXPECT_EQ(IniFile(path("fv.par")).readString("Ending", "PaidDateEd"), "31.01.2027");

    DocumentSettings settings;
    const InvoiceDocument back =
        loadInvoiceFile(path("fv.par"), 0, settings, DateTime{2026, 12, 13});
    EXPECT_EQ(back.invoice.number, f.number);
    EXPECT_EQ(back.invoice.nip, f.nip);
    EXPECT_EQ(back.invoice.description, 2);
    EXPECT_EQ(back.invoice.additionalCopies, "2");
    EXPECT_TRUE(back.invoice.signaturePlace);
    EXPECT_TRUE(back.invoice.skipAmountsBlock);
    // margin is never set here and comes back false.
    EXPECT_FALSE(back.invoice.margin);
    EXPECT_EQ(back.invoice.paymentDate, f.paymentDate);
    EXPECT_EQ(back.invoice.buyerOption, 2);
    EXPECT_EQ(back.invoice.buyer, f.buyer);
    EXPECT_EQ(back.invoice.formType, 0);  // not stored
    EXPECT_EQ(back.receipt.lines.cell(1, 0), "Usługa");

    // The receipt window reads the same file and ignores the invoice keys.
    EXPECT_EQ(loadReceiptFile(path("fv.par"), 0, settings).lines.cell(1, 3), "100");
}

TEST_F(DocumentFiles, ReceiptFileInAnInvoiceWindowGivesTheStoredDefaults) {
    // A receipt file with no invoice keys and an impossible payment date, 31 February.
    writeRaw("p.par", "[Bill lines]\r\n10=Chleb\r\n[Ending]\r\nPaidDateEd=31.02.2027\r\n");
    const InvoiceDocument fresh(0, DateTime{2026, 12, 13});
    EXPECT_EQ(fresh.invoice.buyerOption, 1);  // a new window: "Nazwa i blok"
    EXPECT_EQ(fresh.receipt.fileName, "Nowa faktura");
    DocumentSettings settings;
    const InvoiceDocument loaded =
        loadInvoiceFile(path("p.par"), 0, settings, DateTime{2026, 12, 13});
    EXPECT_EQ(loaded.invoice.buyerOption, 0);  // "Blok Inf."
    EXPECT_EQ(loaded.invoice.sellerOption, 0);
    EXPECT_EQ(loaded.invoice.additionalCopies, "");
    EXPECT_EQ(loaded.invoice.paymentDate, (DateTime{2026, 12, 13}));  // impossible date: today
}

// An invoice's payment date is read in the form its file was saved in, whichever locale reads
// it; a day that could be a month is where the trouble shows.
struct DateLocale {
    // Used for test names and for the printed parameter.
    const char* name;
    // Pinned through overrideLocaleSettings for saving or for reading.
    LocaleSettings settings;
};
const DateLocale kPolish{"Polish", {',', '.', "dd.MM.yyyy"}};
// Built from a strftime-style form; the suite expects this locale to write month first with a
// two-digit year, as in 01/05/27.
const DateLocale kC{"C", {'.', '/', windowsDatePattern("%m/%d/%y")}};
const DateLocale kBritish{"British", {'.', '/', "dd/MM/yyyy"}};
const DateLocale kIso{"Iso", {'.', '-', "yyyy-MM-dd"}};

// Names the locale that saves and the one that loads, and gives the PaidDateEd text expected for 5
// January 2027.
struct SavedDateCase {
    DateLocale writer, reader;
    const char* written;
};

// Shown by the test lists in place of the parameter's bytes.
void PrintTo(const SavedDateCase& c, std::ostream* os) {
    *os << c.writer.name << " saved, " << c.reader.name << " reads";
}

// Takes DocumentTest's scratch folder and Polish pinning, which each case then replaces step by
// step.
class InvoiceDateRead : public DocumentTest, public ::testing::WithParamInterface<SavedDateCase> {};

TEST_P(InvoiceDateRead, FollowsTheFileNotTheReadingLocale) {
    const SavedDateCase& c = GetParam();
    const DateTime today{2026, 12, 13};
    // In 5 January the day could also be a month, while 31 December has no such reading, so a
    // reader that swapped day and month would fail on the first date.
    for (const DateTime date : {DateTime{2027, 1, 5}, DateTime{2027, 12, 31}}) {
        overrideLocaleSettings(c.writer.settings);
        InvoiceDocument invoice(0, today);
        invoice.invoice.paymentDate = date;
        saveInvoiceFile(invoice, DocumentSettings{}, path("fv.par"));
        // Only the first date's text is checked; the second date only has to load back equal.
        if (date == DateTime{2027, 1, 5}) {
            EXPECT_EQ(IniFile(path("fv.par")).readString("Ending", "PaidDateEd"), c.written);
        }
        // The locale changes between save and load, so the load must go by the form stored in the
        // file.
        overrideLocaleSettings(c.reader.settings);
        DocumentSettings settings;
        EXPECT_EQ(loadInvoiceFile(path("fv.par"), 0, settings, today).invoice.paymentDate, date)
            << c.written;
    }
}

// The mixed pairs cover day-first, month-first and ISO files read under another locale; the
// British locale is only read by itself.
INSTANTIATE_TEST_SUITE_P(SavedAndRead, InvoiceDateRead,
                         ::testing::Values(SavedDateCase{kPolish, kC, "05.01.2027"},
                                           SavedDateCase{kC, kPolish, "01/05/27"},
                                           SavedDateCase{kC, kC, "01/05/27"},
                                           SavedDateCase{kPolish, kPolish, "05.01.2027"},
                                           SavedDateCase{kBritish, kBritish, "05/01/2027"},
                                           SavedDateCase{kIso, kC, "2027-01-05"},
                                           SavedDateCase{kIso, kPolish, "2027-01-05"}),
                         [](const auto& info) {
                             // Gives case names such as PolishSavedReadAsC, built from the two
                             // locale names.
                             return std::string(info.param.writer.name) + "SavedReadAs" +
                                    info.param.reader.name;
                         });

}  // namespace
}  // namespace tarq::documents::test
