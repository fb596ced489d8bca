#include "driverlib/objects/document_file.h"

#include <stdexcept>

namespace tarq {
namespace {

// Duplicates are a few kilobytes; anything far larger is not one of them.
constexpr std::size_t kMaxDocumentFileBytes = 1 << 20;

constexpr std::string_view kEscapedSuffix = ".Escaped";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "%" and control bytes as "%XX", and so are the blanks and quotes at either end, which a read
// would strip: the escaped text fits one line and reads back unchanged.
std::string escapeText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool atEnd = i == 0 || i + 1 == text.size();
        if (byte < 0x20 || byte == '%' || (atEnd && (byte == ' ' || byte == '"' || byte == '\''))) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += text[i];
        }
    }
    return out;
}

// The inverse of escapeText; a "%" not followed by two hexadecimal digits stands for itself.
std::string unescapeText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

bool saveDocumentFile(const std::string& fileName, const std::function<void(IniContent&)>& write) {
    try {
        IniFile(fileName).update(write);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool loadDocumentFile(const std::string& fileName,
                      const std::function<void(const IniContent&)>& read) {
    const auto content = IniFile(fileName).read(kMaxDocumentFileBytes);
    if (!content || !content->isWellFormed()) return false;
    read(*content);
    return true;
}

void writeDocumentText(IniContent& file, const std::string& section, const std::string& key,
                       const std::string& value) {
    const std::string marker = key + std::string(kEscapedSuffix);
    if (value.find_first_of("\r\n") == std::string::npos) {
        file.writeString(section, key, value);
        file.deleteKey(section, marker);
        return;
    }
    file.writeString(section, key, escapeText(value));
    file.writeString(section, marker, "1");
}

std::optional<std::string> readDocumentText(const IniContent& file, const std::string& section,
                                            const std::string& key) {
    auto value = file.find(section, key);
    if (!value) return std::nullopt;
    const auto marker = file.find(section, key + std::string(kEscapedSuffix));
    if (marker && documentFlag(*marker, false)) return unescapeText(*value);
    return value;
}

bool documentFlag(const std::string& value, bool current) {
    const auto number = parseIniInteger(value);
    return number ? *number != 0 : current;
}

}  // namespace tarq
