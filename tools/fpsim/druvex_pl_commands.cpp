// Commands of the DRUVEX PL 1.0 printer: the receipt cycle, reports, clock, header, tax rates
// and unique number, with the native errors of that model.
#include <algorithm>
#include <cstdio>

#include "tools/fpsim/command_context.h"
#include "tools/fpsim/field_reader.h"
#include "tools/fpsim/model_commands.h"
#include "tools/fpsim/printouts.h"
#include "tools/fpsim/settlement.h"
#include "tools/fpsim/version_reply.h"

namespace tarq::fpsim {
namespace {

// The native numbers of this model; the later models of the family keep them.
constexpr NativeError kErrors[] = {
    {Fault::Transmission, 2},
    {Fault::ParamCount, 3},
    {Fault::BadParam, 4},
    {Fault::Date, 7},
    {Fault::ReportNeeded, 8},
    {Fault::Offline, 9},
    {Fault::TaxRateCount, 11},
    {Fault::BadHeader, 12},
    {Fault::Refiscalisation, 13},
    {Fault::HeaderWhenFiscal, 14},
    {Fault::ExtraText, 15},
    {Fault::BadName, 16},
    {Fault::BadQuantity, 17},
    {Fault::BadTaxLetter, 18},
    {Fault::BadPrice, 19},
    {Fault::BadGross, 20},
    {Fault::NoTransaction, 21},
    {Fault::Storno, 22},
    {Fault::LineCount, 23},
    {Fault::BadTerminal, 25},
    {Fault::BadPayment, 26},
    {Fault::BadTotal, 27},
    {Fault::TotalOverflow, 28},
    {Fault::CloseUnopened, 29},
    {Fault::CashOverflow, 31},
    {Fault::CashBelowZero, 32},
    {Fault::BadShift, 33},
    {Fault::BadCashier, 34},
    // Not in this model's own list; shared with the later models of the family.
    {Fault::PaperOut, 999},
    {Fault::UnknownCommand, 1022},
    {Fault::WrongMode, 1031},
    {Fault::NotNow, 82},
    {Fault::BadAmount, 51},
    {Fault::DepositMismatch, 83},
    {Fault::PaymentFormSent, 91},
    {Fault::BadDiscount, 1004},
    {Fault::BadReportRange, 1024},
    {Fault::NoReportData, 1025},
};

// receiptItem rejects an empty name, or one longer than this many bytes, with BadName.
constexpr std::size_t kMaxNameLength = 40;
// Lines (sales and voids) one receipt holds; the receipt keeps them all to match voids.
constexpr std::size_t kMaxReceiptLines = 5000;
// The cashier code that opens the "$e" close body; closeReceipt reports an empty or longer code as
// BadTerminal, not BadCashier.
constexpr std::size_t kMaxCashierLength = 8;
// Both the shift and the cashier text of the "#k" report must hold between one and this many
// bytes, checked by validDescriptor.
constexpr std::size_t kMaxDescriptorLength = 32;
// programUniqueNumber accepts between one and this many characters, each a digit or an uppercase
// ASCII letter.
constexpr std::size_t kMaxUniqueNumberLength = 13;

// An Outcome with error 0 and an optional reply text; handlers return it once every check has
// passed.
Outcome ok(std::string reply = {}) {
    return {0, std::move(reply)};
}

// Only an upper bound: zero parameters also passes, so both a bare command and one with a single
// leading parameter are accepted.
bool tooManyParams(const Command& c, std::size_t most) {
    return c.params.size() > most;
}

// Drops the time of day before converting, so two moments on the same calendar day give the same
// number and date comparisons below work in whole days.
long long dayNumber(const DateTime& dt) {
    return PrinterClock::toSeconds({dt.year, dt.month, dt.day}) / 86400;
}

// ---- status and settings ----

Outcome errorMode(CommandContext& ctx, const Command& c) {
    // Exactly one parameter, in the range 0 to 3; anything else leaves the stored mode unchanged.
    if (c.params.size() != 1) return ctx.fail(Fault::ParamCount);
    auto mode = c.number(0);
    if (!mode || *mode < 0 || *mode > 3) return ctx.fail(Fault::BadParam);
    ctx.state.status.errorMode = static_cast<int>(*mode);
    return ok();
}

Outcome fullStatus(CommandContext& ctx, const Command&) {
    // The command's own fields are ignored; the reply is built entirely from the model's status
    // layout and the current state.
    return ok(writeFullStatus(ctx.model.status, ctx.state));
}

Outcome lastError(CommandContext& ctx, const Command& c) {
    if (tooManyParams(c, 1)) return ctx.fail(Fault::ParamCount);
    // The reply is "1#E" followed by the stored number with no padding, for example "1#E4".
    return ok("1#E" + std::to_string(ctx.state.status.lastError));
}

Outcome readClock(CommandContext& ctx, const Command& c) {
    if (tooManyParams(c, 1)) return ctx.fail(Fault::ParamCount);
    const auto now = ctx.clock.now();
    char reply[64];
    // Only the last two digits of the year are sent, and no field is zero-padded, so a
    // single-digit month or minute goes out as one digit; 64 bytes is ample for six small
    // integers.
    std::snprintf(reply, sizeof reply, "1#C%d;%d;%d;%d;%d;%d", now.year % 100, now.month, now.day,
                  now.hour, now.minute, now.second);
    return ok(reply);
}

Outcome setClock(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 6) return ctx.fail(Fault::ParamCount);
    if (ctx.state.receipt.open) return ctx.fail(Fault::WrongMode);
    auto dt = c.date(0, true);
    if (!dt) return ctx.fail(Fault::Date);
    const auto* last = ctx.state.fiscal.lastRecordDate();
    // The clock may not move to a day before the last fiscal record's day; an earlier time on that
    // same day is accepted because dayNumber ignores time. With no records, any valid date is
    // taken.
    if (last && dayNumber(*dt) < dayNumber(*last)) return ctx.fail(Fault::Date);
    ctx.clock.set(*dt);
    return ok();
}

Outcome programHeader(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 1) return ctx.fail(Fault::ParamCount);
    if (ctx.state.receipt.open) return ctx.fail(Fault::WrongMode);
    FieldReader fields(c.body);
    // The header runs up to the \xFF marker, and nothing may follow it.
    auto header = fields.until("\xFF");
    if (!header || !fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    // The empty check comes before the fiscal check, so an empty header sent to a fiscalised
    // printer reports BadHeader rather than HeaderWhenFiscal.
    if (header->empty()) return ctx.fail(Fault::BadHeader);
    if (ctx.state.fiscal.fiscalised) return ctx.fail(Fault::HeaderWhenFiscal);
    ctx.state.programming.header = *header;
    return ok();
}

// Three marker values leave the rate default-constructed and three mark it exempt. Any other value
// must be a percent in [0, 99). Because 101 is compared as raw 1010000, Currency holds four
// decimal places.
std::optional<TaxRate> parseRate(const std::string& text) {
    auto value = parseWireAmount(text);
    if (!value) return std::nullopt;
    TaxRate rate;
    const auto raw = value->raw();
    if (raw == 1010000 || raw == 999900 || raw == 999000) return rate;  // 101, 99.99, 99.9
    if (raw == 1000000 || raw == 989900 || raw == 989000) {             // 100, 98.99, 98.9
        rate.kind = TaxRate::Kind::Exempt;
        return rate;
    }
    // For example, 23 becomes a 23 percent rate, and 98.5 becomes a percent rate rather than
    // exempt because only the listed raw values are exempt; 99 and 105 fail as BadParam.
    if (*value < Currency{} || *value >= Currency::fromUnits(99)) return std::nullopt;
    rate.kind = TaxRate::Kind::Percent;
    rate.percent = *value;
    return rate;
}

Outcome programTaxRates(CommandContext& ctx, const Command& c) {
    if (tooManyParams(c, 1)) return ctx.fail(Fault::ParamCount);
    if (ctx.state.receipt.open) return ctx.fail(Fault::WrongMode);
    FieldReader fields(c.body);
    std::vector<TaxRate> rates;
    // Reads "/"-ended fields until amountText yields nothing; text left over after the loop is a
    // ParamCount fault.
    while (auto field = fields.amountText()) {
        auto rate = parseRate(*field);
        if (!rate) return ctx.fail(Fault::BadParam);
        rates.push_back(*rate);
    }
    if (!fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    const bool anyInUse = std::any_of(rates.begin(), rates.end(), [](const TaxRate& r) {
        return r.kind != TaxRate::Kind::Unused;
    });
    // Between one and rateCount rates must be sent, and at least one must not be Unused. A list
    // that marks every rate unused fails with TaxRateCount.
    if (rates.empty() || rates.size() > ctx.model.rateCount || !anyInUse)
        return ctx.fail(Fault::TaxRateCount);
    if (!ctx.state.totals.salesZero()) return ctx.fail(Fault::ReportNeeded);
    // Pads the missing trailing letters with default rates, so the programmed list always has
    // exactly rateCount entries, which receiptItem indexes by letter.
    rates.resize(ctx.model.rateCount);
    ctx.state.programming.rates = rates;
    Printouts(ctx.roll, ctx.state).taxRatesChanged(ctx.clock.now());
    return ok();
}

Outcome programUniqueNumber(CommandContext& ctx, const Command& c) {
    if (tooManyParams(c, 1)) return ctx.fail(Fault::ParamCount);
    // With no parameter the option is 0: the number is stored but the printer stays unfiscalised.
    // Option 1 fiscalises it, and any later call then fails with Refiscalisation.
    const auto option = c.params.empty() ? std::optional<long long>(0) : c.number(0);
    if (!option || (*option != 0 && *option != 1)) return ctx.fail(Fault::BadParam);
    FieldReader fields(c.body);
    auto number = fields.amountText();
    if (!number || !fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    // For example, "AB1234567" passes, while "ab12", "A-1" and a 14-character string fail as
    // BadParam.
    const bool valid = !number->empty() && number->size() <= kMaxUniqueNumberLength &&
                       std::all_of(number->begin(), number->end(), [](char ch) {
                           return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z');
                       });
    if (!valid) return ctx.fail(Fault::BadParam);
    // Format errors are reported before the fiscal and open-receipt checks, so a malformed number
    // on a fiscalised printer gives BadParam.
    if (ctx.state.fiscal.fiscalised) return ctx.fail(Fault::Refiscalisation);
    if (ctx.state.receipt.open) return ctx.fail(Fault::WrongMode);
    ctx.state.fiscal.uniqueNumber = *number;
    ctx.state.fiscal.fiscalised = *option == 1;
    return ok();
}

// ---- receipt ----

Outcome openReceipt(CommandContext& ctx, const Command& c) {
    // The first parameter is the announced number of sales, where 0 means no limit. The optional
    // second parameter is how many header lines the body carries, from 0 to 99.
    if (c.params.empty() || c.params.size() > 2) return ctx.fail(Fault::ParamCount);
    auto announced = c.number(0);
    auto count = c.params.size() > 1 ? c.number(1) : std::optional<long long>(0);
    if (!announced || !count || *announced < 0 || *count < 0 || *count > 99)
        return ctx.fail(Fault::BadParam);
    if (ctx.state.receipt.open) return ctx.fail(Fault::WrongMode);
    FieldReader fields(c.body);
    auto lines = fields.lines(*count);
    // A body holding fewer or more lines than announced reports ExtraText, not ParamCount.
    if (!lines || !fields.rest().empty()) return ctx.fail(Fault::ExtraText);
    // The receipt is created with the announced count and one register per tax rate; receiptItem
    // later checks sales against both.
    ctx.state.receipt.open.emplace(static_cast<int>(*announced), ctx.model.rateCount);
    Printouts(ctx.roll, ctx.state).receiptHeader(ctx.clock.now(), *lines);
    return ok();
}

// The quantity field holds the number followed by the unit ("2.5kg").
bool splitQuantity(const std::string& field, Currency& quantity, std::string& unit) {
    // Scans leading digits and dots only, so "2.5kg" yields 2.5 and "kg", while "3" yields 3 and
    // an empty unit. A field starting with a letter passes an empty number to parseWireAmount.
    std::size_t end = 0;
    while (end < field.size() && ((field[end] >= '0' && field[end] <= '9') || field[end] == '.'))
        ++end;
    auto parsed = parseWireAmount(std::string_view(field).substr(0, end));
    if (!parsed) return false;
    quantity = *parsed;
    unit = field.substr(end);
    return true;
}

// Parameter 0 voids an earlier sale. Any other value is a sale and must equal the receipt's next
// line number. Body: name CR, quantity with unit CR, tax letter, price and value, each "/"-ended.
Outcome receiptItem(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 1) return ctx.fail(Fault::ParamCount);
    auto lineNumber = c.number(0);
    if (!lineNumber || *lineNumber < 0) return ctx.fail(Fault::BadParam);
    if (!ctx.state.receipt.open) return ctx.fail(Fault::NoTransaction);
    auto& receipt = *ctx.state.receipt.open;

    FieldReader fields(c.body);
    auto name = fields.text();
    auto quantityField = fields.text();
    auto letter = fields.amountText();
    auto price = fields.amountText();
    auto value = fields.amountText();
    if (!name || !quantityField || !letter || !price || !value || !fields.rest().empty())
        return ctx.fail(Fault::ParamCount);

    ReceiptLine line;
    // The checks run in body order, so the first bad field decides which fault is reported.
    if (name->empty() || name->size() > kMaxNameLength) return ctx.fail(Fault::BadName);
    line.name = *name;
    if (!splitQuantity(*quantityField, line.quantity, line.unit) || line.quantity <= Currency{})
        return ctx.fail(Fault::BadQuantity);
    // The letter indexes the programmed rates from 'A'. With seven rates, 'G' maps to index 6 and
    // 'H' fails; a letter whose rate is Unused fails too.
    if (letter->size() != 1 || (*letter)[0] < 'A' ||
        static_cast<std::size_t>((*letter)[0] - 'A') >= ctx.model.rateCount)
        return ctx.fail(Fault::BadTaxLetter);
    line.rate = static_cast<std::size_t>((*letter)[0] - 'A');
    if (ctx.state.programming.rates[line.rate].kind == TaxRate::Kind::Unused)
        return ctx.fail(Fault::BadTaxLetter);
    auto priceValue = parseWireAmount(*price);
    if (!priceValue || *priceValue <= Currency{} || *priceValue > kMaxRegister)
        return ctx.fail(Fault::BadPrice);
    line.price = *priceValue;
    auto gross = parseWireAmount(*value);
    // The sent value must equal lineValue(price, quantity) exactly, so the host must compute and
    // round it the same way.
    if (!gross || *gross != lineValue(line.price, line.quantity)) return ctx.fail(Fault::BadGross);
    line.value = *gross;
    line.isVoid = *lineNumber == 0;
    // Voids count toward the cap as well as sales, because the receipt keeps both kinds of line.
    if (receipt.lines().size() >= kMaxReceiptLines) return ctx.fail(Fault::LineCount);

    if (line.isVoid) {
        // voidSale decides whether the line matches an earlier sale; a false result becomes a
        // Storno fault and nothing is printed.
        if (!receipt.voidSale(line)) return ctx.fail(Fault::Storno);
    } else {
        if (*lineNumber != receipt.nextLineNumber()) return ctx.fail(Fault::LineCount);
        // An announced count of 0 lifts the limit; otherwise a sale past the announced number
        // fails with LineCount.
        if (receipt.announcedLines() > 0 && receipt.saleCount() >= receipt.announcedLines())
            return ctx.fail(Fault::LineCount);
        // The tax-rate register is checked before sell adds to it, so an overflowing sale leaves
        // the receipt unchanged.
        if (receipt.perRate()[line.rate] + line.value > kMaxRegister)
            return ctx.fail(Fault::TotalOverflow);
        receipt.sell(line);
    }
    Printouts(ctx.roll, ctx.state).receiptLine(line);
    return ok();
}

Outcome abortReceipt(CommandContext& ctx, const Command& c) {
    // Up to three parameters are tolerated. The open receipt is discarded and lastOk is cleared,
    // so the status then shows the last receipt as not completed.
    if (tooManyParams(c, 3)) return ctx.fail(Fault::ParamCount);
    if (!ctx.state.receipt.open) return ctx.fail(Fault::CloseUnopened);
    ctx.state.receipt.open.reset();
    ctx.state.receipt.lastOk = false;
    Printouts(ctx.roll, ctx.state).receiptAborted();
    return ok();
}

// "1;discount;lines$e" or "1;0;lines;0;kind;0$e": cashier code, footer lines, paid "/",
// total "/", and with a discount kind the discount percent "/".
Outcome closeReceipt(CommandContext& ctx, const Command& c) {
    // Two forms: "1;percent;lines" with a whole-number percent, or a form of at least five
    // parameters whose fifth is the discount kind (0 none, 1 and 2 with opposite signs) and whose
    // percent then comes from the body.
    if (c.params.size() > 6) return ctx.fail(Fault::ParamCount);
    // Missing parameters default to zero, so "$e" with selector 1 alone closes with no percent and
    // no footer.
    auto wholePercent = c.params.size() > 1 ? c.number(1) : std::optional<long long>(0);
    auto lineCount = c.params.size() > 2 ? c.number(2) : std::optional<long long>(0);
    const bool withKind = c.params.size() >= 5;
    auto kind = withKind ? c.number(4) : std::optional<long long>(0);
    if (!wholePercent || !lineCount || !kind || *wholePercent < 0 || *wholePercent > 99 ||
        *lineCount < 0 || *lineCount > 99 || *kind < 0 || *kind > 2)
        return ctx.fail(Fault::BadParam);
    if (!ctx.state.receipt.open) return ctx.fail(Fault::CloseUnopened);

    FieldReader fields(c.body);
    auto cashier = fields.text();
    if (!cashier) return ctx.fail(Fault::ParamCount);
    if (cashier->empty() || cashier->size() > kMaxCashierLength)
        return ctx.fail(Fault::BadTerminal);
    auto footer = fields.lines(*lineCount);
    if (!footer) return ctx.fail(Fault::ExtraText);
    auto paidText = fields.amountText();
    auto totalText = fields.amountText();
    auto discountText = withKind ? fields.amountText() : std::optional<std::string>("0");
    if (!paidText || !totalText || !discountText || !fields.rest().empty())
        return ctx.fail(Fault::ParamCount);

    // In the short form, the whole-number parameter gives the percent. In the long form, the body
    // value replaces it: kind 1 keeps it as sent, kind 2 negates it, so kind 2 with "5" gives -5,
    // and kind 0 gives zero.
    Currency percent = Currency::fromUnits(*wholePercent);
    if (withKind) {
        auto discount = parseWireAmount(*discountText);
        if (!discount || *discount < Currency{} || *discount >= Currency::fromUnits(100))
            return ctx.fail(Fault::BadParam);
        percent = *kind == 0 ? Currency{} : (*kind == 1 ? *discount : -*discount);
    }
    Settlement settlement;
    settlement.percent = percent;
    auto total = parseWireAmount(*totalText);
    // The total is parsed before the paid amount, so if both are malformed the fault is BadTotal.
    if (!total) return ctx.fail(Fault::BadTotal);
    settlement.total = *total;
    auto paid = parseWireAmount(*paidText);
    if (!paid) return ctx.fail(Fault::BadPayment);
    settlement.cash = *paid;
    settlement.cashier = *cashier;
    settlement.footer = *footer;
    // Validation of the totals, payment, receipt counters and printout is left to settle, which
    // this handler shares with the PL 3.0 "$x" close.
    return settle(ctx, settlement);
}

// ---- reports and cash ----

Outcome dailyReport(CommandContext& ctx, const Command& c) {
    // Bare, with the prefix, or dated as "1;yy;mm;dd" (the report is dated by the clock).
    if (tooManyParams(c, 1) && c.params.size() != 4) return ctx.fail(Fault::ParamCount);
    auto& s = ctx.state;
    if (s.receipt.open) return ctx.fail(Fault::WrongMode);
    const auto now = ctx.clock.now();
    const FiscalRecord* written = nullptr;
    // Only a fiscalised printer appends a record carrying today's date, the daily totals and the
    // receipt count; otherwise the report prints with no record.
    if (s.fiscal.fiscalised) {
        s.fiscal.records.push_back(
            {DateTime{now.year, now.month, now.day}, s.totals.daily, s.totals.dailyReceipts});
        written = &s.fiscal.records.back();
    }
    Printouts(ctx.roll, s).dailyReport(now, written);
    // The daily totals are zeroed only after printing, because the printout and the new record
    // both read them.
    std::fill(s.totals.daily.begin(), s.totals.daily.end(), Currency{});
    s.totals.dailyReceipts = 0;
    return ok();
}

Outcome periodicReport(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 6) return ctx.fail(Fault::ParamCount);
    if (ctx.state.receipt.open) return ctx.fail(Fault::WrongMode);
    // Both dates are read without a time; records are chosen by whole day, and both ends are
    // included.
    auto from = c.date(0, false), to = c.date(3, false);
    // A start day after the end day is a Date fault; equal days select that single day.
    if (!from || !to || dayNumber(*from) > dayNumber(*to)) return ctx.fail(Fault::Date);
    std::vector<const FiscalRecord*> records;
    for (const auto& record : ctx.state.fiscal.records) {
        const auto day = dayNumber(record.date);
        if (day >= dayNumber(*from) && day <= dayNumber(*to)) records.push_back(&record);
    }
    Printouts(ctx.roll, ctx.state).periodicReport(*from, *to, records);
    return ok();
}

bool validDescriptor(const std::optional<std::string>& text) {
    return text && !text->empty() && text->size() <= kMaxDescriptorLength;
}

Outcome shiftReport(CommandContext& ctx, const Command& c) {
    if (tooManyParams(c, 1)) return ctx.fail(Fault::ParamCount);
    auto& s = ctx.state;
    if (s.receipt.open) return ctx.fail(Fault::WrongMode);
    FieldReader fields(c.body);
    // The shift text is checked before the cashier is read, so a bad shift reports BadShift even
    // if the cashier is bad too.
    auto shift = fields.text();
    if (!validDescriptor(shift)) return ctx.fail(Fault::BadShift);
    auto cashier = fields.text();
    if (!validDescriptor(cashier)) return ctx.fail(Fault::BadCashier);
    Printouts(ctx.roll, s).shiftReport(ctx.clock.now(), *shift, *cashier);
    // Like the daily report, the shift totals are printed first and then cleared.
    std::fill(s.totals.shift.begin(), s.totals.shift.end(), Currency{});
    s.totals.shiftReceipts = 0;
    return ok();
}

Outcome cashBalance(CommandContext& ctx, const Command& c) {
    if (tooManyParams(c, 1)) return ctx.fail(Fault::ParamCount);
    if (ctx.state.receipt.open) return ctx.fail(Fault::WrongMode);
    Printouts(ctx.roll, ctx.state).cashBalance(ctx.clock.now());
    return ok();
}

// Shared by "#i" (in true) and "#d" (in false). The body holds one "/"-ended amount, which must be
// positive and no greater than kMaxRegister.
Outcome cashMovement(CommandContext& ctx, const Command& c, bool in) {
    if (tooManyParams(c, 1)) return ctx.fail(Fault::ParamCount);
    auto& s = ctx.state;
    if (s.receipt.open) return ctx.fail(Fault::WrongMode);
    FieldReader fields(c.body);
    auto text = fields.amountText();
    if (!text) return ctx.fail(Fault::ParamCount);
    auto amount = parseWireAmount(*text);
    if (!amount || *amount <= Currency{} || *amount > kMaxRegister)
        return ctx.fail(Fault::BadPayment);
    // A payout larger than the cash held sets cash to zero and still prints the full requested
    // amount, then returns the CashBelowZero fault. For example, with 50 held and 80 asked, cash
    // becomes 0 and the printout shows 80.
    auto outcome = ok();
    if (in) {
        // The overflow check precedes the addition, so a refused payment in leaves cash untouched
        // and prints nothing.
        if (s.totals.cash + *amount > kMaxRegister) return ctx.fail(Fault::CashOverflow);
        s.totals.cash += *amount;
    } else if (*amount > s.totals.cash) {
        s.totals.cash = Currency{};  // the printer pays out what it has and says so
        outcome = ctx.fail(Fault::CashBelowZero);
    } else {
        s.totals.cash -= *amount;
    }
    Printouts(ctx.roll, s).cashMovement(ctx.clock.now(), in, *amount);
    return outcome;
}

Outcome cashIn(CommandContext& ctx, const Command& c) {
    return cashMovement(ctx, c, true);
}
Outcome cashOut(CommandContext& ctx, const Command& c) {
    return cashMovement(ctx, c, false);
}

// Only acknowledged; no state changes.
Outcome openDrawer(CommandContext&, const Command&) {
    return ok();
}

Outcome displayText(CommandContext& ctx, const Command& c) {
    // The raw body is stored as it arrives, with no length check or character conversion.
    ctx.state.status.display = c.body;
    return ok();
}

using S = StatusItem;

// clang-format off
constexpr StatusField kStatus[] = {
    {S::Text, "1#X"}, {S::LastError, ";"}, {S::Fiscal, ";"}, {S::ReceiptOpen, ";"},
    {S::LastReceiptOk, ";"}, {S::ReceiptNumber, ";"}, {S::Text, "0;"}, {S::LastRecordDate, "/"},
    {S::TaxRates, "/"}, {S::ReceiptNumber, "/"}, {S::DailyTotals, "/"},
    {S::Text, "0/"},  // the spare register this model never fills
    {S::Cash, "/"}, {S::UniqueNumber, ""},
};
// clang-format on

using K = CommandKind;

// clang-format off
constexpr CommandRow kCommands[] = {
    // code  selector      kind          open text  handler
    {"#e",   std::nullopt, K::Setting,   false,     errorMode},
    {"#s",   std::nullopt, K::Query,     false,     fullStatus},
    {"#n",   std::nullopt, K::Query,     false,     lastError},
    {"#c",   std::nullopt, K::Query,     false,     readClock},
    {"#v",   std::nullopt, K::Query,     false,     versionReply},
    {"$c",   std::nullopt, K::Setting,   false,     setClock},
    {"$f",   0,            K::Setting,   false,     programHeader},
    {"$p",   std::nullopt, K::Printing,  false,     programTaxRates},
    {"$n",   std::nullopt, K::Setting,   false,     programUniqueNumber},
    {"$h",   std::nullopt, K::Printing,  false,     openReceipt},
    {"$l",   std::nullopt, K::Printing,  false,     receiptItem},
    {"$e",   0,            K::Printing,  false,     abortReceipt},
    {"$e",   1,            K::Printing,  false,     closeReceipt},
    {"#r",   std::nullopt, K::Printing,  false,     dailyReport},
    {"#o",   std::nullopt, K::Printing,  false,     periodicReport},
    {"#k",   std::nullopt, K::Printing,  false,     shiftReport},
    {"#t",   std::nullopt, K::Printing,  false,     cashBalance},
    {"#i",   std::nullopt, K::Printing,  false,     cashIn},
    {"#d",   std::nullopt, K::Printing,  false,     cashOut},
    {"$d",   1,            K::Setting,   true,      openDrawer},
    {"$d",   2,            K::Setting,   true,      displayText},
};
// clang-format on

}  // namespace

ModelTables druvexPlTables() {
    // The command, native error and status tables of this model. The PL 2.0 and PL 3.0 functions
    // return empty error and status lists alongside their own commands.
    return {kCommands, kErrors, kStatus};
}

}  // namespace tarq::fpsim
