/*
 * Encodes and decodes the hub wire format. Writer appends little-endian fields to a body string,
 * Reader consumes fields from a view of a body and throws ProtocolError when it runs short, and
 * takeFrame cuts complete frames off a received byte stream. Reader only holds a view, so the body
 * it reads must outlive it.
 */
#include "comm/hub_protocol.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/xdg.h"

namespace tarq::hub {

Writer& Writer::u8(std::uint8_t v) {
    body_ += static_cast<char>(v);
    return *this;
}

Writer& Writer::i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    // Least significant byte first: 0x01020304 is stored as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        body_ += static_cast<char>((u >> shift) & 0xFF);
    return *this;
}

Writer& Writer::str(std::string_view s) {
    i32(static_cast<std::int32_t>(s.size()));
    body_.append(s);
    return *this;
}

std::string Writer::frame() const {
    return hub::frame(body_);
}

std::string frame(std::string_view body) {
    Writer length;
    length.i32(static_cast<std::int32_t>(body.size()));
    return length.body() + std::string(body);
}

std::string_view Reader::take(std::size_t n) {
    if (rest_.size() < n) throw ProtocolError("hub message ends early");
    const std::string_view part = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return part;
}

std::uint8_t Reader::u8() {
    return static_cast<std::uint8_t>(take(1)[0]);
}

std::int32_t Reader::i32() {
    const std::string_view b = take(4);
    std::uint32_t u = 0;
    // Rebuilds the value from the last byte down, reversing Writer::i32.
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | static_cast<std::uint8_t>(b[i]);
    return static_cast<std::int32_t>(u);
}

std::string Reader::str() {
    const std::int32_t n = i32();
    if (n < 0) throw ProtocolError("hub message has a negative length");
    return std::string(take(static_cast<std::size_t>(n)));
}

std::optional<std::string> takeFrame(std::string& buffer) {
    if (buffer.size() < 4) return std::nullopt;
    // Reads only the first four bytes. The length is taken as unsigned, so a negative length
    // becomes a huge value and fails the kMaxFrame check.
    const auto length = static_cast<std::uint32_t>(Reader(buffer).i32());
    if (length > kMaxFrame) throw ProtocolError("hub message too long");
    if (buffer.size() < 4 + length) return std::nullopt;
    std::string body = buffer.substr(4, length);
    buffer.erase(0, 4 + length);
    return body;
}

std::string socketPath() {
    if (const std::string runtime = xdgFolder(XdgFolder::Runtime); !runtime.empty())
        return runtime + "/tarqcommhub.sock";
    const std::string dir = "/tmp/tarq-" + std::to_string(::getuid());
    ::mkdir(dir.c_str(), 0700);
    return dir + "/tarqcommhub.sock";
}

}  // namespace tarq::hub
