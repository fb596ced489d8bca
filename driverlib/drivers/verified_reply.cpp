/*
 * Returns a framed reply's body without its last two characters, but only when the check code is
 * valid and the body starts with the prefix.
 */
#include "driverlib/drivers/verified_reply.h"

#include "comm/frame_codec.h"

namespace tarq {

std::optional<std::string_view> VerifiedReplyBody(std::string_view reply, std::string_view prefix) {
    const auto frame = wire::findFrame(reply);
    if (!frame || !wire::hasValidCheckCode(frame->body)) return std::nullopt;
    const auto body = frame->body.substr(0, frame->body.size() - 2);
    if (!body.starts_with(prefix)) return std::nullopt;
    return body;
}

}  // namespace tarq
