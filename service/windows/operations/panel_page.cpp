/*
 * Builds operation-panel pages from page-table rows and moves their control values in and out of
 * recorded snapshots. TPanelPage turns its named direct child widgets into ControlState records
 * and restores them by name. setControlValue is how a running call writes a field. TCommandPage
 * lays out each field of its PageRow and wires its buttons. On a press it gathers values() and
 * runs either an engine operation or a page call through run(), which hands the call a PageContext
 * of callbacks into the page and window. A static counter shared by all command pages allows one
 * call at a time, and an optional timer repeats a row's automatic call while its check box is on.
 */
#include "service/windows/operations/panel_page.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/codepage.h"
#include "service/engine/kr270.h"
#include "service/windows/operations/page_file.h"
#include "service/windows/operations/page_text.h"

#include "service/windows/operations/qt_text.h"
#include "service/windows/small_dialogs.h"

namespace tarq::windows::operations {
namespace {

using sequences::ControlKind;
using sequences::ControlState;

// Blank rows that fillGrid leaves below the given rows, so new rows can be typed in without adding
// any first.
constexpr int kSpareGridRows = 4;

// Returns the first value stored under the key, or an empty string when the key is absent; Restore
// builds its defaults on that empty result.
std::string valueOf(const ControlState& state, const char* key) {
    for (const auto& [k, v] : state.values)
        if (k == key) return v;
    return {};
}

// Rows are split on newlines and cells on '|', and every cell of every row gets a new item, so any
// earlier text is cleared. Example: "a|b\nc" in an empty two-column grid gives six rows: a and b;
// c and a blank cell; then four blank rows.
void fillGrid(QTableWidget* grid, const QString& rows) {
    const QStringList lines = rows.isEmpty() ? QStringList() : rows.split('\n');
    // The row count only grows here, so a grid that already has more rows keeps them, blanked;
    // setControlValue empties the grid first so that it can shrink.
    grid->setRowCount(std::max<int>(lines.size() + kSpareGridRows, grid->rowCount()));
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int col = 0; col < grid->columnCount(); ++col) {
            const QStringList cells = r < lines.size() ? lines[r].split('|') : QStringList();
            grid->setItem(r, col,
                          new QTableWidgetItem(col < cells.size() ? cells[col] : QString()));
        }
}

// A cell that was never given an item reads as empty.
QString cellText(const QTableWidget* grid, int r, int col) {
    const QTableWidgetItem* item = grid->item(r, col);
    return item ? item->text() : QString();
}

// The lines of a lines editor as the page hands them on (see headerLinesValue).
std::string editorLines(const QTextEdit* editor) {
    std::vector<HeaderLine> lines;
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
        HeaderLine line{s(b.text())};
        const auto alignment = b.blockFormat().alignment();
        // Any horizontal centring gives 1 and right alignment gives 2; everything else, left or
        // justified, gives 0.
        line.alignment = alignment & Qt::AlignHCenter ? 1 : alignment & Qt::AlignRight ? 2 : 0;
        // A line is bold when any fragment with visible text is bold; bold spaces alone leave it
        // normal.
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontWeight() >= QFont::Bold &&
                !it.fragment().text().trimmed().isEmpty())
                line.bold = true;
        lines.push_back(std::move(line));
    }
    // The document's last, empty line is no header line.
    while (!lines.empty() && lines.back().text.empty())
        lines.pop_back();
    return headerLinesValue(lines);
}

// Puts lines with their alignment and weight into a lines editor.
void setEditorLines(QTextEdit* editor, const std::vector<HeaderLine>& lines) {
    editor->clear();
    QTextCursor cursor(editor->document());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A cleared document already holds one block, so only the second and later lines open a
        // block of their own.
        if (i > 0) cursor.insertBlock();
        QTextBlockFormat block;
        block.setAlignment(lines[i].alignment == 1   ? Qt::AlignHCenter
                           : lines[i].alignment == 2 ? Qt::AlignRight
                                                     : Qt::AlignLeft);
        cursor.setBlockFormat(block);
        QTextCharFormat chars;
        // Weight is set for the whole line, the same unit editorLines reads back.
        chars.setFontWeight(lines[i].bold ? QFont::Bold : QFont::Normal);
        cursor.insertText(q(lines[i].text), chars);
    }
}

