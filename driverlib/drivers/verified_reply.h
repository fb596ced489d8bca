#pragma once
// Replies that carry their own check code: the whole frame ESC "P", body, two check digits,
// ESC "\". The frame marks are removed, the digits compared with the XOR check of the body and
// removed, and the body must begin with the prefix the command expects. Any step failing gives
// std::nullopt; the returned view points into `reply`.
#include <optional>
#include <string_view>

namespace tarq {

std::optional<std::string_view> VerifiedReplyBody(std::string_view reply, std::string_view prefix);

}  // namespace tarq
