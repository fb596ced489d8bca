/*
 * Finds the row that answers a command. It also lets a handler pass a command on to the next row
 * that answers the same code and first parameter, so models can layer their steps over their
 * parent's.
 */
#include "tools/fpsim/command_context.h"

namespace tarq::fpsim {

const CommandRow* findRow(std::span<const CommandRow> commands, std::string_view code,
                          std::optional<long long> first, std::size_t from) {
    for (std::size_t i = from; i < commands.size(); ++i) {
        const auto& row = commands[i];
        // A row without a selector matches any first parameter. A row with one matches only an
        // equal value, so a command with no first parameter reaches only selector-less rows.
        if (row.code == code && (!row.selector || row.selector == first)) return &row;
    }
    return nullptr;
}

Outcome CommandContext::inherited(const Command& command) {
    const auto& rows = model.commands;
    // The search starts just after the running row. At top level, when no row is running, it
    // covers the whole table.
    const std::size_t from = row ? static_cast<std::size_t>(row - rows.data()) + 1 : 0;
    const auto* next = findRow(rows, command.code, command.number(0), from);
    if (!next) return fail(Fault::UnknownCommand);
    // The running row is swapped in for the call and restored afterwards. A nested inherited call
    // then continues below its own row, and the caller's later calls still start after the
    // caller's row.
    const auto* running = row;
    row = next;
    auto outcome = next->handler(*this, command);
    row = running;
    return outcome;
}

}  // namespace tarq::fpsim
