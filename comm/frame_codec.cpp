/*
 * Builds and finds the three frame kinds of the printer wire: command frames with a XOR check
 * code, envelopes with a 16-bit sum, and taxi frames with their own XOR check. Each finder uses
 * findSpan to locate the first start marker and the stop after it in the receive buffer. It
 * returns offsets so the caller can drop what it consumed, and it reports a bad check without
 * rejecting the unit. frameCommand picks the builder for a connection's framing, and replyEnd
 * gives the byte sequence the matching reply ends with.
 */
#include "comm/frame_codec.h"

#include <cstdint>

#include "platform/text.h"

namespace tarq::wire {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string hex(unsigned value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    // Digits fill from the right and higher bits are dropped: hex(0x1A3, 2) is "A3".
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = kHexDigits[value & 0xF];
    return text;
}

bool isHexDigit(char c) {
    c = asciiUpper(c);
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The first unit that opens with `start` and is closed by `stop` after it: its begin and its end
// (one past `stop`); nothing while either marker is missing.
struct Span {
    std::size_t begin, end;
};
std::optional<Span> findSpan(std::string_view bytes, std::string_view start,
                             std::string_view stop) {
    const auto begin = bytes.find(start);
    if (begin == std::string_view::npos) return std::nullopt;
    // The stop is searched only after the whole start marker, so the ESC that opens ESC "P" cannot
    // be taken as the ESC of ESC "\".
    const auto close = bytes.find(stop, begin + start.size());
    if (close == std::string_view::npos) return std::nullopt;
    return Span{begin, close + stop.size()};
}

std::uint8_t xorOf(std::string_view bytes, std::uint8_t start) {
    for (char c : bytes)
        start ^= static_cast<std::uint8_t>(c);
    return start;
}

}  // namespace

std::string checkCode(std::string_view payload) {
    // Example: the payload "A" (0x41) gives 0xFF ^ 0x41 = 0xBE, "BE".
    return hex(xorOf(payload, 0xFF), 2);
}

std::string buildFrame(std::string_view payload, bool withCheckCode) {
    std::string frame{ESC, 'P'};
    frame += payload;
    if (withCheckCode) frame += checkCode(payload);
    frame += ESC;
    frame += '\\';
    return frame;
}

bool hasValidCheckCode(std::string_view payloadWithCode) {
    if (payloadWithCode.size() < 2) return false;
    auto digits = payloadWithCode.substr(payloadWithCode.size() - 2);
    if (!isHexDigit(digits[0]) || !isHexDigit(digits[1])) return false;
    return sameName(digits, checkCode(payloadWithCode.substr(0, payloadWithCode.size() - 2)));
}

std::optional<FoundFrame> findFrame(std::string_view bytes) {
    constexpr std::string_view kStart{"\x1bP", 2};
    constexpr std::string_view kEnd{"\x1b\\", 2};
    const auto span = findSpan(bytes, kStart, kEnd);
    if (!span) return std::nullopt;
    return FoundFrame{span->begin, span->end,
                      bytes.substr(span->begin + 2, span->end - span->begin - 4)};
}

std::string envelopeSum(std::string_view bytes) {
    unsigned sum = 0;
    for (char c : bytes)
        sum = (sum + static_cast<std::uint8_t>(c)) & 0xFFFF;
    return hex(sum, 4);
}

std::string wrapEnvelope(std::string_view data) {
    std::string env;
    env.reserve(data.size() + kEnvelopeOverhead);
    env += SOH;
    env += kEnvelopeHeader;
    env += STX;
    env += FS;
    env += "00T";
    env += data;
    env += ETX;
    // The sum covers everything after SOH up to and including ETX, and none of the sum digits or
    // EOT.
    env += envelopeSum(std::string_view(env).substr(1));
    env += EOT;
    return env;
}

std::string ackEnvelope() {
    return wrapEnvelope(std::string(1, ACK));
}
std::string nakEnvelope() {
    return wrapEnvelope(std::string(1, NAK));
}

std::optional<Envelope> findEnvelope(std::string_view bytes) {
    const auto span = findSpan(bytes, std::string_view(&SOH, 1), std::string_view(&EOT, 1));
    if (!span) return std::nullopt;
    Envelope env;
    env.begin = span->begin;
    env.end = span->end;
    auto whole = bytes.substr(env.begin, env.end - env.begin);
    // A stretch shorter than the fixed parts leaves data and both sums empty.
    if (whole.size() < kEnvelopeOverhead) return env;  // too short: sumOk stays false
    env.receivedSum = std::string(whole.substr(whole.size() - 5, 4));
    // Covers the same bytes as in wrapEnvelope, from after SOH through the byte just before the
    // four sum digits.
    env.computedSum = envelopeSum(whole.substr(1, whole.size() - 6));
    env.sumOk = sameName(env.receivedSum, env.computedSum);
    auto rest = whole.substr(kEnvelopePrefixLength);
    // Without an ETX in the rest, the data runs to the end of the stretch and takes in the sum
    // digits.
    env.data = std::string(rest.substr(0, rest.find(ETX)));
    return env;
}

std::string buildTaxiFrame(std::string_view payload, bool withCr) {
    std::string frame(1, STX);
    if (withCr) frame += CR;
    frame += payload;
    // Unlike the command check code, this XOR starts from 0 and covers STX and the CR too. An
    // empty payload with CR gives 0x02 ^ 0x0D = 0x0F, "0F".
    frame += hex(xorOf(frame, 0), 2);
    frame += ETX;
    return frame;
}

std::optional<TaxiFrame> findTaxiFrame(std::string_view bytes) {
    const auto span = findSpan(bytes, std::string_view(&STX, 1), std::string_view(&ETX, 1));
    if (!span) return std::nullopt;
    TaxiFrame frame;
    frame.begin = span->begin;
    frame.end = span->end;
    auto inner = bytes.substr(frame.begin, frame.end - 1 - frame.begin);  // STX ... check digits
    // STX plus two check digits is the least that can be checked; anything shorter keeps checkOk
    // false and the payload empty.
    if (inner.size() < 3) return frame;
    auto covered = inner.substr(0, inner.size() - 2);
    frame.checkOk = sameName(inner.substr(inner.size() - 2), hex(xorOf(covered, 0), 2));
    auto payload = covered.substr(1);
    // Only one leading CR is dropped, whether or not the frame was built with one.
    if (!payload.empty() && payload.front() == CR) payload.remove_prefix(1);
    frame.payload = std::string(payload);
    return frame;
}

std::string frameCommand(Framing framing, std::string_view payload, bool withCheckCode,
                         bool withFrame, bool taxiCr) {
    if (framing == Framing::RavelinTaxi)
        return withFrame ? buildTaxiFrame(payload, taxiCr) : std::string(payload);
    std::string bytes = withFrame
                            ? buildFrame(payload, withCheckCode)
                            : std::string(payload) + (withCheckCode ? checkCode(payload) : "");
    return framing == Framing::HuginSveda ? wrapEnvelope(bytes) : bytes;
}

std::string_view replyEnd(Framing framing) {
    switch (framing) {
        case Framing::HuginSveda:
            return std::string_view(&EOT, 1);
        case Framing::RavelinTaxi:
            return std::string_view(&ETX, 1);
        // Posnet replies end with the command frame's ESC "\", as does any value outside the
        // enumeration.
        case Framing::Posnet:
            break;
    }
    return "\x1b\\";
}

}  // namespace tarq::wire
