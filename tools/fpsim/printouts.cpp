/*
 * Lays out the printouts on the paper roll from the printer state, which it only reads. Each
 * printout is built the same way: the programmed header with date and time, a title between rules,
 * the body, then a trailer with the unique number or the non-fiscal mark, and a cut. Amounts and
 * totals are read from the state when the method runs, so callers must update or clear registers
 * in the order the printout needs. Texts from the host pass through the roll's code-page
 * conversion before they are printed. The document methods are meant to be called in the order
 * start, any number of lines, end.
 */
#include "tools/fpsim/printouts.h"

#include <cstdio>

#include "tools/fpsim/receipt.h"

namespace tarq::fpsim {
namespace {

// The tax letter is 'A' plus the rate index, so index 2 gives "C".
std::string letter(std::size_t rate) {
    return std::string(1, static_cast<char>('A' + rate));
}

// Splits at CR and converts each line from the printer code page. An empty line between two CRs is
// kept, and a last piece without a CR is kept only if it is not empty. So "AB\r\rC" gives "AB",
// "", "C", and "AB\r" gives only "AB".
std::vector<std::string> printerLines(const PaperRoll& roll, const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r') {
            lines.push_back(roll.fromPrinter(line));
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(roll.fromPrinter(line));
    return lines;
}

// Only percentage rates carry tax; exempt and unused rates give zero.
Currency taxIn(Currency gross, const TaxRate& rate) {
    return rate.kind == TaxRate::Kind::Percent ? taxIncluded(gross, rate.percent) : Currency{};
}

}  // namespace

// Two decimals with a comma, as the roll prints every amount.
std::string rollAmount(Currency amount) {
    return amount.toFixed(2, ',');
}

// Zero-padded year-month-day; the time is added separately by callers that need it.
std::string rollDate(const DateTime& dt) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", dt.year, dt.month, dt.day);
    return text;
}

// Header lines are centred, then the date goes on the left and HH:MM on the right.
void Printouts::header(const DateTime& now) {
    for (const auto& line : printerLines(roll_, state_.programming.header))
        roll_.centered(line);
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d", now.hour, now.minute);
    roll_.columns(rollDate(now), time);
}

void Printouts::title(const std::string& text) {
    roll_.rule();
    roll_.centered(text);
    roll_.rule();
}

// Closes every printout: the unique number once fiscalised, otherwise the non-fiscal mark, then
// the cut.
void Printouts::trailer() {
    if (state_.fiscal.fiscalised)
        roll_.columns("NR UNIKATOWY", roll_.fromPrinter(state_.fiscal.uniqueNumber));
    else
        roll_.centered("*** NIEFISKALNY ***");
    roll_.cut();
}

// Prints two rows per rate: the gross and the tax contained in it. A rate is skipped only when its
// gross is zero and either skipEmpty is set or the rate is unused, so reports still list
// programmed rates with no sales. Each index also reads the programmed rates, so gross must not be
// longer than them.
void Printouts::perRate(const std::vector<Currency>& gross, bool skipEmpty) {
    for (std::size_t r = 0; r < gross.size(); ++r) {
        if ((skipEmpty || state_.programming.rates[r].kind == TaxRate::Kind::Unused) &&
            gross[r].isZero())
            continue;
        roll_.columns("SPRZEDAŻ OPODATK. " + letter(r), rollAmount(gross[r]));
        roll_.columns("PTU " + letter(r) + " " + state_.programming.rates[r].rollText(),
                      rollAmount(taxIn(gross[r], state_.programming.rates[r])));
    }
}

// Extra lines sit left-aligned between the header and the title.
void Printouts::receiptHeader(const DateTime& now, const std::string& extraLines) {
    header(now);
    for (const auto& line : printerLines(roll_, extraLines))
        roll_.line(line);
    title(state_.fiscal.fiscalised ? "PARAGON FISKALNY" : "NIEFISKALNY");
}

// A void is announced by a STORNO line and its value is shown with a minus. The quantity row reads
// like "  2 szt x 3,50", with the value and the tax letter on the right.
void Printouts::receiptLine(const ReceiptLine& line) {
    if (line.isVoid) roll_.line("STORNO");
    roll_.line(roll_.fromPrinter(line.name));
    auto unit = roll_.fromPrinter(line.unit);
    roll_.columns("  " + line.quantity.toText(',') + (unit.empty() ? "" : " " + unit) + " x " +
                      rollAmount(line.price),
                  (line.isVoid ? "-" : "") + rollAmount(line.value) + " " + letter(line.rate));
}

