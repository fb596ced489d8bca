// Commands of the DRUVEX PL 3.0 printer, layered over DRUVEX PL 2.0: cashier log-in and log-out,
// card receipts, the "$x" close with payment forms and deposits, the "#f" shift report the host
// adds up, paper feed and deposits within a receipt.
#include <string>
#include <vector>

#include "tools/fpsim/command_context.h"
#include "tools/fpsim/field_reader.h"
#include "tools/fpsim/model_commands.h"
#include "tools/fpsim/printouts.h"
#include "tools/fpsim/settlement.h"
#include "tools/fpsim/shared_handlers.h"

namespace tarq::fpsim {
namespace {

constexpr std::size_t kMaxLoginLength = 32;

Outcome ok() {
    return {};
}

// `count` CR-ended texts, shown in UTF-8; nothing when one is missing.
std::optional<std::vector<std::string>> texts(CommandContext& ctx, FieldReader& fields,
                                              std::size_t count) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) {
        auto text = fields.text();
        if (!text) return std::nullopt;
        out.push_back(ctx.roll.fromPrinter(*text));
    }
    return out;
}

// `count` "/"-ended amounts; an empty field is zero.
std::optional<std::vector<Currency>> amounts(FieldReader& fields, std::size_t count) {
    std::vector<Currency> out;
    for (std::size_t i = 0; i < count; ++i) {
        auto text = fields.amountText();
        if (!text) return std::nullopt;
        auto value = text->empty() ? std::optional<Currency>(Currency{}) : parseWireAmount(*text);
        if (!value) return std::nullopt;
        out.push_back(*value);
    }
    return out;
}

