// Commands of the DRUVEX PL 2.0 printer, layered over DRUVEX PL 1.0: a sale line may carry a
// discount or surcharge of its own.
#include "tools/fpsim/command_context.h"
#include "tools/fpsim/field_reader.h"
#include "tools/fpsim/model_commands.h"
#include "tools/fpsim/printouts.h"

namespace tarq::fpsim {
namespace {

// Line discount kinds: amount off, percent off, amount on, percent on.
struct LineDiscountKind {
    bool percent;
    bool surcharge;
};
constexpr LineDiscountKind kLineDiscounts[] = {
    {false, false}, {true, false}, {false, true}, {true, true}};

// "line;kind$l" name, quantity, rate, price, value, then the discount "/".
Outcome discountedItem(CommandContext& ctx, const Command& c) {
    if (c.params.size() != 2) return ctx.inherited(c);
    const auto kind = c.number(1);
    if (!kind || *kind < 1 || *kind > 4) return ctx.fail(Fault::BadDiscount);
    const auto& how = kLineDiscounts[*kind - 1];
    const auto discountAt = c.body.find_last_of('/', c.body.size() < 2 ? 0 : c.body.size() - 2);
    if (c.body.empty() || c.body.back() != '/' || discountAt == std::string::npos)
        return ctx.fail(Fault::ParamCount);
    const auto discount = parseWireAmount(
        std::string_view(c.body).substr(discountAt + 1, c.body.size() - discountAt - 2));
    if (!discount || *discount <= Currency{}) return ctx.fail(Fault::BadDiscount);
    if (how.percent && *discount >= Currency::fromUnits(100)) return ctx.fail(Fault::BadDiscount);

    Command item = c;
    item.params.pop_back();
    item.body.resize(discountAt + 1);
    const auto valueAt = item.body.find_last_of('/', discountAt == 0 ? 0 : discountAt - 1);
    const auto value = parseWireAmount(std::string_view(item.body).substr(
        valueAt == std::string::npos ? 0 : valueAt + 1,
        discountAt - (valueAt == std::string::npos ? 0 : valueAt + 1)));
    if (!value) return ctx.fail(Fault::ParamCount);
    const Currency off = how.percent ? percentOf(*value, *discount) : *discount;
    if (!how.surcharge && off > *value) return ctx.fail(Fault::BadDiscount);

    auto& receipt = ctx.state.receipt;
    const auto outcome = ctx.inherited(item);
    if (outcome.error != 0) return outcome;
    const auto& line = receipt.open->lines().back();
    const Currency change = how.surcharge ? off : -off;
    receipt.open->adjust(line.rate, line.isVoid ? -change : change);
    ctx.roll.columns(std::string(how.surcharge ? "  NARZUT" : "  RABAT") +
                         (how.percent ? " " + discount->toText(',') + "%" : ""),
                     rollAmount(line.isVoid ? -change : change));
    return outcome;
}

using K = CommandKind;

// clang-format off
constexpr CommandRow kCommands[] = {
    // code  selector      kind          open text  handler
    {"$l",   std::nullopt, K::Printing,  false,     discountedItem},
};
// clang-format on

}  // namespace

ModelTables druvexPl2Tables() {
    return {kCommands, {}, {}};
}

}  // namespace tarq::fpsim
