// Commands of the ZUNO PL 2.0 printer, layered over TALVO PL APT: the "$w" printouts of numbered
// items (payment-terminal, loyalty and PRP printouts), euro cash paid in and out, and the
// information replies "22#s", "23#s" and "99#s" with their check code. The printer stops while it
// is off-line, out of paper or faulty and carries on with what it was sent once the state clears.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "comm/frame_codec.h"
#include "tools/fpsim/command_context.h"
#include "tools/fpsim/field_reader.h"
#include "tools/fpsim/model_commands.h"

namespace tarq::fpsim {
namespace {

constexpr long long kBlankItem = 255;

Outcome ok(std::string reply = {}) {
    return {0, std::move(reply)};
}

// "printout;item$w" arguments, or "printout;item;1$w" in the attribute form: one numbered item
// of the open printout. The roll shows the item number ("*" for the attribute form) and each
// argument on its own line, later ones indented; item 255 is a blank line.
Outcome printoutItem(CommandContext& ctx, const Command& c) {
    const bool attribute = c.params.size() == 3;
    const auto printout = c.number(0), item = c.number(1);
    if (!printout || !item || *item < 0 || *item > kBlankItem || (attribute && c.number(2) != 1))
        return ctx.fail(Fault::BadParam);
    if (ctx.state.nonFiscal.open != printout) return ctx.fail(Fault::NotNow);
    FieldReader fields(c.body);
    std::vector<std::string> args;
    while (auto text = fields.text())
        args.push_back(ctx.roll.fromPrinter(*text));
    if (!fields.rest().empty() || (*item == kBlankItem && !args.empty()))
        return ctx.fail(Fault::ExtraText);
    if (*item == kBlankItem) {
        ctx.roll.line("");
        return ok();
    }
    const std::string label = "[" + std::to_string(*item) + (attribute ? "*]" : "]");
    if (args.empty()) args.emplace_back();
    ctx.roll.line(args[0].empty() ? label : label + " " + args[0]);
    for (std::size_t i = 1; i < args.size(); ++i)
        ctx.roll.line(std::string(label.size() + 1, ' ') + args[i]);
    return ok();
}

// Items go to the open printout; opening ("0;printout;header") and closing ("1;printout;s;n")
// are the family's.
Outcome printout(CommandContext& ctx, const Command& c) {
    const bool item = c.params.size() == 2 || (c.params.size() == 3 && c.number(0) != 0);
    return item ? printoutItem(ctx, c) : ctx.inherited(c);
}

// "99#i" / "99#d" amount "/" [login lines]: cash paid into or out of the euro drawer, checked
// and printed as the family's cash movement.
Outcome euroCash(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 1) return ctx.fail(Fault::ParamCount);
    Command local = c;
    local.params.clear();
    auto& s = ctx.state;
    std::swap(s.totals.cash, s.euro.cash);
    const auto outcome = ctx.inherited(local);
    std::swap(s.totals.cash, s.euro.cash);
    return outcome;
}

using K = CommandKind;
using S = StatusItem;

// The family's checked status with the RAM-reset count in the spare field; the last amount is
// the cash, the euro cash or the open receipt's deposits.
constexpr std::array<StatusField, 13> infoLayout(StatusItem last) {
    return {{
        {S::Text, "2#X"},
        {S::LastError, ";"},
        {S::Fiscal, ";"},
        {S::ReceiptOpen, ";"},
        {S::LastReceiptOk, ";"},
        {S::ReceiptNumber, ";"},
        {S::Text, "0;"},
        {S::LastRecordDate, "/"},
        {S::TaxRates, "/"},
        {S::ReceiptNumber, "/"},
        {S::DailyTotals, "/"},
        {last, "/"},
        {S::UniqueNumber, ""},
    }};
}

constexpr auto kPrinterInfo = infoLayout(S::Cash);
constexpr auto kEuroInfo = infoLayout(S::EuroCash);
constexpr auto kReceiptInfo = infoLayout(S::Deposits);

struct InfoReply {
    long long selector;
    std::span<const StatusField> layout;
};
constexpr InfoReply kInfoReplies[] = {{23, kPrinterInfo}, {99, kEuroInfo}, {22, kReceiptInfo}};

// "23#s", "99#s", "22#s": the information reply its selector names, ended by its check code.
Outcome information(CommandContext& ctx, const Command& c) {
    for (const auto& info : kInfoReplies) {
        if (c.number(0) != info.selector) continue;
        const auto status = writeFullStatus(info.layout, ctx.state);
        return ok(status + wire::checkCode(status));
    }
    return ctx.fail(Fault::BadParam);
}

// clang-format off
constexpr CommandRow kCommands[] = {
    // code  selector      kind          open text  handler
    {"$w",   std::nullopt, K::Printing,  false,     printout},
    {"#i",   99,           K::Printing,  false,     euroCash},
    {"#d",   99,           K::Printing,  false,     euroCash},
    {"#s",   22,           K::Query,     false,     information},
    {"#s",   23,           K::Query,     false,     information},
    {"#s",   99,           K::Query,     false,     information},
};
// clang-format on

}  // namespace

ModelTables zunoPlTables() {
    return {kCommands, {}, {}, true};
}

}  // namespace tarq::fpsim
