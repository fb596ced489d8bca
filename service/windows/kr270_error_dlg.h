#pragma once
// "Błąd KR270": the control sequences sent and the cash information read after a printer error.
#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace tarq::windows {

class TKr270ErrorDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKr270ErrorDlg(QWidget* parent = nullptr);

    QPlainTextEdit* SequencesMem;
    QPlainTextEdit* CRInfoMem;
    QPushButton* AbortBt;
    QPushButton* ControlBt;
    QPushButton* SaveOperationsBT;

    // Opens the operations panel modally; "Sterowanie" is disabled until one is set.
    void setOperationsPanel(std::function<void()> show);
    // Writes the sent sequences, one per line in the system code page, replacing the file
    // atomically; false on failure.
    bool saveSequences(const QString& path) const;

private:
    void save();
    std::function<void()> operations_;
};

}  // namespace tarq::windows
