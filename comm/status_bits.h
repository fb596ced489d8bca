#pragma once
// The one-byte answers to the ENQ and DLE polls, as both ends of the wire read and write them.
// ENQ: 0 1 1 FSK CMD PAR TRF (fiscal, last command done, receipt open, last receipt done).
// DLE: 0 1 1 1 ONL PE ERR (on-line, paper out, mechanism error).
// A byte without its marker bits is line noise, not a status.
#include <cstdint>
#include <optional>

namespace tarq::wire {

inline constexpr std::uint8_t kEnqMarker = 0x60;
inline constexpr std::uint8_t kEnqFiscal = 0x08;
inline constexpr std::uint8_t kEnqCommandOk = 0x04;
inline constexpr std::uint8_t kEnqReceiptOpen = 0x02;
inline constexpr std::uint8_t kEnqLastReceiptOk = 0x01;
inline constexpr int kEnqFlagCount = 4;  // the flags sit in the low bits

inline constexpr std::uint8_t kDleMarker = 0x70;
inline constexpr std::uint8_t kDleOnline = 0x04;
inline constexpr std::uint8_t kDlePaperOut = 0x02;
inline constexpr std::uint8_t kDleError = 0x01;
inline constexpr int kDleFlagCount = 3;

struct EnqStatus {
    bool fiscal = false;         // FSK
    bool commandOk = false;      // CMD
    bool receiptOpen = false;    // PAR
    bool lastReceiptOk = false;  // TRF
};

struct DleStatus {
    bool online = false;    // ONL
    bool paperOut = false;  // PE
    bool error = false;     // ERR
};

constexpr std::optional<EnqStatus> decodeEnqStatus(std::uint8_t byte) {
    if ((byte & kEnqMarker) != kEnqMarker) return std::nullopt;
    return EnqStatus{(byte & kEnqFiscal) != 0, (byte & kEnqCommandOk) != 0,
                     (byte & kEnqReceiptOpen) != 0, (byte & kEnqLastReceiptOk) != 0};
}

constexpr std::uint8_t encodeEnqStatus(const EnqStatus& status) {
    return static_cast<std::uint8_t>(kEnqMarker | (status.fiscal ? kEnqFiscal : 0) |
                                     (status.commandOk ? kEnqCommandOk : 0) |
                                     (status.receiptOpen ? kEnqReceiptOpen : 0) |
                                     (status.lastReceiptOk ? kEnqLastReceiptOk : 0));
}

constexpr std::optional<DleStatus> decodeDleStatus(std::uint8_t byte) {
    if ((byte & kDleMarker) != kDleMarker) return std::nullopt;
    return DleStatus{(byte & kDleOnline) != 0, (byte & kDlePaperOut) != 0, (byte & kDleError) != 0};
}

constexpr std::uint8_t encodeDleStatus(const DleStatus& status) {
    return static_cast<std::uint8_t>(kDleMarker | (status.online ? kDleOnline : 0) |
                                     (status.paperOut ? kDlePaperOut : 0) |
                                     (status.error ? kDleError : 0));
}

// The CMD bit of an ENQ answer read as it comes, marker bits unchecked.
constexpr bool enqCommandOk(std::uint8_t byte) {
    return (byte & kEnqCommandOk) != 0;
}

}  // namespace tarq::wire
