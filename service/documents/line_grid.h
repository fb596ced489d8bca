#pragma once
// The lines grid of a document window: a fixed number of rows (row 0 holds the titles), a fixed
// number of columns, free-text cells. The document's lines are the rows from 1 up to, not
// including, the first row whose name cell (column 0) is empty; rows after that gap are kept in
// the grid but belong to no calculation, file or printout.
#include <string>
#include <vector>

namespace tarq::documents {

class LineGrid {
public:
    static constexpr int kRows = 300;

    explicit LineGrid(int columns);

    int columns() const { return columns_; }
    // Empty for rows or columns outside the grid.
    const std::string& cell(int row, int column) const;
    // Cells outside the grid (and the title row) are not stored.
    void setCell(int row, int column, std::string text);

    // Rows 1 .. lineEnd() - 1 are the document's lines.
    int lineEnd() const;
    int lineCount() const { return lineEnd() - 1; }

    // Rows from `row` down move one row down (the last row drops out); `row` becomes empty.
    void insertLine(int row);
    // Rows below `row` move one row up; the last row becomes empty.
    void deleteLine(int row);
    void clear();

private:
    int columns_;
    std::vector<std::string> cells_;  // kRows × columns_, row 0 unused
};

}  // namespace tarq::documents
