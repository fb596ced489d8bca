/*
 * Keeps the grid in one row-major vector of kRows × columns strings. Cell reads and writes are
 * bounds-checked, and whole rows shift to insert or delete a line. lineEnd finds the gap that ends
 * the document's lines.
 */
#include "service/documents/line_grid.h"

#include <algorithm>

namespace tarq::documents {

namespace {
const std::string kEmpty;
}

LineGrid::LineGrid(int columns)
    : columns_(columns), cells_(static_cast<std::size_t>(kRows * columns)) {}

// Cell (row, column) sits at index row * columns_ + column, so row 3, column 2 of a 5-column grid
// is index 17. Reads outside the grid return one shared empty string.
const std::string& LineGrid::cell(int row, int column) const {
    if (row < 1 || row >= kRows || column < 0 || column >= columns_) return kEmpty;
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
}

void LineGrid::setCell(int row, int column, std::string text) {
    if (row < 1 || row >= kRows || column < 0 || column >= columns_) return;
    cells_[static_cast<std::size_t>(row * columns_ + column)] = std::move(text);
}

// Returns kRows when every row from 1 on has a name, so lineCount is at most 299.
int LineGrid::lineEnd() const {
    int row = 1;
    while (row < kRows && !cell(row, 0).empty())
        ++row;
    return row;
}

void LineGrid::insertLine(int row) {
    if (row < 1 || row >= kRows) return;
    const auto at = cells_.begin() + row * columns_;
    // Rows row..kRows-2 move down one row, and the last row's cells are overwritten.
    std::move_backward(at, cells_.end() - columns_, cells_.end());
    std::fill(at, at + columns_, std::string());
}

void LineGrid::deleteLine(int row) {
    if (row < 1 || row >= kRows) return;
    const auto at = cells_.begin() + row * columns_;
    std::move(at + columns_, cells_.end(), at);
    std::fill(cells_.end() - columns_, cells_.end(), std::string());
}

void LineGrid::clear() {
    std::fill(cells_.begin(), cells_.end(), std::string());
}

}  // namespace tarq::documents
