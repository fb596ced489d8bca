#pragma once
// The header page: an editor whose lines keep their own alignment and bold, under a ruler as
// wide as the chosen printer line, with the printer's width found from its version answer.
#include "service/windows/operations/panel_page.h"

class QLabel;
class QTextEdit;
class QToolButton;

namespace tarq::windows::operations {

class THeaderPage : public TCommandPage {
    Q_OBJECT
public:
    explicit THeaderPage(const PageRow& row, QWidget* parent = nullptr);

    QTextEdit* editor() const { return editor_; }
    QToolButton* boldButton() const { return bold_; }
    // Sets the alignment (0 left, 1 centre, 2 right) of the lines the cursor or selection is on.
    void align(int alignment);

private:
    void showRuler();
    QTextEdit* editor_ = nullptr;
    QLabel* ruler_ = nullptr;
    QToolButton* bold_ = nullptr;
};

}  // namespace tarq::windows::operations
