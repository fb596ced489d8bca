#pragma once
// The printer's logic behind the wire: runs command payloads through the model's command table,
// keeps the last command's status and composes the status bytes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/fpsim/command_context.h"

namespace tarq::fpsim {

// Conditions outside the command that stop it from running.
struct CommandGate {
    bool offline = false;
    bool paperOut = false;
    std::optional<int> forcedError;  // answer with this native error instead of running
};

class PrinterEngine {
public:
    PrinterEngine(const PrinterModel& model, PaperRoll& roll,
                  PrinterClock::Source clockSource = localNow);

    // Runs one frame payload (check code included when sent) and returns the reply bodies in
    // the order the printer sends them: the error-code answer first in modes 2 and 3, then the
    // command's own reply.
    std::vector<std::string> runFrame(std::string_view payload, const CommandGate& gate = {});

    // Records a command that arrived damaged (bad frame check) as failed with the transmission
    // error; returns the error-code answer when the mode asks for one.
    std::vector<std::string> rejectDamaged();

    unsigned char enqStatus() const;

    // Starts the printer fiscalised with the given unique number (a ready-made desk printer).
    void fiscalise(const std::string& uniqueNumber);

    PrinterState& state() { return state_; }
    const PrinterState& state() const { return state_; }
    PrinterClock& clock() { return clock_; }
    // The native error of the last frame run: 0 when it was carried out.
    int lastOutcome() const { return lastOutcome_; }
    const PrinterModel& model() const { return model_; }

private:
    Outcome run(std::string_view payload, const CommandGate& gate, const CommandRow*& row);
    std::vector<std::string> finish(const Outcome& outcome, const CommandRow* row);

    const PrinterModel& model_;
    PaperRoll& roll_;
    PrinterClock clock_;
    PrinterState state_;
    int lastOutcome_ = 0;
};

}  // namespace tarq::fpsim