// off is the total minus the gross before adjustment. For example, 100,00 before and 90,00 total
// give -10,00, which prints SUMA 100,00 and a RABAT row; a positive difference prints NARZUT. The
// percent is shown unsigned and only when it is not zero.
void Printouts::receiptClosed(const ReceiptClose& close, const DateTime& now) {
    roll_.rule();
    const Currency off = close.total - close.beforeDiscount;
    if (!off.isZero()) {
        const bool discount = off < Currency{};
        roll_.columns("SUMA", rollAmount(close.beforeDiscount));
        const auto percent =
            close.percent.isZero() ? std::string() : " " + close.percent.abs().toText(',') + "%";
        roll_.columns((discount ? "RABAT" : "NARZUT") + percent, rollAmount(off));
    }
    // After an adjustment, only rates with a non-zero gross are listed.
    perRate(close.discounted, true);
    roll_.rule();
    roll_.columns("SUMA PLN", rollAmount(close.total));
    for (const auto& deposit : close.deposits)
        roll_.columns(deposit.label, rollAmount(deposit.value));
    // With no payment forms, the whole payment is shown as one cash row.
    if (close.payments.empty()) roll_.columns("GOTÓWKA", rollAmount(close.paid));
    for (const auto& payment : close.payments)
        roll_.columns(payment.label, rollAmount(payment.value));
    if (close.change > Currency{}) roll_.columns("RESZTA", rollAmount(close.change));
    roll_.rule();
    for (const auto& line : printerLines(roll_, close.footer))
        roll_.line(line);
    // The running receipt number is read from the state when printing, so the caller decides
    // whether it has already been advanced.
    char number[48];
    std::snprintf(number, sizeof number, "#%d  %02d:%02d", state_.receipt.number, now.hour,
                  now.minute);
    roll_.columns("KASJER " + roll_.fromPrinter(close.cashier), number);
    trailer();
}

void Printouts::documentStart(const DateTime& now, const std::string& title) {
    header(now);
    // this-> is needed because the parameter named title hides the member function.
    this->title(title);
}

// An empty right side prints the left text as a plain line, not as columns.
void Printouts::documentLine(const std::string& left, const std::string& right) {
    if (right.empty())
        roll_.line(left);
    else
        roll_.columns(left, right);
}

void Printouts::documentEnd() {
    trailer();
}

void Printouts::receiptAborted() {
    roll_.rule();
    roll_.centered("PARAGON ANULOWANY");
    trailer();
}

// Reads the daily registers, so it must run before they are cleared. When written is given, it
// prints the count of fiscal records as the report number, which is the new record's 1-based
// number once that record has been appended.
void Printouts::dailyReport(const DateTime& now, const FiscalRecord* written) {
    header(now);
    title(state_.fiscal.fiscalised ? "RAPORT DOBOWY FISKALNY" : "RAPORT DOBOWY NIEFISKALNY");
    perRate(state_.totals.daily, false);
    roll_.columns("SUMA PLN", rollAmount(Receipt::sum(state_.totals.daily)));
    roll_.columns("LICZBA PARAGONÓW", std::to_string(state_.totals.dailyReceipts));
    roll_.columns("GOTÓWKA W KASIE", rollAmount(state_.totals.cash));
    if (written) roll_.columns("RAPORT DOBOWY NR", std::to_string(state_.fiscal.records.size()));
    trailer();
}

void Printouts::periodicReport(const DateTime& from, const DateTime& to,
                               const std::vector<const FiscalRecord*>& records) {
    // The header is dated with the period's start, not the current time.
    header(from);
    title("RAPORT OKRESOWY");
    roll_.columns("OD " + rollDate(from), "DO " + rollDate(to));
    std::vector<Currency> sums(state_.programming.rates.size());
    int receipts = 0;
    for (const auto* record : records) {
        roll_.columns(rollDate(record->date), rollAmount(Receipt::sum(record->totals)));
        // Sums only as many rates as both the programmed rates and the record hold, so longer
        // record totals are ignored.
        for (std::size_t r = 0; r < sums.size() && r < record->totals.size(); ++r)
            sums[r] += record->totals[r];
        receipts += record->receipts;
    }
    roll_.rule();
    perRate(sums, false);
    roll_.columns("SUMA PLN", rollAmount(Receipt::sum(sums)));
    roll_.columns("LICZBA RAPORTÓW DOBOWYCH", std::to_string(records.size()));
    roll_.columns("LICZBA PARAGONÓW", std::to_string(receipts));
    trailer();
}

void Printouts::shiftReport(const DateTime& now, const std::string& shift,
                            const std::string& cashier) {
    header(now);
    title("RAPORT ZMIANOWY");
    roll_.columns("ZMIANA", roll_.fromPrinter(shift));
    roll_.columns("KASJER", roll_.fromPrinter(cashier));
    perRate(state_.totals.shift, false);
    roll_.columns("SUMA PLN", rollAmount(Receipt::sum(state_.totals.shift)));
    roll_.columns("LICZBA PARAGONÓW", std::to_string(state_.totals.shiftReceipts));
    trailer();
}

void Printouts::cashBalance(const DateTime& now) {
    header(now);
    title("STAN KASY");
    roll_.columns("GOTÓWKA W KASIE", rollAmount(state_.totals.cash));
    trailer();
}

// The balance shown is the drawer's cash at call time; whether it already includes amount depends
// on the caller's order.
void Printouts::cashMovement(const DateTime& now, bool in, Currency amount) {
    header(now);
    title(in ? "WPŁATA DO KASY" : "WYPŁATA Z KASY");
    roll_.columns("KWOTA", rollAmount(amount));
    roll_.columns("GOTÓWKA W KASIE", rollAmount(state_.totals.cash));
    trailer();
}

void Printouts::taxRatesChanged(const DateTime& now) {
    header(now);
    title("ZMIANA STAWEK PTU");
    for (std::size_t r = 0; r < state_.programming.rates.size(); ++r) {
        const auto text = state_.programming.rates[r].rollText();
        // Unused rates show "---" because their roll text is empty.
        roll_.columns("PTU " + letter(r), text.empty() ? "---" : text);
    }
    trailer();
}

}  // namespace tarq::fpsim
