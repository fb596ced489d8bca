#pragma once
// Whether the command just sent was done, judged as the engine's error-handling type says.
#include <optional>
#include <string>

#include "service/cli/console_view.h"
#include "service/engine/kr270.h"

namespace tarq::cli {

// The printer's error text (system code page) when the command was not done, nullopt when it
// was. `sent` is what the sending call returned. With error-handling type 0 (`typeZero`) and on a
// parallel link, which cannot be read, nothing is asked after the command: the write is the
// result. Link failures come as EKR270CommError.
std::optional<std::string> commandFailure(engine::TKR270& kr, const ConsoleView& view, bool sent,
                                          bool typeZero);

}  // namespace tarq::cli
