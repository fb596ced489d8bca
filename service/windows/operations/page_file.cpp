/*
 * Saves a page's contents to a file, loads them back, and gives the file-dialog filter for each
 * page extension. A "txt" page saves and loads only its first memo, as system-codepage text with
 * CRLF line ends. Every other extension uses an INI layout: a Page/Number key, then one section
 * per control holding its values, its combo item index, and its grid size and cells. Loading reads
 * the whole file and requires Page/Number. It overlays the stored keys on copies of the page's
 * control states and gives each copy back through Restore.
 */
#include "service/windows/operations/page_file.h"

#include <QFile>
#include <QPlainTextEdit>
#include <cstring>

#include "comm/control_chars.h"
#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "platform/text.h"

using tarq::comm::engineCharsToText;
using tarq::comm::textToEngineChars;

namespace tarq::windows::operations {
namespace {

using sequences::ControlKind;
using sequences::ControlState;

bool plainText(const char* extension) {
    return std::strcmp(extension, "txt") == 0;
}

// Only direct children are searched, so a memo nested inside a container is not found; the nullptr
// then makes saving do nothing and loading return false.
QPlainTextEdit* firstMemo(const TPanelPage& page) {
    return page.findChild<QPlainTextEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

std::string cellKey(int col, int row) {
    return "Cell" + std::to_string(col) + "_" + std::to_string(row);
}

}  // namespace

QString pageFileFilter(const char* extension) {
    struct Row {
        const char *extension, *filter;
    };
    static const Row rows[] = {
        {"txt", "Pliki tekstowe (*.txt)"},
        {"hdr", "Pliki nagłówka (*.hdr)"},
        {"lin", "Pliki linii paragonu (*.lin)"},
        {"dwn", "Pliki dodatkowych wydruków niefiskalnych (*.dwn)"},
        {"log", "Pliki logu komunikacji (*.log)"},
        {"xml", "Pliki XML (*.xml)"},
        {"bmp", "Obrazki (*.bmp)"},
    };
    // A known extension gets its own filter followed by the catch-all, e.g. "hdr" offers two
    // choices; an unknown extension offers only the catch-all.
    for (const auto& r : rows)
        if (std::strcmp(r.extension, extension) == 0)
            return QString::fromUtf8(r.filter) + QString::fromUtf8(";;Wszystkie pliki (*)");
    return QString::fromUtf8("Wszystkie pliki (*)");
}

void savePageFile(const TPanelPage& page, const QString& path, const char* extension) {
    if (plainText(extension)) {
        const auto* memo = firstMemo(page);
        if (!memo) return;
        replaceFileAtomically(
            path.toStdString(),
            utf8ToSystem(memo->toPlainText().replace('\n', "\r\n").toStdString()));
        return;
    }
    IniContent ini("");
    // Loading rejects any file without this key, so it marks the file as a page file.
    ini.writeString("Page", "Number", std::to_string(page.Tag()));
    for (const ControlState& c : page.Controls()) {
        for (const auto& [key, value] : c.values)
            ini.writeString(c.name, key, engineCharsToText(value));
        if (c.kind == ControlKind::ComboBox)
            ini.writeString(c.name, "ItemIndex", std::to_string(c.itemIndex));
        if (c.kind != ControlKind::StringGrid) continue;
        ini.writeString(c.name, "ColCount", std::to_string(c.colCount));
        ini.writeString(c.name, "RowCount", std::to_string(c.rowCount));
        // Cells are stored column-major at col * rowCount + row, e.g. 3 columns by 4 rows puts
        // cell (2,1) at index 9. Row 0 is never written, and empty cells are omitted, so they load
        // back as empty.
        for (int col = 0; col < c.colCount; ++col)
            for (int row = 1; row < c.rowCount; ++row) {
                const auto& cell = c.cells[static_cast<std::size_t>(col * c.rowCount + row)];
                if (!cell.empty())
                    ini.writeString(c.name, cellKey(col, row), engineCharsToText(cell));
            }
    }
    std::string text;
    for (const auto& line : ini.lines())
        text += line + "\r\n";
    replaceFileAtomically(path.toStdString(), text);
}

bool loadPageFile(TPanelPage& page, const QString& path, const char* extension) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (plainText(extension)) {
        auto* memo = firstMemo(page);
        if (!memo) return false;
        memo->setPlainText(
            QString::fromStdString(systemToUtf8(bytes.toStdString())).replace("\r\n", "\n"));
        return true;
    }
    const IniContent ini(bytes.toStdString());
    if (!ini.find("Page", "Number")) return false;
    // Each state is a copy, so the page changes only when Restore applies it.
    for (ControlState c : page.Controls()) {
        // Skips a control that has nothing the file could set: no value keys, no stored item
        // index, and not a grid.
        if (!ini.find(c.name, "ItemIndex") && c.values.empty() && c.kind != ControlKind::StringGrid)
            continue;
        for (auto& [key, value] : c.values)
            if (const auto stored = ini.find(c.name, key)) value = textToEngineChars(*stored);
        if (c.kind == ControlKind::ComboBox)
            c.itemIndex = static_cast<int>(
                parseIniInteger(ini.find(c.name, "ItemIndex").value_or("")).value_or(c.itemIndex));
        if (c.kind == ControlKind::StringGrid) {
            const auto rows = parseIniInteger(ini.find(c.name, "RowCount").value_or(""));
            // Without a usable RowCount in 1..10000, the continue also skips Restore, so this
            // control keeps its on-page state, including its values.
            if (!rows || *rows < 1 || *rows > 10000) continue;
            c.rowCount = static_cast<int>(*rows);
            // The column count comes from the page, not the file, and every cell is cleared first,
            // so row 0 and cells missing from the file end up empty.
            c.cells.assign(static_cast<std::size_t>(c.colCount * c.rowCount), {});
            for (int col = 0; col < c.colCount; ++col)
                for (int row = 1; row < c.rowCount; ++row)
                    c.cells[static_cast<std::size_t>(col * c.rowCount + row)] =
                        textToEngineChars(ini.find(c.name, cellKey(col, row)).value_or(""));
        }
        page.Restore(c);
    }
    return true;
}

}  // namespace tarq::windows::operations
