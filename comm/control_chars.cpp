/*
 * Converts byte strings to readable text with named control characters and "<#$hh>" escapes, and
 * back again. There are two variants, which differ in their name tables and in how strictly they
 * parse. Both forward directions go through bytesToText. The engine variant reads back with one
 * left-to-right scan, the other by search-and-replace over the whole string. The hexadecimal
 * helpers serve both escape readers and the plain hex coding of byte strings, and report bad input
 * by throwing EConvertError.
 */
#include "comm/control_chars.h"

#include <cctype>
#include <span>

namespace tarq::comm {
namespace {

struct TControlChar {
    unsigned char byte;
    const char* name;
};

// Order matters: the first entry with a byte names it, and names are replaced in this order.
constexpr TControlChar kControlChars[] = {
    {0x00, "<NUL>"}, {0x01, "<SOH>"}, {0x02, "<STX>"}, {0x03, "<ETX>"}, {0x04, "<EOT>"},
    {0x05, "<ENQ>"}, {0x06, "<ACK>"}, {0x07, "<BEL>"}, {0x08, "<BS>"},  {0x09, "<WCK>"},
    {0x0A, "<LF>"},  {0x0B, "<VT>"},  {0x0C, "<FF>"},  {0x0D, "<CR>"},  {0x0E, "<SO>"},
    {0x0F, "<SI>"},  {0x10, "<DLE>"}, {0x11, "<DC1>"}, {0x12, "<DC2>"}, {0x13, "<DC3>"},
    {0x14, "<DC4>"}, {0x15, "<NAK>"}, {0x16, "<SYN>"}, {0x17, "<ETB>"}, {0x18, "<CAN>"},
    {0x19, "<EM>"},  {0x1A, "<SUB>"}, {0x1B, "<ESC>"}, {0x1C, "<FS>"},  {0x1D, "<GS>"},
    {0x1E, "<RS>"},  {0x1F, "<US>"},  {0x0C, "<FF>"},
};

// It has no entry for 0x00 or for several other bytes below 0x20, so those are written as hex
// escapes.
constexpr TControlChar kEngineChars[] = {
    {0x01, "<SOH>"}, {0x02, "<STX>"}, {0x03, "<ETX>"}, {0x04, "<EOT>"}, {0x05, "<ENQ>"},
    {0x06, "<ACK>"}, {0x07, "<BEL>"}, {0x08, "<BS>"},  {0x09, "<WCK>"}, {0x0A, "<LF>"},
    {0x0C, "<FF>"},  {0x0D, "<CR>"},  {0x0E, "<SO>"},  {0x10, "<DLE>"}, {0x11, "<DC1>"},
    {0x13, "<DC3>"}, {0x14, "<DC4>"}, {0x15, "<NAK>"}, {0x17, "<ETB>"}, {0x18, "<CAN>"},
    {0x1B, "<ESC>"}, {0x1C, "<FS>"},
};

constexpr char kHexDigits[] = "0123456789ABCDEF";

void appendHexEscape(std::string& text, unsigned char b) {
    text += "<#$";
    text += kHexDigits[b >> 4];
    text += kHexDigits[b & 0x0F];
    text += '>';
}

// Printable bytes as they are, bytes of the table by their names, any other as "<#$hh>".
std::string bytesToText(std::string_view bytes, std::span<const TControlChar> table) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // The printable range stops at 'z', so '{', '|', '}', '~' and every byte from 0x7F up are
        // escaped too: 0x7B becomes "<#$7B>".
        if (b >= 0x20 && b <= 'z') {
            text += c;
            continue;
        }
        const TControlChar* named = nullptr;
        for (const TControlChar& e : table)
            if (e.byte == b && !named) named = &e;
        if (named)
            text += named->name;
        else
            appendHexEscape(text, b);
    }
    return text;
}

bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::string engineCharsToText(std::string_view bytes) {
    return bytesToText(bytes, kEngineChars);
}

