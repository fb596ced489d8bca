/*
 * Implements the shared document window. The constructor wires the save-name dialog, the window's
 * menu actions and a pop-up menu holding the send and cancel items; a derived window then calls
 * makeLines and makeLineButtons, which append the line buttons to that menu. Save and save-as
 * consult droppedDocument so that a file holding fields this window cannot write is not
 * overwritten under its own name, and only then call the derived saveToFile. All engine work
 * (saving, printing, cancelling, the database check) runs inside guarded, which turns exceptions
 * into error boxes and a false result.
 */
#include "service/windows/documents/document_form.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "platform/codepage.h"
#include "service/engine/kr270.h"
#include "service/windows/documents/lines_table.h"
#include "service/windows/main_form.h"
#include "service/windows/small_dialogs.h"

namespace tarq::windows {
TDocumentForm::TDocumentForm(TMainForm& main, QString untitledName, QString saveFilter,
                             QString suffix)
    : main_(main),
      untitledName_(std::move(untitledName)),
      saveFilter_(std::move(saveFilter)),
      suffix_(std::move(suffix)) {
    // Closing the window deletes it, so no pointer to the form may be kept after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // The untitled name doubles as the "no file yet" marker that save() and setFileName compare
    // against.
    setFileName(untitledName_);
    // An empty string means the dialog was cancelled or returned no file; saveAs stops on it
    // without touching the document.
    askSaveName = [this](const QString& proposed) {
        QFileDialog dialog(this, utf8("Zapisz jako"), main_.currentFolder(), saveFilter_);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix_);
        // A named document proposes its own file; an untitled one its name in the folder.
        const QFileInfo file(proposed);
        // For example, "/data/a.par" opens the dialog in /data with "a.par" preselected; a
        // relative proposal keeps the main window's current folder.
        if (file.isAbsolute()) dialog.setDirectory(file.absolutePath());
        dialog.selectFile(file.fileName());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().front();
    };
    save_ = new QAction(utf8("&Zapisz"), this);
    saveAs_ = new QAction(utf8("Zapisz &jako..."), this);
    send_ = new QAction(utf8("&Wyślij do KR270"), this);
    // The shortcut fires only while focus is inside this window, so several open documents do not
    // all claim F6 at once.
    send_->setShortcut(Qt::Key_F6);
    send_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    database_ = new QAction(utf8("&Kontrola bazy danych"), this);
    addAction(send_);  // F6 anywhere in the window
    connect(save_, &QAction::triggered, this, [this] { save(); });
    connect(saveAs_, &QAction::triggered, this, [this] { saveAs(); });
    connect(send_, &QAction::triggered, this, [this] { print(); });
    // Wrapped in guarded so the check's engine errors end in a message box instead of escaping the
    // slot.
    connect(database_, &QAction::triggered, this, [this] { guarded([this] { databaseCheck(); }); });

    popup_ = new QMenu(this);
    auto* sendPopup = popup_->addAction(utf8("&Wyślij do Druvexa"));
    connect(sendPopup, &QAction::triggered, this, [this] { print(); });
    auto* cancel = popup_->addAction(utf8("Anuluj paragon"));
    connect(cancel, &QAction::triggered, this, [this] { cancelReceipt(); });
}

QList<QAction*> TDocumentForm::fileMenuItems() const {
    return {save_, saveAs_, send_};
}

QList<QAction*> TDocumentForm::toolMenuItems() const {
    return {database_};
}

// Stores the grid that insertLine and deleteLine edit; it must be called before either of them
// runs.
LinesTable* TDocumentForm::makeLines(documents::LineGrid& lines,
                                     const std::vector<std::string>& titles,
                                     const std::vector<int>& widths) {
    lines_ = &lines;
    LinesSG = new LinesTable(lines, titles, widths);
    LinesSG->setObjectName("LinesSG");
    return LinesSG;
}

QHBoxLayout* TDocumentForm::makeLineButtons() {
    auto* buttons = new QHBoxLayout;
    InsertLineBT = new QPushButton(utf8("&Wstaw linię"));
    DeleteLineBT = new QPushButton(utf8("U&suń linię"));
    RecalcBT = new QPushButton(utf8("Po&dlicz"));
    connect(InsertLineBT, &QPushButton::clicked, this, [this] { insertLine(); });
    connect(DeleteLineBT, &QPushButton::clicked, this, [this] { deleteLine(); });
    connect(RecalcBT, &QPushButton::clicked, this, [this] { recalculate(); });
    for (auto* button : {InsertLineBT, DeleteLineBT, RecalcBT}) {
        buttons->addWidget(button);
        auto* item = popup_->addAction(button->text());
        // The pop-up item clicks the button itself, so both routes share one handler and the
        // button's caption.
        connect(item, &QAction::triggered, button, &QPushButton::click);
    }
    buttons->addStretch();
    return buttons;
}

void TDocumentForm::insertLine() {
    lines_->insertLine(LinesSG->currentLine());
    LinesSG->refresh();
    LinesSG->setFocus();
}

