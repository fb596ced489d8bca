#pragma once
// Byte-level framing shared by both ends of the printer wire: command frames with their XOR check
// code, the HUGIN SVEDA envelope with its 16-bit sum, and the RAVELIN TAXI frame. Pure functions
// on byte strings, so the control's protocol layer and the virtual printer cannot drift apart.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarq::wire {

inline constexpr char SOH = 0x01;
inline constexpr char STX = 0x02;
inline constexpr char ETX = 0x03;
inline constexpr char EOT = 0x04;
inline constexpr char ENQ = 0x05;
inline constexpr char ACK = 0x06;
inline constexpr char BEL = 0x07;
inline constexpr char CR = 0x0D;
inline constexpr char DLE = 0x10;
inline constexpr char NAK = 0x15;
inline constexpr char ESC = 0x1B;
inline constexpr char FS = 0x1C;

// ---- Command frame: ESC "P" payload [check code] ESC "\" ----

// XOR of the payload bytes starting from 0xFF, as two upper-case hex digits ("FF" when empty).
std::string checkCode(std::string_view payload);
std::string buildFrame(std::string_view payload, bool withCheckCode);

// True when the last two characters of `payloadWithCode` are hex digits (either case) equal to
// the check code of everything before them.
bool hasValidCheckCode(std::string_view payloadWithCode);

struct FoundFrame {
    std::size_t begin = 0;  // offset of ESC "P"
    std::size_t end = 0;    // offset just past ESC "\"
    std::string_view body;  // between "P" and ESC "\" (check code included when present)
};
// The first complete frame in `bytes`, or nothing when no ESC "P" ... ESC "\" is complete yet.
std::optional<FoundFrame> findFrame(std::string_view bytes);

// ---- HUGIN SVEDA envelope ----

inline constexpr std::string_view kEnvelopeHeader = "DruvexHS v.4.30   ";
inline constexpr std::size_t kEnvelopePrefixLength = 24;  // SOH, header, STX, FS, "00T"
inline constexpr std::size_t kEnvelopeOverhead = 30;      // prefix, ETX, four sum digits, EOT

// 16-bit sum as four upper-case hex digits.
std::string envelopeSum(std::string_view bytes);
std::string wrapEnvelope(std::string_view data);
std::string ackEnvelope();
std::string nakEnvelope();

struct Envelope {
    std::size_t begin = 0;  // offset of SOH (bytes before it are noise)
    std::size_t end = 0;    // offset just past EOT
    std::string data;       // after the 24-byte prefix up to the first ETX
    bool sumOk = false;
    std::string receivedSum;  // the four characters before EOT, as received
    std::string computedSum;
    // An acknowledgement envelope: its 25th byte is ACK or NAK.
    bool isAck() const { return !data.empty() && data[0] == ACK; }
    bool isNak() const { return !data.empty() && data[0] == NAK; }
    bool isAcknowledgement() const { return isAck() || isNak(); }
};
// The first envelope in `bytes` that ends with EOT; noise before SOH is skipped. A stretch from
// SOH to EOT that is too short to hold the envelope's fixed parts is reported with sumOk false.
std::optional<Envelope> findEnvelope(std::string_view bytes);

// ---- RAVELIN TAXI frame: STX [CR] payload XOR-from-0 ETX ----

std::string buildTaxiFrame(std::string_view payload, bool withCr);

struct TaxiFrame {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string payload;  // without the leading CR
    bool checkOk = false;
};
std::optional<TaxiFrame> findTaxiFrame(std::string_view bytes);

// ---- A command in the connection's variant ----

enum class Framing { Posnet = 0, HuginSveda = 1, RavelinTaxi = 2 };

// The bytes to send for `payload`: the command frame (with its check code when asked), that frame
// inside an envelope, or the taxi frame with its own check (which replaces the check code).
// Without `withFrame` the payload goes bare, with the command check code when asked, and is still
// enveloped in the HUGIN SVEDA variant. `taxiCr` false leaves the CR out of a taxi frame.
std::string frameCommand(Framing framing, std::string_view payload, bool withCheckCode,
                         bool withFrame, bool taxiCr = true);
// The bytes a reply in that variant ends with.
std::string_view replyEnd(Framing framing);

}  // namespace tarq::wire
