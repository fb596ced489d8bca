/*
 * Builds receipt, pharmacy and invoice documents and checks the engine calls their print plans
 * hold: the prologue, the calls repeated for each copy, the epilogue and the calls made on abort.
 * Small helpers reduce a call list to operation names, pick the single call of one operation, and
 * read a typed argument from it. shopReceipt is a shared grid with deposits and a gap, and several
 * tests vary it.
 */
#include "service/documents/print_plan.h"

#include <gtest/gtest.h>

#include "tests/documents/document_fixture.h"

namespace tarq::documents::test {
namespace {

using PrintPlans = DocumentTest;
using Texts = std::vector<std::string>;

// Keeps call order, so a whole sequence compares with one EXPECT_EQ.
std::vector<std::string> operations(const std::vector<EngineCall>& calls) {
    std::vector<std::string> names;
    for (const auto& c : calls)
        names.push_back(c.operation);
    return names;
}

// A second match is reported as a test failure and the last match is returned; no match throws, so
// the caller never dereferences null.
const EngineCall& only(const std::vector<EngineCall>& calls, const std::string& operation) {
    const EngineCall* found = nullptr;
    for (const auto& c : calls) {
        if (c.operation != operation) continue;
        EXPECT_EQ(found, nullptr) << operation << " twice";
        found = &c;
    }
    if (!found) throw std::runtime_error("no " + operation);
    return *found;
}

// std::get throws bad_variant_access when the argument holds another type, which fails the test.
template <class T>
T arg(const EngineCall& c, const std::string& name) {
    return std::get<T>(c.argument(name));
}

// Rows starting with # are deposits: #+12 takes deposit number 12 and #-3 returns number 3. The
// empty fourth row is a gap, so the last two rows come after it.
ReceiptDocument shopReceipt() {
    ReceiptDocument receipt;
    fillRows(receipt.lines, {{"Piwo", "2", "A", "3.00"},
                             {"#+12", "2", "", "0.50"},
                             {"Chipsy", "1", "B", "4.99", "0.99"},
                             {"", "", "", ""},
                             {"Po przerwie", "1", "A", "50"},
                             {"#-3", "1", "", "0.40"}});
    return receipt;
}

TEST_F(PrintPlans, ReceiptSendsItsLinesUpToTheGapAndClosesByVariant) {
    ReceiptDocument receipt = shopReceipt();
    receipt.receiptType = 1;  // Off-Line announces the leading sale lines
    DocumentSettings settings;
    settings.measurePrintTime = true;
    const PrintPlan plan = receiptPrintPlan(receipt, settings);
    EXPECT_EQ(operations(plan.prologue),
              (Texts{"SetDecimalPointReplacement", "StartErrorLog", "ResetPorts"}));
    EXPECT_EQ(plan.copies, 1);
    EXPECT_EQ(operations(plan.perCopy),
              (Texts{"BeginTransaction", "CheckPrinter", "SendTransactionLine", "CheckPrinter",
                     "DepositTaken", "CheckPrinter", "SendTransactionLine", "CheckPrinter",
                     "EndTransaction", "CheckPrinter"}));
    // Only Piwo comes before the first deposit, so one leading sale line is announced.
    EXPECT_EQ(arg<std::int64_t>(plan.perCopy[0], "lines"), 1);
    // Sale lines are guarded, but the closing call is not.
    EXPECT_TRUE(plan.perCopy[2].lineGuarded);
    EXPECT_FALSE(plan.perCopy[8].lineGuarded);
    const EngineCall& deposit = plan.perCopy[4];
    // 2 × 0.50 gives the deposit amount 1,00, written with the pinned decimal comma.
    EXPECT_EQ(arg<std::string>(deposit, "amount"), "1,00");
    EXPECT_EQ(arg<std::string>(deposit, "number"), "12");
    EXPECT_EQ(arg<std::string>(deposit, "quantity"), "2");
    const EngineCall& chips = plan.perCopy[6];
    // The discount keeps its text as typed, while gross is reformatted: 0.99 stays as it is and
    // 4.99 becomes 4,99.
    EXPECT_EQ(arg<std::string>(chips, "discount"), "0.99");
    EXPECT_EQ(arg<std::string>(chips, "gross"), "4,99");
    const EngineCall& end = plan.perCopy[8];
    EXPECT_EQ(arg<std::string>(end, "total"), "10,00");  // 6.00 + (4.99 − 0.99)
    EXPECT_TRUE(plan.showTime);

    // The second payment form leaves deposits to the closing, from every row of the grid.
    receipt.closingVariant = 2;
    const PrintPlan second = receiptPrintPlan(receipt, settings);
    EXPECT_EQ(operations(second.perCopy),
              (Texts{"BeginTransaction", "CheckPrinter", "SendTransactionLine", "CheckPrinter",
                     "SendTransactionLine", "CheckPrinter", "EndTransactionWithPayments2",
                     "CheckPrinter"}));
    const EngineCall& close = second.perCopy[6];
    EXPECT_EQ(arg<Texts>(close, "depositTakenNumbers"), Texts{"12"});
    EXPECT_EQ(arg<Texts>(close, "depositReturnedNumbers"), Texts{"3"});
    // The default cashier 00A is split into register 00 and cashier letter A.
    EXPECT_EQ(arg<std::string>(close, "cashRegister"), "00");
    EXPECT_EQ(arg<std::string>(close, "cashierNumber"), "A");
}

TEST_F(PrintPlans, CopiesDecideHowOftenTheReceiptGoesOut) {
    ReceiptDocument receipt = shopReceipt();
    DocumentSettings settings;
    settings.measurePrintTime = true;
    receipt.copies = "0";
    PrintPlan plan = receiptPrintPlan(receipt, settings);
    // "0" copies is valid: nothing is sent per copy and no error is raised.
    EXPECT_EQ(plan.copies, 0);
    EXPECT_TRUE(plan.perCopy.empty());
    EXPECT_FALSE(plan.copiesError);
    EXPECT_TRUE(plan.showTime);  // nothing sent, still timed

    receipt.copies = "";
    plan = receiptPrintPlan(receipt, settings);
    // An empty copies text is an error, and the plan carries onAbort calls for it.
    EXPECT_TRUE(plan.copiesError);
    EXPECT_EQ(operations(plan.onAbort), (Texts{"SetDecimalPointReplacement", "StopErrorLog"}));

    PharmacyDocument pharmacy;
    pharmacy.copies = "0";
    // A pharmacy plan with zero copies still has its full epilogue.
    plan = pharmacyPrintPlan(pharmacy, settings);
    EXPECT_TRUE(plan.perCopy.empty());
    EXPECT_EQ(operations(plan.epilogue),
              (Texts{"EndBatch", "SetDecimalPointReplacement", "CancelBatch", "StopErrorLog"}));
}

TEST_F(PrintPlans, PolishEndTransactionTakesThePlainFormOnlyForAWholeDiscount) {
    ReceiptDocument receipt = shopReceipt();
    receipt.shortSummary = false;
    receipt.discount = "5";
    const DocumentSettings settings;
    EngineCall end = only(receiptPrintPlan(receipt, settings).perCopy, "EndTransaction");
    // The whole discount 5 takes the plain form with class 0.
    EXPECT_EQ(arg<std::string>(end, "discount"), "5");
    EXPECT_EQ(arg<std::int64_t>(end, "discountClass"), 0);
    EXPECT_TRUE(arg<bool>(end, "plain"));

    receipt.discount = "5,5";
    end = only(receiptPrintPlan(receipt, settings).perCopy, "EndTransaction");
    // 5,5 is sent as 5,50 with class 1, not in the plain form.
    EXPECT_EQ(arg<std::string>(end, "discount"), "5,50");
    EXPECT_EQ(arg<std::int64_t>(end, "discountClass"), 1);
    EXPECT_FALSE(arg<bool>(end, "plain"));
}

TEST_F(PrintPlans, PharmacyLinesAreSentWhateverTheirRate) {
    PharmacyDocument pharmacy;
    // The row has a lowercase rate, a negative quantity, and a non-numeric payment is set below.
    fillRows(pharmacy.lines, {{"Lek", "-1", "a", "12.00", "5.00", "R"}});
    pharmacy.payment = "abc";
    const PrintPlan plan = pharmacyPrintPlan(pharmacy, DocumentSettings{});
    EXPECT_EQ(operations(plan.prologue),
              (Texts{"SetDecimalPointReplacement", "StartErrorLog", "BeginBatch"}));
    const EngineCall& line = only(plan.perCopy, "SendPharmacyLine");
    // The rate is sent as given, without being checked against known rates.
    EXPECT_EQ(arg<std::string>(line, "taxRate"), "a");
    EXPECT_EQ(arg<std::string>(line, "gross"), "12,00");
    EXPECT_EQ(arg<std::string>(line, "fee"), "5,00");
    const EngineCall& end = only(plan.perCopy, "EndTransactionShort");
    EXPECT_EQ(arg<std::string>(end, "total"), "0,00");
    EXPECT_EQ(arg<std::string>(end, "fees"), "-5,00");
    // The unreadable payment abc is sent as 0,00.
    EXPECT_EQ(arg<std::string>(end, "payment"), "0,00");
    EXPECT_EQ(plan.lineErrorQuestion, "Drukarka zgłosiła błąd! Czy zakończyć generację?");
}

TEST_F(PrintPlans, InvoiceHeaderAndEnd) {
    InvoiceDocument invoice(0, DateTime{2026, 12, 13});
    fillRows(invoice.receipt.lines, {{"Usługa", "1", "A", "100"}});
    invoice.receipt.footer = {"1", "2", "3", "4", "5", "6", "7"};
    invoice.receipt.discount = "-3";
    invoice.invoice.additionalCopies = "dwie";
    const PrintPlan plan = invoicePrintPlan(invoice, DocumentSettings{});
    const EngineCall& begin = only(plan.perCopy, "BeginInvoice");
    // All seven footer lines are counted, but only the first five are passed.
    EXPECT_EQ(arg<std::int64_t>(begin, "lineCount"), 7);
    EXPECT_EQ(arg<Texts>(begin, "lines"), (Texts{"1", "2", "3", "4", "5"}));
    // dwie is not a number, so one additional copy is sent.
    EXPECT_EQ(arg<std::int64_t>(begin, "additionalCopies"), 1);
    EXPECT_EQ(arg<std::string>(begin, "paymentDate"), "2026-12-13");  // the printer's form
    const EngineCall& end = only(plan.perCopy, "EndInvoice");
    EXPECT_EQ(arg<std::string>(end, "paid"), "");
    // The negative discount -3 is sent as 3.
    EXPECT_EQ(arg<std::string>(end, "discount"), "3");
    EXPECT_EQ(arg<std::string>(end, "total"), "100,00");
    EXPECT_EQ(arg<std::string>(end, "cash"), "0");

    const struct {
        bool skipDescription, skipAmounts;
        std::int64_t mode;
    } modes[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}};
    for (const auto& m : modes) {
        invoice.invoice.skipDescription = m.skipDescription;
        invoice.invoice.skipAmountsBlock = m.skipAmounts;
        EXPECT_EQ(
            arg<std::int64_t>(only(invoicePrintPlan(invoice, {}).perCopy, "EndInvoice"), "endMode"),
            m.mode);
    }
}

TEST_F(PrintPlans, DatabaseCheckStopsAtTheFirstLineWithoutRate) {
    // A five-row grid in which the second row has no rate.
    LineGrid grid(5);
    fillRows(grid, {{"Chleb", "1", "A"}, {"Mleko", "1", ""}, {"Masło", "1", "B"}});
    const auto calls = databaseCheckCalls(grid, ReceiptDocument::RateColumn);
    ASSERT_EQ(calls.size(), 3u);
    // There are only three calls: the second carries the first row's name, and the third has kind
    // 2.
    EXPECT_EQ(arg<std::string>(calls[1], "name"), "Chleb");
    EXPECT_EQ(arg<std::int64_t>(calls[2], "kind"), 2);
}

}  // namespace
}  // namespace tarq::documents::test
