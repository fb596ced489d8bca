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

// Ends a shift report with its receipt, aborted-receipt and void counts and clears the shift.
Outcome endShiftReport(CommandContext& ctx, Printouts& out, const std::vector<std::string>& counts);

}  // namespace tarq::fpsim
