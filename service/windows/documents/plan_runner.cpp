/*
 * Turns planned EngineCalls into TKR270 operations. Each call's operation name is looked up in the
 * kCalls table. Its handler reads the named arguments, caps list lengths and builds the engine's
 * number, text and amount lists. runCalls runs a list straight through. runPrintPlan runs a plan's
 * prologue, then its per-copy calls once per copy, then its epilogue; it handles guarded line
 * calls specially and falls back to the plan's abort calls when it stops.
 */
#include "service/windows/documents/plan_runner.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/codepage.h"
#include "service/engine/kr270.h"

namespace tarq::windows {
namespace {

using documents::EngineCall;
using engine::Operation;
using engine::TKR270;
using Texts = std::vector<std::string>;

std::string text(const EngineCall& c, const char* name) {
    return utf8ToSystem(std::get<std::string>(c.argument(name)));
}
// Amounts and numbers are ASCII; the engine turns the decimal separator into the printer's.
std::string amount(const EngineCall& c, const char* name) {
    return std::get<std::string>(c.argument(name));
}
std::string number(const EngineCall& c, const char* name) {
    // Integers travel as their decimal text, e.g. 12 becomes "12".
    return std::to_string(std::get<std::int64_t>(c.argument(name)));
}
bool flag(const EngineCall& c, const char* name) {
    return std::get<bool>(c.argument(name));
}
std::string flagText(const EngineCall& c, const char* name) {
    return flag(c, name) ? "1" : "0";
}
// Converts each item and stops once most items are kept: five items with most 3 yield the first
// three, and the default SIZE_MAX keeps all.
Texts texts(const EngineCall& c, const char* name, std::size_t most = SIZE_MAX) {
    Texts out;
    for (const auto& t : std::get<Texts>(c.argument(name))) {
        if (out.size() == most) break;
        out.push_back(utf8ToSystem(t));
    }
    return out;
}
void append(Texts& to, const Texts& from) {
    to.insert(to.end(), from.begin(), from.end());
}
std::string count(std::size_t n) {
    return std::to_string(n);
}

void beginTransaction(const EngineCall& c, TKR270& kr) {
    // Only the first three text lines are sent, and any count sent with them is of those kept. For
    // a Macedonian receipt the numbers become the line count, "0" and the return flag, e.g. {"4",
    // "0", "1"}.
    const Texts lines = texts(c, "textLines", 3);
    engine::CommandArgs args{{number(c, "lines")}, lines, {}};
    if (flag(c, "macedonian")) {
        append(args.numbers, {"0", flagText(c, "return")});
    } else if (kr.ProtocolVersion != 3) {  // the fourth protocol announces the lines alone
        args.numbers.push_back(count(lines.size()));
    }
    kr.Run(Operation::BeginTransaction, args);
}

void beginPharmacyTransaction(const EngineCall& c, TKR270& kr) {
    const Texts lines = texts(c, "additionalLines", 3);
    // The additional lines are capped at three, and their kept count follows the line count.
    kr.Run(Operation::BeginPharmacyTransaction,
           {{number(c, "lines"), count(lines.size())}, lines, {}});
}

void beginInvoice(const EngineCall& c, TKR270& kr) {
    const Texts lines = texts(c, "lines", 5);
    engine::CommandArgs args;
    // The count of kept lines (at most five) follows the line count; the literal "1" and "0"
    // entries fill fixed positions of the command.
    args.numbers = {number(c, "lineCount"),
                    count(lines.size()),
                    "1",
                    number(c, "description"),
                    flagText(c, "margin"),
                    number(c, "formType"),
                    number(c, "additionalCopies"),
                    "0",
                    "0",
                    flagText(c, "signaturePlace")};
    // Texts go out as the invoice number, the kept lines, then NIP, payment date, payment form,
    // receiver, issuer and system number.
    args.texts = {text(c, "number")};
    append(args.texts, lines);
    append(args.texts, {text(c, "nip"), text(c, "paymentDate"), text(c, "paymentForm"),
                        text(c, "receiver"), text(c, "issuer"), text(c, "systemNumber")});
    kr.Run(Operation::BeginInvoice, args);
}

void deposit(Operation op, const EngineCall& c, TKR270& kr) {
    engine::CommandArgs args{{}, {}, {amount(c, "amount")}};
    const std::string number = text(c, "number"), quantity = text(c, "quantity");
    // With neither a number nor a quantity the command carries the amount alone; if either one is
    // non-empty both are sent, the other as an empty text.
    if (!number.empty() || !quantity.empty()) args.texts = {number, quantity};
    kr.Run(op, args);
}

void salesLine(const EngineCall& c, TKR270& kr) {
    // Gross and price are passed as amounts, untouched by the code-page conversion; the other
    // entries are converted texts.
    kr.SendTransactionLine({number(c, "lineNumber"), text(c, "name"), text(c, "secondName"),
                            text(c, "code"), text(c, "number"), text(c, "description"),
                            text(c, "discount"), amount(c, "gross"), amount(c, "price"),
                            text(c, "taxRate"), text(c, "quantity")});
}

void pharmacyLine(const EngineCall& c, TKR270& kr) {
    kr.SendPharmacyLine({number(c, "lineNumber"), text(c, "name"), text(c, "secondName"),
                         text(c, "quantity"), text(c, "prescription"), text(c, "taxRate"),
                         amount(c, "price"), amount(c, "gross"), amount(c, "fee")});
}

void endTransaction(const EngineCall& c, TKR270& kr) {
    engine::TransactionEnd e;
    e.codeText = text(c, "cashier");
    e.discount = amount(c, "discount");
    e.secondPayment = amount(c, "foreignCash");
    e.lineCountSwitch = flag(c, "macedonian");
    // A plain end carries only cashier, discount, foreign cash, the Macedonian switch and the two
    // amounts; the summary flag, discount class, end type and lines keep TransactionEnd's
    // defaults.
    if (!flag(c, "plain")) {
        e.flagB = flag(c, "shortSummary");
        e.firstNumber = number(c, "discountClass");
        e.secondNumber = number(c, "endType");
        e.lines = texts(c, "lines");
    }
    // The printer takes the amount paid before the total.
    e.total = amount(c, "cash");
    e.payment = amount(c, "total");
    kr.EndTransaction(e);
}

// The pharmacy printer takes the amount paid, the total and the patient's charge, in this order.
void endTransactionShort(const EngineCall& c, TKR270& kr) {
    kr.EndTransactionShort({text(c, "cashier"), texts(c, "lines"), amount(c, "payment"),
                            amount(c, "total"), amount(c, "fees")});
}

// "$x": line count; end type; discount class; short summary; paid flags of cash, card, cheque,
// voucher; flags of deposits taken, returned and change (and the foreign currency flag);
// texts: cashier, lines, the three payment names (and the currencies); amounts: total, the four
// payments, deposits taken, returned, change, discount (and the foreign cash).
void endWithPayments(const EngineCall& c, TKR270& kr) {
    // These lines are uncapped, and their count is the first number. The currency flag, currency
    // names and foreign cash are appended only when that flag is set, so otherwise each list keeps
    // its base length.
    const Texts lines = texts(c, "lines");
    engine::CommandArgs args;
    args.numbers = {count(lines.size()),
                    number(c, "endType"),
                    number(c, "discountClass"),
                    flagText(c, "shortSummary"),
                    flagText(c, "cashPaid"),
                    flagText(c, "cardPaid"),
                    flagText(c, "chequePaid"),
                    flagText(c, "voucherPaid"),
                    flagText(c, "depositsTakenFlag"),
                    flagText(c, "depositsReturnedFlag"),
                    flagText(c, "changeFlag")};
    args.texts = {text(c, "cashier")};
    append(args.texts, lines);
    append(args.texts, {text(c, "cardName"), text(c, "chequeName"), text(c, "voucherName")});
    args.amounts = {amount(c, "total"),
                    amount(c, "cashAmount"),
                    amount(c, "cardAmount"),
                    amount(c, "chequeAmount"),
                    amount(c, "voucherAmount"),
                    amount(c, "depositsTaken"),
                    amount(c, "depositsReturned"),
                    amount(c, "change"),
                    amount(c, "discount")};
    if (flag(c, "foreignCurrency")) {
        args.numbers.push_back("1");
        append(args.texts, texts(c, "currencies"));
        args.amounts.push_back(amount(c, "foreignCash"));
    }
    kr.Run(Operation::EndTransactionWithPayments, args);
}

// "$y": the counts and flags of the command, then one form number per payment; the texts and
// amounts in the command's order.
void endWithPayments2(const EngineCall& c, TKR270& kr) {
    // The counts sent are those after capping: at most 3 lines, 30 deposits taken, 30 deposits
    // returned and 32 payments.
    const Texts lines = texts(c, "lines", 3);
    const Texts takenNumbers = texts(c, "depositTakenNumbers", 30);
    const Texts takenQuantities = texts(c, "depositTakenQuantities", 30);
    const Texts returnedNumbers = texts(c, "depositReturnedNumbers", 30);
    const Texts returnedQuantities = texts(c, "depositReturnedQuantities", 30);
    const Texts names = texts(c, "paymentNames", 32);
    const Texts forms = texts(c, "paymentForms", 32);
    const Texts paymentAmounts = texts(c, "paymentAmounts", 32);
    const std::string description = text(c, "discountDescription");
    engine::CommandArgs args;
    // The fourth number is derived: discount class 2 gives "1", and any other class gives "0". The
    // deposit counts are those of the number lists.
    args.numbers = {count(lines.size()),           text(c, "fixedText"),
                    number(c, "discountClass"),    number(c, "discountClass") == "2" ? "1" : "0",
                    flagText(c, "cashPaid"),       count(takenNumbers.size()),
                    count(returnedNumbers.size()), flagText(c, "discountDescriptionFlag"),
                    count(names.size()),           number(c, "endType"),
                    flagText(c, "shortSummary")};
    append(args.numbers, forms);
    args.numbers.push_back("0");  // no pharmacy text
    args.texts = {text(c, "cashRegister"), text(c, "cashierNumber"), description};
    append(args.texts, lines);
    append(args.texts, names);
    // Each deposit goes out as a number and quantity pair: two deposits taken give number1,
    // quantity1, number2, quantity2. The quantity list is read at the number list's positions.
    for (std::size_t i = 0; i < takenNumbers.size(); ++i)
        append(args.texts, {takenNumbers[i], takenQuantities[i]});
    for (std::size_t i = 0; i < returnedNumbers.size(); ++i)
        append(args.texts, {returnedNumbers[i], returnedQuantities[i]});
    // Payment amounts and deposit values come from plan texts and are passed on as amounts, so
    // they go through the code-page conversion like other texts.
    args.amounts = {amount(c, "total"), amount(c, "discount"), amount(c, "cashAmount"),
                    amount(c, "change")};
    append(args.amounts, paymentAmounts);
    args.amounts.push_back(amount(c, "displayAmount"));
    append(args.amounts, texts(c, "depositTakenValues", 30));
    append(args.amounts, texts(c, "depositReturnedValues", 30));
    kr.Run(Operation::EndTransactionWithPayments2, args);
}

void endInvoice(const EngineCall& c, TKR270& kr) {
    // An empty paid text sends the paid flag as "0", and any other text sends "1"; the discount
    // amount sits among the numbers.
    const std::string paid = text(c, "paid");
    engine::CommandArgs args;
    args.numbers = {"1",
                    amount(c, "discount"),
                    "0",
                    "0",
                    "0",
                    "0",
                    paid.empty() ? "0" : "1",
                    number(c, "buyerOption"),
                    number(c, "sellerOption"),
                    "0",
                    "0",
                    "0",
                    "0",
                    "0",
                    number(c, "endMode")};
    args.texts = {text(c, "cashier"), paid, text(c, "buyer"), text(c, "seller")};
    args.amounts = {amount(c, "cash"), amount(c, "total")};
    kr.Run(Operation::EndInvoice, args);
}

void databaseReport(const EngineCall& c, TKR270& kr) {
    engine::CommandArgs args{{number(c, "kind")}, {}, {}};
    // Only kind 1 names a report item: its name goes as a text and its tax rate goes in the
    // amounts list.
    if (args.numbers[0] == "1") {
        args.texts = {text(c, "name")};
        args.amounts = {text(c, "taxRate")};
    }
    kr.Run(Operation::DatabaseReport, args);
}

// One dispatch entry: the plan's operation name and the function that issues it.
struct CallRow {
    const char* operation;
    void (*run)(const EngineCall&, TKR270&);
};

// clang-format off
constexpr CallRow kCalls[] = {
    {"SetDecimalPointReplacement", [](const EngineCall& c, TKR270& kr) { kr.DecimalPointReplacement = flag(c, "on"); }},
    {"ResetPorts",                 [](const EngineCall&, TKR270& kr) { kr.ResetPorts(); }},
    {"CheckPrinter",               [](const EngineCall&, TKR270& kr) { kr.CheckPrinter(); }},
    {"StartErrorLog",              [](const EngineCall&, TKR270& kr) { kr.StartErrorLog(); }},
    {"StopErrorLog",               [](const EngineCall&, TKR270& kr) { kr.StopErrorLog(); }},
    {"BeginBatch",                 [](const EngineCall&, TKR270& kr) { kr.BeginBatch(); }},
    {"EndBatch",                   [](const EngineCall&, TKR270& kr) { kr.EndBatch(); }},
    {"CancelBatch",                [](const EngineCall&, TKR270& kr) { kr.CancelBatch(); }},
    {"BeginTransaction",           beginTransaction},
    {"BeginPharmacyTransaction",   beginPharmacyTransaction},
    {"BeginInvoice",               beginInvoice},
    {"DepositTaken",               [](const EngineCall& c, TKR270& kr) { deposit(Operation::DepositTaken, c, kr); }},
    {"DepositTakenVoid",           [](const EngineCall& c, TKR270& kr) { deposit(Operation::DepositTakenVoid, c, kr); }},
    {"DepositReturned",            [](const EngineCall& c, TKR270& kr) { deposit(Operation::DepositReturned, c, kr); }},
    {"DepositReturnedVoid",        [](const EngineCall& c, TKR270& kr) { deposit(Operation::DepositReturnedVoid, c, kr); }},
    {"SendTransactionLine",        salesLine},
    {"SendPharmacyLine",           pharmacyLine},
    {"EndTransaction",             endTransaction},
    {"EndTransactionShort",        endTransactionShort},
    {"EndTransactionWithPayments", endWithPayments},
    {"EndTransactionWithPayments2", endWithPayments2},
    {"EndInvoice",                 endInvoice},
    {"CancelTransaction",          [](const EngineCall& c, TKR270& kr) { kr.CancelTransaction("", text(c, "systemNumber")); }},
    {"DatabaseReport",             databaseReport},
};
// clang-format on

void runCall(const EngineCall& c, TKR270& kr) {
    // A linear search by name in which the first matching row runs. An unknown name throws
    // std::logic_error with the name appended.
    for (const auto& row : kCalls) {
        if (c.operation == row.operation) {
            row.run(c, kr);
            return;
        }
    }
    throw std::logic_error("no engine operation " + c.operation);
}

std::string shown(const std::exception& e) {
    // Engine messages are in the system code page, while the dialogs take UTF-8.
    return systemToUtf8(e.what());
}

}  // namespace

void runCalls(const std::vector<EngineCall>& calls, TKR270& kr) {
    for (const auto& c : calls)
        runCall(c, kr);
}

PrintOutcome runPrintPlan(const documents::PrintPlan& plan, TKR270& kr, PrintDialogs& dialogs) {
    const auto start = std::chrono::steady_clock::now();
    // Runs the plan's abort calls, ignoring any error they raise, and reports Stopped; every early
    // exit goes through it.
    const auto stop = [&] {
        try {
            runCalls(plan.onAbort, kr);
        } catch (const std::exception&) {
            // The print already failed; that error is the one the technician sees.
        }
        return PrintOutcome::Stopped;
    };
    try {
        runCalls(plan.prologue, kr);
        // A copies error is reported after the prologue has run and before any copy prints.
        if (plan.copiesError) {
            dialogs.showError(*plan.copiesError);
            return stop();
        }
        const auto& calls = plan.perCopy;
        // The per-copy calls repeat plan.copies times; a count of zero or less prints no copy but
        // still runs the epilogue.
        for (long copy = 0; copy < plan.copies; ++copy) {
            for (std::size_t i = 0; i < calls.size(); ++i) {
                // Only lineGuarded calls get the error handling below; an error from any other
                // call reaches the outer catch.
                if (!calls[i].lineGuarded) {
                    runCall(calls[i], kr);
                    continue;
                }
                try {
                    runCall(calls[i], kr);
                } catch (const engine::EKR270CommError& e) {
                    dialogs.showError(shown(e));
                    return stop();
                } catch (const engine::EKR270Error&) {
                    // Going on skips the rest of the failed guarded run, up to and including its
                    // CheckPrinter call. For example, with calls [line A, CheckPrinter, line B]
                    // all guarded, an error at A moves i to 1, and the loop's ++i then runs line
                    // B. If the failing call is itself CheckPrinter, nothing is skipped.
                    if (dialogs.stopAfterLineError(plan.lineErrorQuestion)) return stop();
                    // Go on after this line's check.
                    while (calls[i].operation != "CheckPrinter" && i + 1 < calls.size() &&
                           calls[i + 1].lineGuarded)
                        ++i;
                }
            }
        }
        runCalls(plan.epilogue, kr);
    } catch (...) {
        // Any other error, including one from the prologue or epilogue, runs the abort calls and
        // is rethrown; the Stopped value returned by stop() is discarded.
        stop();
        throw;
    }
    // The elapsed time covers the prologue, the copies and the epilogue, and it is shown only
    // after a print that finished.
    if (plan.showTime) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        dialogs.showTime(documents::printTimeMessage(elapsed.count()));
    }
    return PrintOutcome::Done;
}

}  // namespace tarq::windows
