// Commands of the TALVO PL 1.0 printer, layered over DRUVEX PL 3.0: the "$y" close with payment
// forms and deposits, payments, deposits and the "$z" receipt extensions, discounts, the "#m"
// shift report, non-fiscal printouts, periodic reports by type, the "#v" version, the checked
// status "23#s" and the reading of a fiscal memory that records every daily report and tax-rate
// change. Many commands may end with two lines naming the cash desk and cashier for that one
// command; the printer prints them and otherwise reads the command as without them.
#include <algorithm>
#include <string>
#include <vector>

#include "comm/frame_codec.h"
#include "tools/fpsim/command_context.h"
#include "tools/fpsim/field_reader.h"
#include "tools/fpsim/model_commands.h"
#include "tools/fpsim/printouts.h"
#include "tools/fpsim/settlement.h"
#include "tools/fpsim/shared_handlers.h"

namespace tarq::fpsim {
namespace {

Outcome ok(std::string reply = {}) {
    return {0, std::move(reply)};
}

// yy;m;d;h;n;s as the fiscal-memory records write a moment.
std::string recordDate(const DateTime& dt) {
    std::string text;
    for (int part : {dt.year % 100, dt.month, dt.day, dt.hour, dt.minute, dt.second})
        text += (text.empty() ? "" : ";") + std::to_string(part);
    return text;
}

// Prints the cash desk and cashier a command named for itself, when it named them.
void printLogin(CommandContext& ctx, std::string_view lines) {
    FieldReader fields(lines);
    auto desk = fields.text(), cashier = fields.text();
    if (!desk || !cashier || (desk->empty() && cashier->empty())) return;
    ctx.roll.columns("KASA " + ctx.roll.fromPrinter(*desk),
                     "KASJER " + ctx.roll.fromPrinter(*cashier));
}

// Runs the command as the parent would without the login lines that follow `kept` bytes of its
// body (all the body by default), and prints them when it succeeds.
Outcome withoutLogin(CommandContext& ctx, const Command& c, std::size_t kept = std::string::npos) {
    if (kept == std::string::npos) {
        const auto lastAmount = c.body.rfind('/');
        kept = lastAmount == std::string::npos ? 0 : lastAmount + 1;
    }
    Command plain = c;
    plain.body.resize(std::min(kept, c.body.size()));
    const auto outcome = ctx.inherited(plain);
    if (outcome.error == 0 && kept < c.body.size())
        printLogin(ctx, std::string_view(c.body).substr(kept));
    return outcome;
}

// ---- status, version, fiscal memory ----

Outcome checkedStatus(CommandContext& ctx, const Command&) {
    const auto status = writeFullStatus(ctx.model.status, ctx.state);
    return ok(status + wire::checkCode(status));
}

// "1#R" device "/" version: the model name with its version number split off.
Outcome version(CommandContext& ctx, const Command&) {
    const std::string_view name = ctx.model.name;
    const auto space = name.rfind(' ');
    const auto device = space == std::string_view::npos ? name : name.substr(0, space);
    const auto number = space == std::string_view::npos ? "" : name.substr(space + 1);
    return ok("1#R" + std::string(device) + '/' + std::string(number));
}

long long secondsOf(const DateTime& dt) {
    return PrinterClock::toSeconds(dt);
}

// "25;yy;mm;dd;hh;mm;ss#s": reading starts at the first record written at or after the moment.
Outcome readFromDate(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 7) return ctx.fail(Fault::ParamCount);
    auto from = c.date(1, true);
    auto second = c.number(6);
    if (!from || !second || *second < 0 || *second > 59) return ctx.fail(Fault::Date);
    from->second = static_cast<int>(*second);
    auto& log = ctx.state.memoryLog;
    const auto at = std::find_if(log.records.begin(), log.records.end(), [&](const auto& r) {
        return secondsOf(r.written) >= secondsOf(*from);
    });
    if (at == log.records.end()) return ctx.fail(Fault::NoReportData);
    log.cursor = static_cast<std::size_t>(at - log.records.begin());
    return ok();
}

// "26#s" number "/": reading starts at the record of that number (the first is 1).
Outcome readFromNumber(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 1) return ctx.fail(Fault::ParamCount);
    FieldReader fields(c.body);
    auto text = fields.amountText();
    const auto number = text ? parseWireAmount(*text) : std::nullopt;
    if (!number || !fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    const long long n = number->raw() / Currency::kScale;
    auto& log = ctx.state.memoryLog;
    if (n < 1) return ctx.fail(Fault::BadReportRange);
    if (n > static_cast<long long>(log.records.size())) return ctx.fail(Fault::NoReportData);
    log.cursor = static_cast<std::size_t>(n - 1);
    return ok();
}

std::string dailyRecord(const PrinterState& s, const MemoryRecord& record) {
    const auto& daily = s.fiscal.records[record.daily];
    std::string r = "10#X" + recordDate(record.written) + ';' + std::to_string(daily.receipts) +
                    ';' + std::to_string(record.cancellations.receipts) + ";0;" +
                    record.cancellations.total.toWireText() + '/';
    for (std::size_t i = 0; i < 7; ++i)
        (r += i < daily.totals.size() ? daily.totals[i].toWireText() : "0") += '/';
    return r;
}

std::string rateChangeRecord(const MemoryRecord& record) {
    std::string r = "11#X" + recordDate(record.written) + ";0;0;0;0/";
    for (std::size_t i = 0; i < 7; ++i)
        (r += i < record.rates.size() ? record.rates[i].statusText() : "101") += '/';
    return r;
}

// "27#s": the record at the reading position, which moves on; past the last one the end-of-data
// record, dated now.
Outcome readRecord(CommandContext& ctx, const Command&) {
    auto& log = ctx.state.memoryLog;
    if (log.cursor >= log.records.size()) return ok("25#X" + recordDate(ctx.clock.now()));
    const auto& record = log.records[log.cursor++];
    return ok(record.kind == MemoryRecord::Kind::DailyReport ? dailyRecord(ctx.state, record)
                                                             : rateChangeRecord(record));
}

// ---- programming and reports that write fiscal memory ----

Outcome programHeader(CommandContext& ctx, const Command& c) {
    const auto end = c.body.find('\xFF');
    return withoutLogin(ctx, c, end == std::string::npos ? c.body.size() : end + 1);
}

// "n$p" with the login lines in front of the n rates.
Outcome programTaxRates(CommandContext& ctx, const Command& c) {
    Command rates = c;
    const auto lastLine = c.body.rfind('\r');
    if (lastLine != std::string::npos) rates.body = c.body.substr(lastLine + 1);
    FieldReader fields(rates.body);
    long long count = 0;
    while (fields.amountText())
        ++count;
    if (c.number(0) != count) return ctx.fail(Fault::TaxRateCount);
    rates.params.clear();
    const auto outcome = ctx.inherited(rates);
    auto& s = ctx.state;
    if (outcome.error == 0 && lastLine != std::string::npos)
        printLogin(ctx, std::string_view(c.body).substr(0, lastLine + 1));
    if (outcome.error == 0 && s.fiscal.fiscalised)
        s.memoryLog.records.push_back(
            {MemoryRecord::Kind::TaxRateChange, ctx.clock.now(), 0, {}, s.programming.rates});
    return outcome;
}

Outcome dailyReport(CommandContext& ctx, const Command& c) {
    auto& s = ctx.state;
    const auto written = s.fiscal.records.size();
    const auto outcome = withoutLogin(ctx, c, 0);
    if (outcome.error != 0) return outcome;
    if (s.fiscal.records.size() > written)
        s.memoryLog.records.push_back(
            {MemoryRecord::Kind::DailyReport, ctx.clock.now(), written, s.cancellations, {}});
    s.cancellations = {};
    return outcome;
}

// Report type codes of "#o": by dates, and by record numbers.
constexpr long long kByDateTypes[] = {0, 1, 6, 7, 96, 97};
constexpr long long kByNumberTypes[] = {16, 17, 96, 97};

template <std::size_t N>
bool listed(const long long (&codes)[N], std::optional<long long> code) {
    return code && std::find(std::begin(codes), std::end(codes), *code) != std::end(codes);
}

// "yy;mm;dd;yy;mm;dd;type#o" or "type#o" from "/" to "/", each with the login lines.
Outcome periodicReport(CommandContext& ctx, const Command& c) {
    if (c.params.size() == 7) {
        if (!listed(kByDateTypes, c.number(6))) return ctx.fail(Fault::BadParam);
        Command dated = c;
        dated.params.pop_back();
        return withoutLogin(ctx, dated, 0);
    }
    if (c.params.size() != 1) return ctx.fail(Fault::ParamCount);
    if (!listed(kByNumberTypes, c.number(0))) return ctx.fail(Fault::BadParam);
    FieldReader fields(c.body);
    fields.amountText();
    fields.amountText();
    Command numbered = c;
    numbered.body.resize(c.body.size() - fields.rest().size());
    const auto outcome = periodicReportByNumbers(ctx, numbered);
    if (outcome.error == 0) printLogin(ctx, fields.rest());
    return outcome;
}

Outcome withLoginLines(CommandContext& ctx, const Command& c) {
    return withoutLogin(ctx, c);
}

// ---- receipt ----

Outcome openReceipt(CommandContext& ctx, const Command& c) {
    if (ctx.state.nonFiscal.open) return ctx.fail(Fault::WrongMode);
    const auto outcome = ctx.inherited(c);
    if (outcome.error == 0) ctx.state.transaction = {};
    return outcome;
}

// A sale line; with the discount name index its fields end with the discount name.
Outcome receiptItem(CommandContext& ctx, const Command& c) {
    if (ctx.state.transaction.paymentSent) return ctx.fail(Fault::PaymentFormSent);
    const bool named = !c.body.empty() && c.body.back() == '\r';
    if (c.params.size() == 3 && !named) return ctx.fail(Fault::ParamCount);
    if (c.params.size() < 2 || !named) return ctx.inherited(c);
    Command item = c;
    const auto nameStart = c.body.find_last_of('/', c.body.size() - 1);
    if (nameStart == std::string::npos) return ctx.fail(Fault::ParamCount);
    const auto discountName = c.body.substr(nameStart + 1, c.body.size() - nameStart - 2);
    item.body.resize(nameStart + 1);
    item.params.erase(item.params.end() - 1);
    const auto outcome = ctx.inherited(item);
    if (outcome.error == 0 && !discountName.empty())
        ctx.roll.line("  " + ctx.roll.fromPrinter(discountName));
    return outcome;
}

Outcome abortReceipt(CommandContext& ctx, const Command& c) {
    auto& s = ctx.state;
    const Currency total = s.receipt.open ? Receipt::sum(s.receipt.open->perRate()) : Currency{};
    const auto outcome = withoutLogin(ctx, c, 0);
    if (outcome.error != 0) return outcome;
    ++s.cancellations.receipts;
    s.cancellations.total += total;
    s.transaction = {};
    return outcome;
}

// Payment forms of "$b", "$y" and "#m" by their code, as the roll names them.
constexpr std::string_view kFormNames[] = {"GOTÓWKA", "KARTA", "CZEK",       "BON",    "INNA",
                                           "KREDYT",  "KONTO", "BON/WALUTA", "PRZELEW"};

std::string formLabel(const CommandContext& ctx, long long code, const std::string& name) {
    if (!name.empty()) return ctx.roll.fromPrinter(name);
    return code >= 0 && code < static_cast<long long>(std::size(kFormNames))
               ? std::string(kFormNames[code])
               : "PŁATNOŚĆ";
}

// "1;form$b" value "/" name CR adds a payment, "2;form$b" takes it back.
Outcome payment(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 2) return ctx.fail(Fault::ParamCount);
    const auto action = c.number(0), form = c.number(1);
    if (!form || *form < 0 || *form > 5 || (action != 1 && action != 2))
        return ctx.fail(Fault::BadParam);
    auto& s = ctx.state;
    if (!s.receipt.open) return ctx.fail(Fault::NoTransaction);
    FieldReader fields(c.body);
    auto valueText = fields.amountText();
    auto name = fields.text();
    const auto value = valueText ? parseWireAmount(*valueText) : std::nullopt;
    if (!value || !name || !fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    if (*value <= Currency{}) return ctx.fail(Fault::BadPayment);
    Currency& paid = *form == 0 ? s.transaction.cash : s.transaction.otherForms;
    const Currency signedValue = action == 1 ? *value : -*value;
    if (paid + signedValue < Currency{}) return ctx.fail(Fault::BadPayment);
    paid += signedValue;
    s.transaction.paymentSent = true;
    ctx.roll.columns(formLabel(ctx, *form, *name), rollAmount(signedValue));
    return ok();
}

// Discount kinds of "$y", "$Y" and "$L": percent off, percent on, amount off, amount on.
struct Adjustment {
    Currency percent;
    Currency amountOff;
};
std::optional<Adjustment> adjustmentOf(long long kind, Currency value) {
    switch (kind) {
        case 0:
            return Adjustment{};
        case 1:
            return Adjustment{value, {}};
        case 2:
            return Adjustment{-value, {}};
        case 3:
            return Adjustment{{}, value};
        case 4:
            return Adjustment{{}, -value};
        default:
            return std::nullopt;
    }
}

// "$y": the close with payment forms and deposits. Parameters: footer lines; end type; summary
// type; displayed amount negative; discount kind; deposits taken; deposits returned; system
// number given; payment forms; rest given; cash given; then each form's code.
Outcome closeTransaction(CommandContext& ctx, const Command& c) {
    constexpr std::size_t kFixed = 11;
    if (c.params.size() < kFixed) return ctx.fail(Fault::ParamCount);
    std::vector<long long> p;
    for (std::size_t i = 0; i < c.params.size(); ++i) {
        const auto value = c.number(i);
        if (!value || *value < 0) return ctx.fail(Fault::BadParam);
        p.push_back(*value);
    }
    const long long lines = p[0], taken = p[5], returned = p[6], forms = p[8];
    if (lines > 99 || taken > 99 || returned > 99 || p[1] > 3 ||
        static_cast<long long>(c.params.size() - kFixed) != forms)
        return ctx.fail(Fault::BadParam);
    if (!ctx.state.receipt.open) return ctx.fail(Fault::CloseUnopened);

    FieldReader fields(c.body);
    auto desk = fields.text(), cashier = fields.text(), systemNumber = fields.text();
    auto footer = fields.lines(lines);
    if (!desk || !cashier || !systemNumber || !footer) return ctx.fail(Fault::ExtraText);
    std::vector<std::string> formNames, depositNames;
    for (long long i = 0; i < forms; ++i)
        formNames.push_back(fields.text().value_or("\x01"));
    for (long long i = 0; i < 2 * (taken + returned); ++i)
        depositNames.push_back(fields.text().value_or("\x01"));
    std::vector<Currency> amounts;
    while (auto text = fields.amountText()) {
        auto value = parseWireAmount(*text);
        if (!value) return ctx.fail(Fault::BadParam);
        amounts.push_back(*value);
    }
    const bool complete = std::none_of(formNames.begin(), formNames.end(),
                                       [](const auto& n) { return n == "\x01"; }) &&
                          std::none_of(depositNames.begin(), depositNames.end(),
                                       [](const auto& n) { return n == "\x01"; });
    if (!complete || !fields.rest().empty() ||
        static_cast<long long>(amounts.size()) != 5 + forms + taken + returned)
        return ctx.fail(Fault::ParamCount);

    const auto adjustment = adjustmentOf(p[4], amounts[2]);
    if (!adjustment || amounts[2] < Currency{}) return ctx.fail(Fault::BadDiscount);
    Settlement settlement;
    settlement.percent = adjustment->percent;
    settlement.amountOff = adjustment->amountOff;
    settlement.total = amounts[0];
    settlement.cash = amounts[3];
    for (long long i = 0; i < forms; ++i)
        settlement.forms.push_back({formLabel(ctx, p[kFixed + i], formNames[i]), amounts[4 + i]});
    if (p[9] == 1) settlement.change = amounts[4 + forms];
    // Names, then quantities with units, of the deposits taken, then of those returned.
    for (long long i = 0; i < taken + returned; ++i) {
        const bool isTaken = i < taken;
        const long long group = isTaken ? 0 : 2 * taken, at = isTaken ? i : i - taken;
        const long long count = isTaken ? taken : returned;
        const Currency value = amounts[5 + forms + i];
        (isTaken ? settlement.depositsTaken : settlement.depositsReturned) += value;
        settlement.deposits.push_back({"KAUCJA " + ctx.roll.fromPrinter(depositNames[group + at]) +
                                           ' ' +
                                           ctx.roll.fromPrinter(depositNames[group + count + at]),
                                       isTaken ? value : -value});
    }
    // A blank desk line: the second line is the cashier code, not a logged-in cashier.
    settlement.cashier = *cashier;
    if (!systemNumber->empty()) *footer = "NR SYST. " + *systemNumber + '\r' + *footer;
    settlement.footer = *footer;
    return settle(ctx, settlement);
}

// The receipt so far with a discount or surcharge on the rates given, printed under `name`.
Outcome discountRates(CommandContext& ctx, const std::vector<std::size_t>& rates,
                      const Adjustment& adjustment, const std::string& name) {
    auto& receipt = *ctx.state.receipt.open;
    Receipt part(0, receipt.perRate().size());
    std::vector<Currency> before(receipt.perRate().size());
    for (auto r : rates)
        before[r] = receipt.perRate()[r];
    for (std::size_t r = 0; r < before.size(); ++r)
        if (!before[r].isZero()) part.adjust(r, before[r]);
    const auto after = adjustment.amountOff.isZero() ? part.afterDiscount(adjustment.percent)
                                                     : part.afterAmountOff(adjustment.amountOff);
    Currency change;
    for (auto r : rates) {
        if (after[r] < Currency{}) return ctx.fail(Fault::BadDiscount);
        change += after[r] - before[r];
    }
    for (auto r : rates)
        receipt.adjust(r, after[r] - before[r]);
    const bool surcharge = change > Currency{};
    ctx.roll.columns(name.empty() ? (surcharge ? "NARZUT" : "RABAT") : ctx.roll.fromPrinter(name),
                     rollAmount(change));
    return ok();
}

// The fields of "$Y" and "$L": the sale the discount is on "/", the value "/", and the
// discount's own name when the name type is above the printer's sixteen.
struct DiscountFields {
    Currency sale;
    Adjustment adjustment;
    std::string name;
};
std::optional<DiscountFields> discountFields(const Command& c, long long kind, long long nameType) {
    FieldReader fields(c.body);
    auto saleText = fields.amountText(), valueText = fields.amountText();
    const auto sale = saleText ? parseWireAmount(*saleText) : std::nullopt;
    const auto value = valueText ? parseWireAmount(*valueText) : std::nullopt;
    auto name = nameType > 15 ? fields.text() : std::optional<std::string>("");
    const auto adjustment = value ? adjustmentOf(kind, value->abs()) : std::nullopt;
    if (!sale || !adjustment || !name || !fields.rest().empty() || kind == 0) return std::nullopt;
    return DiscountFields{*sale, *adjustment, *name};
}

// "kind;name type$Y" subtotal "/" value "/" [name CR]: on the whole receipt so far.
Outcome subtotalDiscount(CommandContext& ctx, const Command& c) {
    const auto kind = c.number(0), nameType = c.number(1);
    if (c.params.size() != 2 || !kind || !nameType) return ctx.fail(Fault::ParamCount);
    if (!ctx.state.receipt.open) return ctx.fail(Fault::NoTransaction);
    const auto fields = discountFields(c, *kind, *nameType);
    if (!fields) return ctx.fail(Fault::BadDiscount);
    const auto& perRate = ctx.state.receipt.open->perRate();
    if (fields->sale != Receipt::sum(perRate)) return ctx.fail(Fault::BadTotal);
    std::vector<std::size_t> rates;
    for (std::size_t r = 0; r < perRate.size(); ++r)
        rates.push_back(r);
    return discountRates(ctx, rates, fields->adjustment, fields->name);
}

// "rate;kind;name type$L" rate's sale "/" value "/" [name CR]: on one tax rate.
Outcome rateDiscount(CommandContext& ctx, const Command& c) {
    const auto rate = c.number(0), kind = c.number(1), nameType = c.number(2);
    if (c.params.size() != 3 || !rate || !kind || !nameType) return ctx.fail(Fault::ParamCount);
    if (!ctx.state.receipt.open) return ctx.fail(Fault::NoTransaction);
    const auto& perRate = ctx.state.receipt.open->perRate();
    if (*rate < 0 || *rate >= static_cast<long long>(perRate.size()))
        return ctx.fail(Fault::BadTaxLetter);
    const auto fields = discountFields(c, *kind, *nameType);
    if (!fields) return ctx.fail(Fault::BadDiscount);
    if (fields->sale != perRate[static_cast<std::size_t>(*rate)]) return ctx.fail(Fault::BadTotal);
    return discountRates(ctx, {static_cast<std::size_t>(*rate)}, fields->adjustment, fields->name);
}

// "type$n" name CR value "/": a discount (type 0 percent, 1 amount; negative: a surcharge) on the
// receipt so far; without the name line it is the unique number of the older models.
Outcome receiptDiscount(CommandContext& ctx, const Command& c) {
    if (c.body.find('\r') == std::string::npos) return ctx.inherited(c);
    const auto type = c.number(0);
    if (c.params.size() != 1 || !type || (*type != 0 && *type != 1))
        return ctx.fail(Fault::BadParam);
    if (!ctx.state.receipt.open) return ctx.fail(Fault::NoTransaction);
    FieldReader fields(c.body);
    auto name = fields.text(), valueText = fields.amountText();
    const auto value = valueText ? parseWireAmount(*valueText) : std::nullopt;
    if (!name || !value || !fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    const long long kind = (*type == 0 ? 1 : 3) + (*value < Currency{} ? 1 : 0);
    std::vector<std::size_t> rates;
    for (std::size_t r = 0; r < ctx.state.receipt.open->perRate().size(); ++r)
        rates.push_back(r);
    return discountRates(ctx, rates, *adjustmentOf(kind, value->abs()), *name);
}

// "0$o" days "/" [phone CR] sets the service date, "1$o" code CR the authorisation code;
// "method$r" how discounts are worked out. The printer keeps them for its own screens.
Outcome serviceSetting(CommandContext& ctx, const Command& c) {
    const auto which = c.number(0);
    if (c.params.size() != 1 || !which) return ctx.fail(Fault::ParamCount);
    if (*which < 0 || *which > 1) return ctx.fail(Fault::BadParam);
    return ok();
}

// "$z": the receipt's extensions, by their first parameter: deposits (4 returned, 8 taken:
// [name CR quantity CR] value "/"), end of payments (12), a footer text (20), footer lines (24),
// end of the receipt (28) and the euro summary (99).
Outcome receiptExtension(CommandContext& ctx, const Command& c) {
    const auto which = c.number(0);
    if (!which) return ctx.fail(Fault::ParamCount);
    if (!ctx.state.receipt.open) return ctx.fail(Fault::NoTransaction);
    FieldReader fields(c.body);
    switch (*which) {
        case 4:
        case 8: {
            std::vector<std::string> lines;
            while (auto line = fields.text())
                lines.push_back(*line);
            if (lines.size() != 0 && lines.size() != 2) return ctx.fail(Fault::ParamCount);
            Command deposit = c;
            deposit.params = {*which == 4 ? "10" : "6"};
            deposit.body = std::string(fields.rest());
            if (!lines.empty()) deposit.body += lines[0] + '\r' + lines[1] + '\r';
            return depositItem(ctx, deposit);
        }
        case 12:
            ctx.state.transaction.paymentSent = true;
            return ok();
        case 20:
        case 24:
            while (auto line = fields.text())
                ctx.roll.line(ctx.roll.fromPrinter(*line));
            return fields.rest().empty() ? ok() : ctx.fail(Fault::ExtraText);
        case 28:
            return ok();
        case 99: {
            constexpr std::string_view kLabels[] = {"KURS EUR", "SUMA EUR", "GOTÓWKA EUR",
                                                    "RESZTA EUR", "RESZTA PLN"};
            for (auto label : kLabels) {
                auto line = fields.text();
                if (!line) return ctx.fail(Fault::ParamCount);
                if (!line->empty()) ctx.roll.columns(std::string(label), *line);
            }
            return ok();
        }
        default:
            return ctx.fail(Fault::BadParam);
    }
}

// ---- cash and shift ----

// "#k" shift CR [cashier CR logged-in cashier CR] cash desk CR: the cashier is the one named, or
// the one logged in.
Outcome shiftReport(CommandContext& ctx, const Command& c) {
    FieldReader fields(c.body);
    std::vector<std::string> lines;
    while (auto line = fields.text())
        lines.push_back(*line);
    if (lines.empty()) return ctx.fail(Fault::BadShift);
    std::string cashier = lines.size() >= 3 ? lines[1] : ctx.state.login.cashier;
    if (cashier.empty()) cashier = lines.back();
    Command report = c;
    report.body = lines[0] + '\r' + cashier + '\r';
    return ctx.inherited(report);
}

// "#m": the shift report the host adds up. Printed as sent.
Outcome shiftReportTotals(CommandContext& ctx, const Command& c) {
    if (c.params.size() < 4) return ctx.fail(Fault::ParamCount);
    const auto taken = c.number(0), returned = c.number(1), forms = c.number(2);
    if (!taken || !returned || !forms || *taken < 0 || *returned < 0 || *forms < 0 ||
        static_cast<long long>(c.params.size()) != 4 + *forms)
        return ctx.fail(Fault::BadParam);
    if (ctx.state.receipt.open) return ctx.fail(Fault::WrongMode);
    FieldReader fields(c.body);
    std::vector<std::string> texts;
    for (long long i = 0; i < 5 + *forms + *taken + *returned; ++i) {
        auto text = fields.text();
        if (!text) return ctx.fail(Fault::ParamCount);
        texts.push_back(ctx.roll.fromPrinter(*text));
    }
    std::vector<Currency> amounts;
    for (long long i = 0; i < 5 + *forms + 2 + *taken + *returned + 1; ++i) {
        auto text = fields.amountText();
        auto value = text ? parseWireAmount(*text) : std::nullopt;
        if (!value) return ctx.fail(Fault::ParamCount);
        amounts.push_back(*value);
    }
    std::vector<std::string> counts;
    while (auto count = fields.text())
        counts.push_back(*count);
    if (counts.size() != 3 || !fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    if (texts[0].empty()) return ctx.fail(Fault::BadShift);

    Printouts out(ctx.roll, ctx.state);
    out.documentStart(ctx.clock.now(), "RAPORT ZMIANOWY");
    out.documentLine("ZMIANA", texts[0]);
    out.documentLine("KASA", texts[1]);
    out.documentLine("KASJER", texts[2]);
    out.documentLine("OD " + texts[3], "DO " + texts[4]);
    constexpr std::string_view kHeads[] = {"PRZYCHÓD", "GOTÓWKA", "WPŁATY", "ROZCHÓD", "WYPŁATY"};
    for (std::size_t i = 0; i < std::size(kHeads); ++i)
        out.documentLine(std::string(kHeads[i]), rollAmount(amounts[i]));
    for (long long i = 0; i < *forms; ++i)
        out.documentLine(texts[5 + i], rollAmount(amounts[5 + i]));
    out.documentLine("KAUCJE POBRANE", rollAmount(amounts[5 + *forms]));
    out.documentLine("KAUCJE ZWRÓCONE", rollAmount(amounts[6 + *forms + *taken]));
    out.documentLine("STAN KASY", rollAmount(amounts.back()));
    return endShiftReport(ctx, out, counts);
}

Outcome cashReport(CommandContext& ctx, const Command& c) {
    if (!c.params.empty()) return ctx.fail(Fault::ParamCount);
    return ctx.inherited(Command{{}, "#t", {}});
}

// ---- non-fiscal printouts ----

// "0;printout;header$w" opens, "printout;item$w" arguments prints a line, "1;printout;s;n$w"
// [system number] lines closes.
Outcome nonFiscal(CommandContext& ctx, const Command& c) {
    auto& s = ctx.state;
    for (std::size_t i = 0; i < c.params.size(); ++i)
        if (!c.number(i) || *c.number(i) < 0) return ctx.fail(Fault::BadParam);
    FieldReader fields(c.body);
    Printouts out(ctx.roll, s);
    switch (c.params.size()) {
        case 3: {
            if (c.number(0) != 0) return ctx.fail(Fault::BadParam);
            if (s.receipt.open || s.nonFiscal.open) return ctx.fail(Fault::WrongMode);
            s.nonFiscal.open = static_cast<int>(*c.number(1));
            out.documentStart(ctx.clock.now(), "NIEFISKALNY");
            out.documentLine("WYDRUK " + std::to_string(*s.nonFiscal.open));
            return ok();
        }
        case 2: {
            if (s.nonFiscal.open != c.number(0)) return ctx.fail(Fault::NotNow);
            std::string line;
            while (auto text = fields.text())
                line += (line.empty() ? "" : " ") + ctx.roll.fromPrinter(*text);
            if (!fields.rest().empty()) return ctx.fail(Fault::ExtraText);
            out.documentLine(line);
            return ok();
        }
        case 4: {
            if (c.number(0) != 1 || *c.number(3) > 3) return ctx.fail(Fault::BadParam);
            if (s.nonFiscal.open != c.number(1)) return ctx.fail(Fault::NotNow);
            std::optional<std::string> number = std::string();
            if (c.number(2) == 1) number = fields.text();
            auto lines = fields.lines(*c.number(3));
            if (!number || !lines || !fields.rest().empty()) return ctx.fail(Fault::ExtraText);
            if (!number->empty()) out.documentLine("NR SYST.", ctx.roll.fromPrinter(*number));
            for (char& ch : *lines)
                if (ch == '\r') ch = '\n';
            std::string line;
            for (char ch : *lines) {
                if (ch != '\n') {
                    line += ch;
                    continue;
                }
                out.documentLine(ctx.roll.fromPrinter(line));
                line.clear();
            }
            out.documentEnd();
            s.nonFiscal.open.reset();
            return ok();
        }
        default:
            return ctx.fail(Fault::ParamCount);
    }
}

using K = CommandKind;
using S = StatusItem;

// The family's status with seven rates, no spare register and the mode digit 2.
// clang-format off
constexpr StatusField kStatus[] = {
    {S::Text, "2#X"}, {S::LastError, ";"}, {S::Fiscal, ";"}, {S::ReceiptOpen, ";"},
    {S::LastReceiptOk, ";"}, {S::ReceiptNumber, ";"}, {S::Text, "0;"}, {S::LastRecordDate, "/"},
    {S::TaxRates, "/"}, {S::ReceiptNumber, "/"}, {S::DailyTotals, "/"}, {S::Cash, "/"},
    {S::UniqueNumber, ""},
};

constexpr CommandRow kCommands[] = {
    // code  selector      kind          open text  handler
    {"#s",   23,           K::Query,     false,     checkedStatus},
    {"#s",   25,           K::Setting,   false,     readFromDate},
    {"#s",   26,           K::Setting,   false,     readFromNumber},
    {"#s",   27,           K::Query,     false,     readRecord},
    {"#v",   std::nullopt, K::Query,     false,     version},
    {"$f",   0,            K::Setting,   false,     programHeader},
    {"$p",   std::nullopt, K::Printing,  false,     programTaxRates},
    {"$c",   std::nullopt, K::Setting,   false,     withLoginLines},
    {"#r",   std::nullopt, K::Printing,  false,     dailyReport},
    {"#o",   std::nullopt, K::Printing,  false,     periodicReport},
    {"#t",   std::nullopt, K::Printing,  false,     withLoginLines},
    {"#i",   std::nullopt, K::Printing,  false,     withLoginLines},
    {"#d",   std::nullopt, K::Printing,  false,     withLoginLines},
    {"#j",   std::nullopt, K::Printing,  false,     cashReport},
    {"$h",   std::nullopt, K::Printing,  false,     openReceipt},
    {"$l",   std::nullopt, K::Printing,  false,     receiptItem},
    {"$e",   0,            K::Printing,  false,     abortReceipt},
    {"$b",   std::nullopt, K::Printing,  false,     payment},
    {"$y",   std::nullopt, K::Printing,  false,     closeTransaction},
    {"$d",   7,            K::Printing,  false,     depositItem},
    {"$d",   10,           K::Printing,  false,     depositItem},
    {"$d",   11,           K::Printing,  false,     depositItem},
    {"#k",   std::nullopt, K::Printing,  false,     shiftReport},
    {"#m",   std::nullopt, K::Printing,  false,     shiftReportTotals},
    {"$w",   std::nullopt, K::Printing,  false,     nonFiscal},
    {"$Y",   std::nullopt, K::Printing,  false,     subtotalDiscount},
    {"$L",   std::nullopt, K::Printing,  false,     rateDiscount},
    {"$n",   std::nullopt, K::Printing,  false,     receiptDiscount},
    {"$o",   std::nullopt, K::Setting,   false,     serviceSetting},
    {"$r",   std::nullopt, K::Setting,   false,     serviceSetting},
    {"$z",   std::nullopt, K::Printing,  false,     receiptExtension},
};
// clang-format on

}  // namespace

ModelTables talvoPlTables() {
    // Its native numbers are the family's.
    return {kCommands, {}, kStatus};
}

}  // namespace tarq::fpsim
