#pragma once
// Closing a receipt: the host's total checked against the printer's own, the payments against
// what is due, then the registers and the drawer updated and the close printed. Each close form
// ("$e", "$x", "$y") reads its own fields and settles here.
#include <optional>
#include <string>
#include <vector>

#include "tools/fpsim/command_context.h"
#include "tools/fpsim/printouts.h"

namespace tarq::fpsim {

struct Settlement {
    Currency percent;                // discount (positive) or surcharge (negative) in percent
    Currency amountOff;              // or as an amount
    Currency total;                  // the host's total after the discount
    Currency cash;                   // nothing paid at all: paid exactly, in cash
    std::vector<ClosingLine> forms;  // payment forms other than cash
    std::optional<Currency> change;  // the host's change, checked when given
    Currency depositsTaken;
    Currency depositsReturned;
    std::vector<ClosingLine> deposits;  // as printed
    std::string cashier;                // printer code page
    std::string footer;                 // printer code page, lines ended by CR
};

Outcome settle(CommandContext& ctx, const Settlement& in);

}  // namespace tarq::fpsim
