/*
 * Implements the pure text rules declared in page_text.h, sharing no state. The split helpers feed
 * memo and reply parsing. headerLinesValue and headerLinesFrom turn the header editor's lines into
 * a page value and back. headerText and headerLinesFromPrinter convert those lines to and from the
 * printer's CR-joined form at a given width. headerWidthChoice maps a version answer to a width
 * choice, which headerWidth turns into a line width.
 */
#include "service/windows/operations/page_text.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/text.h"

namespace tarq::windows::operations {

std::vector<std::string> splitAny(std::string_view text, std::string_view separators) {
    // Starts with one empty part, so empty text gives one empty string and adjacent separators
    // give empty parts: "a||b" gives "a", "", "b".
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
    // Only the one empty line left by a final LF is dropped; "a\n\n" keeps "a" and "".
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

bool rateAccepted(const std::string& rate) {
    const auto t = std::string(trimmed(rate));
    if (t.empty() || sameName(t, "Z") || sameName(t, "ZW")) return true;
    double value = 0;
    // The whole trimmed text must parse, so "5%" fails on the trailing sign, while "-1" and "100"
    // fail the range.
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && ptr == t.data() + t.size() && value >= 0 && value < 100;
}

int headerWidth(int choice) {
    constexpr std::array<int, 7> widths = {18, 22, 33, 40, 48, 22, 44};
    // An out-of-range choice, including -1 from headerWidthChoice, falls back to 22.
    return choice >= 0 && choice < static_cast<int>(widths.size()) ? widths[choice] : 22;
}

int headerWidthChoice(std::string_view version) {
    struct Product {
        const char* word;
        int choice;
    };
    // "NIRA MOBIL" before the others: the words do not overlap, the order only reads better.
    static constexpr Product kProducts[] = {{"NIRA MOBIL", 5}, {"DRUVEX", 1}, {"TALVO", 2},
                                            {"ZUNO", 4},       {"BRENOR", 6}, {"FOSKA", 6}};
    const std::string upper = upperName(version);
    for (const auto& p : kProducts)
        if (upper.find(p.word) != std::string::npos) return p.choice;
    return -1;
}

std::string headerLinesValue(const std::vector<HeaderLine>& lines) {
    std::string value;
    for (const auto& line : lines) {
        if (!value.empty()) value += '\n';
        value +=
            std::to_string(std::clamp(line.alignment, 0, 2)) + (line.bold ? "B" : "-") + line.text;
    }
    return value;
}

std::vector<HeaderLine> headerLinesFrom(std::string_view value) {
    std::vector<HeaderLine> lines;
    for (const auto& line : memoLines(value)) {
        HeaderLine h;
        // A line without the digit-and-weight prefix, such as "3BX", is kept whole as left-aligned
        // normal text.
        if (line.size() >= 2 && line[0] >= '0' && line[0] <= '2' &&
            (line[1] == 'B' || line[1] == '-')) {
            h = {line.substr(2), line[0] - '0', line[1] == 'B'};
        } else {
            h.text = line;  // plain text: a left-aligned line
        }
        lines.push_back(std::move(h));
    }
    return lines;
}

std::string headerText(const std::vector<HeaderLine>& lines, int width) {
    std::string out;
    for (const auto& line : lines) {
        std::string text(trimmed(line.text));
        if (static_cast<int>(text.size()) > width) text.resize(static_cast<std::size_t>(width));
        const int room = width - static_cast<int>(text.size());
        // The text is already cut to `width`, so room is not negative for a non-negative width; at
        // width 22 a 10-character text gets 6 blanks centred or 12 right-aligned.
        const int pad = line.alignment == 1 ? room / 2 : line.alignment == 2 ? room : 0;
        if (!out.empty()) out += '\r';
        if (line.bold) out += kHeaderBold;
        out += std::string(static_cast<std::size_t>(pad), ' ') + text;
    }
    return out;
}

std::vector<HeaderLine> headerLinesFromPrinter(std::string_view header, int width) {
    std::vector<HeaderLine> lines;
    // CR and LF both split, so a CR LF pair leaves an empty line between; only trailing empty
    // lines are removed below.
    for (const auto& text : splitAny(header, "\r\n")) {
        HeaderLine line{text};
        if (!line.text.empty() && line.text.front() == kHeaderBold) {
            line.bold = true;
            line.text.erase(0, 1);
        }
        const auto first = line.text.find_first_not_of(' ');
        if (first != std::string::npos && first > 0) {
            const std::string rest(trimmed(line.text));
            const int room = width - static_cast<int>(rest.size());
            const int pad = static_cast<int>(first);
            // This mirrors headerText: at width 22, 6 leading blanks before a 10-character text
            // match room 12 / 2 and read as centre; other padding stays as left-aligned text with
            // its blanks.
            const int alignment = pad == room ? 2 : pad == room / 2 ? 1 : 0;
            // Trailing blanks mean headerText did not write the line, so the line keeps its blanks
            // as left-aligned text.
            if (alignment != 0 && rest.size() + first == line.text.size())
                line = {rest, alignment, line.bold};
        }
        lines.push_back(std::move(line));
    }
    while (!lines.empty() && lines.back().text.empty())
        lines.pop_back();
    return lines;
}

bool isCommandLine(std::string_view line) {
    return line.find_first_of("$#@&") != std::string_view::npos;
}

std::vector<std::string> replyFields(std::string_view content) {
    // Only a final empty field is dropped, so "A/B/" gives "A", "B" and empty content gives no
    // fields.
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
