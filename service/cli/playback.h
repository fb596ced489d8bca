#pragma once
// `fpservice play`: a recorded operation list (".opr") or one control sequence (".seq") sent
// through the engine without windows.
#include <atomic>
#include <optional>
#include <ostream>
#include <string>

#include "service/cli/console_view.h"
#include "service/engine/kr270.h"
#include "service/sequences/sequence.h"

namespace tarq::cli {

// The operations of an ".seq" file (one, named after the file) or of any other file read as an
// operation list. Throws std::runtime_error when it cannot be read whole.
sequences::TSequences loadPlayList(const std::string& path);

struct PlayResult {
    enum Kind { Done, Refused, Stopped } kind = Done;
    // Refused: "operation n of m, name: the printer's error text" (system code page).
    std::string failure;
};

// Sends each operation after its delay (at most sequences::kLongestPlayDelay, with a line
// saying so when the stored one is longer) and checks it as the engine's error mode says
// (`typeZero`: error-handling type 0, nothing checked), writing "operation n of m, name" lines
// to `progress` (UTF-8); then asks the printer's status byte, as the player does at the end.
// Stops at the first refusal, or at once, even within a delay, when `stop` is set.
PlayResult playOperations(engine::TKR270& kr, const ConsoleView& view,
                          const sequences::TSequences& list, std::ostream& progress,
                          bool typeZero, const std::atomic<bool>& stop);

}  // namespace tarq::cli
