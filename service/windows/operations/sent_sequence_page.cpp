/*
 * Lets the technician edit, check-code, load, save and send one control sequence by hand. The memo
 * holds the sequence in printable form, with control characters written as tokens such as "<ESC>"
 * or "<#$hh>". Before sending, saving or recomputing, memoBytes turns that text into the engine's
 * bytes: first UTF-8 to the system code page, then textToEngineChars. Loading and recomputing go
 * the other way, through engineCharsToText and systemToUtf8. The file dialogs go through askFile
 * so they can be replaced, and sending, loading and saving run inside guard.
 */
#include "service/windows/operations/sent_sequence_page.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "comm/control_chars.h"
#include "comm/frame_codec.h"
#include "platform/codepage.h"
#include "service/engine/kr270.h"
#include "service/sequences/sequence_files.h"

#include "service/windows/operations/qt_text.h"

using tarq::comm::engineCharsToText;
using tarq::comm::textToEngineChars;

namespace tarq::windows::operations {
namespace {

// Reads the memo's current text on every call and caches nothing, so each caller sees the latest
// edits.
std::string memoBytes(const QPlainTextEdit* memo) {
    return textToEngineChars(utf8ToSystem(memo->toPlainText().toStdString()));
}

}  // namespace

// Works on a copy of the bytes. Example: ESC "P" "abc" "12" ESC "\" first loses ESC "P", then ESC
// "\", then "12", which leaves "abc" for wire::buildFrame. Without a trailing ESC "\", nothing
// past the head is removed.
std::string refreshCheckCode(const std::string& bytes) {
    std::string body = bytes;
    if (body.starts_with("\x1bP")) body.erase(0, 2);
    if (body.ends_with("\x1b\\")) {
        body.resize(body.size() - 2);
        // The two characters before the terminator are dropped as the old check code. A body
        // shorter than two becomes empty, so the size cannot wrap below zero.
        body.resize(body.size() >= 2 ? body.size() - 2 : 0);
    }
    return wire::buildFrame(body, true);
}

TSentSequencePage::TSentSequencePage(QWidget* parent) : TPanelPage(47, parent) {
    setObjectName("TS47");
    // Rows that fit the page's width: the control characters, the code and the check code,
    // then the file buttons and the send button on the right.
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u("Sekwencja wysłana"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    SendSequenceME = new QPlainTextEdit;
    SendSequenceME->setObjectName("SendSequenceME");
    layout->addWidget(SendSequenceME, 1);
    auto* characters = new QHBoxLayout;
    // Each button types the same "<NAME>" token that the memo's text form uses, so memoBytes later
    // turns it into the control byte.
    for (const char* name : {"ESC", "CR", "ENQ", "DLE", "BEL", "CAN"}) {
        auto* b = new QPushButton(QString("<%1>").arg(name));
        b->setObjectName(QString("Insert%1BT").arg(name));
        connect(b, &QPushButton::clicked, this,
                [this, name] { SendSequenceME->insertPlainText(QString("<%1>").arg(name)); });
        characters->addWidget(b);
    }
    characters->addStretch();
    layout->addLayout(characters);
    auto* code = new QHBoxLayout;
    CodeED = new QLineEdit("FF");
    CodeED->setObjectName("CodeED");
    CodeED->setMaximumWidth(40);
    code->addWidget(CodeED);
    auto* insert = new QPushButton(u("®"));
    insert->setObjectName("InsertCodeBT");
    connect(insert, &QPushButton::clicked, this, [this] { insertCode(); });
    code->addWidget(insert);
    auto* check = new QPushButton(u("Wylicz i uaktualnij sume kontrolna"));
    check->setObjectName("CheckSumBT");
    connect(check, &QPushButton::clicked, this, [this] { updateCheckCode(); });
    code->addWidget(check);
    code->addStretch();
    layout->addLayout(code);
    auto* files = new QHBoxLayout;
    auto* open = new QPushButton(u("Otwórz..."));
    open->setObjectName("OpenSequenceBT");
    auto* save = new QPushButton(u("Zapisz..."));
    save->setObjectName("SaveSequenceBT");
    SendSequenceBT = new QPushButton(u("Wyslij"));
    SendSequenceBT->setObjectName("SendSequenceBT");
    SendSequenceBT->setProperty("tag", 1);
    SendSequenceBT->setMinimumWidth(90);
    files->addStretch();
    files->addWidget(open);
    files->addWidget(save);
    files->addWidget(SendSequenceBT);
    layout->addLayout(files);
    connect(SendSequenceBT, &QPushButton::clicked, this,
            [this] { guard([this] { pressCommand(); }); });
    askFile = [this](bool forSave) {
        const QString filter = u("Pliki sekwencji sterujących (*.seq);;Wszystkie pliki (*)");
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
        // Only a path with no dot in it at all gets ".seq". A name that has any extension is kept
        // as typed.
        if (!path.contains('.')) path += ".seq";
        guard([&] { saveFile(path); });
    });
}

void TSentSequencePage::pressCommand() {
    // Nothing is sent when no engine is attached. The memo goes out as bytes, not as its printable
    // text.
    if (kr) kr->SendSequence(memoBytes(SendSequenceME));
}

QWidget* TSentSequencePage::commandButton() const {
    return SendSequenceBT;
}

bool TSentSequencePage::insertCode() {
    const QString code = CodeED->text().trimmed();
    bool ok = false;
    // Example: "a" gives 10 and inserts "<#$0A>". "-1" parses but the range test refuses it, and
    // "100" fails the length test. "g" or an empty field fails to parse.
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
    // Makes a round trip: memo text to bytes, the check code recomputed, then the bytes back to
    // printable form, replacing the memo's whole text.
    SendSequenceME->setPlainText(QString::fromStdString(
        systemToUtf8(engineCharsToText(refreshCheckCode(memoBytes(SendSequenceME))))));
}

bool TSentSequencePage::loadFile(const QString& path) {
    const auto bytes = sequences::ReadSequenceFile(path.toStdString());
    // The file's bytes are shown in printable form and replace everything the memo held.
    SendSequenceME->setPlainText(QString::fromStdString(systemToUtf8(engineCharsToText(bytes))));
    return true;
}

bool TSentSequencePage::saveFile(const QString& path) {
    sequences::WriteSequenceFile(path.toStdString(), memoBytes(SendSequenceME));
    return true;
}

}  // namespace tarq::windows::operations
