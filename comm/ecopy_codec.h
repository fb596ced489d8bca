#pragma once
// The data encodings of electronic-copy packets, shared by the driver that reads them and the
// virtual printer that serves them. Encoding 1 sends bytes as they are, except that the byte
// 0x86 announces a byte to be XORed with 0x20 (0x86 0x2A stands for LF); encoding 2 is
// hexadecimal text, two characters per byte.
#include <optional>
#include <string>
#include <string_view>

namespace tarq::wire {

inline constexpr char kECopyEscape = '\x86';

// std::nullopt for an encoding other than 1 and 2, or hexadecimal text that is odd or not hex.
// A lone 0x86 at the end of encoding-1 data is kept as it stands.
std::optional<std::string> decodeECopyData(int encoding, std::string_view data);
// Encoding 1 escapes every byte below 0x20, the escape byte itself, and the frame's "\".
std::string encodeECopyData(int encoding, std::string_view bytes);

}  // namespace tarq::wire
