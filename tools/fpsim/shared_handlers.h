#pragma once
// Handlers that more than one model's command file puts in its table.
#include <string>
#include <vector>

#include "tools/fpsim/command_context.h"
#include "tools/fpsim/printouts.h"

namespace tarq::fpsim {

// "type#o" from "/" to "/": the periodic report over fiscal-memory records by number (1 = first).
Outcome periodicReportByNumbers(CommandContext& ctx, const Command& c);

// "6$d" value "/" [name CR quantity and unit CR]: a deposit taken; "7$d" takes one back;
// "10$d" returns a deposit to the customer, "11$d" takes that back.
Outcome depositItem(CommandContext& ctx, const Command& c);

// Runs a receipt close; when the receipt was a return, the amounts it added go to the return
// registers and leave the cash drawer instead.
template <class Close>
Outcome closeCountingReturns(CommandContext& ctx, Close close) {
    auto& s = ctx.state;
    const auto salesBefore = s.totals.daily;
    const auto cashBefore = s.totals.cash;
    const auto outcome = close();
    if (outcome.error != 0 || !s.receipt.isReturn) return outcome;
    auto& returns = s.totals.dailyReturns;
    for (std::size_t r = 0; r < salesBefore.size(); ++r) {
        returns[r] += s.totals.daily[r] - salesBefore[r];
        s.totals.shift[r] -= s.totals.daily[r] - salesBefore[r];
        s.totals.daily[r] = salesBefore[r];
    }
    const Currency total = s.totals.cash - cashBefore;
    s.totals.cash = total > cashBefore ? Currency{} : cashBefore - total;
    s.receipt.isReturn = false;
    return outcome;
}

// Ends a shift report with its receipt, aborted-receipt and void counts and clears the shift.
Outcome endShiftReport(CommandContext& ctx, Printouts& out, const std::vector<std::string>& counts);

}  // namespace tarq::fpsim
