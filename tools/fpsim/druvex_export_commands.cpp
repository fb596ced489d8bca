// The export variants of DRUVEX PL 1.0. Each is layered over the PL model and changes only what
// its printer does differently: VE opens receipts with two header parts, takes return receipts,
// reports return totals in its full status, has a second unique-number form and a periodic
// report by record numbers; RO reads and writes dates day first, closes receipts with two
// footer parts and takes the unique number behind a text.
#include <string>
#include <vector>

#include "tools/fpsim/command_context.h"
#include "tools/fpsim/field_reader.h"
#include "tools/fpsim/model_commands.h"
#include "tools/fpsim/printouts.h"
#include "tools/fpsim/shared_handlers.h"

namespace tarq::fpsim {
namespace {

// The command with parameters [first, first + 1] replaced by their sum (two line counts sent
// apart that the PL command takes as one).
Command withLineCountsJoined(Command c, std::size_t first) {
    if (c.params.size() != first + 2) return c;
    const auto a = c.number(first), b = c.number(first + 1);
    if (!a || !b) return c;
    c.params[first] = std::to_string(*a + *b);
    c.params.pop_back();
    return c;
}

// The command with each day;month;year triple from `first` on turned into year;month;day.
Command withDatesYearFirst(Command c, std::size_t first, std::size_t dates) {
    for (std::size_t i = 0; i < dates; ++i) {
        const std::size_t at = first + 3 * i;
        if (at + 2 < c.params.size()) std::swap(c.params[at], c.params[at + 2]);
    }
    return c;
}

// ---- DRUVEX VE 1.0 ----

Outcome veOpenReceipt(CommandContext& ctx, const Command& c) {
    Command sale = withLineCountsJoined(c, 1);
    sale.code = "$h";
    const auto outcome = ctx.inherited(sale);
    if (outcome.error == 0) ctx.state.receipt.isReturn = c.code == "$j";
    return outcome;
}

// A return receipt closes like a sale, but its amounts go to the return registers and leave
// the cash drawer.
Outcome veCloseReceipt(CommandContext& ctx, const Command& c) {
    return closeCountingReturns(ctx, [&] { return ctx.inherited(c); });
}

Outcome veDailyReport(CommandContext& ctx, const Command& c) {
    const auto outcome = ctx.inherited(c);
    auto& returns = ctx.state.totals.dailyReturns;
    if (outcome.error == 0) std::fill(returns.begin(), returns.end(), Currency{});
    return outcome;
}

// "$i": the unique number in its second form, with no fiscal option.
Outcome veSecondUniqueNumber(CommandContext& ctx, const Command& c) {
    if (!c.params.empty()) return ctx.fail(Fault::ParamCount);
    FieldReader fields(c.body);
    auto number = fields.amountText();
    if (!number || number->empty() || number->size() > 13 || !fields.rest().empty())
        return ctx.fail(Fault::BadParam);
    if (ctx.state.receipt.open) return ctx.fail(Fault::WrongMode);
    ctx.state.fiscal.uniqueNumber = *number;
    return {};
}

Outcome vePeriodicReport(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 1) return ctx.inherited(c);
    return periodicReportByNumbers(ctx, c);
}

// ---- XT9k RO 1.0 ----

Outcome roSetClock(CommandContext& ctx, const Command& c) {
    return ctx.inherited(withDatesYearFirst(c, 0, 1));
}

Outcome roPeriodicReport(CommandContext& ctx, const Command& c) {
    return ctx.inherited(withDatesYearFirst(c, 0, 2));
}

// "#C" day;month;year;hour;minute;second with the year in full.
Outcome roReadClock(CommandContext& ctx, const Command& c) {
    auto outcome = ctx.inherited(c);
    if (outcome.error != 0) return outcome;
    const auto now = ctx.clock.now();
    outcome.reply = "1#C" + std::to_string(now.day) + ';' + std::to_string(now.month) + ';' +
                    std::to_string(now.year) + ';' + std::to_string(now.hour) + ';' +
                    std::to_string(now.minute) + ';' + std::to_string(now.second);
    return outcome;
}

Outcome roCloseReceipt(CommandContext& ctx, const Command& c) {
    return ctx.inherited(withLineCountsJoined(c, 2));
}

// "options$n" text lines, FF, the number "/": the text is printed, the number kept.
Outcome roUniqueNumber(CommandContext& ctx, const Command& c) {
    FieldReader fields(c.body);
    if (!fields.until("\xFF")) return ctx.fail(Fault::ParamCount);
    Command number = c;
    number.body = std::string(fields.rest());
    return ctx.inherited(number);
}

using K = CommandKind;
using S = StatusItem;

// clang-format off
constexpr CommandRow kVeCommands[] = {
    // code  selector      kind          open text  handler
    {"$h",   std::nullopt, K::Printing,  false,     veOpenReceipt},
    {"$j",   std::nullopt, K::Printing,  false,     veOpenReceipt},
    {"$e",   1,            K::Printing,  false,     veCloseReceipt},
    {"#r",   std::nullopt, K::Printing,  false,     veDailyReport},
    {"$i",   std::nullopt, K::Setting,   false,     veSecondUniqueNumber},
    {"#o",   std::nullopt, K::Printing,  false,     vePeriodicReport},
};

// The PL layout with the return registers (and their spare J) between the sale registers and cash.
constexpr StatusField kVeStatus[] = {
    {S::Text, "1#X"}, {S::LastError, ";"}, {S::Fiscal, ";"}, {S::ReceiptOpen, ";"},
    {S::LastReceiptOk, ";"}, {S::ReceiptNumber, ";"}, {S::Text, "0;"}, {S::LastRecordDate, "/"},
    {S::TaxRates, "/"}, {S::ReceiptNumber, "/"}, {S::DailyTotals, "/"}, {S::Text, "0/"},
    {S::DailyReturns, "/"}, {S::Text, "0/"}, {S::Cash, "/"}, {S::UniqueNumber, ""},
};

constexpr CommandRow kRoCommands[] = {
    {"$c",   std::nullopt, K::Setting,   false,     roSetClock},
    {"#o",   std::nullopt, K::Printing,  false,     roPeriodicReport},
    {"#c",   std::nullopt, K::Query,     false,     roReadClock},
    {"$e",   1,            K::Printing,  false,     roCloseReceipt},
    {"$n",   std::nullopt, K::Setting,   false,     roUniqueNumber},
};
// clang-format on

}  // namespace