// "0#p" (in) or "0#q" (out), cashier CR cash desk CR; out names the one logged in.
Outcome logInOrOut(CommandContext& ctx, const Command& c) {
    if (c.params.size() > 1) return ctx.fail(Fault::ParamCount);
    auto& s = ctx.state;
    if (s.receipt.open || s.nonFiscal.open) return ctx.fail(Fault::WrongMode);
    FieldReader fields(c.body);
    auto cashier = fields.text(), desk = fields.text();
    if (!cashier || !desk || !fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    const bool in = c.code == "#p";
    if (in && (cashier->empty() || cashier->size() > kMaxLoginLength))
        return ctx.fail(Fault::BadCashier);
    if (in && desk->size() > kMaxLoginLength) return ctx.fail(Fault::BadTerminal);
    if (!in && s.login.cashier.empty()) return ctx.fail(Fault::NotNow);
    if (!in && (*cashier != s.login.cashier || *desk != s.login.cashDesk))
        return ctx.fail(Fault::BadCashier);
    s.login = in ? CashierLogin{*cashier, *desk} : CashierLogin{};
    Printouts out(ctx.roll, s);
    out.documentStart(ctx.clock.now(), in ? "LOGOWANIE KASJERA" : "WYLOGOWANIE KASJERA");
    out.documentLine("KASJER", ctx.roll.fromPrinter(*cashier));
    out.documentLine("KASA", ctx.roll.fromPrinter(*desk));
    out.documentEnd();
    return ok();
}

// "logged;copies#g" (sale) or "#h" (return): cash desk, cashier, receipt number, customer,
// terminal, card name, card number, expiry month and year, authorisation code, amount "/".
Outcome cardReceipt(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 2) return ctx.fail(Fault::ParamCount);
    const auto logged = c.number(0), copies = c.number(1);
    if (!logged || !copies || *logged > 1 || *copies > 2 || *logged < 0 || *copies < 0)
        return ctx.fail(Fault::BadParam);
    if (ctx.state.receipt.open || ctx.state.nonFiscal.open) return ctx.fail(Fault::WrongMode);
    FieldReader fields(c.body);
    const auto lines = texts(ctx, fields, 10);
    const auto amount = amounts(fields, 1);
    if (!lines || !amount || !fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    if ((*amount)[0] <= Currency{}) return ctx.fail(Fault::BadAmount);
    constexpr std::string_view kLabels[] = {"KASA",  "KASJER", "PARAGON", "KLIENT", "TERMINAL",
                                            "KARTA", "NUMER",  "MIESIĄC", "ROK",    "AUTORYZACJA"};
    // The prompt form (0) prints one copy; the host is asked for the next.
    const long long printed = *copies == 0 ? 1 : *copies;
    for (long long copy = 0; copy < printed; ++copy) {
        Printouts out(ctx.roll, ctx.state);
        out.documentStart(ctx.clock.now(), c.code == "#h" ? "ZWROT NA KARTĘ" : "SPRZEDAŻ KARTĄ");
        for (std::size_t i = 0; i < std::size(kLabels); ++i)
            if (!(*lines)[i].empty()) out.documentLine(std::string(kLabels[i]), (*lines)[i]);
        out.documentLine("KWOTA", rollAmount((*amount)[0]));
        if (copy > 0) out.documentLine("KOPIA");
        out.documentEnd();
    }
    return ok();
}

// "$x": footer lines; end type; summary type; discount kind; then flags of cash, card, cheque,
// voucher, deposits taken, deposits returned and rest. The cashier code, the footer padded to
// five lines, the card, cheque and voucher names, then total, discount percent, cash, card,
// cheque, voucher, deposits taken, deposits returned and rest "/".
Outcome closeWithForms(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 11) return ctx.fail(Fault::ParamCount);
    std::vector<long long> p;
    for (std::size_t i = 0; i < c.params.size(); ++i) {
        const auto value = c.number(i);
        if (!value || *value < 0 || (i >= 4 && *value > 1)) return ctx.fail(Fault::BadParam);
        p.push_back(*value);
    }
    if (p[0] > 99 || p[1] > 2 || p[3] > 2) return ctx.fail(Fault::BadParam);
    if (!ctx.state.receipt.open) return ctx.fail(Fault::CloseUnopened);
    FieldReader fields(c.body);
    auto cashier = fields.text();
    auto footer = fields.lines(p[0]);
    auto padding = fields.lines(std::max(0LL, 5 - p[0]));
    auto names = texts(ctx, fields, 3);
    auto values = amounts(fields, 9);
    if (!cashier || !footer || !padding || !names || !values || !fields.rest().empty())
        return ctx.fail(Fault::ParamCount);
    const auto& v = *values;
    if (v[1] >= Currency::fromUnits(100)) return ctx.fail(Fault::BadDiscount);

    Settlement settlement;
    settlement.percent = p[3] == 0 ? Currency{} : p[3] == 1 ? v[1] : -v[1];
    settlement.total = v[0];
    settlement.cash = v[2];
    constexpr std::string_view kForms[] = {"KARTA", "CZEK", "BON"};
    for (std::size_t i = 0; i < 3; ++i)
        if (v[3 + i] > Currency{})
            settlement.forms.push_back(
                {(*names)[i].empty() ? std::string(kForms[i]) : (*names)[i], v[3 + i]});
    settlement.depositsTaken = v[6];
    settlement.depositsReturned = v[7];
    if (!v[6].isZero()) settlement.deposits.push_back({"KAUCJE POBRANE", v[6]});
    if (!v[7].isZero()) settlement.deposits.push_back({"KAUCJE ZWRÓCONE", -v[7]});
    if (p[10] == 1) settlement.change = v[8];
    settlement.cashier = *cashier;
    settlement.footer = *footer;
    return settle(ctx, settlement);
}

// "cards;cheques;vouchers#f": shift, cashier, eight card names, four voucher names, shift begin
// and end; income, cash, eight card, four cheque and four voucher values, paid in, deposits
// taken, paid out, deposits returned, cash level "/"; receipts, aborted and voids CR.
Outcome shiftReportWithForms(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 3) return ctx.fail(Fault::ParamCount);
    const auto cards = c.number(0), cheques = c.number(1), vouchers = c.number(2);
    if (!cards || !cheques || !vouchers || *cards < 0 || *cards > 8 || *cheques < 0 ||
        *cheques > 4 || *vouchers < 0 || *vouchers > 4)
        return ctx.fail(Fault::BadParam);
    if (ctx.state.receipt.open) return ctx.fail(Fault::WrongMode);
    FieldReader fields(c.body);
    const auto lines = texts(ctx, fields, 16);
    const auto values = amounts(fields, 23);
    const auto counts = texts(ctx, fields, 3);
    if (!lines || !values || !counts || !fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    const auto& t = *lines;
    const auto& v = *values;
    if (t[0].empty()) return ctx.fail(Fault::BadShift);
    if (t[1].empty()) return ctx.fail(Fault::BadCashier);

    Printouts out(ctx.roll, ctx.state);
    out.documentStart(ctx.clock.now(), "RAPORT ZMIANOWY");
    out.documentLine("ZMIANA", t[0]);
    out.documentLine("KASJER", t[1]);
    out.documentLine("OD " + t[14], "DO " + t[15]);
    out.documentLine("PRZYCHÓD", rollAmount(v[0]));
    out.documentLine("GOTÓWKA", rollAmount(v[1]));
    for (long long i = 0; i < *cards; ++i)
        out.documentLine(t[2 + i].empty() ? "KARTA" : t[2 + i], rollAmount(v[2 + i]));
    for (long long i = 0; i < *cheques; ++i)
        out.documentLine("CZEK", rollAmount(v[10 + i]));
    for (long long i = 0; i < *vouchers; ++i)
        out.documentLine(t[10 + i].empty() ? "BON" : t[10 + i], rollAmount(v[14 + i]));
    constexpr std::string_view kTail[] = {"WPŁATY", "KAUCJE POBRANE", "WYPŁATY", "KAUCJE ZWRÓCONE",
                                          "STAN KASY"};
    for (std::size_t i = 0; i < std::size(kTail); ++i)
        out.documentLine(std::string(kTail[i]), rollAmount(v[18 + i]));
    return endShiftReport(ctx, out, *counts);
}

