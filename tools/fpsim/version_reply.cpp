/*
 * Answers the version query from the model's name, refusing any parameters.
 */
#include "tools/fpsim/version_reply.h"

namespace tarq::fpsim {

Outcome versionReply(CommandContext& ctx, const Command& c) {
    if (!c.params.empty()) return ctx.fail(Fault::ParamCount);
    const std::string_view name = ctx.model.name;
    // Splitting at the last space keeps inner spaces in the device: "AB CD 2.1" gives "1#RAB
    // CD/2.1", and "AB" gives "1#RAB/".
    const auto space = name.rfind(' ');
    const auto device = space == std::string_view::npos ? name : name.substr(0, space);
    const auto version = space == std::string_view::npos ? "" : name.substr(space + 1);
    return {0, "1#R" + std::string(device) + "/" + std::string(version)};
}

}  // namespace tarq::fpsim
