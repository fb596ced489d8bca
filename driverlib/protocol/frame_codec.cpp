/*
 * Builds and finds three byte framings used on the wire. The first is an ESC "P" … ESC "\" frame
 * with an optional two-hex-digit XOR check code. The second is an SOH … EOT envelope with a
 * four-hex-digit 16-bit additive sum. The third is an STX … ETX "taxi" frame with a two-hex-digit
 * XOR check. Each finder scans a buffer for the first complete frame and returns its begin and
 * one-past-end offsets. A bad check or sum is reported in a flag rather than by failing the find.
 * Check digits are written in uppercase but compared ignoring case.
 */
#include "driverlib/protocol/frame_codec.h"

#include <cstdint>

namespace tarq::wire {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Writes the low `digits` hex digits of value, most significant first and zero padded, and drops
// higher bits: hex(0x1A5, 2) sets '5', shifts to 0x1A, sets 'A', giving "A5".
std::string hex(unsigned value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = kHexDigits[value & 0xF];
    return text;
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isHexDigit(char c) {
    c = upper(c);
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

std::uint8_t xorOf(std::string_view bytes, std::uint8_t start) {
    for (char c : bytes)
        start ^= static_cast<std::uint8_t>(c);
    return start;
}

}  // namespace

// XOR of every payload byte starting from 0xFF, so an empty payload gives "FF" and payload "1"
// (0x31) gives 0xFF ^ 0x31 = 0xCE, "CE".
std::string checkCode(std::string_view payload) {
    return hex(xorOf(payload, 0xFF), 2);
}

// The check code covers the payload only, not the ESC "P" that precedes it.
std::string buildFrame(std::string_view payload, bool withCheckCode) {
    std::string frame{ESC, 'P'};
    frame += payload;
    if (withCheckCode) frame += checkCode(payload);
    frame += ESC;
    frame += '\\';
    return frame;
}

// Takes the payload with its two trailing check digits still attached. Lowercase digits are
// accepted.
bool hasValidCheckCode(std::string_view payloadWithCode) {
    if (payloadWithCode.size() < 2) return false;
    auto digits = payloadWithCode.substr(payloadWithCode.size() - 2);
    if (!isHexDigit(digits[0]) || !isHexDigit(digits[1])) return false;
    return equalsIgnoringCase(digits,
                              checkCode(payloadWithCode.substr(0, payloadWithCode.size() - 2)));
}

// Returns nullopt both when no ESC "P" exists and when its terminator has not arrived yet. Any
// bytes before the start marker are left for the caller, who gets their extent through begin.
std::optional<FoundFrame> findFrame(std::string_view bytes) {
    constexpr std::string_view kStart{"\x1bP", 2};
    constexpr std::string_view kEnd{"\x1b\\", 2};
    auto begin = bytes.find(kStart);
    if (begin == std::string_view::npos) return std::nullopt;
    auto stop = bytes.find(kEnd, begin + 2);
    if (stop == std::string_view::npos) return std::nullopt;
    // end points past the ESC "\", and the payload excludes both markers.
    return FoundFrame{begin, stop + 2, bytes.substr(begin + 2, stop - begin - 2)};
}

// Byte sum kept modulo 65536: bytes 0x41, 0x42 give 0x83, written "0083".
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
    // The sum covers everything after SOH up to and including ETX. findEnvelope recomputes it over
    // that same span.
    env += envelopeSum(std::string_view(env).substr(1));
    env += EOT;
    return env;
}

// ACK and NAK travel as a one-byte data field inside a normal envelope, with header and sum.
std::string ackEnvelope() {
    return wrapEnvelope(std::string(1, ACK));
}
std::string nakEnvelope() {
    return wrapEnvelope(std::string(1, NAK));
}

// Matches the first SOH with the first EOT after it. A partial envelope without EOT gives nullopt.
std::optional<Envelope> findEnvelope(std::string_view bytes) {
    auto begin = bytes.find(SOH);
    if (begin == std::string_view::npos) return std::nullopt;
    auto eot = bytes.find(EOT, begin);
    if (eot == std::string_view::npos) return std::nullopt;
    Envelope env;
    env.begin = begin;
    env.end = eot + 1;
    auto whole = bytes.substr(begin, env.end - begin);
    // Even a too-short envelope reports its bounds, so the caller can step past it.
    if (whole.size() < kEnvelopeOverhead) return env;  // too short: sumOk stays false
    // The last five bytes are the four sum digits and EOT. Offset 1 with length size - 6 therefore
    // spans SOH + 1 through ETX.
    env.receivedSum = std::string(whole.substr(whole.size() - 5, 4));
    env.computedSum = envelopeSum(whole.substr(1, whole.size() - 6));
    env.sumOk = equalsIgnoringCase(env.receivedSum, env.computedSum);
    auto rest = whole.substr(kEnvelopePrefixLength);
    // Data runs from the fixed prefix to the first ETX.
    env.data = std::string(rest.substr(0, rest.find(ETX)));
    return env;
}

// The XOR starts from 0 and covers STX, the optional CR and the payload: STX (0x02) with payload
// "A" (0x41) gives 0x43, "43".
std::string buildTaxiFrame(std::string_view payload, bool withCr) {
    std::string frame(1, STX);
    if (withCr) frame += CR;
    frame += payload;
    frame += hex(xorOf(frame, 0), 2);
    frame += ETX;
    return frame;
}

// Matches the first STX with the first ETX after it.
std::optional<TaxiFrame> findTaxiFrame(std::string_view bytes) {
    auto begin = bytes.find(STX);
    if (begin == std::string_view::npos) return std::nullopt;
    auto etx = bytes.find(ETX, begin);
    if (etx == std::string_view::npos) return std::nullopt;
    TaxiFrame frame;
    frame.begin = begin;
    frame.end = etx + 1;
    auto inner = bytes.substr(begin, etx - begin);  // STX ... check digits
    // Fewer than three bytes cannot hold STX plus two check digits. The frame keeps its bounds
    // with checkOk false and an empty payload.
    if (inner.size() < 3) return frame;
    auto covered = inner.substr(0, inner.size() - 2);
    frame.checkOk = equalsIgnoringCase(inner.substr(inner.size() - 2), hex(xorOf(covered, 0), 2));
    auto payload = covered.substr(1);
    // One leading CR is removed, matching what buildTaxiFrame inserts when withCr is set.
    if (!payload.empty() && payload.front() == CR) payload.remove_prefix(1);
    frame.payload = std::string(payload);
    return frame;
}

}  // namespace tarq::wire
