// Commands of the ZUNO MKI 1.0 printer, layered over TALVO PL 1.0: return receipts, exchange
// rates and payments in other currencies, the open receipt's amount and the payment terminal's
// state on request, its own "$e" and "$x" closes with the currency tail, and its own "#X" layout.
#include <array>
#include <string>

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

// The parameters of a close end with ";" before the code: the last one is empty.
bool endsWithEmpty(const Command& c) {
    return !c.params.empty() && c.params.back().empty();
}

// "n;lines;return$h" header lines: a sale or, with return 1, a return receipt.
Outcome openReceipt(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 3) return ctx.inherited(c);
    const auto isReturn = c.number(2);
    if (!isReturn || *isReturn < 0 || *isReturn > 1) return ctx.fail(Fault::BadParam);
    Command sale = c;
    sale.params.pop_back();
    const auto outcome = ctx.inherited(sale);
    if (outcome.error != 0) return outcome;
    ctx.state.receipt.isReturn = *isReturn == 1;
    if (*isReturn == 1) ctx.roll.centered("ZWROT");
    return outcome;
}

// "1;0;lines;end;$e" and "1;0;lines;end;kind;$e": cashier code, footer lines, cash, total, and in
// the long form the discount and the cash paid in other currencies. "1;0$e" is the family's.
Outcome closeReceipt(CommandContext& ctx, const Command& c) {
    if (!endsWithEmpty(c)) return closeCountingReturns(ctx, [&] { return ctx.inherited(c); });
    const bool withKind = c.params.size() == 6;
    if (c.params.size() != 5 && !withKind) return ctx.fail(Fault::ParamCount);
    const auto lines = c.number(2), end = c.number(3);
    const auto kind = withKind ? c.number(4) : std::optional<long long>(0);
    if (c.number(1) != 0 || !lines || !end || !kind || *lines < 0 || *lines > 99 || *end < 0 ||
        *end > 2 || *kind < 0 || *kind > 4)
        return ctx.fail(Fault::BadParam);
    FieldReader fields(c.body);
    auto cashier = fields.text();
    auto footer = fields.lines(*lines);
    auto cash = fields.amountText(), total = fields.amountText();
    auto discount = withKind ? fields.amountText() : std::optional<std::string>("0");
    auto other =
        withKind && !fields.rest().empty() ? fields.amountText() : std::optional<std::string>("0");
    if (!cashier || !footer || !cash || !total || !discount || !other || !fields.rest().empty())
        return ctx.fail(Fault::ParamCount);
    const auto values = std::array{parseWireAmount(*cash), parseWireAmount(*total),
                                   parseWireAmount(*discount), parseWireAmount(*other)};
    for (const auto& value : values)
        if (!value || *value < Currency{}) return ctx.fail(Fault::BadAmount);

    Settlement settlement;
    const Currency off = *values[2];
    if (*kind == 1 || *kind == 2) settlement.percent = *kind == 1 ? off : -off;
    if (*kind == 3 || *kind == 4) settlement.amountOff = *kind == 3 ? off : -off;
    if (settlement.percent >= Currency::fromUnits(100)) return ctx.fail(Fault::BadDiscount);
    settlement.total = *values[1];
    settlement.cash = *values[0] + *values[3];
    settlement.cashier = *cashier;
    settlement.footer = *footer;
    return closeCountingReturns(ctx, [&] { return settle(ctx, settlement); });
}

// "lines;end;summary;kind;7 flags;$x": as the family's close with payment forms, but the footer
// is not padded and the amounts are followed by the other-currency cash and the currencies of
// the forms paid.
Outcome closeWithForms(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 12 || !endsWithEmpty(c)) return ctx.fail(Fault::ParamCount);
    const auto lines = c.number(0);
    if (!lines || *lines < 0 || *lines > 5) return ctx.fail(Fault::BadParam);
    FieldReader fields(c.body);
    auto cashier = fields.text();
    auto footer = fields.lines(*lines);
    auto names = fields.lines(3);
    std::string amounts;
    for (int i = 0; i < 9; ++i) {
        auto amount = fields.amountText();
        if (!amount) return ctx.fail(Fault::ParamCount);
        amounts += *amount + '/';
    }
    if (!cashier || !footer || !names) return ctx.fail(Fault::ParamCount);
    // The tail: other-currency cash "/", then currency names; printed as sent.
    FieldReader tail(fields.rest());
    const auto otherCash = tail.amountText();
    Command family = c;
    family.params.pop_back();
    family.body = *cashier + '\r' + *footer + std::string(5 - *lines, '\r') + *names + amounts;
    const auto outcome = closeCountingReturns(ctx, [&] { return ctx.inherited(family); });
    if (outcome.error == 0 && otherCash && !otherCash->empty() && *otherCash != "0")
        ctx.roll.columns("GOTOVINA DRUGA VALUTA", *otherCash);
    return outcome;
}

