#include "service/windows/operations/page_text.h"

#include <array>
#include <charconv>

#include "platform/text.h"

namespace tarq::windows::operations {

std::vector<std::string> splitAny(std::string_view text, std::string_view separators) {
    std::vector<std::string> parts(1);
    for (const char ch : text)
        if (separators.find(ch) != std::string_view::npos)
            parts.emplace_back();
        else
            parts.back() += ch;
    return parts;
}

std::string part(const std::vector<std::string>& parts, std::size_t i) {
    return i < parts.size() ? parts[i] : std::string();
}

std::vector<std::string> memoLines(std::string_view text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    for (auto& line : splitAny(text, "\n")) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

bool rateAccepted(const std::string& rate) {
    const auto t = std::string(trimmed(rate));
    if (t.empty() || sameName(t, "Z") || sameName(t, "ZW")) return true;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && ptr == t.data() + t.size() && value >= 0 && value < 100;
}

int headerWidth(int choice) {
    constexpr std::array<int, 7> widths = {18, 22, 33, 40, 48, 22, 44};
    return choice >= 0 && choice < static_cast<int>(widths.size()) ? widths[choice] : 22;
}

std::string headerText(std::string_view memo, int width, int alignment) {
    std::string out;
    for (auto line : memoLines(memo)) {
        line = std::string(trimmed(line));
        if (static_cast<int>(line.size()) > width) line.resize(width);
        const int room = width - static_cast<int>(line.size());
        const int pad = alignment == 1 ? room / 2 : alignment == 2 ? room : 0;
        if (!out.empty()) out += '\r';
        out += std::string(pad, ' ') + line;
    }
    return out;
}

bool isCommandLine(std::string_view line) {
    return line.find_first_of("$#@&") != std::string_view::npos;
}

std::vector<std::string> replyFields(std::string_view content) {
    std::vector<std::string> fields(1);
    for (const char ch : content)
        if (ch == '/' || ch == '\r')
            fields.emplace_back();
        else
            fields.back() += ch;
    if (fields.back().empty()) fields.pop_back();
    return fields;
}

}  // namespace tarq::windows::operations
