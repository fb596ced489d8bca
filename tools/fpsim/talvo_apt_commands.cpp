// Commands of the TALVO PL APT printer, layered over TALVO PL 1.0: the pharmacy receipt (items
// with a prescription number and the patient's charge), medicine and prescription valuations,
// the valuation list, compounded-medicine orders and the pharmacy cash report.
#include <algorithm>
#include <string>

#include "tools/fpsim/command_context.h"
#include "tools/fpsim/field_reader.h"
#include "tools/fpsim/model_commands.h"
#include "tools/fpsim/printouts.h"
#include "tools/fpsim/settlement.h"

namespace tarq::fpsim {
namespace {

// The body without its last "/" field, and that field as an amount; nothing when the body does
// not end with an amount.
struct LastAmount {
    std::string before;
    Currency amount;
};
std::optional<LastAmount> splitLastAmount(const std::string& body) {
    if (body.size() < 2 || body.back() != '/') return std::nullopt;
    const auto cut = body.find_last_of("/\r", body.size() - 2);
    const std::size_t start = cut == std::string::npos ? 0 : cut + 1;
    const auto amount =
        parseWireAmount(std::string_view(body).substr(start, body.size() - start - 1));
    if (!amount) return std::nullopt;
    return LastAmount{body.substr(0, start), *amount};
}

bool pharmacyReceiptOpen(const CommandContext& ctx) {
    return ctx.state.pharmacy.receipt && ctx.state.receipt.open;
}

// A sale receipt is no pharmacy receipt.
Outcome saleOpen(CommandContext& ctx, const Command& c) {
    ctx.state.pharmacy.receipt = false;
    return ctx.inherited(c);
}

// "0;lines$s" header lines: a pharmacy receipt opens like a sale receipt.
Outcome pharmacyOpen(CommandContext& ctx, const Command& c) {
    Command sale = c;
    sale.code = "$h";
    const auto outcome = ctx.inherited(sale);
    if (outcome.error == 0) ctx.state.pharmacy.receipt = true;
    return outcome;
}

// "line$a" name CR quantity CR prescription CR rate "/" price "/" value "/" charge "/": a sale
// line with the prescription it was sold on and what the patient pays for it.
Outcome pharmacyItem(CommandContext& ctx, const Command& c) {
    if (!pharmacyReceiptOpen(ctx)) return ctx.fail(Fault::NoTransaction);
    FieldReader fields(c.body);
    auto name = fields.text(), quantity = fields.text(), prescription = fields.text();
    const auto charge = splitLastAmount(std::string(fields.rest()));
    if (!name || !quantity || !prescription || !charge) return ctx.fail(Fault::ParamCount);
    if (charge->amount < Currency{}) return ctx.fail(Fault::BadPrice);
    Command sale = c;
    sale.code = "$l";
    sale.body = *name + '\r' + *quantity + '\r' + charge->before;
    const auto outcome = ctx.inherited(sale);
    if (outcome.error != 0) return outcome;
    if (!prescription->empty()) ctx.roll.line("  RECEPTA " + ctx.roll.fromPrinter(*prescription));
    ctx.roll.columns("  ODPŁATNOŚĆ", rollAmount(charge->amount));
    return outcome;
}

// "1$e" or "1;0;lines$e" cashier code CR, footer lines, cash "/", total "/", charge "/": a
// pharmacy receipt's close. The patient pays the charge; the rest of the total is refunded to
// the pharmacy, so the cash is held against the charge.
Outcome pharmacyClose(CommandContext& ctx, const Command& c) {
    if (!pharmacyReceiptOpen(ctx)) return ctx.inherited(c);
    const auto lineCount = c.params.size() == 3 ? c.number(2) : std::optional<long long>(0);
    if ((c.params.size() != 1 && c.params.size() != 3) || !lineCount || *lineCount < 0 ||
        *lineCount > 99)
        return ctx.fail(Fault::ParamCount);
    FieldReader fields(c.body);
    const auto cashier = fields.text();
    const auto footer = fields.lines(*lineCount);
    std::optional<Currency> amounts[3];
    for (auto& amount : amounts)
        amount = parseWireAmount(fields.amountText().value_or("-"));
    if (!cashier || !footer || !fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    const auto& [cash, total, charge] = amounts;
    if (!cash || !total || !charge) return ctx.fail(Fault::ParamCount);
    if (*charge < Currency{} || *charge > *total) return ctx.fail(Fault::BadPayment);
    // Nothing paid at all: the charge, paid exactly in cash.
    const Currency paid = cash->isZero() ? *charge : *cash;
    if (paid < *charge) return ctx.fail(Fault::BadPayment);
    Settlement settlement;
    settlement.total = *total;
    settlement.cash = paid;
    settlement.change = paid - *charge;
    if (*total > *charge) settlement.forms.push_back({"REFUNDACJA", *total - *charge});
    settlement.cashier = *cashier;
    settlement.footer = *footer;
    const auto outcome = settle(ctx, settlement);
    if (outcome.error != 0) return outcome;
    ctx.state.pharmacy.receipt = false;
    ctx.roll.columns("ODPŁATNOŚĆ RAZEM", rollAmount(*charge));
    return outcome;
}

// ---- printouts outside receipts ----

// A valuation, order or cash report: its parameters are flags and counts (and dates where the
// row says), its body texts and amounts, printed in the order sent.
struct PrintoutRow {
    std::string_view code;
    std::string_view title;
    std::size_t params;     // 0: any number
    std::size_t dateCount;  // dates from the first parameter on
    bool withTime;          // yy;mm;dd;hh;nn instead of yy;mm;dd
};
// clang-format off
constexpr PrintoutRow kPrintouts[] = {
    // code  title                        params dates time
    {"*w",  "WYCENA LEKU",                6,     0,    false},
    {"@l",  "WYCENA LEKU RECEPTUROWEGO",  2,     0,    false},
    {"*y",  "WYCENA LEKU RECEPTUROWEGO",  9,     0,    false},
    {"@r",  "WYCENA RECEPTY",             6,     0,    false},
    {"*x",  "WYCENA RECEPTY",             9,     0,    false},
    {"*m",  "WYCENA RECEPTY",             5,     0,    false},
    {"*k",  "ZAMÓWIENIE LEKU",            8,     2,    false},
    {"*r",  "RAPORT KASOWY APTEKI",       12,    2,    true},
};
// clang-format on

Outcome printout(CommandContext& ctx, const Command& c) {
    const auto row = std::find_if(std::begin(kPrintouts), std::end(kPrintouts),
                                  [&](const PrintoutRow& r) { return r.code == c.code; });
    if (row == std::end(kPrintouts) || c.params.size() != row->params)
        return ctx.fail(Fault::ParamCount);
    const std::size_t dateParts = row->withTime ? 5 : 3;
    for (std::size_t i = 0; i < row->dateCount; ++i)
        if (!c.date(i * dateParts, row->withTime)) return ctx.fail(Fault::Date);
    for (std::size_t i = row->dateCount * dateParts; i < c.params.size(); ++i)
        if (!c.number(i) || *c.number(i) < 0) return ctx.fail(Fault::BadParam);
    if (ctx.state.receipt.open) return ctx.fail(Fault::WrongMode);
    if (!c.body.empty() && c.body.back() != '\r' && c.body.back() != '/')
        return ctx.fail(Fault::ExtraText);

    Printouts out(ctx.roll, ctx.state);
    out.documentStart(ctx.clock.now(), std::string(row->title));
    std::string field;
    for (char ch : c.body) {
        if (ch != '\r' && ch != '/') {
            field += ch;
            continue;
        }
        if (ch == '/')
            out.documentLine("", field);
        else
            out.documentLine(ctx.roll.fromPrinter(field));
        field.clear();
    }
    out.documentEnd();
    if (c.code == "*w") {
        FieldReader fields(c.body);
        ctx.state.pharmacy.valued.push_back(fields.text().value_or(""));
    }
    return {};
}

// "*c" name CR: the medicine's valuation leaves the list.
Outcome valuationClear(CommandContext& ctx, const Command& c) {
    FieldReader fields(c.body);
    auto name = fields.text();
    if (!c.params.empty() || !name || !fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    auto& valued = ctx.state.pharmacy.valued;
    const auto at = std::find(valued.begin(), valued.end(), *name);
    if (at == valued.end()) return ctx.fail(Fault::BadName);
    valued.erase(at);
    return {};
}

// "*a": the list of valuations is cleared.
Outcome valuationListClear(CommandContext& ctx, const Command& c) {
    if (!c.params.empty() || !c.body.empty()) return ctx.fail(Fault::ParamCount);
    ctx.state.pharmacy.valued.clear();
    return {};
}

using K = CommandKind;

// clang-format off
constexpr CommandRow kCommands[] = {
    // code  selector      kind          open text  handler
    {"$h",   std::nullopt, K::Printing,  false,     saleOpen},
    {"$s",   std::nullopt, K::Printing,  false,     pharmacyOpen},
    {"$a",   std::nullopt, K::Printing,  false,     pharmacyItem},
    {"$e",   1,            K::Printing,  false,     pharmacyClose},
    {"*w",   std::nullopt, K::Printing,  false,     printout},
    {"@l",   std::nullopt, K::Printing,  false,     printout},
    {"*y",   std::nullopt, K::Printing,  false,     printout},
    {"@r",   std::nullopt, K::Printing,  false,     printout},
    {"*x",   std::nullopt, K::Printing,  false,     printout},
    {"*m",   std::nullopt, K::Printing,  false,     printout},
    {"*k",   std::nullopt, K::Printing,  false,     printout},
    {"*r",   std::nullopt, K::Printing,  false,     printout},
    {"*c",   std::nullopt, K::Setting,   false,     valuationClear},
    {"*a",   std::nullopt, K::Setting,   false,     valuationListClear},
};
// clang-format on

}  // namespace

ModelTables talvoAptTables() {
    return {kCommands, {}, {}};
}

}  // namespace tarq::fpsim