std::string textToEngineChars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '<') {
            out += text[i++];
            continue;
        }
        const auto rest = text.substr(i);
        const TControlChar* named = nullptr;
        for (const TControlChar& e : kEngineChars)
            if (rest.starts_with(e.name)) named = &e;
        if (named) {
            out += static_cast<char>(named->byte);
            i += std::string_view(named->name).size();
            continue;
        }
        if (rest.starts_with("<#$")) {
            std::size_t end = 3;
            while (end < rest.size() && isHexDigit(rest[end]))
                ++end;
            // At least one digit and a closing '>' are needed; "<#$>" and "<#$4A" fall through as
            // malformed.
            if (end > 3 && end < rest.size() && rest[end] == '>') {
                unsigned value = 0;  // the low byte of any number of digits
                for (std::size_t d = 3; d < end; ++d)
                    value = (value * 16 + static_cast<unsigned>(hexDigitValue(rest[d]))) & 0xFF;
                out += static_cast<char>(value);
                i += end + 1;
                continue;
            }
        }
        ++i;  // a malformed group loses its '<' and the scan goes on
        // Only a malformed "<#$" group loses its '<'. Any other '<' that opens no known name is
        // copied, so "<XYZ>" passes through unchanged.
        if (!named && !rest.starts_with("<#$")) out += '<';
    }
    return out;
}

std::string controlCharsToText(const std::string& bytes) {
    return bytesToText(bytes, kControlChars);
}

std::string textToControlChars(const std::string& text) {
    std::string s = text;
    for (const TControlChar& e : kControlChars) {
        const std::string name = e.name;
        // A control byte cannot be part of a name, so no replacement forms a new one before it.
        for (auto at = s.find(name); at != std::string::npos; at = s.find(name, at + 1))
            s.replace(at, name.size(), 1, static_cast<char>(e.byte));
    }
    // The new byte may complete an escape with the two characters before it or start one
    // itself, so each search goes on from two characters before it.
    for (auto at = s.find("<#$"); at != std::string::npos;
         at = s.find("<#$", at < 2 ? 0 : at - 2)) {
        s.erase(at, 3);
        const auto close = s.find('>', at);
        // Without a '>', the digits run to the end of the string. Erasing them drops everything
        // after the escape, and the loop stops.
        const std::string digits = s.substr(at, close == std::string::npos ? close : close - at);
        s.erase(at, digits.size());
        if (close == std::string::npos) break;
        s.erase(at, 1);  // the '>'
        try {
            // The digits may be of any length and may carry a '-': "<#$-1>" gives 0xFF. Empty
            // digits, as in "<#$>", convert to 0 and give a NUL byte.
            s.insert(at, 1, static_cast<char>(hexToInt64(digits) & 0xFF));
        } catch (const EConvertError&) {
            // The whole escape disappears.
        }
    }
    return s;
}

int hexDigitValue(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int i = 0; i < 16; ++i)
        if (kHexDigits[i] == upper) return i;
    // The code in the message is the character's decimal value.
    throw EConvertError("Invalid hex char (#" + std::to_string(static_cast<unsigned char>(c)) +
                        ")");
}

std::int64_t hexToInt64(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    std::uint64_t value = 0, power = 1;
    // Digits are taken from the last one, so the power of 16 matches each position: "1A" is 10*1 +
    // 1*16 = 26.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int digit;
        try {
            digit = hexDigitValue(*it);
        } catch (const EConvertError&) {
            // The message quotes the digits without the leading '-'.
            throw EConvertError("Invalid hex string (" + digits + ")");
        }
        // Wraps like the 64-bit arithmetic it stands for.
        value += static_cast<std::uint64_t>(digit) * power;
        power *= 16;
    }
    const auto result = static_cast<std::int64_t>(value);
    // An empty string or a lone "-" gives 0. "-1A" gives -26.
    return negative ? static_cast<std::int64_t>(0 - value) : result;
}

std::string bytesToHex(std::string_view bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kHexDigits[byte >> 4];
        hex += kHexDigits[byte & 15];
    }
    return hex;
}

std::string hexToBytes(std::string_view hex) {
    // A character that is no hex digit throws from hexDigitValue with its "Invalid hex char"
    // message instead.
    if (hex.size() % 2 != 0) throw EConvertError("Invalid hex string (" + std::string(hex) + ")");
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2)
        bytes += static_cast<char>(hexDigitValue(hex[i]) * 16 + hexDigitValue(hex[i + 1]));
    return bytes;
}

}  // namespace tarq::comm