// "n#l": n empty lines.
Outcome feed(CommandContext& ctx, const Command& c) {
    const auto lines = c.number(0);
    if (c.params.size() != 1 || !lines) return ctx.fail(Fault::ParamCount);
    if (*lines < 0 || *lines > 99) return ctx.fail(Fault::BadParam);
    for (long long i = 0; i < *lines; ++i)
        ctx.roll.line("");
    return ok();
}

using K = CommandKind;

// clang-format off
constexpr CommandRow kCommands[] = {
    // code  selector      kind          open text  handler
    {"#p",   std::nullopt, K::Printing,  false,     logInOrOut},
    {"#q",   std::nullopt, K::Printing,  false,     logInOrOut},
    {"#g",   std::nullopt, K::Printing,  false,     cardReceipt},
    {"#h",   std::nullopt, K::Printing,  false,     cardReceipt},
    {"$x",   std::nullopt, K::Printing,  false,     closeWithForms},
    {"#f",   std::nullopt, K::Printing,  false,     shiftReportWithForms},
    {"#l",   std::nullopt, K::Printing,  false,     feed},
    {"$d",   6,            K::Printing,  false,     depositItem},
};
// clang-format on

}  // namespace

Outcome endShiftReport(CommandContext& ctx, Printouts& out,
                       const std::vector<std::string>& counts) {
    constexpr std::string_view kCounts[] = {"PARAGONY", "ANULOWANE", "STORNO"};
    for (std::size_t i = 0; i < std::size(kCounts) && i < counts.size(); ++i)
        out.documentLine(std::string(kCounts[i]), counts[i]);
    out.documentEnd();
    auto& totals = ctx.state.totals;
    std::fill(totals.shift.begin(), totals.shift.end(), Currency{});
    totals.shiftReceipts = 0;
    return ok();
}

Outcome depositItem(CommandContext& ctx, const Command& c) {
    const auto code = c.number(0);
    if (c.params.size() != 1 || !code) return ctx.fail(Fault::ParamCount);
    auto& s = ctx.state;
    if (!s.receipt.open) return ctx.fail(Fault::NoTransaction);
    FieldReader fields(c.body);
    auto valueText = fields.amountText();
    const auto value = valueText ? parseWireAmount(*valueText) : std::nullopt;
    std::optional<std::string> name = std::string(), quantity = std::string();
    if (!fields.rest().empty()) {
        name = fields.text();
        quantity = fields.text();
    }
    if (!value || !name || !quantity || !fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    const Currency amount = *value;
    if (amount <= Currency{}) return ctx.fail(Fault::BadAmount);
    const bool returned = *code >= 10;
    const bool takenBack = *code == 7 || *code == 11;
    Currency& group = returned ? s.transaction.depositsReturned : s.transaction.depositsTaken;
    if (takenBack && group < amount) return ctx.fail(Fault::DepositMismatch);
    group += takenBack ? -amount : amount;
    const Currency owed = returned != takenBack ? -amount : amount;
    ctx.roll.columns(
        "KAUCJA " + ctx.roll.fromPrinter(*name) + " " + ctx.roll.fromPrinter(*quantity),
        rollAmount(owed));
    return ok();
}

ModelTables druvexPl3Tables() {
    return {kCommands, {}, {}};
}

}  // namespace tarq::fpsim