void TDocumentForm::deleteLine() {
    lines_->deleteLine(LinesSG->currentLine());
    LinesSG->refresh();
    LinesSG->setFocus();
}

void TDocumentForm::contextMenuEvent(QContextMenuEvent* event) {
    popup_->exec(event->globalPos());
}

void TDocumentForm::setFileName(const QString& path) {
    fileName_ = path;
    // A named file shows only its file name in the caption, e.g. "/data/a.par" shows as "a.par".
    setWindowTitle(path == untitledName_ ? path : QFileInfo(path).fileName());
}

namespace {

// What the window would drop of the document the file holds; empty when nothing.
QString droppedDocument(const QString& path, documents::DocumentKind writer) {
    using documents::DocumentKind;
    const DocumentKind held = documents::documentKindOf(path.toStdString());
    // Nothing is lost when this window writes every field of the kind the file holds, so the name
    // is empty.
    if (documents::keepsEveryField(held, writer)) return {};
    switch (held) {
        case DocumentKind::Invoice:
            return utf8("fakturę");
        case DocumentKind::Pharmacy:
            return utf8("paragon apteczny");
        default:
            return utf8("paragon");
    }
}

}  // namespace

bool TDocumentForm::save() {
    // A file whose fields this window would drop goes through saveAs, where the technician has to
    // pick another name.
    if (fileName_ == untitledName_ || !droppedDocument(fileName_, kind()).isEmpty())
        return saveAs();
    return guarded([this] { saveToFile(); });
}

bool TDocumentForm::saveAs() {
    const QString chosen = askSaveName(fileName_);
    if (chosen.isEmpty()) return false;
    // Another file chosen over is the technician's call; the one read is not written poorer.
    const bool same =
        QFileInfo(chosen).absoluteFilePath() == QFileInfo(fileName_).absoluteFilePath();
    // Only saving back onto the same file is refused; e.g. a receipt window that loaded an invoice
    // file and picks that file again gets the error and false.
    if (const QString held = same ? droppedDocument(chosen, kind()) : QString(); !held.isEmpty()) {
        showError(toModel(utf8("Plik „%1” zawiera %2 z polami, których to okno nie zapisuje. "
                               "Zapisz dokument pod inną nazwą.")
                              .arg(QFileInfo(chosen).fileName(), held)));
        return false;
    }
    const QString previous = fileName_;
    // saveToFile writes to fileName(), so the new name must be in place first; the caption and the
    // main window's folder change only after a successful write.
    fileName_ = chosen;
    if (!guarded([this] { saveToFile(); })) {
        fileName_ = previous;  // nothing was written under the new name
        return false;
    }
    setFileName(chosen);
    main_.setCurrentFolder(QFileInfo(chosen).absolutePath());
    return true;
}

void TDocumentForm::cancelReceipt() {
    // Sends the engine's cancel-receipt calls; any failure is shown, not thrown.
    guarded([this] { runCalls(documents::cancelReceiptCalls(), kr()); });
}

engine::TKR270& TDocumentForm::kr() {
    return main_.engine();
}

documents::DocumentSettings TDocumentForm::settings() {
    const engine::TKR270& k = kr();
    // A snapshot of the engine's current settings, taken anew on every call so it follows later
    // changes to the engine.
    return {k.PrinterVersion(), k.DiscountCalculation, k.DepositCalculation, k.MeasurePrintTime};
}

// Returns true only when the step ran to its end; engine error texts pass through systemToUtf8,
// while other exceptions show their text unconverted.
bool TDocumentForm::guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const engine::EKR270CommError& e) {
        showError(systemToUtf8(e.what()));
    } catch (const engine::EKR270Error& e) {
        showError(systemToUtf8(e.what()));
    } catch (const std::exception& e) {
        showError(e.what());
    }
    return false;
}

PrintOutcome TDocumentForm::printPlan(const documents::PrintPlan& plan) {
    // The error dialog shows what this print sent, not what came before it.
    main_.clearSequences();
    // Stays Stopped when runPrintPlan throws, since the assignment inside the lambda never
    // happens.
    PrintOutcome outcome = PrintOutcome::Stopped;
    guarded([&] { outcome = runPrintPlan(plan, kr(), *this); });
    return outcome;
}

bool TDocumentForm::stopAfterLineError(const std::string& question) {
    // True only when Ok is chosen; No is the default button, so pressing Enter returns false.
    return showMessageBox(this, QMessageBox::Critical, main_.windowTitle(),
                          QString::fromStdString(question), QMessageBox::No | QMessageBox::Ok,
                          QMessageBox::No) == QMessageBox::Ok;
}

void TDocumentForm::showError(const std::string& text) {
    showMessageBox(this, QMessageBox::Critical, main_.windowTitle(), QString::fromStdString(text));
}

void TDocumentForm::showTime(const std::string& text) {
    showMessageBox(this, QMessageBox::Information, main_.windowTitle(),
                   QString::fromStdString(text));
}

}  // namespace tarq::windows
