// The export variants of DRUVEX PL 1.0. Each plays the PL command table and changes only what
// its printer does differently: VE opens receipts with two header parts, takes return receipts,
// reports return totals in its full status, has a second unique-number form and a periodic
// report by record numbers; RO reads and writes dates day first, closes receipts with two
// footer parts and takes the unique number behind a text.
#include <string>
#include <vector>

#include "tools/fpsim/field_reader.h"
#include "tools/fpsim/fiscal_printer.h"
#include "tools/fpsim/printouts.h"

namespace tarq::fpsim {
namespace {

// Runs the PL row answering the command's code and first parameter.
Outcome asPl(CommandContext& ctx, const Command& c) {
    for (const auto& row : druvexPl10().commands)
        if (row.code == c.code && (!row.selector || row.selector == c.number(0)))
            return row.handler(ctx, c);
    return {ctx.model.errors.unknownCommand, {}};
}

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

std::vector<Currency>& dailyReturns(CommandContext& ctx) {
    ctx.state.dailyReturns.resize(ctx.model.rateCount);
    return ctx.state.dailyReturns;
}

// ---- DRUVEX VE 1.0 ----

Outcome veOpenReceipt(CommandContext& ctx, const Command& c) {
    Command sale = withLineCountsJoined(c, 1);
    sale.code = "$h";
    const auto outcome = asPl(ctx, sale);
    if (outcome.error == 0) ctx.state.returnReceipt = c.code == "$j";
    return outcome;
}

// A return receipt closes like a sale, but its amounts go to the return registers and leave
// the cash drawer.
Outcome veCloseReceipt(CommandContext& ctx, const Command& c) {
    auto& s = ctx.state;
    const auto salesBefore = s.dailyTotals;
    const auto cashBefore = s.cash;
    const auto outcome = asPl(ctx, c);
    if (outcome.error != 0 || !s.returnReceipt) return outcome;
    auto& returns = dailyReturns(ctx);
    for (std::size_t r = 0; r < salesBefore.size(); ++r) {
        returns[r] += s.dailyTotals[r] - salesBefore[r];
        s.shiftTotals[r] -= s.dailyTotals[r] - salesBefore[r];
        s.dailyTotals[r] = salesBefore[r];
    }
    const Currency total = s.cash - cashBefore;
    s.cash = total > cashBefore ? Currency{} : cashBefore - total;
    s.returnReceipt = false;
    return outcome;
}

// The PL reply with the return registers (and their spare J) between the sale registers and cash.
Outcome veFullStatus(CommandContext& ctx, const Command& c) {
    auto outcome = asPl(ctx, c);
    auto& reply = outcome.reply;
    const auto beforeUnique = reply.rfind('/');
    const auto beforeCash = beforeUnique == std::string::npos || beforeUnique == 0
                                ? std::string::npos
                                : reply.rfind('/', beforeUnique - 1);
    if (beforeCash == std::string::npos) return outcome;
    std::string returns;
    for (auto amount : dailyReturns(ctx))
        returns += amount.toWireText() + '/';
    reply.insert(beforeCash + 1, returns + "0/");
    return outcome;
}

Outcome veDailyReport(CommandContext& ctx, const Command& c) {
    const auto outcome = asPl(ctx, c);
    if (outcome.error == 0)
        std::fill(dailyReturns(ctx).begin(), dailyReturns(ctx).end(), Currency{});
    return outcome;
}

// "$i": the unique number in its second form, with no fiscal option.
Outcome veSecondUniqueNumber(CommandContext& ctx, const Command& c) {
    const auto& errors = ctx.model.errors;
    if (!c.params.empty()) return {errors.invalidParams, {}};
    FieldReader fields(c.body);
    auto number = fields.amountText();
    if (!number || number->empty() || number->size() > 13 || !fields.rest().empty())
        return {errors.invalidParam, {}};
    if (ctx.state.receipt) return {errors.wrongMode, {}};
    ctx.state.uniqueNumber = *number;
    return {};
}

// "type#ofrom/to/": the periodic report over fiscal memory records by number (1 = first).
Outcome vePeriodicReport(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 1) return asPl(ctx, c);
    const auto& errors = ctx.model.errors;
    if (ctx.state.receipt) return {errors.wrongMode, {}};
    FieldReader fields(c.body);
    auto fromText = fields.amountText(), toText = fields.amountText();
    const auto from = fromText ? parseWireAmount(*fromText) : std::nullopt;
    const auto to = toText ? parseWireAmount(*toText) : std::nullopt;
    if (!from || !to || !fields.rest().empty()) return {errors.invalidParams, {}};
    const long long first = from->raw() / Currency::kScale, last = to->raw() / Currency::kScale;
    if (first < 1 || last < first) return {errors.invalidParam, {}};
    const auto& memory = ctx.state.fiscalMemory;
    std::vector<const FiscalRecord*> records;
    for (long long i = first; i <= last && i <= static_cast<long long>(memory.size()); ++i)
        records.push_back(&memory[static_cast<std::size_t>(i - 1)]);
    const DateTime today = ctx.clock.now();
    Printouts(ctx.roll, ctx.state)
        .periodicReport(records.empty() ? today : records.front()->date,
                        records.empty() ? today : records.back()->date, records);
    return {};
}

// ---- XT9k RO 1.0 ----

Outcome roSetClock(CommandContext& ctx, const Command& c) {
    return asPl(ctx, withDatesYearFirst(c, 0, 1));
}

Outcome roPeriodicReport(CommandContext& ctx, const Command& c) {
    return asPl(ctx, withDatesYearFirst(c, 0, 2));
}

// "#C" day;month;year;hour;minute;second with the year in full.
Outcome roReadClock(CommandContext& ctx, const Command& c) {
    auto outcome = asPl(ctx, c);
    if (outcome.error != 0) return outcome;
    const auto now = ctx.clock.now();
    outcome.reply = "1#C" + std::to_string(now.day) + ';' + std::to_string(now.month) + ';' +
                    std::to_string(now.year) + ';' + std::to_string(now.hour) + ';' +
                    std::to_string(now.minute) + ';' + std::to_string(now.second);
    return outcome;
}

Outcome roCloseReceipt(CommandContext& ctx, const Command& c) {
    return asPl(ctx, withLineCountsJoined(c, 2));
}

// "options$n" text lines, FF, the number "/": the text is printed, the number kept.
Outcome roUniqueNumber(CommandContext& ctx, const Command& c) {
    FieldReader fields(c.body);
    if (!fields.until("\xFF")) return {ctx.model.errors.invalidParams, {}};
    Command number = c;
    number.body = std::string(fields.rest());
    return asPl(ctx, number);
}

using K = CommandKind;

// Rows of a model first, then the PL rows they leave standing: the first matching row wins.
std::vector<CommandRow> withPlRows(std::vector<CommandRow> own) {
    const auto& pl = druvexPl10().commands;
    own.insert(own.end(), pl.begin(), pl.end());
    return own;
}

// clang-format off
const std::vector<CommandRow> kVeCommands = withPlRows({
    // code  selector      kind          open text  handler
    {"$h",   std::nullopt, K::Printing,  false,     veOpenReceipt},
    {"$j",   std::nullopt, K::Printing,  false,     veOpenReceipt},
    {"$e",   1,            K::Printing,  false,     veCloseReceipt},
    {"#s",   std::nullopt, K::Query,     false,     veFullStatus},
    {"#r",   std::nullopt, K::Printing,  false,     veDailyReport},
    {"$i",   std::nullopt, K::Setting,   false,     veSecondUniqueNumber},
    {"#o",   std::nullopt, K::Printing,  false,     vePeriodicReport},
});

const std::vector<CommandRow> kRoCommands = withPlRows({
    {"$c",   std::nullopt, K::Setting,   false,     roSetClock},
    {"#o",   std::nullopt, K::Printing,  false,     roPeriodicReport},
    {"#c",   std::nullopt, K::Query,     false,     roReadClock},
    {"$e",   1,            K::Printing,  false,     roCloseReceipt},
    {"$n",   std::nullopt, K::Setting,   false,     roUniqueNumber},
});
// clang-format on

}  // namespace

const PrinterModel& druvexVe10() {
    static const PrinterModel model{"DRUVEX VE 1.0", druvexPl10().rateCount, kVeCommands,
                                    druvexPl10().errors, false};
    return model;
}

const PrinterModel& xt9kRo10() {
    static const PrinterModel model{"XT9k RO 1.0", druvexPl10().rateCount, kRoCommands,
                                    druvexPl10().errors, false};
    return model;
}

}  // namespace tarq::fpsim