// Rows up to the last one holding any text.
int dataRows(const QTableWidget* grid) {
    // Scanning from the bottom, the first row with any non-empty cell gives its index plus one.
    // Example: with text only in rows 0 and 2 of six, the result is 3; an all-blank grid gives 0.
    for (int r = grid->rowCount(); r > 0; --r)
        for (int col = 0; col < grid->columnCount(); ++col)
            if (!cellText(grid, r - 1, col).isEmpty()) return r;
    return 0;
}

// A positive change inserts a blank row at the selected row, or just below the last data row when
// nothing is selected. Zero or a negative change removes the selected row, or else the last data
// row.
void editGridRows(QTableWidget* grid, int change) {
    const int current = grid->currentRow();
    if (change > 0) {
        const int at = current >= 0 ? current : dataRows(grid);
        grid->insertRow(at);
        for (int col = 0; col < grid->columnCount(); ++col)
            grid->setItem(at, col, new QTableWidgetItem);
        return;
    }
    const int at = current >= 0 ? current : dataRows(grid) - 1;
    // Nothing is selected and there is no data, so there is no row to remove.
    if (at < 0) return;
    grid->removeRow(at);
    grid->insertRow(grid->rowCount());  // the grid keeps its spare rows
    // Items for the appended row, so its cells read as empty, like those made by fillGrid.
    for (int col = 0; col < grid->columnCount(); ++col)
        grid->setItem(grid->rowCount() - 1, col, new QTableWidgetItem);
}

}  // namespace

TPanelPage::TPanelPage(int tag, QWidget* parent) : QWidget(parent), tag_(tag) {
    // The tag is also exposed as a Qt property, as the command page's buttons expose theirs.
    setProperty("tag", tag);
    askFile = [this](bool save, const char* extension) {
        const QString filter = pageFileFilter(extension);
        // The text file page asks as text-file dialogs do; the other pages as the report page.
        const char* saveTitle = std::string_view(extension) == "txt"
                                    ? "Do jakiego pliku zapisać dane?"
                                    : "Gdzie zapisać dane?";
        // Both dialogs return an empty string when cancelled, which callers take as no file.
        return save ? QFileDialog::getSaveFileName(this, u(saveTitle), {}, filter)
                    : QFileDialog::getOpenFileName(this, u("Z jakiego pliku odczytać dane?"), {},
                                                   filter);
    };
    askItem = [this](const QString& title, const QStringList& items) {
        QInputDialog dialog(this);
        dialog.setWindowTitle(title);
        dialog.setLabelText(title);
        dialog.setComboBoxItems(items);
        dialog.setComboBoxEditable(false);
        fitTitle(dialog);
        if (dialog.exec() != QDialog::Accepted) return -1;
        // The chosen text is mapped back to its position; with duplicate entries the first match
        // wins.
        return static_cast<int>(items.indexOf(dialog.textValue()));
    };
}

std::vector<ControlState> TPanelPage::Controls() const {
    std::vector<ControlState> out;
    // Only direct children with an object name are recorded, the same widgets that FindControl and
    // Restore look up by name.
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->objectName().isEmpty()) continue;
        ControlState st;
        st.name = w->objectName().toStdString();
        st.className = w->metaObject()->className();
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            st.values = {{"Text", s(e->text())}};
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            // The enabled state is kept as well, since setControlValue disables a check box that
            // is given an empty value.
            st.values = {{"Checked", c->isChecked() ? "True" : "False"},
                         {"Enabled", c->isEnabled() ? "True" : "False"}};
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            st.kind = ControlKind::ComboBox;
            st.itemIndex = c->currentIndex();
            // An editable box is stored with style 0, any other with 2.
            st.style = c->isEditable() ? 0 : 2;
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            st.values = {{"Lines.Text", s(m->toPlainText())}};
        } else if (auto* r = qobject_cast<QTextEdit*>(w)) {
            // The lines' alignment and weight come back with the text.
            st.values = {{"Lines.Text", s(r->toHtml())}};
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            st.values = {{"Caption", s(l->text())}};
        } else if (auto* g = qobject_cast<QTableWidget*>(w)) {
            // Row 0 holds the column titles, as the grid's fixed row.
            st.kind = ControlKind::StringGrid;
            st.colCount = g->columnCount();
            // Grid cells go out column by column, each column headed by its title. Example: two
            // columns and three rows give rowCount 4 and eight cells, in this order: title 0, rows
            // 0–2 of column 0, title 1, rows 0–2 of column 1.
            st.rowCount = g->rowCount() + 1;
            for (int col = 0; col < st.colCount; ++col) {
                const auto* head = g->horizontalHeaderItem(col);
                st.cells.push_back(head ? s(head->text()) : std::string());
                for (int r = 0; r < g->rowCount(); ++r)
                    st.cells.push_back(s(cellText(g, r, col)));
            }
        } else {
            continue;  // buttons keep no state
        }
        out.push_back(std::move(st));
    }
    return out;
}

