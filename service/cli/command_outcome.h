#pragma once
// Whether the command just sent was done, judged as the engine's error-handling type says.
#include <optional>
#include <string>

#include "service/cli/console_view.h"
#include "service/engine/kr270.h"

namespace tarq::cli {

// The printer's error text (system code page) when the command was not done, nullopt when it
// was. `sent` is what the sending call returned. Link failures come as EKR270CommError.
std::optional<std::string> commandFailure(engine::TKR270& kr, const ConsoleView& view, bool sent);

}  // namespace tarq::cli
