/*
 * Edits a recorded list of operations in a modal table and asks how recording should start.
 * showFor copies the caller's list into list_. Every tool button changes list_ and then calls
 * refresh, which rebuilds the grid from it. The caller's list takes list_ back only on OK. New and
 * edited operations are built by the OperationEditor callbacks, and askDelay and askScriptFile
 * hold the dialogs so they can be swapped. A Shift+Ctrl left click on the tool panel writes the
 * grid's rows out as a test script.
 */
#include "service/windows/operations/sequences_form.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "comm/control_chars.h"
#include "platform/codepage.h"
#include "service/sequences/sequence_files.h"

#include "service/windows/operations/qt_text.h"
#include "service/windows/small_dialogs.h"

using tarq::comm::engineCharsToText;
using tarq::comm::textToEngineChars;

namespace tarq::windows::operations {
TSequencesForm::TSequencesForm(OperationEditor editor, QWidget* parent)
    : QDialog(parent), editor_(std::move(editor)) {
    setObjectName("SequencesForm");
    setWindowTitle(u("Zarejestrowane operacje"));
    resize(737, 375);
    auto* layout = new QVBoxLayout(this);
    ToolPanel = new QWidget;
    ToolPanel->setObjectName("ToolPanel");
    auto* tools = new QHBoxLayout(ToolPanel);
    tools->setContentsMargins(0, 0, 0, 0);
    // Creates a tool button, wires its click to slot and adds it left to right, so the order of
    // the calls below is the order on screen.
    const auto button = [&](const char* name, const char* caption, auto slot) {
        auto* b = new QPushButton(u(caption));
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        tools->addWidget(b);
        return b;
    };
    button("AddBeforeBT", "Dodaj przed", [this] { addBefore(); });
    button("AddAfterBT", "Dodaj po", [this] { addAfter(); });
    button("DeleteBT", "Usuń", [this] { deleteCurrent(); });
    button("EditBT", "Edytuj...", [this] { editCurrent(); });
    button("DelaysBT", "Opóźnienia...", [this] {
        const QString text = askDelay();
        if (!text.isNull()) setDelays(text);
    });
    tools->addStretch();
    button("OKBT", "OK", [this] { accept(); })->setDefault(true);
    button("CancelBT", "Anuluj", [this] { reject(); });
    // The filter on ToolPanel lets eventFilter catch the Shift+Ctrl click that writes the script.
    ToolPanel->installEventFilter(this);
    layout->addWidget(ToolPanel);
    Grid = new QTableWidget(1, 3);
    Grid->setObjectName("Grid");
    Grid->setHorizontalHeaderLabels({u("Operacja"), u("Zwłoka [ms]"), u("Sekwencja sterująca")});
    Grid->setColumnWidth(0, 173);
    Grid->setColumnWidth(1, 85);  // room for its title
    Grid->setColumnWidth(2, 466);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(Grid);
    askDelay = [this]() -> QString {
        bool ok = false;
        QInputDialog dialog(this);
        dialog.setWindowTitle(u("Opóźnienie dla każdej sekwencji"));
        dialog.setLabelText(u("Wartość opóźnienia [ms]"));
        dialog.setTextValue("1000");
        dialog.setOkButtonText("OK");
        dialog.setCancelButtonText(u("Anuluj"));
        fitTitle(dialog);
        ok = dialog.exec() == QDialog::Accepted;
        // Cancel gives a null QString, which the DelaysBT handler skips. An accepted text is cut
        // to 255 characters and left to setDelays to parse.
        return ok ? dialog.textValue().left(255) : QString();
    };
    askScriptFile = [this] {
        return QFileDialog::getSaveFileName(
            this, u("Do jakiego pliku zapisać skrypt testowy ?"),
            QCoreApplication::applicationDirPath() + "/Skrypt.tdf",
            u("Skrypty testowe drukarek (*.tdf);;Wszystkie pliki (*)"));
    };
}

bool TSequencesForm::showFor(sequences::TSequences& list) {
    list_ = list;
    refresh();
    // Starts on the first row, whatever row refresh kept.
    Grid->setCurrentCell(0, 0);
    if (exec() != QDialog::Accepted) return false;
    // Only an accepted dialog writes back; on cancel the caller's list is untouched.
    list = list_;
    return true;
}

void TSequencesForm::refresh() {
    // An empty list still shows one blank row, so the grid has a current row. Item gives null for
    // that row, and its cells stay empty.
    const int rows = std::max<int>(static_cast<int>(list_.Count()), 1);
    const int current = Grid->currentRow();
    Grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const auto* op = list_.Item(static_cast<std::size_t>(r));
        Grid->setItem(r, 0, new QTableWidgetItem(op ? q(op->Name) : QString()));
        Grid->setItem(r, 1, new QTableWidgetItem(op ? QString::number(op->Interval) : QString()));
        Grid->setItem(r, 2,
                      new QTableWidgetItem(op ? q(engineCharsToText(op->Sequence)) : QString()));
    }
    // Keeps the previous current row, clamped into range. Example: after deleting row 3 of 4, row
    // 2 becomes current. With no current row (-1), row 0 does.
    Grid->setCurrentCell(std::clamp(current, 0, rows - 1), 0);
}