std::optional<ControlKind> TPanelPage::FindControl(const std::string& name) const {
    // Only direct children are searched, matching Controls; when there is no such child the result
    // is nullopt.
    auto* w = findChild<QWidget*>(QString::fromStdString(name), Qt::FindDirectChildrenOnly);
    if (!w) return std::nullopt;
    if (qobject_cast<QComboBox*>(w)) return ControlKind::ComboBox;
    if (qobject_cast<QTableWidget*>(w)) return ControlKind::StringGrid;
    return ControlKind::Other;
}

void TPanelPage::Restore(const ControlState& st) {
    auto* w = findChild<QWidget*>(QString::fromStdString(st.name), Qt::FindDirectChildrenOnly);
    if (!w) return;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(q(valueOf(st, "Text")));
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        // Missing keys read as empty, so the check box ends up unchecked but stays enabled; only
        // an explicit "False" disables it.
        c->setChecked(valueOf(st, "Checked") == "True");
        c->setEnabled(valueOf(st, "Enabled") != "False");
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // Indexes from -1 (no selection) up to the last item are accepted; any other stored index
        // is ignored and the current choice stays.
        if (st.itemIndex >= -1 && st.itemIndex < c->count()) c->setCurrentIndex(st.itemIndex);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setPlainText(q(valueOf(st, "Lines.Text")));
    } else if (auto* r = qobject_cast<QTextEdit*>(w)) {
        // A file from before the editor kept its lines only, as plain text.
        const QString text = q(valueOf(st, "Lines.Text"));
        // Html, as Controls stores it, brings back each line's alignment and weight; text not
        // recognised as rich is loaded as plain lines.
        if (Qt::mightBeRichText(text))
            r->setHtml(text);
        else
            r->setPlainText(text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(q(valueOf(st, "Caption")));
    } else if (auto* g = qobject_cast<QTableWidget*>(w)) {
        // The titles are the page's own; only the data rows come back.
        g->setColumnCount(std::max(st.colCount, 1));
        // The stored row 0 is the title row, so one fewer data row is made; a stored column count
        // under one still leaves one column.
        g->setRowCount(std::max(st.rowCount - 1, 0));
        for (int col = 0; col < st.colCount; ++col)
            for (int r = 1; r < st.rowCount; ++r) {
                // Cells are column-major with rowCount entries per column, as Controls writes
                // them. Example: with rowCount 4, column 1 at r=2 reads cell 6 into grid row 1.
                // Cells past the end of the stored list come back empty.
                const auto at = static_cast<std::size_t>(col * st.rowCount + r);
                g->setItem(
                    r - 1, col,
                    new QTableWidgetItem(at < st.cells.size() ? q(st.cells[at]) : QString()));
            }
    }
}

void setControlValue(QWidget* w, const std::string& value) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(q(value));
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        // An empty value disables and unchecks the box; any other value enables it, and only "1"
        // checks it.
        c->setEnabled(!value.empty());
        c->setChecked(value == "1");
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // Text that is not a number reads as 0 through atoi.
        c->setCurrentIndex(std::atoi(value.c_str()));
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setPlainText(q(value));
    } else if (auto* r = qobject_cast<QTextEdit*>(w)) {
        // headerLinesFrom splits the value into lines with alignment and weight, which
        // setEditorLines then writes.
        setEditorLines(r, headerLinesFrom(value));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(q(value));
    } else if (auto* g = qobject_cast<QTableWidget*>(w)) {
        // Emptying the grid first lets it shrink to the value's rows plus the spare ones, since
        // fillGrid never lowers the row count.
        g->setRowCount(0);
        fillGrid(g, q(value));
    }
}