Outcome periodicReportByNumbers(CommandContext& ctx, const Command& c) {
    if (ctx.state.receipt.open) return ctx.fail(Fault::WrongMode);
    FieldReader fields(c.body);
    auto fromText = fields.amountText(), toText = fields.amountText();
    const auto from = fromText ? parseWireAmount(*fromText) : std::nullopt;
    const auto to = toText ? parseWireAmount(*toText) : std::nullopt;
    if (!from || !to || !fields.rest().empty()) return ctx.fail(Fault::ParamCount);
    const long long first = from->raw() / Currency::kScale, last = to->raw() / Currency::kScale;
    if (first < 1 || last < first) return ctx.fail(Fault::BadParam);
    const auto& memory = ctx.state.fiscal.records;
    std::vector<const FiscalRecord*> records;
    for (long long i = first; i <= last && i <= static_cast<long long>(memory.size()); ++i)
        records.push_back(&memory[static_cast<std::size_t>(i - 1)]);
    const DateTime today = ctx.clock.now();
    Printouts(ctx.roll, ctx.state)
        .periodicReport(records.empty() ? today : records.front()->date,
                        records.empty() ? today : records.back()->date, records);
    return {};
}

ModelTables druvexVeTables() {
    return {kVeCommands, {}, kVeStatus};
}

ModelTables xt9kRoTables() {
    return {kRoCommands, {}, {}};
}

}  // namespace tarq::fpsim
