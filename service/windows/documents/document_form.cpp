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

namespace tarq::windows {
TDocumentForm::TDocumentForm(TMainForm& main, QString untitledName, QString saveFilter,
                             QString suffix)
    : main_(main),
      untitledName_(std::move(untitledName)),
      saveFilter_(std::move(saveFilter)),
      suffix_(std::move(suffix)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFileName(untitledName_);
    askSaveName = [this](const QString& proposed) {
        QFileDialog dialog(this, QString(), proposed, saveFilter_);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix_);
        dialog.selectFile(proposed);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().front();
    };
    save_ = new QAction(utf8("&Zapisz"), this);
    saveAs_ = new QAction(utf8("Zapisz &jako..."), this);
    send_ = new QAction(utf8("&Wyślij do KR270"), this);
    send_->setShortcut(Qt::Key_F6);
    send_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    database_ = new QAction(utf8("&Kontrola bazy danych"), this);
    addAction(send_);  // F6 anywhere in the window
    connect(save_, &QAction::triggered, this, [this] { save(); });
    connect(saveAs_, &QAction::triggered, this, [this] { saveAs(); });
    connect(send_, &QAction::triggered, this, [this] { print(); });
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
    InsertLineBT = new QPushButton(utf8("Wstaw linię"));
    DeleteLineBT = new QPushButton(utf8("Usuń linię"));
    RecalcBT = new QPushButton(utf8("Podlicz"));
    connect(InsertLineBT, &QPushButton::clicked, this, [this] { insertLine(); });
    connect(DeleteLineBT, &QPushButton::clicked, this, [this] { deleteLine(); });
    connect(RecalcBT, &QPushButton::clicked, this, [this] { recalculate(); });
    for (auto* button : {InsertLineBT, DeleteLineBT, RecalcBT}) {
        buttons->addWidget(button);
        auto* item = popup_->addAction(button->text());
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
    setWindowTitle(path == untitledName_ ? path : QFileInfo(path).fileName());
}

bool TDocumentForm::save() {
    if (fileName_ == untitledName_) return saveAs();
    return guarded([this] { saveToFile(); });
}

bool TDocumentForm::saveAs() {
    const QString chosen = askSaveName(fileName_);
    if (chosen.isEmpty()) return false;
    const QString previous = fileName_;
    fileName_ = chosen;
    if (!guarded([this] { saveToFile(); })) {
        fileName_ = previous;  // nothing was written under the new name
        return false;
    }
    setFileName(chosen);
    return true;
}

void TDocumentForm::cancelReceipt() {
    guarded([this] { runCalls(documents::cancelReceiptCalls(), kr()); });
}

engine::TKR270& TDocumentForm::kr() {
    return main_.engine();
}

documents::DocumentSettings TDocumentForm::settings() {
    const engine::TKR270& k = kr();
    return {k.PrinterVersion(), k.DiscountCalculation, k.DepositCalculation, k.MeasurePrintTime};
}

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
    PrintOutcome outcome = PrintOutcome::Stopped;
    guarded([&] { outcome = runPrintPlan(plan, kr(), *this); });
    return outcome;
}

bool TDocumentForm::stopAfterLineError(const std::string& question) {
    return QMessageBox::critical(this, main_.windowTitle(), QString::fromStdString(question),
                                 QMessageBox::No | QMessageBox::Ok,
                                 QMessageBox::No) == QMessageBox::Ok;
}

void TDocumentForm::showError(const std::string& text) {
    QMessageBox::critical(this, main_.windowTitle(), QString::fromStdString(text));
}

void TDocumentForm::showTime(const std::string& text) {
    QMessageBox::information(this, main_.windowTitle(), QString::fromStdString(text));
}

}  // namespace tarq::windows