// row_ holds a reference, so the PageRow must outlive the page.
TCommandPage::TCommandPage(const PageRow& row, QWidget* parent)
    : TPanelPage(row.number, parent), row_(row) {
    // The number is zero-padded to two digits, so page 7 is named "TS07"; wider numbers keep all
    // their digits.
    setObjectName(QString("TS%1").arg(row.number, 2, 10, QChar('0')));
    build();
}

void TCommandPage::build() {
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(u(row_.label));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    outer->addWidget(title);
    // Fields with a caption beside them, and the grids and memos that take the page's width.
    struct Placed {
        QWidget* caption;  // beside the field; nullptr for a check box
        QWidget* field;
        bool wide;
    };
    std::vector<Placed> placed;
    // Each field gets a widget, plus a caption label for every kind except check boxes and grids.
    for (const auto& f : row_.fields) {
        const QString name = QString::fromLatin1(f.name);
        QWidget* w = nullptr;
        switch (f.kind) {
            case FieldKind::Edit:
                w = new QLineEdit(u(f.value));
                placed.push_back({new QLabel(u(f.label)), w, false});
                break;
            case FieldKind::Combo: {
                auto* c = new QComboBox;
                int selected = 0;
                // Items are split on '|', and a leading '*' marks the selected one and is dropped.
                // Example: "A|*B|C" gives A, B and C with B selected. With no mark the first item
                // is selected; with several marks the last one wins.
                const QStringList items = u(f.value).split('|');
                for (int i = 0; i < items.size(); ++i) {
                    QString item = items[i];
                    if (item.startsWith('*')) {
                        item.remove(0, 1);
                        selected = i;
                    }
                    c->addItem(item);
                }
                c->setCurrentIndex(selected);
                // The box may be narrower than its longest line, which its list shows whole.
                c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                c->setMinimumContentsLength(12);
                w = c;
                placed.push_back({new QLabel(u(f.label)), w, false});
                break;
            }
            case FieldKind::Check: {
                auto* c = new QCheckBox(u(f.label));
                // Only the value "1" starts the box checked.
                c->setChecked(std::string_view(f.value) == "1");
                w = c;
                placed.push_back({nullptr, w, false});
                break;
            }
            case FieldKind::Memo: {
                auto* m = new QPlainTextEdit(u(f.value));
                m->setLineWrapMode(QPlainTextEdit::NoWrap);
                w = m;
                placed.push_back({new QLabel(u(f.label)), w, true});
                break;
            }
            case FieldKind::Lines: {
                auto* r = new QTextEdit;
                // Pasting brings in plain text only, so a line's alignment and weight come only
                // from the editor itself.
                r->setAcceptRichText(false);
                r->setLineWrapMode(QTextEdit::NoWrap);
                r->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
                r->setPlainText(u(f.value));
                w = r;
                placed.push_back({new QLabel(u(f.label)), w, true});
                break;
            }
            case FieldKind::Grid: {
                // The label holds the column titles, split on '|', and their number sets the
                // column count.
                const QStringList titles = u(f.label).split('|');
                auto* g = new QTableWidget(0, static_cast<int>(titles.size()));
                g->setHorizontalHeaderLabels(titles);
                g->horizontalHeader()->setStretchLastSection(true);
                g->verticalHeader()->setDefaultSectionSize(20);
                fillGrid(g, u(f.value));
                w = g;
                placed.push_back({nullptr, w, true});
                break;
            }
            case FieldKind::Output: {
                auto* l = new QLabel(u(f.value));
                l->setTextInteractionFlags(Qt::TextSelectableByMouse);
                w = l;
                placed.push_back({new QLabel(u(f.label)), w, false});
                break;
            }
        }
        // The field's name is what Controls, Restore, values() and a call's field setter use to
        // find the widget.
        w->setObjectName(name);
        // A change to a check box or a choice then runs the page's first button at once, through
        // guard, as a click does.
        if (row_.applyOnChange) {
            if (auto* c = qobject_cast<QCheckBox*>(w))
                connect(c, &QCheckBox::toggled, this, [this] { guard([this] { press(0); }); });
            if (auto* c = qobject_cast<QComboBox*>(w))
                connect(c, &QComboBox::currentIndexChanged, this,
                        [this] { guard([this] { press(0); }); });
        }
    }
    // The short fields in as many columns of at most twelve as the panel's height needs, at
    // most three; grids and memos below them across the page, several grids side by side.
    constexpr std::size_t kOneColumn = 12;
    constexpr std::size_t kMostColumns = 3;
    std::vector<const Placed*> narrow, wide;
    for (const auto& p : placed)
        (p.wide ? wide : narrow).push_back(&p);
    const auto formOf = [](auto first, auto last) {
        auto* form = new QFormLayout;
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        for (auto it = first; it != last; ++it) {
            if ((*it)->caption)
                form->addRow((*it)->caption, (*it)->field);
            else
                form->addRow((*it)->field);
        }
        return form;
    };
    // The short fields go in columns of about twelve, between one and three columns. Example: 20
    // fields give ceil(20/12) = 2 columns; 40 fields would need 4 and are held to 3, each column
    // then longer than twelve.
    const std::size_t columnCount =
        std::clamp<std::size_t>((narrow.size() + kOneColumn - 1) / kOneColumn, 1, kMostColumns);
    if (columnCount > 1) {
        // A choice heading the fields (which of them apply) stands above their columns, as
        // wide as its lines.
        auto first = narrow.begin();
        // Two or more columns mean more than twelve short fields, so first points at a real field
        // here.
        if (qobject_cast<QComboBox*>((*first)->field)) {
            outer->addLayout(formOf(first, first + 1));
            ++first;
        }
        const auto rest = static_cast<std::size_t>(narrow.end() - first);
        auto* columns = new QHBoxLayout;
        // Fields are shared evenly and the last column takes what is left. Example: 19 fields in 2
        // columns give columns of 10 and 9.
        const std::size_t perColumn = (rest + columnCount - 1) / columnCount;
        for (std::size_t done = 0; done < rest; done += perColumn) {
            if (done > 0) columns->addSpacing(12);
            const auto from = first + static_cast<std::ptrdiff_t>(done);
            columns->addLayout(
                formOf(from, from + static_cast<std::ptrdiff_t>(std::min(perColumn, rest - done))),
                1);
        }
        outer->addLayout(columns);
    } else {
        outer->addLayout(formOf(narrow.begin(), narrow.end()));
    }
    const auto isGrid = [](const Placed* p) { return qobject_cast<QTableWidget*>(p->field); };
    // Grids share a row only when there are at least two; a single grid keeps the full width below
    // the fields.
    const bool gridsInARow = std::count_if(wide.begin(), wide.end(), isGrid) > 1;
    QHBoxLayout* grids = nullptr;
    for (const Placed* p : wide) {
        if (gridsInARow && isGrid(p)) {
            if (!grids) {
                grids = new QHBoxLayout;
                outer->addLayout(grids, 1);
            }
            // Narrower side by side, the grid shares its width among its columns.
            QHeaderView* header = static_cast<QTableWidget*>(p->field)->horizontalHeader();
            // Every column stretches equally instead of only the last, so the grid shares its
            // narrower width among all its columns.
            header->setStretchLastSection(false);
            header->setSectionResizeMode(QHeaderView::Stretch);
            grids->addWidget(p->field, 1);
            continue;
        }
        if (p->caption) outer->addWidget(p->caption);
        outer->addWidget(p->field, 1);
    }
    std::vector<QPushButton*> row;  // the file buttons first, then the page's own
    // A row with a file extension gets open and save buttons in front of its own buttons.
    if (const char* extension = row_.fileExtension) {
        auto* open = new QPushButton(u("Otwórz..."));
        open->setObjectName("OpenPageBT");
        auto* save = new QPushButton(u("Zapisz..."));
        save->setObjectName("SavePageBT");
        connect(open, &QPushButton::clicked, this, [this, extension] {
            const QString path = askFile(false, extension);
            // A cancelled dialog does nothing; a failed read shows an error only when the panel
            // has set showError.
            if (!path.isEmpty() && !loadPageFile(*this, path, extension) && showError)
                showError(u("Odczyt danych nie powiódł się..."));
        });
        connect(save, &QPushButton::clicked, this, [this, extension] {
            QString path = askFile(true, extension);
            if (path.isEmpty()) return;
            // A name without a suffix gets the page's extension; for example "data" becomes
            // "data.txt" when the extension is txt.
            if (QFileInfo(path).suffix().isEmpty()) path += QString(".") + extension;
            guard([&] { savePageFile(*this, path, extension); });
        });
        row = {open, save};
    }
    for (std::size_t i = 0; i < row_.buttons.size(); ++i) {
        auto* b = new QPushButton(u(row_.buttons[i].caption));
        b->setObjectName(QString::fromLatin1(row_.buttons[i].name));
        // The first button gets tag 1, marking it as the page's command, the one pressCommand and
        // commandButton refer to.
        b->setProperty("tag", i == 0 ? 1 : 0);
        b->setMinimumWidth(90);
        connect(b, &QPushButton::clicked, this, [this, i] { guard([this, i] { press(i); }); });
        row.push_back(b);
        // Only the row's own buttons are kept here, so buttons_[0] is button 0 of the row and
        // never a file button.
        buttons_.push_back(b);
    }
    // With no wide field to take the spare height, the stretch pushes the buttons to the bottom.
    if (wide.empty()) outer->addStretch();
    // Right-aligned rows of at most four, so that a page with many buttons needs no scrolling.
    constexpr std::size_t kPerRow = 4;
    // Example: two file buttons and five page buttons give lines of four and three, each pushed to
    // the right by its leading stretch.
    for (std::size_t first = 0; first < row.size(); first += kPerRow) {
        auto* line = new QHBoxLayout;
        line->addStretch();
        for (std::size_t i = first; i < std::min(row.size(), first + kPerRow); ++i)
            line->addWidget(row[i]);
        outer->addLayout(line);
    }
    // Pressing Return in any direct-child line edit runs the row's chosen button; press ignores an
    // index past the end of the row's buttons.
    if (row_.enterButton >= 0)
        for (auto* edit : findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
            connect(edit, &QLineEdit::returnPressed, this, [this] {
                guard([this] { press(static_cast<std::size_t>(row_.enterButton)); });
            });
    buildAutoRun();
}

void TCommandPage::buildAutoRun() {
    const AutoRun& a = row_.autoRun;
    // An automatic call needs both a check box name and a call. If either is missing, or no direct
    // child has that name, the page gets no timer.
    auto* check = a.check && a.call ? findChild<QCheckBox*>(QString::fromLatin1(a.check),
                                                            Qt::FindDirectChildrenOnly)
                                    : nullptr;
    if (!check) return;
    autoRunTimer_ = new QTimer(this);
    autoRunTimer_->setInterval(a.intervalMs);
    // Checking the box starts the timer and unchecking it stops the timer, including the
    // unchecking done after a failure below.
    connect(check, &QCheckBox::toggled, autoRunTimer_, [this](bool on) {
        if (on)
            autoRunTimer_->start();
        else
            autoRunTimer_->stop();
    });
    connect(autoRunTimer_, &QTimer::timeout, this, [this, check] {
        // A page out of sight, busy with its own exchange or waiting for the panel lets the
        // tick pass.
        if (callsRunning_ > 0 || !isVisible() || panelBusy()) return;
        // failed starts true, so the mode is turned off by any tick whose call does not return
        // true. That includes a call that run skips, for example when no engine is set, and a call
        // that leaves by an error.
        bool failed = true;
        guard([&] { run([&](PageContext& c) { failed = !row_.autoRun.call(c); }); });
        // One error box, not one a second: a failure ends the automatic mode.
        if (failed) check->setChecked(false);
    });
}

PageValues TCommandPage::values() const {
    PageValues v;
    for (const auto& f : row_.fields) {
        auto* w = findChild<QWidget*>(QString::fromLatin1(f.name), Qt::FindDirectChildrenOnly);
        std::string value, text;
        // If a field has no child widget, null matches no branch, so the field's value and text
        // stay empty.
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            value = text = s(e->text());
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            value = text = c->isChecked() ? "1" : "0";
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // A choice gives its index as the value and its shown text as the text; the other
            // controls give one string for both.
            value = std::to_string(c->currentIndex());
            text = s(c->currentText());
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            value = text = s(m->toPlainText());
        } else if (auto* r = qobject_cast<QTextEdit*>(w)) {
            value = text = editorLines(r);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            value = text = s(l->text());
        } else if (auto* g = qobject_cast<QTableWidget*>(w)) {
            // Every grid row goes out, the spare blank ones included, while the field's value and
            // text stay empty.
            auto& rows = v.grids[f.name];
            for (int r = 0; r < g->rowCount(); ++r) {
                std::vector<std::string> cells;
                for (int col = 0; col < g->columnCount(); ++col)
                    cells.push_back(s(cellText(g, r, col)));
                rows.push_back(std::move(cells));
            }
        }
        v.values[f.name] = value;
        v.texts[f.name] = text;
        // Arguments are collected in field order: numbers take the value, while texts and amounts
        // take the text. Example: a choice of A|B set to B adds "1" as a number or "B" as a text.
        switch (f.arg) {
            case Arg::Number:
                v.args.numbers.push_back(value);
                break;
            case Arg::Text:
                v.args.texts.push_back(text);
                break;
            case Arg::Amount:
                v.args.amounts.push_back(text);
                break;
            case Arg::None:
                break;
        }
    }
    return v;
}

