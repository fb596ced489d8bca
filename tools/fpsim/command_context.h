#pragma once
// What a command handler works on, and how it refuses a command or hands it to the model below.
#include "tools/fpsim/paper_roll.h"
#include "tools/fpsim/printer_clock.h"
#include "tools/fpsim/printer_model.h"
#include "tools/fpsim/printer_state.h"

namespace tarq::fpsim {

// The row of `commands` answering the code and first parameter, searched from `from` on.
const CommandRow* findRow(std::span<const CommandRow> commands, std::string_view code,
                          std::optional<long long> first, std::size_t from = 0);

class CommandContext {
public:
    PrinterState& state;
    PaperRoll& roll;
    PrinterClock& clock;
    const PrinterModel& model;
    const CommandRow* row = nullptr;  // the row now running

    // The command refused with this model's number for the fault.
    Outcome fail(Fault fault) const { return {model.native(fault), {}}; }

    // Runs the command as the model below the running row would: the next row answering it.
    // A model changes what its parent does by calling this around its own steps.
    Outcome inherited(const Command& command);
};

}  // namespace tarq::fpsim
