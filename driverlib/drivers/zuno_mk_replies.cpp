/*
 * Parses printer replies that arrive as one frame. Each parser finds the frame with
 * wire::findFrame and takes the body text after its reply code. It then reads that text with
 * ReplyTokenizer as '/'-ended fields, and the authorization state also as CR-ended lines.
 */
#include "driverlib/drivers/zuno_mk_replies.h"

#include "comm/frame_codec.h"
#include "comm/reply_tokenizer.h"
#include "driverlib/protocol/wire_format.h"

using tarq::comm::ReplyTokenizer;

namespace tarq {

namespace {

// The frame's text after its reply code; nothing when there is no frame or no such code.
std::optional<std::string_view> AfterCode(std::string_view reply, std::string_view code) {
    const auto frame = wire::findFrame(reply);
    if (!frame) return std::nullopt;
    // find matches the code anywhere in the frame body, not only at its start; parsing resumes
    // right after the match.
    const auto at = frame->body.find(code);
    if (at == std::string_view::npos) return std::nullopt;
    return frame->body.substr(at + code.size());
}

std::optional<Currency> LeadingAmount(std::string_view reply, std::string_view code) {
    const auto body = AfterCode(reply, code);
    if (!body) return std::nullopt;
    ReplyTokenizer fields(*body);
    std::string amount;
    // The amount is the first '/'-ended field, so a body without such a field gives nullopt before
    // Currency parsing is tried.
    if (!fields.tryNext("/", amount)) return std::nullopt;
    return Currency::tryParse(amount);
}

}  // namespace

std::optional<Currency> ParseExchangeRateReply(std::string_view reply) {
    return LeadingAmount(reply, "#M");
}

std::optional<Currency> ParseOpenReceiptAmountReply(std::string_view reply) {
    return LeadingAmount(reply, "#R");
}

std::optional<AuthorizationState> ParseAuthorizationStateReply(std::string_view reply) {
    const auto body = AfterCode(reply, "#A");
    if (!body) return std::nullopt;
    ReplyTokenizer fields(*body);
    std::string state, error;
    if (!fields.tryNext("/", state) || !fields.tryNext("/", error)) return std::nullopt;
    AuthorizationState out;
    // Both fields must be present. A field that is present but not a number becomes -1 instead of
    // rejecting the whole reply.
    out.stateCode = ParseWireInt(state).value_or(-1);
    out.errorCode = ParseWireInt(error).value_or(-1);
    std::string line;
    // Lines are collected until tryNext finds no further CR-ended field.
    while (fields.tryNext("\r", line))
        out.lines.push_back(line);
    return out;
}

}  // namespace tarq
