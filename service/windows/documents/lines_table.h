#pragma once
// The lines grid of a document window over the document's LineGrid: the table's rows are the
// grid's rows 1 .. 299 (its header is the title row), an edited cell goes into the document at
// once, and the table shows the document again after the document changed underneath it.
// Typing starts editing a cell; Tab inside a cell goes on to the next cell, Tab on the grid
// leaves it for the window's next field.
#include <QTableWidget>
#include <string>
#include <vector>

#include "service/documents/line_grid.h"

namespace tarq::windows {

class LinesTable : public QTableWidget {
    Q_OBJECT
public:
    LinesTable(documents::LineGrid& lines, const std::vector<std::string>& titles,
               const std::vector<int>& widths, QWidget* parent = nullptr);

    void refresh();
    // The document row of the current cell (1 when none is current).
    int currentLine() const;
    void setCellText(int line, int column, const QString& text);
    QString cellText(int line, int column) const;

signals:
    // A mouse press with Shift, Alt and Ctrl all held.
    void characterTestGesture();
    void edited();

protected:
    bool viewportEvent(QEvent* event) override;
    // Delete empties the selected cells.
    void keyPressEvent(QKeyEvent* event) override;

private:
    documents::LineGrid& lines_;
    bool refreshing_ = false;
};

// The documents and the captions in the code hold UTF-8.
QString utf8(const char* text);
QString fromModel(const std::string& text);
std::string toModel(const QString& text);
QStringList fromModel(const std::vector<std::string>& texts);
// A memo's lines; an empty memo has none.
std::vector<std::string> linesOf(const QString& memo);

}  // namespace tarq::windows
