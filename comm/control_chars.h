#pragma once
// Readable text for byte strings ("<ESC>P1#e<ESC>\") and back, and the hexadecimal parsers
// behind the "<#$hh>" escapes.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarq::comm {

class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bytes below 0x20 by their names, bytes above 'z' as "<#$hh>", everything else unchanged.
std::string controlCharsToText(const std::string& bytes);
// The reverse: names become their bytes, "<#$hh>" the byte hh; an escape whose digits are not
// hexadecimal, or that has no closing '>', disappears.
std::string textToControlChars(const std::string& text);

// The service engine's own, shorter table of 22 names: other bytes below 0x20 are written as
// "<#$hh>" too, and reading back, a malformed escape loses only its first character.
std::string engineCharsToText(std::string_view bytes);
std::string textToEngineChars(std::string_view text);

// 0..15 for a hexadecimal digit of either case; EConvertError "Invalid hex char (#code)".
int hexDigitValue(char c);
// Optional leading '-'; EConvertError "Invalid hex string (digits)" for any other character.
std::int64_t hexToInt64(const std::string& text);

// Each byte as two upper-case hexadecimal digits ("A\r" -> "410D"), as tunnelled data travels.
std::string bytesToHex(std::string_view bytes);
// The reverse; EConvertError for an odd length or a character that is no hexadecimal digit.
std::string hexToBytes(std::string_view hex);

}  // namespace tarq::comm
