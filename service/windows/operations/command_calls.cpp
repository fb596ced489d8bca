// The page calls of the command pages: protocol choices, batches and checks around the engine's
// command operations.
#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "platform/text.h"
#include "service/engine/engine_text.h"
#include "service/engine/kr270.h"
#include "service/windows/operations/page_calls.h"
#include "service/windows/operations/page_text.h"

namespace tarq::windows::operations::calls {
namespace {

using engine::CommandArgs;
using engine::Operation;

// Ends a batch the page began, also when an error leaves the loop.
class Batch {
public:
    // Starting the batch in the constructor ties it to the scope of the page call, so every Run or
    // Send between construction and end() goes into one batch. The engine is held by reference, so
    // a Batch must not outlive the engine it was given.
    explicit Batch(engine::TKR270& kr) : kr_(kr) { kr_.BeginBatch(); }
    // If a Run or Send call throws, control leaves the page call before end() is reached. The
    // engine still reports a batch at that point, so it is cancelled here instead of being left
    // open for the next page call. The destructor cancels only while Batching() is true.
    ~Batch() {
        if (kr_.Batching()) kr_.CancelBatch();
    }
    void end() { kr_.EndBatch(); }

private:
    engine::TKR270& kr_;
};

// Reads column i of a grid row, or an empty string when the row is shorter. Short rows therefore
// give empty fields instead of out-of-range reads. For example, on a three-cell row cell(r, 5)
// returns "".
std::string cell(const std::vector<std::string>& row, std::size_t i) {
    return i < row.size() ? row[i] : std::string();
}

}  // namespace

// The date field is split on '-' or '.', and the time field on ':'. The pieces go as the third,
// second and first date parts, then hour and minute. A day-month-year entry is therefore sent year
// first.
void setClock(PageContext& c) {
    const auto d = splitAny(c.v.get("SetCKDateED"), "-.");
    const auto t = splitAny(c.v.get("SetCKTimeED"), ":");
    c.kr.Run(Operation::SetClock,
             {{part(d, 2), part(d, 1), part(d, 0), part(t, 0), part(t, 1)}, {}, {}});
}

// Writes day-month-year with a two-digit year (year % 100), the same layout that setClock splits
// on '-'.
void today(PageContext& c) {
    const DateTime t = localNow();
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", t.day, t.month, t.year % 100);
    c.set("SetCKDateED", text);
}

// Writes hours and minutes as two-digit "hh:mm", which setClock splits on ':'. Five characters and
// the terminator fit the 8-byte buffer.
void now(PageContext& c) {
    const DateTime t = localNow();
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
    c.set("SetCKTimeED", text);
}

// All seven rate fields A to G are collected, but only as many as the protocol sends are checked:
// 4 for protocol 0, 6 for protocol 1, otherwise the count combo, where 0 means 4. For example,
// protocol 2 with count 0 checks rates A to D.
void setTaxRates(PageContext& c) {
    const int protocol = c.v.number("SetPTUProtocolCO");
    const int count = c.v.number("SetPTUCountCO");
    const int order = c.v.number("SetPTUOrderCO");
    std::vector<std::string> rates;
    for (const char* name : {"SetPTUAED", "SetPTUBED", "SetPTUCED", "SetPTUDED", "SetPTUEED",
                             "SetPTUFED", "SetPTUGED"})
        rates.push_back(c.v.get(name));
    const std::size_t sent = protocol == 0   ? 4
                             : protocol == 1 ? 6
                                             : static_cast<std::size_t>(count == 0 ? 4 : count);
    // Macedonian printers skip the rate check entirely. Elsewhere the first rejected rate stops
    // the call with an error naming that rate, and nothing is sent.
    if (!c.kr.Macedonian())
        for (std::size_t i = 0; i < sent && i < rates.size(); ++i)
            if (!rateAccepted(rates[i])) {
                c.error(engine::sys("Nieprawidłowa stawka PTU") + " (" + rates[i] + ")");
                return;
            }
    // The switch stays default-constructed unless the confirm combo is 1. In that case the date
    // field is split like setClock's and its pieces are stored last piece first.
    engine::TaxRateSwitch sw;
    if (c.v.number("SetPTUConfirmCO") == 1) {
        const auto d = splitAny(c.v.get("SetPTUDateED"), "-.");
        sw = {true, part(d, 2), part(d, 1), part(d, 0)};
    }
    // Protocols 0 and 1 send a fixed slice of four or six rates. Protocol 2 with order 0, 1 or 3
    // sends the combo count with the flag true; any other order sends all seven with the flag
    // false. Any protocol above 2 sends the combo count with the flag true.
    switch (protocol) {
        case 0:
            c.kr.SetTaxRates({rates.begin(), rates.begin() + 4}, sw);
            break;
        case 1:
            c.kr.SetTaxRates({rates.begin(), rates.begin() + 6}, sw);
            break;
        case 2:
            if (order == 0 || order == 1 || order == 3)
                c.kr.SetTaxRatesCounted(count, rates, sw, true);
            else
                c.kr.SetTaxRatesCounted(7, rates, sw, false);
            break;
        default:
            c.kr.SetTaxRatesCounted(count, rates, sw, true);
            break;
    }
}

// The header is built from the memo lines at the width the combo selects. The bold markers are
// erased from a copy only, to test whether any visible text remains. A header of markers and
// blanks alone is refused; otherwise the header is sent with its markers intact.
void sendHeader(PageContext& c) {
    const std::string header = headerText(headerLinesFrom(c.v.get("HeaderRE")),
                                          headerWidth(c.v.number("HeaderWidthCO", 1)));
    std::string visible = header;
    std::erase(visible, kHeaderBold);
    if (trimmed(visible).empty()) {
        c.error(engine::sys("Pusty nagłówek !!!"));
        return;
    }
    c.kr.Run(Operation::SetHeader, {{}, {header}, {}});
}

// This is the reverse of sendHeader: the printer's header is split into lines at the currently
// selected width and written back to the memo.
void readHeader(PageContext& c) {
    c.set("HeaderRE", headerLinesValue(headerLinesFromPrinter(
                          c.kr.ReadHeader(), headerWidth(c.v.number("HeaderWidthCO", 1)))));
}

// A negative choice means the version answer gave no width. The combo is then left unchanged.
void detectHeaderWidth(PageContext& c) {
    const int choice = headerWidthChoice(c.kr.ReadVersion(true));
    if (choice >= 0) c.set("HeaderWidthCO", std::to_string(choice));
}

// The options radio index goes as the number and the tax number as the first amount. Protocol 1
// adds the second tax number field as a second amount.
void setTaxNumber(PageContext& c) {
    CommandArgs args{{std::to_string(c.v.number("SetNIPOptionsRB"))}, {}, {c.v.get("SetNIPED")}};
    if (c.v.number("SetNIPProtocolCO") == 1) args.amounts.push_back(c.v.get("SetNIP2ED"));
    c.kr.Run(Operation::SetTaxNumber, args);
}

// Nothing is sent to the printer. The unique-number message takes precedence when both boxes are
// ticked; with neither ticked the call does nothing.
void uniqueNumber(PageContext& c) {
    if (c.v.on("UniqueNoCB"))
        c.error(
            engine::sys("W tej wersji programu nie jest możliwe zaprogramowanie numeru "
                        "unikatowego!"));
    else if (c.v.on("CommProtocolCB"))
        c.error(
            engine::sys("W tej wersji programu nie jest możliwe wybranie protokołu "
                        "komunikacyjnego!"));
}

// Kind 0 sends "0" lines; any other kind sends the lines field. Protocol 0 adds the memo's extra
// lines, protocol 1 omits them, protocol 2 opens a pharmacy transaction, and higher protocols add
// the return flag. The line counter is reset to 1 so that receiptLines numbers from the start.
void beginTransaction(PageContext& c) {
    const std::string lines =
        c.v.number("TrsBegKindRG") == 0 ? "0" : std::to_string(c.v.number("TrsBegLinesED"));
    const auto extra = memoLines(c.v.get("TrsBegAddLinesME"));
    switch (c.v.number("TrsBegProtocolCO")) {
        case 0:
            c.kr.Run(Operation::BeginTransaction, {{lines}, extra, {}});
            break;
        case 1:
            c.kr.Run(Operation::BeginTransaction, {{lines}, {}, {}});
            break;
        case 2:
            c.kr.Run(Operation::BeginPharmacyTransaction, {{lines}, extra, {}});
            break;
        default:
            c.kr.Run(Operation::BeginTransaction,
                     {{lines, c.v.on("TrsBegReturnCB") ? "1" : "0"}, {}, {}});
            break;
    }
    c.set("TrsLnCurrLineED", "1");
}

// Numbering continues from the current-line field (1 if unreadable), and the field is written
// after each row is sent. If row k throws, the field keeps k's number. For example, starting at 3
// with rows 3 and 4 sent and the third row failing, it shows 5, and the Batch cancels.
void receiptLines(PageContext& c) {
    const int protocol = c.v.number("TrsLnProtocolCO");
    int number = c.v.number("TrsLnCurrLineED", 1);
    Batch batch(c.kr);
    for (const auto& r : c.v.rows("TrsLnSG")) {
        const std::string no = std::to_string(number);
        // Columns: name, quantity, rate, price, gross, discount, number, description,
        // prescription, fee.
        if (protocol == 3 || protocol == 5) {
            engine::PharmacyLine l{no,         cell(r, 0), protocol == 5 ? cell(r, 7) : "",
                                   cell(r, 1), cell(r, 8), cell(r, 2),
                                   cell(r, 3), cell(r, 4), cell(r, 9)};
            c.kr.SendPharmacyLine(l);
        } else {
            engine::SalesLine l;
            l.lineNumber = no;
            l.name = cell(r, 0);
            l.quantity = cell(r, 1);
            l.taxRate = cell(r, 2);
            l.price = cell(r, 3);
            l.gross = cell(r, 4);
            // A "0" in the discount or column-8 cell means none and is sent as an empty field.
            if (protocol >= 1) l.discount = cell(r, 5) == "0" ? "" : cell(r, 5);
            if (protocol == 2 || protocol == 4) {
                l.number = cell(r, 6);
                l.description = cell(r, 7);
            }
            if (protocol == 2) l.code = cell(r, 8) == "0" ? "" : cell(r, 8);
            if (protocol == 4) l.secondName = cell(r, 8) == "0" ? "" : cell(r, 8);
            c.kr.SendTransactionLine(l);
        }
        c.set("TrsLnCurrLineED", std::to_string(++number));
    }
    batch.end();
    // The grid is cleared only after the whole batch ended, and only when the clear box is ticked.
    if (c.v.on("TrsLnClearCB")) c.set("TrsLnSG", "");
}

void clearReceiptLines(PageContext& c) {
    c.set("TrsLnSG", "");
}

// Each argument is sent empty when its box is off. The end kind goes as the radio index in text
// form.
void cancelTransaction(PageContext& c) {
    c.kr.CancelTransaction(
        c.v.on("TrsCancelEndCB") ? std::to_string(c.v.number("TrsCancelEndRG")) : "",
        c.v.on("TrsCancelSysCB") ? c.v.get("TrsCancelSysED") : "");
}

// Protocol 2 ends with the short form and protocol 4 ends an invoice. The invoice skip mask adds 1
// for omitted words and 2 for omitted amounts, so both ticked gives "3". Other protocols fill a
// TransactionEnd.
void endTransaction(PageContext& c) {
    const int protocol = c.v.number("TrsEndProtocolCO");
    const auto lines = memoLines(c.v.get("TrsEndLinesME"));
    if (protocol == 2) {
        c.kr.EndTransactionShort({c.v.get("TrsEndCodeED"), lines, c.v.get("TrsEndPaymentED"),
                                  c.v.get("TrsEndTotalED"), c.v.get("TrsEndFeeED")});
        return;
    }
    if (protocol == 4) {
        const int skip = (c.v.on("InvSkipWordsCB") ? 1 : 0) + (c.v.on("InvSkipAmountsCB") ? 2 : 0);
        c.kr.Run(Operation::EndInvoice,
                 {{std::to_string(c.v.number("InvOptionsRG")), std::to_string(skip)},
                  {c.v.get("TrsEndCodeED"), c.v.get("InvBuyerED"), c.v.get("InvSellerED")},
                  {c.v.get("TrsEndTotalED"), c.v.get("InvPaidED")}});
        return;
    }
    engine::TransactionEnd e;
    e.codeText = c.v.get("TrsEndCodeED");
    e.discount = c.v.get("TrsEndDiscountED");
    e.lines = lines;
    e.total = c.v.get("TrsEndTotalED");
    e.payment = c.v.get("TrsEndPaymentED");
    const std::string discountKind = std::to_string(c.v.number("TrsEndDiscountCO"));
    const std::string endType = std::to_string(c.v.number("TrsEndTypeRG"));
    // Protocol 0 forces the first number to "0". Protocol 1 uses the end type and the short flag.
    // Any other protocol also switches on the line count and sends the second payment.
    if (protocol == 0) {
        e.firstNumber = "0";
        e.secondNumber = discountKind;
    } else if (protocol == 1) {
        e.firstNumber = endType;
        e.secondNumber = discountKind;
        e.flagB = c.v.on("TrsEndShortCB");
    } else {
        e.lineCountSwitch = true;
        e.secondPayment = c.v.get("TrsEndPayment2ED");
        e.firstNumber = endType;
        e.secondNumber = discountKind;
    }
    c.kr.EndTransaction(e);
}

namespace {
// The prefix builds the field names, for example "CashIn" plus "AmountED". Protocol 1 adds a
// second amount and a currency text.
void cashMove(PageContext& c, Operation op, const std::string& prefix) {
    CommandArgs args{{}, {}, {c.v.get(prefix + "AmountED")}};
    if (c.v.number(prefix + "ProtocolCO") == 1) {
        args.amounts.push_back(c.v.get(prefix + "Amount2ED"));
        args.texts.push_back(c.v.get(prefix + "CurrencyED"));
    }
    c.kr.Run(op, args);
}
}  // namespace

void cashIn(PageContext& c) {
    cashMove(c, Operation::CashIn, "CashIn");
}

void cashOut(PageContext& c) {
    cashMove(c, Operation::CashOut, "CashOut");
}

// The last number is kind % 2. By numbers, the from/to numbers are the amounts. By dates, kinds 0
// and 1 report by dates, 2 and 3 monthly, and 4 upward clearing. For example, kind 3 is a monthly
// report with flag "1", and both dates go last piece first.
void periodicReport(PageContext& c) {
    const int kind = c.v.number("PerRepKindRG");
    const bool byNumbers = c.v.number("PerRepRangeRG") == 1;
    std::vector<std::string> numbers;
    if (byNumbers) {
        numbers = {std::to_string(kind % 2)};
        c.kr.Run(Operation::PeriodicReportByNumbers,
                 {numbers, {}, {c.v.get("PerRepFromNoED"), c.v.get("PerRepToNoED")}});
        return;
    }
    const auto from = splitAny(c.v.get("PerRepFromDateED"), "-.");
    const auto to = splitAny(c.v.get("PerRepToDateED"), "-.");
    numbers = {part(from, 2), part(from, 1), part(from, 0),           part(to, 2),
               part(to, 1),   part(to, 0),   std::to_string(kind % 2)};
    const Operation op = kind < 2   ? Operation::PeriodicReportByDates
                         : kind < 4 ? Operation::PeriodicReportMonthly
                                    : Operation::PeriodicReportClearing;
    c.kr.Run(op, {numbers, {}, {}});
}

// Confirm 0 sends the plain daily report. Otherwise "1" precedes the date pieces in reverse field
// order.
void dailyReport(PageContext& c) {
    if (c.v.number("DayRepConfirmRG") == 0) {
        c.kr.Run(Operation::DailyReport, {});
        return;
    }
    const auto d = splitAny(c.v.get("DayRepDateED"), "-.");
    c.kr.Run(Operation::DailyReportWithDate, {{"1", part(d, 2), part(d, 1), part(d, 0)}, {}, {}});
}

// One batch brackets the whole report: an opening "0" (or "4" for kind 1), a "1" per grid row with
// the name as text and the value as amount, and a closing "2".
void databaseReport(PageContext& c) {
    Batch batch(c.kr);
    c.kr.Run(Operation::DatabaseReport, {{c.v.number("DBRepKindRG") == 1 ? "4" : "0"}, {}, {}});
    for (const auto& r : c.v.rows("DBRepSG"))
        c.kr.Run(Operation::DatabaseReport, {{"1"}, {cell(r, 0)}, {cell(r, 1)}});
    c.kr.Run(Operation::DatabaseReport, {{"2"}, {}, {}});
    batch.end();
}

void setErrorMode(PageContext& c) {
    c.kr.SetErrorMode(c.v.number("ErrorModeRG"));
}

void insertDepositLine(PageContext& c) {
    c.editGrid("DepositsSG", +1);
}

void removeDepositLine(PageContext& c) {
    c.editGrid("DepositsSG", -1);
}

// Rows whose first cell starts with neither "p" nor "z" (lower-cased) are skipped. A leading "-"
// on the amount selects the void form and is stripped, so "-2.50" on a "p" row sends a taken-void
// of "2.50". Columns 2 and 3 are added as texts only when non-empty.
void deposits(PageContext& c) {
    Batch batch(c.kr);
    for (const auto& r : c.v.rows("DepositsSG")) {
        const std::string kind = lowerName(cell(r, 0));
        const bool taken = kind.starts_with("p"), returned = kind.starts_with("z");
        if (!taken && !returned) continue;
        std::string amount = cell(r, 1);
        const bool voided = amount.starts_with("-");
        if (voided) amount.erase(0, 1);
        const Operation op =
            taken ? (voided ? Operation::DepositTakenVoid : Operation::DepositTaken)
                  : (voided ? Operation::DepositReturnedVoid : Operation::DepositReturned);
        CommandArgs args{{}, {}, {amount}};
        for (std::size_t i = 2; i < 4; ++i)
            if (!cell(r, i).empty()) args.texts.push_back(cell(r, i));
        c.kr.Run(op, args);
    }
    batch.end();
}

void endFiscalMode(PageContext& c) {
    c.kr.EndFiscalMode();
}

// Protocol 0 sends the plain descriptor report; any other protocol sends the "On" form. Neither
// takes arguments.
void descriptorReport(PageContext& c) {
    c.kr.Run(c.v.number("DescRepProtocolCO") == 0 ? Operation::DescriptorReport
                                                  : Operation::DescriptorReportOn,
             {});
}

void sendBell(PageContext& c) {
    c.kr.SendBell();
}

// The page's prepared arguments are passed unchanged; the box only chooses the cancel operation.
void paymentForm(PageContext& c) {
    c.kr.Run(c.v.on("PayCancelCB") ? Operation::PaymentFormCancel : Operation::PaymentForm,
             c.v.args);
}

// Each row is sent separately, with no batch, so a failing row leaves the earlier ones sent.
// Column 3 equal to "1" gives flag "1"; anything else gives "0".
void descriptors(PageContext& c) {
    for (const auto& r : c.v.rows("DescriptorsSG"))
        c.kr.Run(Operation::SendDescriptor,
                 {{cell(r, 3) == "1" ? "1" : "0"}, {cell(r, 0), cell(r, 1), cell(r, 2)}, {}});
}

// The mode is 0 when off, otherwise the radio index plus one. Radio 0 therefore gives mode 1.
void timeMeasurement(PageContext& c) {
    c.kr.TimeMeasureMode = c.v.on("MesureTimeCB") ? c.v.number("MesureTimeTypeRG") + 1 : 0;
}

}  // namespace tarq::windows::operations::calls
