#include "service/windows/operations/sent_sequence_page.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "comm/control_chars.h"
#include "comm/frame_codec.h"
#include "platform/codepage.h"
#include "service/engine/kr270.h"
#include "service/sequences/sequence_files.h"

#include "service/windows/operations/qt_text.h"

namespace tarq::windows::operations {
namespace {

std::string memoBytes(const QPlainTextEdit* memo) {
    return TextToEngineChars(utf8ToSystem(memo->toPlainText().toStdString()));
}

}  // namespace

std::string refreshCheckCode(const std::string& bytes) {
    std::string body = bytes;
    if (body.starts_with("\x1bP")) body.erase(0, 2);
    if (body.ends_with("\x1b\\")) {
        body.resize(body.size() - 2);
        body.resize(body.size() >= 2 ? body.size() - 2 : 0);
    }
    return wire::buildFrame(body, true);
}

TSentSequencePage::TSentSequencePage(QWidget* parent) : TPanelPage(47, parent) {
    setObjectName("TS47");
    auto* grid = new QGridLayout(this);
    auto* title = new QLabel(u("Sekwencja wysłana"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 8);
    SendSequenceME = new QPlainTextEdit;
    SendSequenceME->setObjectName("SendSequenceME");
    grid->addWidget(SendSequenceME, 1, 0, 1, 8);
    int col = 0;
    for (const char* name : {"ESC", "CR", "ENQ", "DLE", "BEL", "CAN"}) {
        auto* b = new QPushButton(QString("<%1>").arg(name));
        b->setObjectName(QString("Insert%1BT").arg(name));
        connect(b, &QPushButton::clicked, this,
                [this, name] { SendSequenceME->insertPlainText(QString("<%1>").arg(name)); });
        grid->addWidget(b, 2, col++);
    }
    CodeED = new QLineEdit("FF");
    CodeED->setObjectName("CodeED");
    CodeED->setMaximumWidth(40);
    grid->addWidget(CodeED, 2, col++);
    auto* code = new QPushButton(u("®"));
    code->setObjectName("InsertCodeBT");
    connect(code, &QPushButton::clicked, this, [this] { insertCode(); });
    grid->addWidget(code, 2, col++);
    auto* check = new QPushButton(u("Wylicz i uaktualnij sume kontrolna"));
    check->setObjectName("CheckSumBT");
    connect(check, &QPushButton::clicked, this, [this] { updateCheckCode(); });
    grid->addWidget(check, 3, 0, 1, 4);
    auto* open = new QPushButton(u("Otwórz..."));
    open->setObjectName("OpenSequenceBT");
    auto* save = new QPushButton(u("Zapisz..."));
    save->setObjectName("SaveSequenceBT");
    SendSequenceBT = new QPushButton(u("Wyslij"));
    SendSequenceBT->setObjectName("SendSequenceBT");
    SendSequenceBT->setProperty("tag", 1);
    grid->addWidget(open, 3, 4, 1, 1);
    grid->addWidget(save, 3, 5, 1, 1);
    grid->addWidget(SendSequenceBT, 3, 6, 1, 2);
    connect(SendSequenceBT, &QPushButton::clicked, this,
            [this] { guard([this] { pressCommand(); }); });
    askFile = [this](bool forSave) {
        const QString filter =
            u("Pliki sekwencji sterujących(*.seq) (*.seq);;Wszystkie pliki (*.*) (*)");
        return forSave ? QFileDialog::getSaveFileName(
                             this, u("Do jakiego pliku zapisać sekwencję sterującą?"), {}, filter)
                       : QFileDialog::getOpenFileName(
                             this, u("Z jakiego pliku odczytać sekwencję sterującą?"), {}, filter);
    };
    connect(open, &QPushButton::clicked, this, [this] {
        const QString path = askFile(false);
        if (!path.isEmpty()) guard([&] { loadFile(path); });
    });
    connect(save, &QPushButton::clicked, this, [this] {
        QString path = askFile(true);
        if (path.isEmpty()) return;
        if (!path.contains('.')) path += ".seq";
        guard([&] { saveFile(path); });
    });
}

void TSentSequencePage::pressCommand() {
    if (kr) kr->SendSequence(memoBytes(SendSequenceME));
}

QWidget* TSentSequencePage::commandButton() const {
    return SendSequenceBT;
}

bool TSentSequencePage::insertCode() {
    const QString code = CodeED->text().trimmed();
    bool ok = false;
    const int value = code.toInt(&ok, 16);
    if (!ok || code.size() > 2 || value < 0 || value > 255) {
        if (showError) showError(u("Nieprawidłowy kod znaku."));
        return false;
    }
    SendSequenceME->insertPlainText(
        QString("<#$%1>").arg(QString("%1").arg(value, 2, 16, QChar('0')).toUpper()));
    return true;
}

void TSentSequencePage::updateCheckCode() {
    SendSequenceME->setPlainText(QString::fromStdString(
        systemToUtf8(EngineCharsToText(refreshCheckCode(memoBytes(SendSequenceME))))));
}

bool TSentSequencePage::loadFile(const QString& path) {
    const auto bytes = sequences::ReadSequenceFile(path.toStdString());
    SendSequenceME->setPlainText(QString::fromStdString(systemToUtf8(EngineCharsToText(bytes))));
    return true;
}

bool TSentSequencePage::saveFile(const QString& path) {
    sequences::WriteSequenceFile(path.toStdString(), memoBytes(SendSequenceME));
    return true;
}

}  // namespace tarq::windows::operations
