#pragma once
// The "#v" version query every model of the family answers: "1#R", device, "/", version. The
// model's name is its device and version ("DRUVEX PL" "1.0"), which is how discovery names the
// model a port plays.
#include "tools/fpsim/command_context.h"

namespace tarq::fpsim {

Outcome versionReply(CommandContext& ctx, const Command& c);

}  // namespace tarq::fpsim
