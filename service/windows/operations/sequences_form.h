#pragma once
// The recorded-operations window "Zarejestrowane operacje" and the recording-mode question.
// The window edits a copy of the panel's list; insertion and editing go through the panel's
// pages (OperationEditor), so an operation is built on its own page without being sent.
#include <QDialog>
#include <functional>

#include "service/sequences/sequence.h"

class QTableWidget;
class QWidget;

namespace tarq::windows::operations {

struct OperationEditor {
    // A new operation on a page the technician chooses (named after that tree entry, delay 1000,
    // empty sequence, the page's snapshot); nullopt when none was chosen.
    std::function<std::optional<sequences::TSequence>()> newOperation;
    // Edits the operation on its page; false when cancelled (the operation is unchanged).
    std::function<bool(sequences::TSequence&)> edit;
};

class TSequencesForm : public QDialog {
    Q_OBJECT
public:
    TSequencesForm(OperationEditor editor, QWidget* parent = nullptr);

    QTableWidget* Grid;
    QWidget* ToolPanel;

    // Shows `list` modally; on OK `list` takes the edited copy. True on OK.
    bool showFor(sequences::TSequences& list);
    sequences::TSequences& operations() { return list_; }

    void addBefore();
    void addAfter();
    void deleteCurrent();
    void editCurrent();
    // Every delay to `text` as a decimal integer; false (nothing changed) when it is none.
    bool setDelays(const QString& text);
    void refresh();
    // The delay dialog's answer, replaceable by tests; empty when cancelled.
    std::function<QString()> askDelay;
    // The test-script file chosen after Shift + Ctrl + left click on the tool panel.
    std::function<QString()> askScriptFile;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void insert(bool after);
    int currentIndex() const;

    OperationEditor editor_;
    sequences::TSequences list_;
};

// "Rejestrowanie operacji": 0 start anew, 1 append (preselected), -1 cancelled.
int askRecordingMode(QWidget* parent);

}  // namespace tarq::windows::operations
