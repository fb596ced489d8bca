#pragma once
// What the hub daemon and its clients say to each other over the hub's Unix socket. Every
// message is a frame: a 32-bit little-endian length, then the body. A request body is an
// operation code and its arguments; a reply body is a result byte (0 done, 1 refused with a
// text) and the results. Integers are 32-bit little-endian, texts a length and their bytes.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarq::hub {

enum class Op : std::uint8_t {
    Connect = 1,      // i32 channel, str channel name, u8 master, str link name → u8 linked
    Disconnect,       // link → -
    GetChannel,       // i32 index → i32 channel id (refused for a bad index)
    GetChannelCount,  // → i32
    GetChannelName,   // i32 channel → str
    GetSlaveCount,    // i32 channel → i32 bytes waiting for the slave
    GetMasterCount,   // i32 channel → i32 bytes waiting for the master
    ReadByte,         // link → u8 delivered, u8 byte
    ReadText,         // link, i32 count (-1 all) → u8 delivered, str
    WriteString,      // link, str → u8 accepted
    Reset,            // link → -
    WaitForInput,     // link, i32 ms → i32 bytes waiting (0 when the time ran out)
    // Waits like WaitForInput and takes what came in the same reply, so that a reader costs
    // the daemon one request per reply instead of two.
    ReadWait,  // link, i32 ms, i32 count (-1 all) → u8 delivered, str (empty when the time ran out)
};

// The largest frame either side accepts; a longer one ends the connection.
constexpr std::uint32_t kMaxFrame = 1u << 20;

}  // namespace tarq::hub

namespace tarq::comm {

// The hub failed, refused, answered nonsense or went away.
class EHubError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tarq::comm

namespace tarq::hub {

// A message that breaks the format.
class ProtocolError : public comm::EHubError {
public:
    using EHubError::EHubError;
};

class Writer {
public:
    Writer& u8(std::uint8_t v);
    Writer& i32(std::int32_t v);
    Writer& str(std::string_view s);
    // The body with its length in front.
    std::string frame() const;
    const std::string& body() const { return body_; }

private:
    std::string body_;
};

// Reads a body; ProtocolError when it ends early.
class Reader {
public:
    explicit Reader(std::string_view body) : rest_(body) {}
    std::uint8_t u8();
    std::int32_t i32();
    std::string str();
    bool atEnd() const { return rest_.empty(); }

private:
    std::string_view take(std::size_t n);
    std::string_view rest_;
};

// A body with its length in front.
std::string frame(std::string_view body);

// Takes one complete frame body off the front of `buffer`; std::nullopt while incomplete.
// ProtocolError for a frame longer than kMaxFrame.
std::optional<std::string> takeFrame(std::string& buffer);

// $XDG_RUNTIME_DIR/tarqcommhub.sock, or /tmp/tarq-<uid>/tarqcommhub.sock when the variable is
// not set (the folder is created with mode 0700).
std::string socketPath();

}  // namespace tarq::hub