// "1;form$b" value "/" name CR [currency CR]: a payment in another currency is taken at its
// exchange rate.
Outcome payment(CommandContext& ctx, const Command& c) {
    FieldReader fields(c.body);
    auto value = fields.amountText(), name = fields.text(), currency = fields.text();
    if (!value || !name || !currency) return ctx.inherited(c);
    if (!fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    const auto& rates = ctx.state.exchange.rates;
    const auto rate = rates.find(*currency);
    const auto foreign = parseWireAmount(*value);
    if (rate == rates.end() || !foreign) return ctx.fail(Fault::BadPayment);
    Command local = c;
    local.body = lineValue(*foreign, rate->second).toWireText() + '/' + *name + '\r';
    const auto outcome = ctx.inherited(local);
    if (outcome.error != 0) return outcome;
    ctx.state.exchange.cash += c.number(0) == 1 ? *foreign : -*foreign;
    ctx.roll.columns("  " + ctx.roll.fromPrinter(*currency), rollAmount(*foreign));
    return outcome;
}

// "options$n" number "/" text "/": the unique number, with a text printed under it.
Outcome programUniqueNumber(CommandContext& ctx, const Command& c) {
    FieldReader fields(c.body);
    auto number = fields.amountText(), text = fields.amountText();
    if (c.params.size() != 1 || !number || !text || !fields.rest().empty())
        return ctx.fail(Fault::ParamCount);
    if (number->empty() || number->size() > 13) return ctx.fail(Fault::BadParam);
    if (ctx.state.receipt.open) return ctx.fail(Fault::WrongMode);
    ctx.state.fiscal.uniqueNumber = *number;
    if (!text->empty()) ctx.roll.line(ctx.roll.fromPrinter(*text));
    return ok();
}

// "&c" currency CR rate "/": the currency's exchange rate.
Outcome programExchangeRate(CommandContext& ctx, const Command& c) {
    FieldReader fields(c.body);
    auto currency = fields.text(), rateText = fields.amountText();
    if (!c.params.empty() || !currency || !rateText || !fields.rest().empty())
        return ctx.fail(Fault::ParamCount);
    const auto rate = parseWireAmount(*rateText);
    if (currency->empty() || !rate || *rate <= Currency{}) return ctx.fail(Fault::BadParam);
    if (ctx.state.receipt.open) return ctx.fail(Fault::WrongMode);
    ctx.state.exchange.rates[*currency] = *rate;
    return ok();
}

// "&m" currency CR: "1#M" rate "/".
Outcome readExchangeRate(CommandContext& ctx, const Command& c) {
    FieldReader fields(c.body);
    auto currency = fields.text();
    if (!currency || !fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    const auto& rates = ctx.state.exchange.rates;
    const auto rate = rates.find(*currency);
    if (rate == rates.end()) return ctx.fail(Fault::BadParam);
    return ok("1#M" + rate->second.toWireText() + '/');
}

// "&r": "1#R" and the open receipt's amount "/" (0 without one).
Outcome readOpenAmount(CommandContext& ctx, const Command&) {
    const auto& open = ctx.state.receipt.open;
    return ok("1#R" + (open ? Receipt::sum(open->perRate()) : Currency{}).toWireText() + '/');
}

// "&a": "1#A" state "/" error "/"; no payment terminal is attached, so nothing is authorised.
Outcome readAuthorization(CommandContext&, const Command&) {
    return ok("1#A0/0/");
}

using K = CommandKind;
using S = StatusItem;

// The family's layout with the total after the rates' own whatever their number, the unique
// number ended by CR and the cash taken in other currencies.
// clang-format off
constexpr StatusField kStatus[] = {
    {S::Text, "1#X"}, {S::LastError, ";"}, {S::Fiscal, ";"}, {S::ReceiptOpen, ";"},
    {S::LastReceiptOk, ";"}, {S::ReceiptNumber, ";"}, {S::Text, "0;"}, {S::LastRecordDate, "/"},
    {S::TaxRates, "/"}, {S::ReceiptNumber, "/"}, {S::DailyTotals, "/"}, {S::Text, "0/"},
    {S::Cash, "/"}, {S::UniqueNumber, "\r"}, {S::ForeignCash, "/"},
};

constexpr CommandRow kCommands[] = {
    // code  selector      kind          open text  handler
    {"$h",   std::nullopt, K::Printing,  false,     openReceipt},
    {"$e",   1,            K::Printing,  false,     closeReceipt},
    {"$x",   std::nullopt, K::Printing,  false,     closeWithForms},
    {"$b",   std::nullopt, K::Printing,  false,     payment},
    {"$n",   std::nullopt, K::Setting,   false,     programUniqueNumber},
    {"&c",   std::nullopt, K::Setting,   false,     programExchangeRate},
    {"&m",   std::nullopt, K::Query,     false,     readExchangeRate},
    {"&r",   std::nullopt, K::Query,     false,     readOpenAmount},
    {"&a",   std::nullopt, K::Query,     false,     readAuthorization},
};
// clang-format on

}  // namespace

ModelTables zunoMkTables() {
    return {kCommands, {}, kStatus};
}

}  // namespace tarq::fpsim
