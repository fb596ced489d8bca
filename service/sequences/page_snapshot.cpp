/*
 * Turns a page's control states into stored sequence controls and back. SnapshotControl writes a
 * control as an "object name: class" block with indented "key = value" lines, plus kind-specific
 * properties: the combo box index and style, or the grid sizes and every cell. StoredState reads
 * the same texts back into a ControlState and throws EConvertError when a needed number is bad.
 * MakeSequence captures a whole page with its tag. RestorePage hands each stored control to the
 * page's control of the same name and skips names the page does not find.
 */
#include "service/sequences/page_snapshot.h"

#include <charconv>
#include <unordered_map>

#include "comm/control_chars.h"
#include "platform/text.h"

using tarq::comm::EConvertError;
using tarq::comm::engineCharsToText;
using tarq::comm::textToEngineChars;

namespace tarq::sequences {
namespace {

constexpr char kCrLf[] = "\r\n";
constexpr char kIndent[] = "  ";
constexpr char kSeparator[] = " = ";
// More cells than any panel grid holds: a larger size in a file is damage, not a grid.
constexpr long kMaxGridCells = 65536;

std::string cellKey(int c, int r) {
    return "Cells [" + std::to_string(c) + ", " + std::to_string(r) + "] = ";
}

// A missing key and a non-number both throw, e.g. "ItemIndex = 3x"; the exception leaves
// StoredState and RestorePage.
int number(const std::string& properties, const char* key) {
    const auto text = KeyValue(properties, key);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

// Calls `f` with every CR LF line of `text`.
template <class F>
void forEachLine(std::string_view text, F f) {
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find(kCrLf, start);
        if (end == std::string_view::npos) end = text.size();
        f(text.substr(start, end - start));
        // Steps past the CR LF. A last line without CR LF is still passed, an empty line between
        // two CR LF pairs is passed as empty, and a trailing CR LF adds no extra line.
        start = end + 2;
    }
}

// The "Cells [c, r] = " lines by their key in lower case, the first of each: one pass over the
// text rather than one search per cell.
std::unordered_map<std::string, std::string> cellLines(const std::string& properties) {
    std::unordered_map<std::string, std::string> cells;
    forEachLine(properties, [&](std::string_view line) {
        const auto close = line.find("] = ");
        // Lines lacking "] = " or the "Cells [" prefix are ignored. The key keeps its "] = " so
        // that it matches the form cellKey builds.
        if (close == std::string_view::npos || !sameName(line.substr(0, 7), "Cells [")) return;
        // try_emplace keeps the first line when a key repeats.
        cells.try_emplace(lowerName(line.substr(0, close + 4)), line.substr(close + 4));
    });
    return cells;
}

std::vector<std::pair<std::string, std::string>> parseValues(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> values;
    forEachLine(text, [&](std::string_view line) {
        const auto sep = line.find(kSeparator);
        // Only lines that start with two spaces are values, so the "object" header and the "end"
        // line are skipped.
        if (!line.starts_with(kIndent) || sep == std::string_view::npos) return;
        // The key is the text between the indent and the first " = "; the value is turned back
        // from its printable form.
        values.emplace_back(std::string(line.substr(2, sep - 2)),
                            textToEngineChars(line.substr(sep + 3)));
    });
    return values;
}

}  // namespace

TSequenceControl SnapshotControl(const ControlState& state) {
    TSequenceControl c;
    c.Name = state.name;
    c.Text = "object " + state.name + ": " + state.className + kCrLf;
    // Grid contents are stored as cells in the properties, so no values are written into the text.
    if (state.kind != ControlKind::StringGrid)
        for (const auto& [key, value] : state.values)
            c.Text += kIndent + key + kSeparator + engineCharsToText(value) + kCrLf;
    c.Text += std::string("end") + kCrLf;
    switch (state.kind) {
        case ControlKind::ComboBox:
            c.Properties = "ItemIndex = " + std::to_string(state.itemIndex) + kCrLf +
                           "Style = " + std::to_string(state.style) + kCrLf;
            break;
        case ControlKind::StringGrid:
            c.Properties = "ColCount = " + std::to_string(state.colCount) + kCrLf +
                           "RowCount = " + std::to_string(state.rowCount) + kCrLf;
            for (int col = 0; col < state.colCount; ++col)
                for (int row = 0; row < state.rowCount; ++row) {
                    // Cells are stored column by column: with 3 rows, cell (1, 2) is at 1*3 + 2 =
                    // 5. A short cells vector gives empty cells.
                    const auto at = static_cast<std::size_t>(col * state.rowCount + row);
                    c.Properties += cellKey(col, row) +
                                    (at < state.cells.size() ? state.cells[at] : "") + kCrLf;
                }
            break;
        default:
            break;
    }
    return c;
}

ControlState StoredState(const TSequenceControl& control, ControlKind kind) {
    ControlState s;
    s.name = control.Name;
    s.kind = kind;
    // An empty head leaves className as it was.
    if (const auto head = KeyValue(control.Text, ": "); !head.empty()) s.className = head;
    switch (kind) {
        case ControlKind::ComboBox:
            s.values = parseValues(control.Text);
            s.itemIndex = number(control.Properties, "ItemIndex = ");
            s.style = number(control.Properties, "Style = ");
            break;
        case ControlKind::StringGrid: {
            s.colCount = number(control.Properties, "ColCount = ");
            s.rowCount = number(control.Properties, "RowCount = ");
            // Negative sizes throw, as do sizes whose product exceeds the limit, e.g. 300 x 300 =
            // 90000 > 65536.
            if (s.colCount < 0 || s.rowCount < 0 ||
                static_cast<long>(s.colCount) * s.rowCount > kMaxGridCells)
                throw EConvertError("grid size " + std::to_string(s.colCount) + " x " +
                                    std::to_string(s.rowCount) + " out of range");
            const auto cells = cellLines(control.Properties);
            s.cells.reserve(static_cast<std::size_t>(s.colCount) * s.rowCount);
            for (int col = 0; col < s.colCount; ++col)
                for (int row = 0; row < s.rowCount; ++row) {
                    // Both sides go through lowerName, so the letter case of the stored line does
                    // not matter; a missing cell becomes an empty string.
                    const auto found = cells.find(lowerName(cellKey(col, row)));
                    s.cells.push_back(found == cells.end() ? std::string() : found->second);
                }
            break;
        }
        default:
            s.values = parseValues(control.Text);
            break;
    }
    return s;
}

TSequence MakeSequence(const std::string& name, const ISequencePage* page,
                       const std::string& sequence, int interval) {
    TSequence s;
    s.Name = name;
    s.Interval = interval;
    s.Sequence = sequence;
    // Without a page the sequence has no controls and keeps its default PageNumber.
    if (!page) return s;
    s.PageNumber = page->Tag();
    for (const auto& control : page->Controls())
        s.Controls.push_back(SnapshotControl(control));
    return s;
}

void RestorePage(ISequencePage& page, const TSequence& operation) {
    for (const auto& control : operation.Controls) {
        // Stored controls that the page does not find are skipped. The kind the page reports
        // decides how the stored texts are read.
        const auto kind = page.FindControl(control.Name);
        if (!kind) continue;
        page.Restore(StoredState(control, *kind));
    }
}

}  // namespace tarq::sequences
