/*
 * Turns a document into a PrintPlan of engine calls without sending anything. Receipt and invoice
 * plans share one frame and one line writer. The frame switches replacement on, starts the error
 * log and resets ports, and switches replacement off after the print or on abort. The pharmacy
 * plan brings its own batch frame. Each copy's calls run in vector order: a begin call, a check,
 * one guarded call per line each followed by a guarded check, an end call and a final check.
 * Cancel and database-check call lists and the time message are built here as plain data too.
 */
#include "service/documents/print_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/locale_settings.h"
#include "service/documents/document_numbers.h"

namespace tarq::documents {

namespace {

using Texts = std::vector<std::string>;

EngineCall call(std::string operation, std::vector<CallArgument> arguments = {}) {
    return EngineCall{std::move(operation), std::move(arguments), false};
}

// The executor reads lineGuarded to handle this call's errors as a document line's errors, as
// EngineCall describes.
EngineCall guarded(EngineCall engineCall) {
    engineCall.lineGuarded = true;
    return engineCall;
}

// Dates go to the printer in its own form, whatever the locale shows on screen.
constexpr const char* kPrinterDate = "yyyy-mm-dd";

// Replacement must be on while amounts written with the locale's separator are sent, and off again
// once the print ends or is aborted.
EngineCall decimalPointReplacement(bool on) {
    return call("SetDecimalPointReplacement", {{"on", on}});
}

// CallValue holds integers only as std::int64_t, so a long is widened before it becomes an
// argument.
std::int64_t number(long value) {
    return static_cast<std::int64_t>(value);
}

// The copies count as the print reads it; a text that is no whole number ends the print.
bool readCopies(const std::string& copies, PrintPlan& plan) {
    // A text that is not a whole number puts the untrimmed text into copiesError and leaves copies
    // at 0.
    const auto count = readWholeNumber(trimmed(copies));
    if (!count) {
        plan.copiesError = "'" + copies + "' is not a valid integer value";
        return false;
    }
    // A count at or below zero also leaves 0, but with no error: "-2" prints nothing silently,
    // while " 3 " prints three times.
    plan.copies = std::max(*count, 0L);
    return plan.copies > 0;
}

// substr clamps the length, and a start past the end gives an empty text. For cashier "00A",
// part(0,2) is "00" and part(2,1) is "A". For "0", part(2,1) is "".
std::string part(const std::string& text, std::size_t from, std::size_t length) {
    return from < text.size() ? text.substr(from, length) : std::string();
}

// Absolute quantity and price make the sent value positive; the sign stays in the raw quantity
// cell. Quantity -2 at price 3.00 gives 6.00, and a value that cannot be computed becomes 0.
Currency absoluteLineValue(double quantity, Currency price) {
    return lineValue(std::fabs(quantity), price.abs()).value_or(Currency{});
}

// Sale and DepositOther give nullptr, so appendLines sends no line call for them.
const char* depositOperation(LineKind kind) {
    switch (kind) {
        case LineKind::DepositTaken:
            return "DepositTaken";
        case LineKind::DepositTakenVoid:
            return "DepositTakenVoid";
        case LineKind::DepositReturned:
            return "DepositReturned";
        case LineKind::DepositReturnedVoid:
            return "DepositReturnedVoid";
        default:
            return nullptr;
    }
}

// The receipt's lines, shared by the receipt and the invoice print.
void appendLines(const ReceiptDocument& d, const DocumentSettings& settings,
                 std::vector<EngineCall>& calls) {
    using R = ReceiptDocument;
    // Only rows before the first gap are sent here, unlike the deposit scan in endWithPayments2.
    const int end = d.lines.lineEnd();
    for (int row = 1; row < end; ++row) {
        const LineKind kind = d.lineKind(row);
        const std::string value = moneyText(absoluteLineValue(d.quantity(row), d.price(row)));
        if (isDeposit(kind)) {
            // Closing variants above 1 skip deposit lines entirely, their check call included.
            // Variant 2 sends them inside EndTransactionWithPayments2 instead.
            if (d.closingVariant > 1) continue;
            if (const char* operation = depositOperation(kind)) {
                calls.push_back(
                    guarded(call(operation, {{"amount", value},
                                             {"number", d.depositNumber(row)},
                                             {"quantity", d.depositQuantityText(row, settings)}})));
            }
        } else {
            // Quantity, rate and discount go as raw cell text. Gross is the absolute value
            // computed above, and price is reformatted with moneyText.
            calls.push_back(guarded(
                call("SendTransactionLine", {{"lineNumber", std::int64_t{row}},
                                             {"name", d.lines.cell(row, R::NameColumn)},
                                             {"secondName", std::string()},
                                             {"code", std::string()},
                                             {"number", std::string()},
                                             {"description", std::string()},
                                             {"discount", d.lines.cell(row, R::DiscountColumn)},
                                             {"gross", value},
                                             {"price", moneyText(d.price(row))},
                                             {"taxRate", d.lines.cell(row, R::RateColumn)},
                                             {"quantity", d.lines.cell(row, R::QuantityColumn)}})));
        }
        // Every line that reaches this point, a DepositOther line included, is followed by its own
        // guarded check.
        calls.push_back(guarded(call("CheckPrinter")));
    }
}

// Later steps overwrite arguments by index: 1 discount, 4 foreignCash, 5 macedonian, 7
// discountClass and 10 plain. The list's order must therefore stay as it is. The total leaves out
// the global discount.
EngineCall endTransaction(const ReceiptDocument& d, const DocumentSettings& settings) {
    const Currency g = d.globalDiscount().abs();
    std::vector<CallArgument> arguments = {
        {"cashier", d.cashier},
        {"discount", moneyText(g, 2)},
        {"cash", d.paymentAmountText(ReceiptDocument::kCashRow)},
        {"total", moneyText(d.salesTotal(settings, false))},
        {"foreignCash", std::string()},
        {"macedonian", false},
        {"shortSummary", d.shortSummary},
        {"discountClass", std::int64_t{d.discountClass()}},
        {"endType", std::int64_t{d.endType}},
        {"lines", d.footer},
        {"plain", false},
    };
    // The Macedonian form sends the discount without decimals and fills in the foreign-cash
    // payment. The plain-form test below is then skipped.
    if (settings.macedonian()) {
        arguments[1].value = moneyText(g, 0);
        arguments[4].value = d.paymentAmountText(ReceiptDocument::kForeignCashRow);
        arguments[5].value = true;
    } else if (d.discount.find(localeSettings().decimalSeparator) == std::string::npos &&
               d.footer.empty() && d.endType == 0 && !d.shortSummary) {
        // The plain form: whole-percent discount, cash and total only.
        arguments[1].value = moneyText(g, 0);
        // Take separator ",". A discount "5" with no footer, end type 0 and no short summary gives
        // class 0 and plain true. A discount "5,5" keeps the two-decimal, full form.
        arguments[7].value = std::int64_t{0};
        arguments[10].value = true;
    }
    return call("EndTransaction", std::move(arguments));
}

// Sends payment rows 1..4 as cash, card, cheque and voucher, then deposits, change and discount.
// The total leaves out the global discount, while change is worked out with it.
EngineCall endWithPayments(const ReceiptDocument& d, const DocumentSettings& settings) {
    using R = ReceiptDocument;
    const DepositSums deposits = d.depositSums();
    const Currency change = d.change(settings);
    std::vector<CallArgument> arguments = {{"cashier", d.cashier},
                                           {"total", moneyText(d.salesTotal(settings, false))}};
    const char* forms[] = {"cash", "card", "cheque", "voucher"};
    for (int row = 1; row <= 4; ++row) {
        const std::string form = forms[row - 1];
        arguments.push_back({form + "Amount", d.paymentAmountText(row)});
        arguments.push_back({form + "Paid", d.isPaid(row)});
        // The cash row has no name argument, so rows 1..4 add 2 + 3 × 3 = 11 arguments after
        // cashier and total.
        if (row > 1) arguments.push_back({form + "Name", d.payment(row, R::PaymentNameColumn)});
    }
    Texts lines = d.footer;
    Texts currencies;
    if (!settings.macedonian()) {
        // resize pads a shorter footer with empty lines and cuts a longer one down to its first
        // five.
        lines.resize(5);  // the Polish form always carries five lines
    } else {
        // The Macedonian form instead sends the currency cells of payment rows 2..4.
        for (int row = 2; row <= 4; ++row)
            currencies.push_back(d.payment(row, R::CurrencyColumn));
    }
    const std::vector<CallArgument> rest = {
        {"depositsTaken", moneyText(deposits.taken)},
        {"depositsTakenFlag", deposits.taken > Currency{}},
        {"depositsReturned", moneyText(deposits.returned)},
        {"depositsReturnedFlag", deposits.returned > Currency{}},
        {"change", moneyText(change)},
        {"changeFlag", change > Currency{}},
        {"discount", moneyText(d.globalDiscount().abs())},
        {"discountClass", std::int64_t{d.discountClass()}},
        {"endType", std::int64_t{d.endType}},
        {"shortSummary", d.shortSummary},
        {"lines", lines},
        {"foreignCurrency", settings.macedonian()},
        {"foreignCash",
         settings.macedonian() ? d.paymentAmountText(R::kForeignCashRow) : std::string("0")},
        {"currencies", currencies},
    };
    // The fixed arguments follow the payment arguments, in the order listed.
    arguments.insert(arguments.end(), rest.begin(), rest.end());
    return call("EndTransactionWithPayments", std::move(arguments));
}

EngineCall endWithPayments2(const ReceiptDocument& d, const DocumentSettings& settings) {
    using R = ReceiptDocument;
    // Deposits come from every row of the grid: a gap does not end this scan.
    Texts takenValues, takenNumbers, takenQuantities;
    Texts returnedValues, returnedNumbers, returnedQuantities;
    // Sale and DepositOther rows are skipped, and a void line joins the list of its plain kind.
    // The three lists of each kind grow together, so index i in each refers to the same row.
    for (int row = 1; row < LineGrid::kRows; ++row) {
        const LineKind kind = d.lineKind(row);
        const bool taken = kind == LineKind::DepositTaken || kind == LineKind::DepositTakenVoid;
        const bool returned =
            kind == LineKind::DepositReturned || kind == LineKind::DepositReturnedVoid;
        if (!taken && !returned) continue;
        (taken ? takenValues : returnedValues)
            .push_back(moneyText(absoluteLineValue(d.quantity(row), d.price(row))));
        (taken ? takenNumbers : returnedNumbers).push_back(d.depositNumber(row));
        (taken ? takenQuantities : returnedQuantities)
            .push_back(d.depositQuantityText(row, settings));
    }
    Texts paymentNames, paymentForms, paymentAmounts;
    // Cash travels separately as cashAmount and cashPaid, and blank amounts are left out. The form
    // number is the row less one, so a card amount in row 2 is sent as form "1".
    for (int row = 2; row <= d.lastPaymentRow(); ++row) {
        if (trimmed(d.payment(row, R::AmountColumn)).empty()) continue;
        paymentNames.push_back(d.payment(row, R::PaymentNameColumn));
        paymentForms.push_back(std::to_string(row - 1));
        paymentAmounts.push_back(d.paymentAmountText(row));
    }
    const Currency change = d.change(settings);
    // The cashier text is split: its first two characters are the register and its third is the
    // cashier number.
    return call("EndTransactionWithPayments2",
                {{"cashRegister", part(d.cashier, 0, 2)},
                 {"cashierNumber", part(d.cashier, 2, 1)},
                 {"fixedText", std::string("662148")},
                 {"shortSummary", d.shortSummary},
                 {"endType", std::int64_t{d.endType}},
                 {"lines", d.footer},
                 {"discountDescription", std::string()},
                 {"discountDescriptionFlag", false},
                 {"discountClass", std::int64_t{d.discountClass()}},
                 {"discount", moneyText(d.globalDiscount().abs())},
                 {"depositTakenValues", takenValues},
                 {"depositTakenNumbers", takenNumbers},
                 {"depositTakenQuantities", takenQuantities},
                 {"depositReturnedValues", returnedValues},
                 {"depositReturnedNumbers", returnedNumbers},
                 {"depositReturnedQuantities", returnedQuantities},
                 {"change", moneyText(change)},
                 {"changeFlag", change > Currency{}},
                 {"paymentNames", paymentNames},
                 {"paymentForms", paymentForms},
                 {"paymentAmounts", paymentAmounts},
                 {"cashPaid", d.isPaid(R::kCashRow)},
                 {"cashAmount", d.paymentAmountText(R::kCashRow)},
                 {"displayAmount", std::string("0.00")},
                 {"total", moneyText(d.salesTotal(settings, false))}});
}

// Receipt and invoice print start and end alike: replacement on, ports reset; replacement off.
PrintPlan receiptFrame(const std::string& copies, const DocumentSettings& settings) {
    // The abort path runs the same calls as the normal end, so replacement is switched off and the
    // error log stopped either way.
    PrintPlan plan;
    // The frames sent go to the error dialog, which shows them when the printer reports an
    // error.
    plan.prologue = {decimalPointReplacement(true), call("StartErrorLog"), call("ResetPorts")};
    plan.epilogue = {decimalPointReplacement(false), call("StopErrorLog")};
    plan.onAbort = plan.epilogue;
    plan.lineErrorQuestion = "Drukarka zgłosiła błąd! Czy przerwać transmisję?";
    plan.showTime = settings.measurePrintTime;
    // Callers ignore this result and test plan.copies instead. It is 0 both for an unreadable text
    // and for a count of zero or less.
    readCopies(copies, plan);
    return plan;
}

}  // namespace

// A linear scan; when two arguments share a name, the first one is returned.
const CallValue& EngineCall::argument(const std::string& name) const {
    for (const auto& a : arguments) {
        if (a.name == name) return a.value;
    }
    throw std::out_of_range(operation + " has no argument " + name);
}

PrintPlan receiptPrintPlan(const ReceiptDocument& d, const DocumentSettings& settings) {
    PrintPlan plan = receiptFrame(d.copies, settings);
    // A plan with no copies keeps its frame but gets no per-copy calls.
    if (plan.copies == 0) return plan;
    auto& calls = plan.perCopy;
    // Odd receipt types, the second and fourth of receiptTypes, send the count of leading sale
    // lines. Types 2 and 3 mark a return. Type 3 sends that count and return true; type 0 sends 0
    // and false.
    calls.push_back(
        call("BeginTransaction",
             {{"lines", std::int64_t{d.receiptType % 2 == 1 ? d.leadingSaleLines() : 0}},
              {"textLines", Texts{}},
              {"macedonian", settings.macedonian()},
              {"return", d.receiptType > 1}}));
    calls.push_back(call("CheckPrinter"));
    appendLines(d, settings, calls);
    // A variant outside 0..2 sends no end call, but the final check still follows.
    switch (d.closingVariant) {
        case 0:
            calls.push_back(endTransaction(d, settings));
            break;
        case 1:
            calls.push_back(endWithPayments(d, settings));
            break;
        case 2:
            calls.push_back(endWithPayments2(d, settings));
            break;
        default:
            break;
    }
    calls.push_back(call("CheckPrinter"));
    return plan;
}

PrintPlan pharmacyPrintPlan(const PharmacyDocument& d, const DocumentSettings& settings) {
    using P = PharmacyDocument;
    PrintPlan plan;
    // Everything is wrapped in a batch. An abort cancels the batch, and the normal end ends it
    // before switching replacement off.
    plan.prologue = {decimalPointReplacement(true), call("StartErrorLog"), call("BeginBatch")};
    plan.onAbort = {decimalPointReplacement(false), call("CancelBatch"), call("StopErrorLog")};
    plan.epilogue = {call("EndBatch"), decimalPointReplacement(false), call("CancelBatch"),
                     call("StopErrorLog")};
    plan.lineErrorQuestion = "Drukarka zgłosiła błąd! Czy zakończyć generację?";
    plan.showTime = settings.measurePrintTime;
    // Here readCopies' result is tested directly, with the same effect as the copies test in the
    // other two plans.
    if (!readCopies(d.copies, plan)) return plan;
    auto& calls = plan.perCopy;
    // An online receipt announces 0 lines; otherwise the count of lines before the first gap is
    // sent.
    calls.push_back(call("BeginPharmacyTransaction",
                         {{"lines", std::int64_t{d.online ? 0 : d.lines.lineCount()}},
                          {"additionalLines", Texts{}}}));
    calls.push_back(call("CheckPrinter"));
    const int end = d.lines.lineEnd();
    for (int row = 1; row < end; ++row) {
        // The value is computed with its signs and then made positive, and a failing computation
        // sends 0. The fee is rounded but keeps its sign.
        const Currency value = lineValue(d.quantity(row), d.price(row)).value_or(Currency{}).abs();
        calls.push_back(guarded(
            call("SendPharmacyLine", {{"lineNumber", std::int64_t{row}},
                                      {"name", d.lines.cell(row, P::NameColumn)},
                                      {"secondName", std::string()},
                                      {"fee", moneyText(roundMoney(d.fee(row)))},
                                      {"prescription", d.lines.cell(row, P::PrescriptionColumn)},
                                      {"gross", moneyText(value)},
                                      {"price", moneyText(d.price(row))},
                                      {"taxRate", d.lines.cell(row, P::RateColumn)},
                                      {"quantity", d.lines.cell(row, P::QuantityColumn)}})));
        calls.push_back(guarded(call("CheckPrinter")));
    }
    // The totals come from the document's own sums: sales by rate letter, the signed fee sum, and
    // the payment field read as an amount.
    calls.push_back(call("EndTransactionShort", {{"cashier", d.cashier},
                                                 {"lines", d.footer},
                                                 {"total", moneyText(d.salesTotal())},
                                                 {"fees", moneyText(d.feesTotal())},
                                                 {"payment", moneyText(d.paymentAmount())}}));
    calls.push_back(call("CheckPrinter"));
    return plan;
}

PrintPlan invoicePrintPlan(const InvoiceDocument& document, const DocumentSettings& settings) {
    const ReceiptDocument& d = document.receipt;
    const InvoiceFields& f = document.invoice;
    PrintPlan plan = receiptFrame(d.copies, settings);
    if (plan.copies == 0) return plan;
    auto& calls = plan.perCopy;
    // The header carries the number of footer lines but at most five of them.
    Texts headerLines(d.footer.begin(),
                      d.footer.begin() + std::min<std::size_t>(d.footer.size(), 5));
    // Seven footer lines send lineCount 7 but only the first five lines.
    calls.push_back(
        call("BeginInvoice", {{"lineCount", static_cast<std::int64_t>(d.footer.size())},
                              {"lines", headerLines},
                              {"number", f.number},
                              {"nip", f.nip},
                              {"description", std::int64_t{f.description}},
                              {"margin", f.margin},
                              {"paymentDate", formatDateTime(kPrinterDate, f.paymentDate)},
                              {"additionalCopies", number(f.additionalCopyCount())},
                              {"signaturePlace", f.signaturePlace},
                              {"paymentForm", f.paymentForm},
                              {"receiver", f.receiver},
                              {"issuer", f.issuer},
                              {"systemNumber", f.systemNumber},
                              {"formType", std::int64_t{f.formType}}}));
    calls.push_back(call("CheckPrinter"));
    // The invoice shares the receipt's line writer, so a receipt closing variant above 1 skips
    // deposit lines here too.
    appendLines(d, settings, calls);
    // The discount goes without decimals. Cash is the cash row's amount text, and the total leaves
    // out the global discount.
    calls.push_back(call("EndInvoice", {{"cashier", d.cashier},
                                        {"discount", moneyText(d.globalDiscount().abs(), 0)},
                                        {"endMode", std::int64_t{f.endMode()}},
                                        {"sellerOption", std::int64_t{f.sellerOption}},
                                        {"buyerOption", std::int64_t{f.buyerOption}},
                                        {"seller", f.seller},
                                        {"buyer", f.buyer},
                                        {"paid", f.paid},
                                        {"additionalLines", Texts{}},
                                        {"cash", d.paymentAmountText(ReceiptDocument::kCashRow)},
                                        {"total", moneyText(d.salesTotal(settings, false))}}));
    calls.push_back(call("CheckPrinter"));
    return plan;
}

std::vector<EngineCall> cancelReceiptCalls() {
    // One call, with both the system number and the footer left empty.
    return {
        call("CancelTransaction", {{"systemNumber", std::string()}, {"footer", std::string()}})};
}

// Kind 0 opens the report, kind 1 sends one line's name and rate, and kind 2 closes it. The scan
// stops at the first row whose name or rate cell is empty, so a line without a rate ends the list
// even when named lines follow.
std::vector<EngineCall> databaseCheckCalls(const LineGrid& lines, int rateColumn) {
    std::vector<EngineCall> calls = {call("DatabaseReport", {{"kind", std::int64_t{0}}})};
    for (int row = 1; row < LineGrid::kRows; ++row) {
        const std::string& name = lines.cell(row, 0);
        const std::string& rate = lines.cell(row, rateColumn);
        if (name.empty() || rate.empty()) break;
        calls.push_back(
            call("DatabaseReport", {{"kind", std::int64_t{1}}, {"name", name}, {"taxRate", rate}}));
    }
    calls.push_back(call("DatabaseReport", {{"kind", std::int64_t{2}}}));
    return calls;
}

std::string printTimeMessage(double seconds) {
    // A time that is not finite, such as NaN or infinity, is shown as 0.
    const Currency value = Currency::fromDouble(std::isfinite(seconds) ? seconds : 0);
    return "Czas: " + moneyText(value) + " s";
}

}  // namespace tarq::documents
