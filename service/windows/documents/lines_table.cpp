#include "service/windows/documents/lines_table.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tarq::windows {

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Model strings are UTF-8 byte strings; both directions use Qt's UTF-8 conversion.
QString fromModel(const std::string& text) {
    return QString::fromStdString(text);
}

std::string toModel(const QString& text) {
    return text.toStdString();
}

QStringList fromModel(const std::vector<std::string>& texts) {
    QStringList out;
    for (const auto& t : texts)
        out << fromModel(t);
    return out;
}

std::vector<std::string> linesOf(const QString& memo) {
    std::vector<std::string> lines;
    // An empty memo gives no lines rather than one empty line; "a\nb" gives two lines and "a\n"
    // gives "a" and an empty line.
    if (memo.isEmpty()) return lines;
    for (const QString& line : memo.split('\n'))
        lines.push_back(toModel(line));
    return lines;
}

LinesTable::LinesTable(documents::LineGrid& lines, const std::vector<std::string>& titles,
                       const std::vector<int>& widths, QWidget* parent)
    : QTableWidget(documents::LineGrid::kRows - 1, lines.columns(), parent), lines_(lines) {
    QStringList labels;
    for (const auto& t : titles)
        labels << fromModel(t);
    setHorizontalHeaderLabels(labels);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Extra widths are ignored, and columns without one keep the default width.
    for (int c = 0; c < columnCount() && c < static_cast<int>(widths.size()); ++c)
        setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    // The name column takes whatever width the others leave.
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table instead of moving between cells.
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    connect(this, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (refreshing_) return;
        const QTableWidgetItem* it = item(row, column);
        // A missing item is stored as an empty cell; row r is written to grid line r+1.
        lines_.setCell(row + 1, column, toModel(it ? it->text() : QString()));
        emit edited();
    });
    refresh();
    setCurrentCell(0, 0);  // typing goes to the first line's name at once
}

void LinesTable::refresh() {
    refreshing_ = true;
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            const QString text = fromModel(lines_.cell(row + 1, column));
            QTableWidgetItem* it = item(row, column);
            // Empty cells get no item, but an existing item is still cleared when its grid cell
            // has become empty.
            if (!it && text.isEmpty()) continue;
            if (!it) setItem(row, column, it = new QTableWidgetItem);
            it->setText(text);
        }
    }
    refreshing_ = false;
}

int LinesTable::currentLine() const {
    return currentRow() < 0 ? 1 : currentRow() + 1;
}

void LinesTable::setCellText(int line, int column, const QString& text) {
    QTableWidgetItem* it = item(line - 1, column);
    if (!it) setItem(line - 1, column, it = new QTableWidgetItem);
    it->setText(text);
}

QString LinesTable::cellText(int line, int column) const {
    const QTableWidgetItem* it = item(line - 1, column);
    return it ? it->text() : QString();
}

void LinesTable::keyPressEvent(QKeyEvent* event) {
    // Outside editing, Delete clears the selected cells, or the current cell when nothing is
    // selected; each setText fires cellChanged, so the grid is cleared as well.
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        for (QTableWidgetItem* it : selectedItems())
            it->setText(QString());
        if (QTableWidgetItem* it = currentItem(); it && selectedItems().isEmpty())
            it->setText(QString());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

bool LinesTable::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto all = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
        // A press with Shift, Alt and Ctrl all held emits characterTestGesture and is consumed, so
        // it does not select or start editing a cell.
        if ((static_cast<QMouseEvent*>(event)->modifiers() & all) == all) {
            emit characterTestGesture();
            return true;
        }
    }
    return QTableWidget::viewportEvent(event);
}

}  // namespace tarq::windows
