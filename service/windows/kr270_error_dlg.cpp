/*
 * Builds the printer-error dialog: a pane for the control sequences sent, a pane for the cash
 * information read back, and a row of buttons. "Anuluj" rejects the dialog. "Zapisz..." asks for a
 * file name and passes it to saveSequences. "Sterowanie" runs the callback stored by
 * setOperationsPanel in operations_, and any std::exception it throws is shown in a message box.
 * The button stays disabled until a non-empty callback is set.
 */
#include "service/windows/kr270_error_dlg.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QVBoxLayout>
#include <exception>

#include "platform/codepage.h"
#include "service/windows/help.h"
#include "service/windows/small_dialogs.h"

namespace tarq::windows {
namespace {

// Builds the QString from UTF-8, so the Polish captions written in the source show correctly.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

TKr270ErrorDlg::TKr270ErrorDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("Kr270ErrorDlg");
    setWindowTitle(u("Błąd KR270"));
    setHelpContext(this, kHelpErrorDialog);
    resize(520, 420);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u("Wysłane sekwencje sterujące :")));
    SequencesMem = new QPlainTextEdit;
    SequencesMem->setReadOnly(true);
    SequencesMem->setLineWrapMode(QPlainTextEdit::NoWrap);
    SequencesMem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SequencesMem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(SequencesMem, 1);
    layout->addWidget(new QLabel(u("Odebrane informacje kasowe :")));
    CRInfoMem = new QPlainTextEdit;
    CRInfoMem->setReadOnly(true);
    CRInfoMem->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(CRInfoMem, 1);
    auto* row = new QHBoxLayout;
    SaveOperationsBT = new QPushButton(u("Zapisz..."));
    SaveOperationsBT->setToolTip(u("Zapisz zarejestrowane operacje do pliku..."));
    ControlBt = new QPushButton(u("Sterowanie"));
    // Enabled only by setOperationsPanel, once it receives a callable.
    ControlBt->setEnabled(false);
    AbortBt = new QPushButton(u("Anuluj"));
    row->addWidget(SaveOperationsBT);
    row->addStretch();
    row->addWidget(ControlBt);
    row->addWidget(AbortBt);
    layout->addLayout(row);
    connect(AbortBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(SaveOperationsBT, &QPushButton::clicked, this, &TKr270ErrorDlg::save);
    connect(ControlBt, &QPushButton::clicked, this, [this] {
        // An empty callback does nothing, even if the button was enabled some other way.
        if (!operations_) return;
        try {
            operations_();
        } catch (const std::exception& e) {
            showMessageBox(this, QMessageBox::Critical, windowTitle(), QString::fromUtf8(e.what()));
        }
    });
}

void TKr270ErrorDlg::setOperationsPanel(std::function<void()> show) {
    operations_ = std::move(show);
    // Passing an empty function disables the button again.
    ControlBt->setEnabled(static_cast<bool>(operations_));
}

bool TKr270ErrorDlg::saveSequences(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QString text = SequencesMem->toPlainText();
    // The final line break is added only to non-empty text, so an empty pane gives an empty file;
    // "A\nB" becomes "A\nB\r\n" here and "A\r\nB\r\n" after the next step.
    if (!text.isEmpty()) text += "\r\n";
    // Only a bare LF becomes CRLF; the lookbehind skips LFs that already follow a CR, so they do
    // not turn into CR CR LF.
    text.replace(QRegularExpression("(?<!\r)\n"), "\r\n");
    file.write(QByteArray::fromStdString(utf8ToSystem(text.toStdString())));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    return file.commit();
}

void TKr270ErrorDlg::save() {
    QFileDialog dialog(this, u("Zapisz wysłane sekwencje sterujące"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({u("Pliki sekwencji (*.ssq)"), u("Wszystkie pliki (*)")});
    dialog.setDefaultSuffix("ssq");
    // A cancelled dialog or an empty selection returns without a message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    if (!saveSequences(dialog.selectedFiles().front()))
        showMessageBox(this, QMessageBox::Critical, windowTitle(), u("Nie można zapisać pliku."));
}

}  // namespace tarq::windows
