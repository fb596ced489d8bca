/*
 * Builds the header page's extra controls around an editor and a width combo box that the page
 * already holds. A row of bold and alignment tool buttons and a fixed-pitch ruler are inserted
 * into the form just above the editor. Two connections keep the bold button and the editor's
 * character format in step in both directions. The width combo box drives showRuler, which
 * rewrites the ruler and resizes the editor to the chosen line width in characters.
 */
#include "service/windows/operations/header_page.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include "service/windows/operations/page_text.h"
#include "service/windows/operations/qt_text.h"

namespace tarq::windows::operations {
namespace {

// "....:....|....:....|" as wide as the line: a mark each 5 and 10 characters.
QString rulerText(int width) {
    // Position i gets '|' at every tenth character and ':' at every other fifth. For width 12 this
    // gives "....:....|..".
    QString text;
    for (int i = 1; i <= width; ++i)
        text += i % 10 == 0 ? '|' : i % 5 == 0 ? ':' : '.';
    return text;
}

}  // namespace

THeaderPage::THeaderPage(const PageRow& row, QWidget* parent) : TCommandPage(row, parent) {
    // The controls are looked up among direct children only. If any one is missing, the
    // constructor returns with the page unchanged, and bold_ and ruler_ stay null.
    editor_ = findChild<QTextEdit*>("HeaderRE", Qt::FindDirectChildrenOnly);
    auto* width = findChild<QComboBox*>("HeaderWidthCO", Qt::FindDirectChildrenOnly);
    auto* form = findChild<QFormLayout*>();
    if (!editor_ || !width || !form) return;

    // The formatting tools and the ruler stand right above the editor.
    auto* tools = new QHBoxLayout;
    // The lambda captures tools by reference and appends each button as it is made, so the row
    // reads B, <, =, > followed by a stretch.
    const auto tool = [&](const char* name, const char* text, const char* hint) {
        auto* b = new QToolButton;
        b->setObjectName(name);
        b->setText(u(text));
        b->setToolTip(u(hint));
        tools->addWidget(b);
        return b;
    };
    bold_ = tool("HeaderBoldBT", "B", "Pogrubienie");
    bold_->setCheckable(true);
    QFont boldFont = bold_->font();
    boldFont.setBold(true);
    bold_->setFont(boldFont);
    connect(tool("HeaderLeftBT", "<", "Do lewej"), &QToolButton::clicked, this,
            [this] { align(0); });
    connect(tool("HeaderCenterBT", "=", "Do środka"), &QToolButton::clicked, this,
            [this] { align(1); });
    connect(tool("HeaderRightBT", ">", "Do prawej"), &QToolButton::clicked, this,
            [this] { align(2); });
    tools->addStretch();
    ruler_ = new QLabel;
    ruler_->setObjectName("Ruler");
    ruler_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    int editorRow = -1;
    QFormLayout::ItemRole role;
    form->getWidgetPosition(editor_, &editorRow, &role);
    // The ruler is inserted at the editor's row, which pushes the editor down one row.
    form->insertRow(editorRow, ruler_);
    // The tools row is inserted at the same index after the ruler, so the final order is tools,
    // ruler, editor.
    form->insertRow(editorRow, tools);

    connect(bold_, &QToolButton::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        editor_->mergeCurrentCharFormat(format);
    });
    connect(editor_, &QTextEdit::currentCharFormatChanged, this,
            [this](const QTextCharFormat& format) {
                // The blocker stops setChecked from emitting toggled. Otherwise every cursor move
                // would merge a weight format back into the editor.
                const QSignalBlocker quiet(bold_);
                // Any weight at or above Bold counts as bold, so heavier weights also check the
                // button.
                bold_->setChecked(format.fontWeight() >= QFont::Bold);
            });
    connect(width, &QComboBox::currentIndexChanged, this, [this] { showRuler(); });
    showRuler();
}

void THeaderPage::align(int alignment) {
    if (!editor_) return;
    editor_->setAlignment(alignment == 1   ? Qt::AlignHCenter
                          : alignment == 2 ? Qt::AlignRight
                                           : Qt::AlignLeft);
}

void THeaderPage::showRuler() {
    auto* width = findChild<QComboBox*>("HeaderWidthCO", Qt::FindDirectChildrenOnly);
    // Without the combo box, index 1 is passed to headerWidth.
    const int characters = headerWidth(width ? width->currentIndex() : 1);
    ruler_->setText(rulerText(characters));
    // The editor is as wide as the printer's line, so alignment shows as it will print; the
    // ruler starts where the text does.
    const QFontMetrics metrics(editor_->font());
    const int margin =
        editor_->frameWidth() + static_cast<int>(editor_->document()->documentMargin());
    // The width is that of `characters` copies of 'M', plus the frame and document margin on each
    // side, plus 2 pixels. For example, 40 characters at 8 px with a margin of 5 gives 320 + 10 +
    // 2 = 332 px.
    editor_->setFixedWidth(metrics.horizontalAdvance(QString(characters, 'M')) + 2 * margin + 2);
    // The left inset equals the editor's frame plus document margin, so the ruler's first mark
    // sits over the first text column.
    ruler_->setContentsMargins(margin, 0, 0, 0);
}

}  // namespace tarq::windows::operations
