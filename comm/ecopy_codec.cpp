/*
 * Encodes and decodes electronic-copy packet data in its two encodings, escape-byte XOR or
 * hexadecimal text, as pure functions on byte strings.
 */
#include "comm/ecopy_codec.h"

namespace tarq::wire {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool needsEscape(unsigned char c) {
    return c < 0x20 || c == static_cast<unsigned char>(kECopyEscape) || c == '\\';
}

}  // namespace

std::optional<std::string> decodeECopyData(int encoding, std::string_view data) {
    std::string out;
    // Hexadecimal text yields half as many bytes; encoding 1 yields at most as many as it reads.
    out.reserve(encoding == 2 ? data.size() / 2 : data.size());
    if (encoding == 1) {
        for (std::size_t i = 0; i < data.size(); ++i) {
            // The escape consumes the next byte as well, so 0x86 0x86 decodes to 0xA6.
            if (data[i] == kECopyEscape && i + 1 < data.size())
                out.push_back(static_cast<char>(data[++i] ^ 0x20));
            else
                out.push_back(data[i]);
        }
        return out;
    }
    // Digits of either case are accepted, although encodeECopyData writes only upper case.
    if (encoding != 2 || data.size() % 2 != 0) return std::nullopt;
    for (std::size_t i = 0; i < data.size(); i += 2) {
        const int high = hexValue(data[i]), low = hexValue(data[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
    }
    return out;
}

std::string encodeECopyData(int encoding, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Any encoding other than 2 is written with the encoding-1 escapes.
        if (encoding == 2) {
            out.push_back(kDigits[u >> 4]);
            out.push_back(kDigits[u & 0x0F]);
        } else if (needsEscape(u)) {
            out.push_back(kECopyEscape);
            // The XOR is its own inverse, so decodeECopyData restores the byte: '\' (0x5C) goes
            // out as 0x86 0x7C.
            out.push_back(static_cast<char>(u ^ 0x20));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace tarq::wire