void TCommandPage::press(std::size_t index) {
    // With no engine, or an index past the end of the row's buttons, nothing happens.
    if (!kr || index >= row_.buttons.size()) return;
    const ButtonRow& b = row_.buttons[index];
    // A stop button is handled before the busy check, so it still works while a call runs; that
    // call's pump then reports false.
    if (b.stops) {
        stopped_ = true;
        return;
    }
    // While a page call lets window messages run, another exchange would come between its
    // command and the answer: the press is ignored.
    if (callsRunning_ > 0) return;
    // An engine operation runs with the page's arguments only. Otherwise the row's call gets the
    // full context, and a button with neither does nothing.
    if (b.op) {
        kr->Run(*b.op, values().args);
        return;
    }
    if (b.call) run(b.call);
}

void TCommandPage::run(const std::function<void(PageContext&)>& call) {
    // The timer reaches run without going through press, so the engine and busy checks are
    // repeated here.
    if (!kr || callsRunning_ > 0) return;
    // Values are read once, before the call, so the call's v does not reflect later changes to the
    // page.
    const PageValues v = values();
    // The callbacks, in order: set a field, append a line to a memo, show an error, pump messages
    // (false once a stop button was pressed), choose a file, choose a list entry, and add or
    // remove grid rows.
    PageContext c{*kr,
                  v,
                  [this](const std::string& name, const std::string& value) {
                      // "TimePanel" names the panel's time display, not a control, and its value
                      // goes to showTime when that is set.
                      if (name == "TimePanel") {
                          if (showTime) showTime(q(value));
                          return;
                      }
                      // A page may set a field of another page (a new transaction restarts
                      // the receipt line number).
                      const QString control = QString::fromStdString(name);
                      QWidget* w = findChild<QWidget*>(control, Qt::FindDirectChildrenOnly);
                      // A name not found on this page goes to the first widget of that name
                      // anywhere in the window; an unknown name is ignored.
                      if (!w) w = window()->findChild<QWidget*>(control);
                      if (w) setControlValue(w, value);
                  },
                  [this](const std::string& name, const std::string& line) {
                      // Only a memo on this page takes lines; other names are ignored.
                      if (auto* m = findChild<QPlainTextEdit*>(QString::fromStdString(name),
                                                               Qt::FindDirectChildrenOnly))
                          m->appendPlainText(q(line));
                  },
                  [this](const std::string& text) {
                      if (showError) showError(q(text));
                  },
                  [this] { return pump() && !stopped_; },
                  [this](bool save, const char* extension) {
                      // toStdString converts the path to UTF-8; with no askFile set the answer is
                      // empty, as it is on cancel.
                      return askFile ? askFile(save, extension).toStdString() : std::string();
                  },
                  [this](const std::string& title, const std::vector<std::string>& items) {
                      QStringList list;
                      for (const auto& item : items)
                          list << q(item);
                      // Gives -1 when no askItem is set, the same answer as a cancelled dialog.
                      return askItem ? askItem(q(title), list) : -1;
                  },
                  [this](const std::string& name, int change) {
                      if (auto* g = findChild<QTableWidget*>(QString::fromStdString(name),
                                                             Qt::FindDirectChildrenOnly))
                          editGridRows(g, change);
                  }};
    // A stop button pressed while this runs ends it through the pump.
    stopped_ = false;
    // The counter is lowered in the destructor, so a call that ends in an error still frees the
    // panel for the next one.
    struct Running {
        Running() { ++callsRunning_; }
        ~Running() { --callsRunning_; }
    } running;
    call(c);
}

}  // namespace tarq::windows::operations