int TSequencesForm::currentIndex() const {
    // currentRow is -1 when no row is current, and that case is treated as row 0.
    return std::max(Grid->currentRow(), 0);
}

void TSequencesForm::insert(bool after) {
    if (!editor_.newOperation) return;
    auto op = editor_.newOperation();
    if (!op) return;
    std::size_t at = static_cast<std::size_t>(currentIndex());
    // Example: with 3 operations and row 1 current, "after" gives index 2 and "before" gives 1.
    // With an empty list the blank row is row 0, so the new operation goes to index 0 either way.
    if (after && !list_.Empty()) ++at;
    // Clamped so that an insert cannot land past the end of the list.
    at = std::min(at, list_.Count());
    list_.Insert(at, std::move(*op));
    refresh();
    // Selects the new row before the page editor runs on it.
    Grid->setCurrentCell(static_cast<int>(at), 0);
    auto* inserted = list_.Item(at);
    if (editor_.edit) editor_.edit(*inserted);
    // An operation never built (edit cancelled) is not kept.
    if (list_.Item(at)->Sequence.empty()) list_.Delete(at);
    refresh();
}

void TSequencesForm::addBefore() {
    insert(false);
}

void TSequencesForm::addAfter() {
    insert(true);
}

void TSequencesForm::deleteCurrent() {
    // There is nothing to delete when only the blank row is shown.
    if (list_.Empty()) return;
    list_.Delete(static_cast<std::size_t>(currentIndex()));
    refresh();
    Grid->setFocus();
}

void TSequencesForm::editCurrent() {
    auto* op = list_.Item(static_cast<std::size_t>(currentIndex()));
    // On an empty list, Item gives null for row 0, so nothing is edited. refresh runs either way
    // to show any change.
    if (op && editor_.edit) editor_.edit(*op);
    refresh();
}

bool TSequencesForm::setDelays(const QString& text) {
    bool ok = false;
    // Example: " 500 " sets 500 ms on every operation. "abc" leaves all delays unchanged and
    // returns false; the grid is refreshed in both cases.
    const int ms = text.trimmed().toInt(&ok);
    if (ok) list_.SetIntervals(ms);
    refresh();
    Grid->setFocus();
    return ok;
}

bool TSequencesForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ToolPanel && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const auto both = Qt::ShiftModifier | Qt::ControlModifier;
        // Both modifiers must be held. Other modifiers held as well do not stop the shortcut.
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & both) == both) {
            const QString path = askScriptFile();
            if (!path.isEmpty()) {
                // The script follows the grid's rows, as shown.
                sequences::TSequences shown;
                // Rows are rebuilt from the cells' text, converted back from UTF-8 and from
                // printable form, so the script follows what is shown. The blank row of an empty
                // list becomes an entry with an empty name and sequence.
                for (int r = 0; r < Grid->rowCount(); ++r) {
                    sequences::TSequence s;
                    const auto* name = Grid->item(r, 0);
                    const auto* seq = Grid->item(r, 2);
                    s.Name = name ? utf8ToSystem(name->text().toStdString()) : "";
                    s.Sequence = textToEngineChars(seq ? utf8ToSystem(seq->text().toStdString())
                                                       : std::string());
                    shown.Add(std::move(s));
                }
                sequences::WriteTestScript(path.toStdString(), shown);
            }
            // The click is consumed even when the file choice was cancelled.
            return true;
        }
    }
    // Other events, and events for other watched objects, go on to QDialog.
    return QDialog::eventFilter(watched, event);
}

// The dialog lives on the stack. Its widgets are its children, so they go with it on return.
int askRecordingMode(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName("SeqRegModeForm");
    dialog.setWindowTitle(u("Rejestrowanie operacji"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* anew = new QRadioButton(u("Rozpocznij rejestrowanie od nowa  "));
    auto* append = new QRadioButton(u("Dopisz do zarejestrowanych operacji  "));
    append->setChecked(true);
    layout->addWidget(anew);
    layout->addWidget(append);
    auto* box = new QDialogButtonBox;
    box->addButton("OK", QDialogButtonBox::AcceptRole);
    box->addButton(u("Anuluj"), QDialogButtonBox::RejectRole);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(box);
    fitTitle(dialog);
    if (dialog.exec() != QDialog::Accepted) return -1;
    // Both radio buttons share the dialog as parent and append starts checked, so exactly one is
    // checked. An unchecked anew therefore means append.
    return anew->isChecked() ? 0 : 1;
}

}  // namespace tarq::windows::operations
