#pragma once
// Page 47 "Sekwencja wysłana": the memo that is the engine's sent-frames view, edited by hand,
// with control-character buttons, the check-code fix and the single-sequence file.
#include "service/windows/operations/panel_page.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarq::windows::operations {

// The frame in `bytes` with its check code recomputed: a leading ESC "P", a trailing ESC "\" and
// the two check characters before it are taken off and the frame is built anew.
std::string refreshCheckCode(const std::string& bytes);

class TSentSequencePage : public TPanelPage {
    Q_OBJECT
public:
    explicit TSentSequencePage(QWidget* parent = nullptr);

    QPlainTextEdit* SendSequenceME;
    QLineEdit* CodeED;
    QPushButton* SendSequenceBT;

    void pressCommand() override;
    QWidget* commandButton() const override;
    // Inserts "<#$hh>" for CodeED; false (and the message) when it is no hexadecimal byte.
    bool insertCode();
    void updateCheckCode();
    bool loadFile(const QString& path);
    bool saveFile(const QString& path);
    // The file dialogs' choice, replaceable by tests; empty when cancelled.
    std::function<QString(bool save)> askFile;
};

}  // namespace tarq::windows::operations
