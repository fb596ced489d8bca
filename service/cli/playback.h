#pragma once
// `fpservice play`: a recorded operation list (".opr") or one control sequence (".seq") sent
// through the engine without windows.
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

// Sends each operation after its delay and checks it as the engine's error mode says, writing
// "operation n of m, name" lines to `progress` (UTF-8). Stops at the first failure and returns
// "operation n of m, name: the printer's error text" (system code page).
std::optional<std::string> playOperations(engine::TKR270& kr, const ConsoleView& view,
                                          const sequences::TSequences& list,
                                          std::ostream& progress);

}  // namespace tarq::cli
