/*
 * These tests cover the document arithmetic: how cells are read as quantities and amounts, line
 * and global discounts in both calculation modes, rounding to halves on Macedonian printers, the
 * end of the lines, deposit lines and their sums, the character test, VAT buckets, pharmacy fees
 * and the moving of grid rows. The fixture's fillRows fills rows from 1, with cells in the order
 * name, quantity, rate, price, then discount or fee. money turns a decimal text into a Currency so
 * expected values stay exact.
 */
#include <gtest/gtest.h>

#include "service/documents/document_numbers.h"
#include "service/documents/pharmacy_document.h"
#include "service/documents/receipt_document.h"
#include "tests/documents/document_fixture.h"

namespace tarq::documents::test {
namespace {

using Arithmetic = DocumentTest;

Currency money(const char* text) {
    return Currency::parse(text);
}

TEST_F(Arithmetic, CellsThatDoNotReadAsNumbersCountAsZero) {
    // A leading number followed by text counts as a quantity but not as a price, so "2 szt." gives
    // 2 and 0. A comma reads as the decimal point, surrounding spaces are ignored, and overflow
    // such as "1e400" or malformed text reads as 0.
    struct Case {
        const char* cell;
        double quantity;
        const char* price;
    } cases[] = {
        {"2 szt.", 2, "0"}, {"1.5", 1.5, "1.5"},    {"1,5", 1.5, "1.5"}, {" 3 ", 3, "3"},
        {"abc", 0, "0"},    {"", 0, "0"},           {"1e400", 0, "0"},   {"--1", 0, "0"},
        {"1.2.3", 0, "0"},  {"-0.5", -0.5, "-0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_DOUBLE_EQ(readQuantity(c.cell), c.quantity);
        EXPECT_EQ(readPrice(c.cell), money(c.price));
    }
    // The global discount takes only the locale's separator: "10.5" would be sent as typed.
    EXPECT_FALSE(tryReadLocaleAmount("10.5"));
    EXPECT_EQ(tryReadLocaleAmount("10,5"), money("10.5"));
}

TEST_F(Arithmetic, TenPercentOfFiveGroszInBothModes) {
    ReceiptDocument receipt;
    fillRows(receipt.lines, {{"Guma", "1", "A", "0.05", "10%"}});
    DocumentSettings settings;
    settings.discountCalculation = 0;  // value − round(value × p / 100)
    // 0.05 × 10 / 100 = 0.005 rounds to 0.01, and 0.05 − 0.01 = 0.04.
    EXPECT_EQ(receipt.salesTotal(settings, false), money("0.04"));
    settings.discountCalculation = 1;  // round((1 − p / 100) × value)
    // 0.9 × 0.05 = 0.045 rounds to 0.05.
    EXPECT_EQ(receipt.salesTotal(settings, false), money("0.05"));

    // The same arithmetic as a global discount over the bucket.
    receipt.lines.setCell(1, ReceiptDocument::DiscountColumn, "");
    receipt.discount = "10";
    settings.discountCalculation = 0;
    EXPECT_EQ(receipt.salesTotal(settings, true), money("0.04"));
    settings.discountCalculation = 1;
    EXPECT_EQ(receipt.salesTotal(settings, true), money("0.05"));
    EXPECT_EQ(receipt.salesTotal(settings, false), money("0.05"));
}

TEST_F(Arithmetic, MacedonianTotalsGoToHalves) {
    const struct {
        const char* price;
        const char* total;
    } cases[] = {{"10.24", "10.00"}, {"10.25", "10.50"}, {"10.74", "10.50"}, {"10.75", "11.00"}};
    DocumentSettings macedonian;
    macedonian.printerVersion = 1;
    // With printerVersion 1, totals round to the nearest 0.50 with a quarter rounding up, so 10.24
    // gives 10.00 and 10.25 gives 10.50. Default settings leave the price as it is.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        ReceiptDocument receipt(1);
        fillRows(receipt.lines, {{"Leb", "1", "А", c.price}});  // Cyrillic А is rate A
        EXPECT_EQ(receipt.salesTotal(macedonian, true), money(c.total));
        EXPECT_EQ(receipt.salesTotal(DocumentSettings{}, true), money(c.price));
    }
}

TEST_F(Arithmetic, LinesEndAtTheFirstEmptyName) {
    ReceiptDocument receipt;
    fillRows(receipt.lines, {{"Chleb", "2", "A", "3.10"},
                             {"Mleko", "1", "B", "2.50"},
                             {"", "9", "A", "100"},
                             {"Masło", "1", "A", "7.00"}});
    // The empty name at row 3 ends the lines, so Masło is not counted: 2 × 3.10 + 2.50 = 8.70.
    EXPECT_EQ(receipt.lines.lineCount(), 2);
    EXPECT_EQ(receipt.salesTotal(DocumentSettings{}, true), money("8.70"));
    // recalculate gives the total with a comma and "zł" and puts 8,70 into the cash payment row.
    EXPECT_EQ(receipt.recalculate(DocumentSettings{}), "8,70 zł");
    EXPECT_EQ(receipt.payment(ReceiptDocument::kCashRow, ReceiptDocument::AmountColumn), "8,70");
}

TEST_F(Arithmetic, DepositLinesAreKeptOutOfSalesAndSummedByKind) {
    ReceiptDocument receipt;
    fillRows(receipt.lines, {{"Piwo", "2", "A", "3.00"},
                             {"#+12 butelka", "2", "", "0.50"},
                             {"#-7", "1", "", "0.40"},
                             {"(kaucja)", "-1", "", "0.50"},
                             {"#uwaga", "5", "A", "9.00"}});
    // "#+" starts a deposit taken and "#-" a deposit returned. A parenthesised name with quantity
    // −1 voids a taken deposit, and any other "#" line is some other deposit.
    EXPECT_EQ(receipt.lineKind(2), LineKind::DepositTaken);
    EXPECT_EQ(receipt.lineKind(3), LineKind::DepositReturned);
    EXPECT_EQ(receipt.lineKind(4), LineKind::DepositTakenVoid);
    EXPECT_EQ(receipt.lineKind(5), LineKind::DepositOther);
    EXPECT_EQ(receipt.depositNumber(2), "12");
    EXPECT_EQ(receipt.depositNumber(4), "");
    // Only Piwo precedes the first deposit line.
    EXPECT_EQ(receipt.leadingSaleLines(), 1);
    const DepositSums sums = receipt.depositSums();
    // Returned is 0.40 and the balance is 0.50 − 0.40 = 0.10. Sales count only Piwo's 2 × 3.00,
    // not the "#uwaga" line, even though it has rate A.
    EXPECT_EQ(sums.taken, money("0.50"));  // 1.00 taken, 0.50 voided
    EXPECT_EQ(sums.returned, money("0.40"));
    EXPECT_EQ(sums.balance, money("0.10"));
    EXPECT_EQ(receipt.salesTotal(DocumentSettings{}, true), money("6.00"));

    receipt.setPayment(1, ReceiptDocument::AmountColumn, "10");
    // Change is 10 − 6.00 − 0.10 = 3.90, so the deposit balance is paid along with the sales.
    EXPECT_EQ(receipt.change(DocumentSettings{}), money("3.90"));
}

TEST_F(Arithmetic, CharacterTestFillsTwelveLinesOnlyIntoAnEmptyReceipt) {
    ReceiptDocument receipt;
    // A second fill is refused because the receipt is no longer empty.
    ASSERT_TRUE(receipt.fillCharacterTest());
    EXPECT_EQ(receipt.lines.lineCount(), 12);
    EXPECT_EQ(receipt.lines.cell(1, 0), " !\"#$%&'()*+,-./0123");
    EXPECT_EQ(receipt.lines.cell(12, 0), "üýţ˙");  // Windows-1250 252..255
    // The twelve test lines add up to a sales total of 12.
    EXPECT_EQ(receipt.salesTotal(DocumentSettings{}, false), money("12"));
    EXPECT_FALSE(receipt.fillCharacterTest());
}

TEST_F(Arithmetic, RateCellsChooseBucketsByTheirFirstCharacter) {
    // "A" is bucket 0. "G", "Z" and a space go to bucket 6, and the Cyrillic "Ѓ" to bucket 5.
    // Lower case, "H" and an empty cell belong to no bucket.
    EXPECT_EQ(vatBucket("A"), 0);
    EXPECT_EQ(vatBucket("G"), 6);
    EXPECT_EQ(vatBucket("Z"), 6);
    EXPECT_EQ(vatBucket(" "), 6);
    EXPECT_EQ(vatBucket("Ѓ"), 5);
    EXPECT_EQ(vatBucket("a"), std::nullopt);
    EXPECT_EQ(vatBucket("H"), std::nullopt);
    EXPECT_EQ(vatBucket(""), std::nullopt);
}

TEST_F(Arithmetic, PharmacyFeeOfAReturnedLineLowersTheFees) {
    PharmacyDocument pharmacy;
    fillRows(pharmacy.lines, {{"Lek A", "1", "B", "12.00", "3.20", "R"},
                              {"Lek A", "-1", "B", "12.00", "5.00", "R"},
                              {"Syrop", "1", "a", "8.00", "0", ""}});
    // The returned line's fee is subtracted: 3.20 − 5.00 = −1.80, and Syrop adds a fee of 0.
    EXPECT_EQ(pharmacy.feesTotal(), money("-1.80"));
    // The lower-case rate is in no bucket.
    EXPECT_EQ(pharmacy.salesTotal(), money("0"));
    pharmacy.recalculate();
    EXPECT_EQ(pharmacy.payment, "-1,80");
}

TEST_F(Arithmetic, InsertAndDeleteLinesMoveTheRowsBelow) {
    LineGrid grid(5);
    // The grid is built with 5 columns, and its rows reach at least 299.
    fillRows(grid, {{"a"}, {"b"}});
    grid.setCell(299, 0, "last");
    // Inserting at row 1 empties that row and moves each row below down one, so the text in row
    // 299 falls off the end.
    grid.insertLine(1);
    EXPECT_EQ(grid.cell(1, 0), "");
    EXPECT_EQ(grid.cell(2, 0), "a");
    EXPECT_EQ(grid.cell(3, 0), "b");
    EXPECT_EQ(grid.cell(299, 0), "");  // pushed out
    // Deleting row 1 moves the rows below back up.
    grid.deleteLine(1);
    EXPECT_EQ(grid.cell(1, 0), "a");
    EXPECT_EQ(grid.cell(2, 0), "b");
}

}  // namespace
}  // namespace tarq::documents::test
