// The operations panel as a technician drives it against the virtual service printer: every
// page of the tree builds and its buttons send, recording, saving, loading, editing on the
// operation's own page and playback give the same frames, and the pages' own rules.
#include "tests/windows/windows_fixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <set>

#include "comm/frame_codec.h"
#include "platform/codepage.h"
#include "service/engine/command_table.h"
#include "service/sequences/sequence_recorder.h"
#include "service/windows/main_form.h"
#include "service/windows/operations/header_page.h"
#include "service/windows/operations/operations_dlg.h"
#include "service/windows/operations/page_calls.h"
#include "service/windows/operations/page_table.h"
#include "service/windows/operations/page_text.h"
#include "service/windows/operations/printout_xml.h"
#include "service/windows/operations/sent_sequence_page.h"
#include "service/windows/operations/transmission_log.h"
#include "service/windows/window_logic.h"

namespace tarq::windows::operations {

namespace {

// Looks up a page's child widget by object name and stops the whole test run through qFatal when
// it is absent, so later lines never dereference a null widget.
template <class W>
W* field(TOperationsDlg& dlg, int page, const char* name) {
    auto* w = dlg.page(page)->findChild<W*>(name);
    if (!w) qFatal("page %d has no %s", page, name);
    return w;
}

// Occurrences of `what` in `text`.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    // Each search restarts one character after the last hit, so overlapping matches count: "aa" in
    // "aaa" gives 2.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The frames the printer received, in order.
std::vector<std::string> received(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("<- ")) out.push_back(line.substr(3));
    return out;
}

// Commands are not answered: a query after them returns once the printer has done them, so its
// log holds them (the query's own frame is one more).
void settle(TMainForm& main) {
    main.engine().ReadClock();
}

}  // namespace

// Each test slot builds its own panel and printer; the temporary directory holds the settings file
// and every file a test saves, and is shared by all slots.
class OperationsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Collects the texts of message boxes; init empties it before each slot, so a check on it sees
    // only that slot's boxes.
    MessageBoxes boxes_;

    // The main form owns the engine and the panel; the messages list receives whatever the panel
    // would otherwise show to the user.
    struct Panel {
        std::unique_ptr<TMainForm> main;
        TOperationsDlg* dlg;
        QStringList messages;
    };
    // The timeout sets how long an unanswered query waits; tests that expect unanswered queries
    // pass 300 or 500 ms to stay short.
    Panel panelOnCom7(int replyTimeoutMs = 3000) {
        Panel p;
        // The settings file lives in the temporary directory, so no real settings are read or
        // changed.
        p.main = std::make_unique<TMainForm>(dir_.filePath("KR270Dg.Ini"));
        engine::EngineSettings s;
        s.port = "COM7";
        // Only the printer link on COM7 is opened; the second link is left without a port, which
        // is why pages that need it send nothing.
        s.pc2Port = engine::kNoPort;
        p.main->createEngine(s, buildPortList(onCom7));
        // Reply, standard and test timeouts all get the same value.
        p.main->engine().ReplyTimeout = p.main->engine().StandardTimeout = replyTimeoutMs;
        p.main->engine().TestTimeout = replyTimeoutMs;
        p.dlg = installOperationsPanel(*p.main);
        auto* messages = &p.messages;
        // The panel's messages are collected instead of shown, so a test can compare their exact
        // texts and count.
        p.dlg->showMessage = [messages](const QString& text) { messages->push_back(text); };
        return p;
    }

private slots:
    // Runs before every test slot.
    void init() { boxes_.texts.clear(); }

    // Checks that the tree and the page table agree, in both directions, and that names are unique
    // within each page.
    void everyTreeEntryHasItsPageAndEveryRowIsInTheTree() {
        std::set<int> inTree;
        for (const auto& row : treeTable())
            if (row.number >= 0) QVERIFY2(inTree.insert(row.number).second, "number twice");
        for (const auto& row : pageTable()) {
            // Every page row must have a tree entry and at least one button.
            QVERIFY2(inTree.count(row.number), qPrintable(QString::number(row.number)));
            QVERIFY(!row.buttons.empty());
            std::set<std::string> names;
            for (const auto& f : row.fields)
                QVERIFY2(names.insert(f.name).second, f.name);
            for (const auto& b : row.buttons) {
                // Field and button names share one set, so a button may not reuse a field's name.
                QVERIFY2(names.insert(b.name).second, b.name);
                // Each button does exactly one thing: a catalogue operation, a call, or stopping.
                QVERIFY(int(b.op.has_value()) + int(b.call != nullptr) + int(b.stops) == 1);
            }
        }
        for (int number : inTree)
            QVERIFY2(number == 47 || pageRow(number), qPrintable(QString::number(number)));
    }

    // Every page of the tree, every button, against the printer: a frame goes out (on the
    // printer link) and a catalogue operation's frame carries its own code.
    void everyPageButtonSendsItsFrame() {
        PrinterOnCom7 printer;
        // A 300 ms reply timeout keeps each unanswered query short over the roughly hundred
        // buttons.
        auto p = panelOnCom7(300);
        TOperationsDlg& dlg = *p.dlg;
        // Pages that send nothing by design, or only on the second link (none here); 37 asks
        // first and the answer is No.
        const std::set<int> silent = {5, 15, 37, 57, 60, 76, 80, 81, 82};
        // Buttons that work on files (the dialogs are cancelled), on an empty log, or on the
        // page's own fields.
        const std::set<std::string> quiet = {
            "SavePrintoutToXMLBT", "LogSaveBT",       "LogOpenBT",        "LogReplayBT",
            "GraphicSendBT",       "GraphicChooseBT", "PrintoutOpenBT",   "SetCKTodayBT",
            "SetCKNowBT",          "TrsLnClearBT",    "DepositsInsertBT", "DepositsDeleteBT"};
        int pressed = 0;
        for (const auto& row : treeTable()) {
            if (row.number < 1) continue;
            // Selecting must succeed and make the page visible inside the dialog, for hand-written
            // pages too.
            QVERIFY(dlg.selectPage(row.number));
            QVERIFY(dlg.page(row.number)->isVisibleTo(&dlg));
            // Only table-driven pages can be pressed button by button; the others are skipped
            // here.
            auto* page = dynamic_cast<TCommandPage*>(dlg.page(row.number));
            if (!page) continue;  // hand-written, tested below
            // An empty file name answers every file dialog as if it were cancelled.
            page->askFile = [](bool, const char*) { return QString(); };  // cancelled
            for (std::size_t i = 0; i < page->row().buttons.size(); ++i) {
                // The sent memo is cleared before each button, so what it shows afterwards comes
                // from that button alone.
                dlg.SendSequenceME->clear();
                // As a click does: engine errors (a query the printer leaves unanswered) are
                // shown, never thrown on.
                page->guard([&] { page->press(i); });
                ++pressed;
                const auto& b = page->row().buttons[i];
                const QString sent = dlg.SendSequenceME->toPlainText();
                // Pressing still counts for silent pages, stop buttons and quiet buttons, but
                // their output is not checked.
                if (silent.count(row.number) || b.stops || quiet.count(b.name)) continue;
                QVERIFY2(
                    !sent.isEmpty(),
                    qPrintable(
                        QString("page %1 button %2 sent nothing").arg(row.number).arg(b.name)));
                if (b.op) {
                    // The catalogue row for the button's operation gives the code that must appear
                    // in the sent text.
                    const auto* command = engine::commandRow(*b.op);
                    QVERIFY2(sent.contains(QString::fromStdString(std::string(command->code))),
                             qPrintable(QString("page %1: %2").arg(row.number).arg(sent)));
                }
            }
        }
        // More than 90 presses shows that the loop really reached the pages rather than skipping
        // them.
        QVERIFY(pressed > 90);
        // The printer is still there and answering.
        QCOMPARE(dlg.selectPage(23), true);
        // After all the timeouts above, the first button of page 23 must still get a reply that
        // fills the clock label.
        dynamic_cast<TCommandPage*>(dlg.page(23))->press(0);
        QVERIFY(!field<QLabel>(dlg, 23, "ClockLb")->text().isEmpty());
    }

    void recordSaveLoadEditAndPlayBack() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7();
        TOperationsDlg& dlg = *p.dlg;
        // Selects the page and then presses its main command, the way recording captures it.
        const auto press = [&](int number) {
            QVERIFY(dlg.selectPage(number));
            dlg.page(number)->pressCommand();
        };
        dlg.RecordBT->click();
        // While recording, Play is off and Stop is on; after Stop the two swap.
        QVERIFY(dlg.recording());
        QVERIFY(!dlg.PlayBT->isEnabled() && dlg.StopBT->isEnabled());
        press(12);
        // Typing into the sent memo adds nothing; only frames the engine writes do.
        dlg.SendSequenceME->setPlainText("<ESC>P#t<ESC>\\");
        press(42);
        press(14);
        dlg.StopBT->click();
        auto& ops = dlg.operations();
        // Three pages were pressed, so three operations were kept; the typed memo text added none.
        QCOMPARE(ops.Count(), 3u);
        QCOMPARE(QString::fromStdString(systemToUtf8(ops.Item(0)->Name)), u("Wpłata do kasy"));
        QCOMPARE(ops.Item(0)->PageNumber, 12);
        // The kept sequence holds the page's default amount, 550, in its frame.
        QVERIFY(ops.Item(0)->Sequence.find("#i550/") != std::string::npos);
        QCOMPARE(ops.Item(1)->PageNumber, 42);
        QVERIFY(dlg.PlayBT->isEnabled() && !dlg.StopBT->isEnabled());

        // Save (through the window, OK), clear, load (the window shows it again, OK).
        const QString file = dir_.filePath("ops.opr");
        // The same file name serves both the save and the load that follow.
        dlg.askOperationsFile = [&](bool) { return file; };
        whenModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
        dlg.SaveOperationsBTClick();
        // Clearing the list proves that the count and page numbers checked next come from the
        // file.
        ops.Clear();
        whenModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
        dlg.LoadOperationsBTClick();
        QCOMPARE(ops.Count(), 3u);
        QCOMPARE(ops.Item(0)->PageNumber, 12);

        // Edit the cash-in on its own page: a new amount, built without being sent.
        settle(*p.main);
        // Frames up to this point are kept, so the edit can be shown to send nothing.
        const std::string before = printer.frames();
        whenModal([](QWidget* w) {
            QCOMPARE(w->windowTitle(), u("Edycja sekwencji sterującej"));
            auto* amount = w->findChild<QLineEdit*>("CashInAmountED");
            QVERIFY(amount);
            QCOMPARE(amount->text(), u("550"));  // restored from the snapshot
            amount->setText("77.5");
            w->findChild<QPushButton*>("EditOKBT")->click();
        });
        // Returns true when the edit window closes with OK, and the operation's sequence is
        // rebuilt from the new amount.
        QVERIFY(dlg.editOperation(*ops.Item(0)));
        QVERIFY2(ops.Item(0)->Sequence.find("#i77.5/") != std::string::npos,
                 ops.Item(0)->Sequence.c_str());
        settle(*p.main);
        // Only one more frame arrived, which is the settle query itself, so editing sent nothing
        // to the printer.
        QCOMPARE(received(printer.frames()).size(), received(before).size() + 1);
        // The page was moved into the edit window and must be returned to the panel afterwards.
        QCOMPARE(dlg.page(12)->window(), &dlg);  // back in the panel

        // Playback sends the operations' bytes, then asks the status byte.
        settle(*p.main);
        const auto sentBefore = received(printer.frames()).size();
        dlg.PlayBT->click();
        // Playback runs to its end inside the click, so it has already stopped when the click
        // returns.
        QVERIFY(!dlg.playing());
        QVERIFY(dlg.PlayBT->isEnabled());
        const auto frames = received(printer.frames());
        // Four frames: the three operations in recorded order (the edited cash-in first), then the
        // status query.
        QCOMPARE(frames.size(), sentBefore + 4);
        QVERIFY2(frames[sentBefore].find("#i77.5/") != std::string::npos,
                 frames[sentBefore].c_str());
        QVERIFY(frames[sentBefore + 1].find("#l") != std::string::npos);
        QVERIFY(frames[sentBefore + 2].find("#t") != std::string::npos);
        QCOMPARE(frames.back(), std::string("<ENQ>"));
        QVERIFY(dlg.TimePanel->text().startsWith(u("Czas wykonania: ")));
        // No message appeared in the whole record, save, load, edit and playback run.
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join("; ")));
    }

    void repeatCountsThatAreNoNumberStartNothingAndStopEndsPlayback() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7();
        TOperationsDlg& dlg = *p.dlg;
        auto& ops = dlg.operations();
        for (int i = 0; i < 3; ++i)
            ops.Add({"Dźwięk", i == 0 ? 0 : 400, "\x07", 43, {}});
        settle(*p.main);
        const auto start = received(printer.frames()).size();
        // Zero, letters, a negative number and an empty answer are all refused as repeat counts
        // and start nothing.
        for (const char* answer : {"0", "abc", "-2", ""}) {
            dlg.askRepeatCount = [answer] { return QString(answer); };
            dlg.RepeatBTClick();
            QVERIFY(!dlg.playing());
        }
        // Not even the first operation went out for any refused count.
        QCOMPARE(received(printer.frames()).size(), start);
        // Stop while the second operation waits: nothing more goes out. Until then only Stop
        // works: the pages are disabled.
        bool pagesDisabled = false;
        // Fires at 150 ms, while the second operation's 400 ms delay is still running, and records
        // whether the pages were disabled at that moment.
        QTimer::singleShot(150, &dlg, [&] {
            pagesDisabled = !dlg.PageControl->isEnabled();
            dlg.StopBT->click();
        });
        dlg.askRepeatCount = [] { return QString("2"); };
        dlg.RepeatBTClick();
        QVERIFY(!dlg.playing());
        // Waiting longer than the 400 ms delay would expose a frame sent after Stop.
        QTest::qWait(600);
        settle(*p.main);
        // Two frames: the first operation and the settle query; the second operation and any later
        // ones never went out.
        QCOMPARE(received(printer.frames()).size(), start + 2);
        QVERIFY(dlg.Tree->isEnabled() && dlg.PlayBT->isEnabled());
        // The pages were disabled during playback and are enabled again after Stop.
        QVERIFY(pagesDisabled && dlg.PageControl->isEnabled());
    }

    void recordingAsksForTheModeOnlyWhenOperationsExist() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7();
        TOperationsDlg& dlg = *p.dlg;
        int asked = 0;
        // The comma expression counts the call and then returns -1, which cancels the recording.
        dlg.askMode = [&] { return ++asked, -1; };
        dlg.RecordBTClick();
        // With an empty list, recording starts without asking.
        QCOMPARE(asked, 0);
        dlg.StopBTClick();
        dlg.operations().Add({"x", 0, "\x07", 43, {}});
        dlg.RecordBTClick();  // cancelled
        QCOMPARE(asked, 1);
        QVERIFY(!dlg.recording());
        // Mode 0 starts a fresh recording, which empties the existing list.
        dlg.askMode = [] { return 0; };
        dlg.RecordBTClick();
        QVERIFY(dlg.recording());
        QVERIFY(dlg.operations().Empty());
        dlg.StopBTClick();
    }

    // The enveloped variant: an operation keeps the frame without its envelope, so playback
    // wraps it once.
    void envelopedRecordingsAreKeptBare() {
        const std::string frame = wire::buildFrame("#t", true);
        const std::string wrapped = wire::wrapEnvelope(frame);
        // With the flag set, the envelope is removed and the inner frame is returned.
        QCOMPARE(sequences::BareSequence(wrapped, true), frame);
        // With the flag off, the wrapped text is returned unchanged.
        QCOMPARE(sequences::BareSequence(wrapped, false), wrapped);
        // A frame without an envelope stays as it is.
        QCOMPARE(sequences::BareSequence(frame, true), frame);
        // A prefix before the envelope stops the unwrapping, so the text must be exactly one
        // envelope to be stripped.
        QCOMPARE(sequences::BareSequence("x" + wrapped, true), "x" + wrapped);
        // The frame as framed for HuginSveda also comes back as the bare frame.
        QCOMPARE(sequences::BareSequence(
                     wire::frameCommand(wire::Framing::HuginSveda, frame, false, false), true),
                 frame);
    }

    void windowEditsInsertDeleteAndDelays() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7();
        TOperationsDlg& dlg = *p.dlg;
        // The recorded operations window works on the same list it shows in its grid.
        TSequencesForm& form = *dlg.sequencesForm();
        auto& list = form.operations();
        list.Add({"A", 10, "\x07", 43, {}});
        list.Add({"B", 20, "\x07", 43, {}});
        // The grid is refreshed so that it shows the two operations before rows are picked.
        form.refresh();
        // "Dodaj po" on page 42, edit cancelled: nothing changes.
        dlg.askInsertPage = [] { return 42; };
        whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        form.Grid->setCurrentCell(0, 0);
        // Insertion goes through the chosen page's edit window; rejecting that window leaves the
        // list unchanged.
        form.addAfter();
        QCOMPARE(list.Count(), 2u);
        // Now with OK: the feed command is built on its page, inserted after row 0.
        whenModal([](QWidget* w) {
            w->findChild<QLineEdit*>("FeedED")->setText("3");
            w->findChild<QPushButton*>("EditOKBT")->click();
        });
        form.Grid->setCurrentCell(0, 0);
        // With OK, the feed of 3 is built on its page and inserted as row 1, right after the
        // current row 0.
        form.addAfter();
        QCOMPARE(list.Count(), 3u);
        QCOMPARE(QString::fromStdString(systemToUtf8(list.Item(1)->Name)), u("Wysuw papieru"));
        // The inserted operation gets an interval of 1000, not that of either neighbour (10 or
        // 20).
        QCOMPARE(list.Item(1)->Interval, 1000);
        QVERIFY(list.Item(1)->Sequence.find("3#l") != std::string::npos);
        // A group chosen is no operation.
        dlg.askInsertPage = [] { return -1; };
        form.addBefore();
        QCOMPARE(list.Count(), 3u);
        // A delay that is not a number is refused and leaves every interval as it was.
        QVERIFY(!form.setDelays("abc"));
        QCOMPARE(list.Item(0)->Interval, 10);
        // A valid delay is applied to every operation in the list.
        QVERIFY(form.setDelays("250"));
        for (const auto& op : list)
            QCOMPARE(op.Interval, 250);
        form.Grid->setCurrentCell(2, 0);
        // Row 2 now holds B, because the feed was inserted before it; deleting it leaves A and the
        // feed.
        form.deleteCurrent();
        QCOMPARE(list.Count(), 2u);
        QCOMPARE(form.Grid->item(1, 0)->text(), u("Wysuw papieru"));
        QCOMPARE(form.Grid->item(1, 1)->text(), u("250"));
        whenModal([](QWidget* w) {
            // The screenshot runs inside its own lambda, so a failing check in it leaves that
            // lambda and the reject below still runs.
            [&] { screenshot(*w, "recorded_operations.png"); }();  // rejected also on a failure
            static_cast<QDialog*>(w)->reject();
        });
        // showFor works on a copy of the list and returns false when its window is rejected.
        sequences::TSequences shown = list;
        QVERIFY(!form.showFor(shown));
    }

    void receiptLinesStopAtTheFirstEmptyNameAndNumberOn() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7();
        TOperationsDlg& dlg = *p.dlg;
        // Page 7 resets the receipt-lines counter to 1.
        dlg.selectPage(7);
        dlg.page(7)->pressCommand();
        QCOMPARE(field<QLineEdit>(dlg, 8, "TrsLnCurrLineED")->text(), u("1"));
        auto* grid = field<QTableWidget>(dlg, 8, "TrsLnSG");
        // Page 8 sends its grid rows only up to the first empty name, so the row with "Ser" after
        // the empty row is never sent.
        grid->item(1, 0)->setText("");  // second row empty: the third is not sent
        grid->item(2, 0)->setText("Ser");
        for (int c = 1; c < 5; ++c)
            grid->item(2, c)->setText(grid->item(0, c)->text());
        dlg.selectPage(8);
        dlg.page(8)->pressCommand();
        // Each press of page 8 advances the current line by one.
        QCOMPARE(field<QLineEdit>(dlg, 8, "TrsLnCurrLineED")->text(), u("2"));
        dlg.page(8)->pressCommand();
        QCOMPARE(field<QLineEdit>(dlg, 8, "TrsLnCurrLineED")->text(), u("3"));
        settle(*p.main);
        const auto frames = printer.frames();
        // The first row was sent twice, once by each press of page 8.
        QVERIFY2(count(frames, "Mleko") == 2, frames.c_str());
        QCOMPARE(count(frames, "Ser"), 0);
        QVERIFY2(frames.find("2$lMleko") != std::string::npos, frames.c_str());
        dlg.selectPage(7);
        dlg.page(7)->pressCommand();
        // Pressing page 7 again resets the counter to 1.
        QCOMPARE(field<QLineEdit>(dlg, 8, "TrsLnCurrLineED")->text(), u("1"));
        screenshotPage(dlg, 8, "operations_grid_page.png");
    }

    void macedonianModeSelectsTheMacedonianVariants() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7();
        // Triggering this main-form action switches every combo box that offers a Macedonian
        // variant to that variant.
        p.main->action("SelectMKI")->trigger();
        int seen = 0;
        for (auto* combo : p.dlg->findChildren<QComboBox*>())
            for (int i = 0; i < combo->count(); ++i)
                if (combo->itemText(i).toUpper().contains("MACEDO")) {
                    QCOMPARE(combo->currentIndex(), i);
                    ++seen;
                    break;
                }
        // At least six combo boxes must have switched.
        QVERIFY(seen >= 6);
    }

    void pageRules() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7(500);
        TOperationsDlg& dlg = *p.dlg;
        // Cash information item 1 still uses "#u".
        field<QComboBox>(dlg, 21, "FstRqProtocolCO")->setCurrentIndex(1);
        dlg.SendSequenceME->clear();
        dlg.page(21)->pressCommand();
        QVERIFY2(dlg.SendSequenceME->toPlainText().contains("#u"),
                 qPrintable(dlg.SendSequenceME->toPlainText()));
        // The text file page sends only lines with "$", "#", "@" or "&".
        field<QPlainTextEdit>(dlg, 61, "TextFileME")
            ->setPlainText("<ESC>P1#l<ESC>\\\nzwykly tekst\n<ESC>P2#l<ESC>\\\n");
        // Frames already received are flushed before counting.
        settle(*p.main);
        const auto before = received(printer.frames()).size();
        dlg.page(61)->pressCommand();
        settle(*p.main);
        // Three frames: the two command lines and the settle query; the plain text line was not
        // sent.
        QVERIFY2(received(printer.frames()).size() == before + 3, printer.frames().c_str());
        // Page 76 refuses record numbers outside 0 to 255.
        for (const char* number : {"256", "-1", "x"}) {
            p.messages.clear();
            field<QLineEdit>(dlg, 76, "LastReceiptQuestionNoEd")->setText(number);
            dlg.page(76)->pressCommand();
            // Each refused record number gives exactly one message.
            QCOMPARE(p.messages.size(), 1);
        }
        // The rate check refuses 100 and letters other than Z/ZW, and sends nothing then.
        p.messages.clear();
        field<QLineEdit>(dlg, 2, "SetPTUBED")->setText("100");
        const auto rates = received(printer.frames()).size();
        dlg.page(2)->pressCommand();
        // 100 is refused with a single message naming the rate.
        QCOMPARE(p.messages, QStringList{u("Nieprawidłowa stawka PTU (100)")});
        settle(*p.main);
        // Only the settle query arrived, so the refused rate sent nothing.
        QCOMPARE(received(printer.frames()).size(), rates + 1);
        // An empty header is refused.
        p.messages.clear();
        field<QTextEdit>(dlg, 3, "HeaderRE")->setPlainText("  \n");
        // A header of only blanks and a line break counts as empty.
        dlg.page(3)->pressCommand();
        QCOMPARE(p.messages, QStringList{u("Pusty nagłówek !!!")});
        // Status page shows both bytes and their bits.
        dlg.selectPage(44);
        dlg.page(44)->pressCommand();
        // Both status bytes are shown in hexadecimal.
        QVERIFY(field<QLabel>(dlg, 44, "StatusEnqLB")->text().startsWith("0x"));
        QVERIFY(field<QLabel>(dlg, 44, "StatusDleLB")->text().startsWith("0x"));
        QVERIFY(field<QCheckBox>(dlg, 44, "EnqBit3CB")->isChecked());  // fiscalised
        screenshotPage(dlg, 44, "operations_status_page.png");
        // Fiscal memory reading lists the records and ends.
        printer.printer.withPrinter([](fpsim::PrinterEngine& e) {
            e.state().fiscal.records.push_back({});
            return 0;
        });
        dlg.selectPage(62);
        dlg.page(62)->pressCommand();
        const QString records = field<QPlainTextEdit>(dlg, 62, "FMRecordsME")->toPlainText();
        QVERIFY2(records.endsWith(u("--- Koniec odczytu ---")), qPrintable(records));
        screenshotPage(dlg, 62, "operations_fiscal_memory_page.png");
        dlg.selectPage(12);
        screenshotPage(dlg, 12, "operations_command_page.png");
    }

    void receivedSequenceStopsAtItsDelimiterOrCount() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7(500);
        TOperationsDlg& dlg = *p.dlg;
        auto& kr = p.main->engine();
        // The clock reply lies waiting; read it by the delimiter, then by count.
        kr.SendCommand("#c", engine::sfFrame);
        // Index 1 reads until the delimiter, so the text must end with the closing backslash.
        field<QComboBox>(dlg, 57, "ReadEndRG")->setCurrentIndex(1);
        dlg.page(57)->pressCommand();
        QVERIFY2(dlg.ReadSequenceME->toPlainText().endsWith("\\"),
                 qPrintable(dlg.ReadSequenceME->toPlainText()));
        kr.SendCommand("#c", engine::sfFrame);
        field<QComboBox>(dlg, 57, "ReadEndRG")->setCurrentIndex(0);
        // Index 0 reads a fixed count of bytes, here 4.
        field<QLineEdit>(dlg, 57, "ReadByteCountEd")->setText("4");
        dlg.page(57)->pressCommand();
        // Four bytes come out as ESC, P, 1 and #, with ESC shown as its tag.
        QCOMPARE(dlg.ReadSequenceME->toPlainText(), u("<ESC>P1#"));
    }

    void pagesKeptInFilesComeBack() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7();
        TOperationsDlg& dlg = *p.dlg;
        auto* grid = field<QTableWidget>(dlg, 8, "TrsLnSG");
        grid->item(0, 0)->setText(u("Żółty ser"));
        field<QComboBox>(dlg, 8, "TrsLnProtocolCO")->setCurrentIndex(2);
        const QString lines = dir_.filePath("lines.lin");
        dlg.page(8)->askFile = [&](bool, const char*) { return lines; };
        // Saves the grid contents and the protocol choice into the file.
        dlg.page(8)->findChild<QPushButton*>("SavePageBT")->click();
        grid->item(0, 0)->setText("x");
        field<QComboBox>(dlg, 8, "TrsLnProtocolCO")->setCurrentIndex(0);
        // Opening restores both the edited first row and the protocol index overwritten just
        // before.
        dlg.page(8)->findChild<QPushButton*>("OpenPageBT")->click();
        QCOMPARE(grid->item(0, 0)->text(), u("Żółty ser"));
        // The rows that were not edited, such as "Chleb" in row 1, come back from the file too.
        QCOMPARE(grid->item(1, 0)->text(), u("Chleb"));
        QCOMPARE(field<QComboBox>(dlg, 8, "TrsLnProtocolCO")->currentIndex(), 2);
        // The text-file page keeps its memo as plain text.
        auto* memo = field<QPlainTextEdit>(dlg, 61, "TextFileME");
        const QString text = dir_.filePath("cmds.txt");
        dlg.page(61)->askFile = [&](bool, const char*) { return text; };
        // The second line has no command characters, but saving and opening keep it, so the file
        // holds the memo exactly as typed.
        memo->setPlainText("<ESC>P#t<ESC>\\\nkomentarz");
        dlg.page(61)->findChild<QPushButton*>("SavePageBT")->click();
        memo->clear();
        dlg.page(61)->findChild<QPushButton*>("OpenPageBT")->click();
        QCOMPARE(memo->toPlainText(), u("<ESC>P#t<ESC>\\\nkomentarz"));
        QVERIFY(p.messages.isEmpty());
    }

    // The log page keeps logs in a file of sections, offers them by name, and replays one: sent
    // data goes out as it stands, received data is waited for, Stop ends the replay.
    void transmissionLogSavedOpenedAndReplayed() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7(300);
        TOperationsDlg& dlg = *p.dlg;
        // Page 77 is table-driven, so its askFile, askItem, guard and pump hooks can be replaced.
        auto* page = dynamic_cast<TCommandPage*>(dlg.page(77));
        auto* grid = field<QTableWidget>(dlg, 77, "LogSG");
        const auto pressNamed = [&](const char* name) {
            page->findChild<QPushButton*>(name)->click();
        };
        const QString file = dir_.filePath("transfers.log");
        page->askFile = [&](bool, const char*) { return file; };
        QStringList offered;
        // Records the offered names and picks the last one for the log choice; any other question
        // is cancelled with -1.
        page->askItem = [&](const QString& title, const QStringList& items) {
            offered = items;
            return title == u("Wybierz log") ? static_cast<int>(items.size()) - 1 : -1;
        };
        // An empty log is not saved.
        pressNamed("LogSaveBT");
        // Saving an empty log only shows a message and creates no file.
        QCOMPARE(p.messages, QStringList{u("Log jest pusty")});
        QVERIFY(!QFile::exists(file));
        // Each entry holds date, port, size, direction and data, with direction 0 for sent and 1
        // for received; the second entry is the printer's reply.
        setControlValue(grid,
                        "01-12-2026 10:00|1|9|0|<ESC>P1#l<ESC>\\\n"
                        "01-12-2026 10:00|1|5|1|<ESC>P1#l<ESC>\\\n"
                        "01-12-2026 10:01|1|9|0|<ESC>P2#l<ESC>\\");
        field<QLineEdit>(dlg, 77, "LogPortED")->setText("2");
        pressNamed("LogSaveBT");
        field<QLineEdit>(dlg, 77, "LogPortED")->setText("1");
        pressNamed("LogSaveBT");
        // Each save writes a section named after the port field, in the order saved.
        QCOMPARE(logSections(file.toStdString()),
                 (std::vector<std::string>{"Log COM2", "Log COM1"}));
        const auto saved = loadLog(file.toStdString(), "Log COM1");
        QCOMPARE(saved.size(), 3u);
        QCOMPARE(saved[2].data, std::string("<ESC>P2#l<ESC>\\"));
        // The received entry keeps its direction and its size of 5.
        QVERIFY(saved[1].direction == "1" && saved[1].size == "5");

        setControlValue(grid, "");
        pressNamed("LogOpenBT");
        QCOMPARE(offered, (QStringList{"Log COM2", "Log COM1"}));
        // Column 4 holds the data, and the last entry is back in row 2.
        QCOMPARE(grid->item(2, 4)->text(), u("<ESC>P2#l<ESC>\\"));

        // The printer sends nothing back: the replay waits for the received entry, fails there
        // and sends nothing after it.
        p.messages.clear();
        settle(*p.main);
        auto before = received(printer.frames()).size();
        // guard turns the replay's failure into one shown message instead of an exception.
        page->guard([&] { pressNamed("LogReplayBT"); });
        settle(*p.main);
        auto frames = received(printer.frames());
        // Two frames: the first sent entry and the settle query; the replay stopped at the
        // received entry, so the third entry never went out.
        QCOMPARE(frames.size(), before + 2);
        QCOMPARE(frames[before], std::string("<ESC>P1#l<ESC>\\"));
        QCOMPARE(p.messages.size(), 1);

        // Stop pressed during the replay: nothing more goes out.
        setControlValue(grid, "d|1|9|0|<ESC>P1#l<ESC>\\\nd|1|9|0|<ESC>P2#l<ESC>\\");
        // Another page's button while the replay runs is ignored: no frame comes between.
        int pumps = 0;
        // The replay calls pump while it runs: the first call clicks the bell on page 43, the
        // second presses Stop, and returning true lets the replay go on.
        page->pump = [&] {
            if (++pumps == 1) dlg.page(43)->findChild<QPushButton*>("BellBT")->click();
            if (pumps == 2) pressNamed("LogStopBT");
            return true;
        };
        before = received(printer.frames()).size();
        pressNamed("LogReplayBT");
        settle(*p.main);
        frames = received(printer.frames());
        // Again only the first entry and the settle query arrived.
        QCOMPARE(frames.size(), before + 2);
        QCOMPARE(frames[before], std::string("<ESC>P1#l<ESC>\\"));
        // The bell button pressed during the replay sent nothing.
        QCOMPARE(count(printer.frames(), "<BEL>"), 0);

        // A file without logs.
        p.messages.clear();
        // An empty file has no log sections.
        QFile empty(dir_.filePath("empty.log"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        page->askFile = [&](bool, const char*) { return empty.fileName(); };
        pressNamed("LogOpenBT");
        QCOMPARE(p.messages, QStringList{u("Pusty plik")});
        // A failed open leaves the grid as it was.
        QCOMPARE(grid->item(0, 4)->text(), u("<ESC>P1#l<ESC>\\"));  // unchanged
        screenshotPage(dlg, 77, "operations_log_page.png");
    }

    void nonFiscalReportAsXml() {
        PageValues v;
        // Page values given by field name; the XML builder reads only these, without any widgets.
        v.values = {{"NonFiscalReportTypeCB", "12"},
                    {"NonFiscalReportHeaderIndexCB", "3"},
                    {"NonFiscalReportSysNoED", "A&B"},
                    {"NonFiscalReportLine1ED", "Dzi\xEAkujemy"},  // "ę" in the system code page
                    {"NonFiscalReportLine2ED", ""},
                    {"NonFiscalReportLine3ED", "<3>"}};
        // Only rows whose first column is a number of 0 or more are written, and empty parameters
        // are left out.
        v.grids["NonFiscalReportLineArgumentsSG"] = {{"1", "Tekst", "12.50", ""},
                                                     {"0", "\xA8", "x", ""},
                                                     {"abc", "skip", "", ""},
                                                     {"-1", "skip", "", ""},
                                                     {"", "", "", ""}};
        // Attribute and element texts are escaped, and the system code page text is written as
        // UTF-8.
        const std::string expected =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Printout ID=\"12\" HeaderID=\"3\">\n"
            "    <SystemNo value=\"A&amp;B\"/>\n"
            "    <LINE no=\"1\">\n"
            "        <param>Tekst</param>\n"
            "        <param>12.50</param>\n"
            "    </LINE>\n"
            "    <LINE no=\"0\">\n"
            "        <param>x</param>\n"
            "    </LINE>\n"
            "    <AdditionLines no=\"1\">Dzi\xC4\x99kujemy</AdditionLines>\n"
            "    <AdditionLines no=\"2\"></AdditionLines>\n"
            "    <AdditionLines no=\"3\">&lt;3&gt;</AdditionLines>\n"
            "</Printout>\n";
        QCOMPARE(printoutXml(v), expected);

        // The page's button writes it to the chosen file.
        PrinterOnCom7 printer;
        auto p = panelOnCom7();
        const QString file = dir_.filePath("printout");
        // Answers only a save dialog asking for xml; the page itself adds the extension, as the
        // file opened below shows.
        p.dlg->page(72)->askFile = [&](bool save, const char* extension) {
            return save && QString(extension) == "xml" ? file : QString();
        };
        p.dlg->page(72)->findChild<QPushButton*>("SavePrintoutToXMLBT")->click();
        QFile written(file + ".xml");
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray xml = written.readAll();
        QVERIFY2(xml.contains("<Printout ID=\"1\" HeaderID=\"0\">"), xml.constData());
        QVERIFY2(xml.contains("<LINE no=\"2\">\n        <param>Suma</param>\n    </LINE>"),
                 xml.constData());
    }

    // Automatic event reading: ticks run while the box is on and the panel neither records nor
    // plays; a failure ends the mode with one message, not one a second.
    void automaticEventReadingEndsOnFailure() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7(300);  // no second link
        TOperationsDlg& dlg = *p.dlg;
        // The dialog is shown so that its timer can run.
        dlg.show();
        QVERIFY(dlg.selectPage(80));
        auto* automatic = field<QCheckBox>(dlg, 80, "EventsAutoCB");
        // While the panel records, the timer waits: no reading joins the recording.
        dlg.RecordBT->click();
        automatic->setChecked(true);
        QTest::qWait(1500);
        QVERIFY(automatic->isChecked() && boxes_.texts.isEmpty());
        dlg.StopBT->click();
        // Nothing from the automatic reading joined the recording.
        QCOMPARE(dlg.operations().Count(), 0u);
        // Once recording stops, a tick fails for lack of a second link and switches the box off;
        // the check allows up to 10 s for that.
        QTRY_VERIFY_WITH_TIMEOUT(!automatic->isChecked(), 10000);
        QTest::qWait(1500);
        // After a further 1.5 s there is still exactly one message, so the failure ended the mode
        // instead of repeating every second.
        QCOMPARE(boxes_.texts, QStringList{u("Wybierz port")});
        dlg.hide();
    }

    // The header picture goes in blocks, each confirmed by the status byte; a refused block
    // ends the transfer with the printer's error, a missing file sends nothing.
    void graphicHeaderGoesInConfirmedBlocks() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7(500);
        TOperationsDlg& dlg = *p.dlg;
        auto* page = dynamic_cast<TCommandPage*>(dlg.page(83));
        QByteArray picture;
        // 600 bytes; i * 7 is cut to a char, so the bytes repeat every 256.
        for (int i = 0; i < 600; ++i)
            picture.append(static_cast<char>(i * 7));
        QFile file(dir_.filePath("logo.bmp"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(picture) == picture.size());
        file.close();
        // A save dialog is cancelled; an open dialog gets the picture file.
        page->askFile = [&](bool save, const char*) { return save ? QString() : file.fileName(); };
        page->findChild<QPushButton*>("GraphicChooseBT")->click();
        QCOMPARE(field<QLineEdit>(dlg, 83, "GraphicFileED")->text(), file.fileName());

        page->findChild<QPushButton*>("GraphicSendBT")->click();
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join("; ")));
        auto stored = [&] {
            return QByteArray::fromStdString(printer.state().programming.graphicHeader);
        };
        QCOMPARE(stored(), picture);
        // The 600 bytes went to the printer in three blocks.
        QCOMPARE(count(printer.frames(), "^f"), 3);
        page->findChild<QPushButton*>("GraphicDeleteBT")->click();
        settle(*p.main);
        // The delete button left the printer without a stored picture.
        QVERIFY(stored().isEmpty());

        printer.printer.faults().failNextCommand(4);
        page->findChild<QPushButton*>("GraphicSendBT")->click();
        QCOMPARE(p.messages, QStringList{u("Drukarka zgłosiła błąd")});
        // Three blocks from the first transfer and one refused block; no block went out after the
        // refusal.
        QCOMPARE(count(printer.frames(), "<- <ESC>P0^f"), 4);  // 3 before, 1 refused
        QVERIFY(stored().isEmpty());

        p.messages.clear();
        field<QLineEdit>(dlg, 83, "GraphicFileED")->setText(dir_.filePath("missing.bmp"));
        page->findChild<QPushButton*>("GraphicSendBT")->click();
        QCOMPARE(p.messages, QStringList{u("Nie odnaleziono pliku")});

        // A file far larger than a picture is refused before anything goes out.
        p.messages.clear();
        QFile big(dir_.filePath("big.bmp"));
        // 1 << 20 plus one is 1,048,577 bytes, one byte over 1 MiB.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize((1 << 20) + 1));
        big.close();
        field<QLineEdit>(dlg, 83, "GraphicFileED")->setText(big.fileName());
        // Counts the blocks so far, so the refused file can be shown to send none.
        const auto sentBefore = count(printer.frames(), "^f");
        page->findChild<QPushButton*>("GraphicSendBT")->click();
        QCOMPARE(p.messages, QStringList{u("Błąd podczas przesyłania pliku")});
        QCOMPARE(count(printer.frames(), "^f"), sentBefore);
        screenshotPage(dlg, 83, "operations_graphic_header_page.png");
    }

    // Page 10 in the pharmacy protocol closes the pharmacy receipt with the amount paid, the
    // total and the patient's charge in the order the printer reads them.
    void pharmacyCloseSendsCashTotalAndCharge() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7();
        TOperationsDlg& dlg = *p.dlg;
        auto& kr = p.main->engine();
        // A pharmacy receipt with one line is opened through the engine before page 10 closes it.
        QVERIFY(kr.Run(engine::Operation::BeginPharmacyTransaction, {{"0", "0"}, {}, {}}));
        QVERIFY(kr.SendPharmacyLine({"1", "Apap", "", "1", "R1", "A", "12.40", "12.40", "3.20"}));
        field<QComboBox>(dlg, 10, "TrsEndProtocolCO")->setCurrentIndex(2);  // Apteczna
        field<QLineEdit>(dlg, 10, "TrsEndTotalED")->setText("12.40");
        field<QLineEdit>(dlg, 10, "TrsEndPaymentED")->setText("5.00");
        field<QLineEdit>(dlg, 10, "TrsEndFeeED")->setText("3.20");
        dlg.page(10)->pressCommand();
        settle(*p.main);
        const auto frames = printer.frames();
        // The payment (5.00), the total (12.40) and the charge (3.20) go out in that order.
        QVERIFY2(frames.find("$e00A<CR>5.00/12.40/3.20/") != std::string::npos, frames.c_str());
        const auto state = printer.state();
        // The close left the receipt closed and counted one daily receipt.
        QVERIFY(!state.receipt.open);
        QCOMPARE(state.totals.dailyReceipts, 1);
        QVERIFY(p.messages.isEmpty());
    }

    // Page 86 takes its data from a file, whole, without the file's last line end.
    void printoutDataFromAFile() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7();
        TOperationsDlg& dlg = *p.dlg;
        // "DANE" and 200 characters make 204, the size the page must show.
        const std::string data = "DANE" + std::string(200, 'x');
        QFile file(dir_.filePath("printout.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file ends with CR LF, which is not counted as part of the data.
        file.write(QByteArray::fromStdString(data + "\r\n"));
        file.close();
        dlg.page(86)->askFile = [&](bool, const char*) { return file.fileName(); };
        dlg.page(86)->findChild<QPushButton*>("PrintoutOpenBT")->click();
        // The size is 204, without the trailing CR LF.
        QCOMPARE(field<QLineEdit>(dlg, 86, "PrintoutSizeED")->text(), QString("204"));
        dlg.page(86)->pressCommand();
        settle(*p.main);
        const auto frames = printer.frames();
        QVERIFY2(
            frames.find("1^w<CR><CR><CR><CR><CR>0/1/204/" + data + "<CR><CR>") != std::string::npos,
            frames.c_str());
    }

    // Buttons that work on the page's own fields: today and now, the receipt-lines grid emptied,
    // deposit lines inserted before and removed at the current row.
    void buttonsOnThePagesOwnFields() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7();
        TOperationsDlg& dlg = *p.dlg;
        const auto click = [&](int page, const char* name) {
            dlg.page(page)->findChild<QPushButton*>(name)->click();
        };
        click(1, "SetCKTodayBT");
        click(1, "SetCKNowBT");
        // The date must be two-digit day, month and year with dashes, and the time hours and
        // minutes.
        QVERIFY(QRegularExpression("^\\d\\d-\\d\\d-\\d\\d$")
                    .match(field<QLineEdit>(dlg, 1, "SetCKDateED")->text())
                    .hasMatch());
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d$")
                    .match(field<QLineEdit>(dlg, 1, "SetCKTimeED")->text())
                    .hasMatch());
        // The date is today's, in the dd-MM-yy form.
        QCOMPARE(field<QLineEdit>(dlg, 1, "SetCKDateED")->text(),
                 QDate::currentDate().toString("dd-MM-yy"));

        click(8, "TrsLnClearBT");
        auto* lines = field<QTableWidget>(dlg, 8, "TrsLnSG");
        // Clearing empties the cells but keeps the rows.
        QVERIFY(lines->rowCount() > 0);
        QVERIFY(lines->item(0, 0)->text().isEmpty());

        auto* deposits = field<QTableWidget>(dlg, 29, "DepositsSG");
        const int rows = deposits->rowCount();
        // Inserting adds an empty row at the current row 1 and moves the former row 1 down to row
        // 2.
        deposits->setCurrentCell(1, 0);
        click(29, "DepositsInsertBT");
        QCOMPARE(deposits->rowCount(), rows + 1);
        QVERIFY(deposits->item(1, 0)->text().isEmpty());
        QCOMPARE(deposits->item(2, 0)->text(), u("Zwrócona"));
        deposits->setCurrentCell(0, 0);
        click(29, "DepositsDeleteBT");
        // Deleting row 0 removes the former first row, so the count stays one above the start and
        // the new empty row is now first.
        QCOMPARE(deposits->rowCount(), rows + 1);
        QVERIFY(deposits->item(0, 0)->text().isEmpty());
        QCOMPARE(deposits->item(1, 0)->text(), u("Zwrócona"));
        QVERIFY(p.messages.isEmpty());
    }

    // The header editor: each line keeps its alignment and weight, on the wire and in the
    // page file.
    void headerLinesKeepAlignmentAndBold() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7();
        TOperationsDlg& dlg = *p.dlg;
        auto* page = dynamic_cast<THeaderPage*>(dlg.page(3));
        QVERIFY(page);
        field<QComboBox>(dlg, 3, "HeaderWidthCO")->setCurrentIndex(0);  // 18 characters
        // The ruler shows one character per column of the chosen width.
        QCOMPARE(field<QLabel>(dlg, 3, "Ruler")->text().size(), 18);
        QTextEdit* editor = page->editor();
        editor->setPlainText("SKLEP\nul. Polna 1");
        // The cursor starts at the beginning of the first line, which align(1) centres.
        QTextCursor cursor(editor->document());
        editor->setTextCursor(cursor);
        page->align(1);
        // Selecting the whole first line before clicking makes only that line bold.
        cursor.select(QTextCursor::LineUnderCursor);
        editor->setTextCursor(cursor);
        page->boldButton()->click();
        // Moving to the second line, which is right-aligned; the bold button is not checked there,
        // showing that bold stayed on the first line.
        cursor.movePosition(QTextCursor::NextBlock);
        editor->setTextCursor(cursor);
        page->align(2);
        QVERIFY(!page->boldButton()->isChecked());

        page->pressCommand();
        settle(*p.main);
        // A bold line starts with SO; centre and right alignment pad with blanks.
        const auto frames = printer.frames();
        // In 18 columns "SKLEP" (5) centred gets 6 blanks, and "ul. Polna 1" (11) right-aligned
        // gets 7.
        QVERIFY2(frames.find("0$f<SO>      SKLEP<CR>       ul. Polna 1<#$FF>") != std::string::npos,
                 frames.c_str());
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join("; ")));

        const QString file = dir_.filePath("header.hdr");
        page->askFile = [&](bool, const char*) { return file; };
        page->findChild<QPushButton*>("SavePageBT")->click();
        editor->setPlainText("x");
        page->findChild<QPushButton*>("OpenPageBT")->click();
        QCOMPARE(editor->toPlainText(), u("SKLEP\nul. Polna 1"));
        // Each stored line starts with its alignment digit and then B for bold or - for normal.
        QCOMPARE(page->values().get("HeaderRE"), std::string("1BSKLEP\n2-ul. Polna 1"));

        // Read back from the printer, the header shows its lines formatted again.
        editor->setPlainText("x");
        printer.printer.withPrinter([](fpsim::PrinterEngine& e) {
            // The header as the printer keeps it: lines end with CR, and the bold line starts with
            // the bold marker byte.
            e.state().programming.header = "\x0E      SKLEP\r       ul. Polna 1\r";
            return 0;
        });
        page->findChild<QPushButton*>("HeaderReadBT")->click();
        // Reading back turns the padding into alignment again and the marker into bold.
        QCOMPARE(page->values().get("HeaderRE"), std::string("1BSKLEP\n2-ul. Polna 1"));
        screenshotPage(dlg, 3, "operations_header_page.png");
    }

    // The console sends each typed line on its channel once it is entered.
    void consoleSendsTypedLines() {
        PrinterOnCom7 printer;
        auto p = panelOnCom7(300);
        TOperationsDlg& dlg = *p.dlg;
        auto* text = field<QLineEdit>(dlg, 89, "ConsoleTextED");
        text->setText("ver");
        // Pressing Return sends the line; the field is then emptied.
        QTest::keyClick(text, Qt::Key_Return);
        const auto frames = printer.frames();
        QVERIFY2(frames.find("3;99;2^x4/7665720D<CR>") != std::string::npos, frames.c_str());
        QVERIFY(text->text().isEmpty());
        screenshotPage(dlg, 89, "operations_console_page.png");
    }

    void sentSequencePageFixesTheCheckCode() {
        // A stale check code is replaced by the right one, and a bare command is wrapped into a
        // full frame.
        QCOMPARE(refreshCheckCode("\x1bP#t00\x1b\\"), wire::buildFrame("#t", true));
        QCOMPARE(refreshCheckCode("#t"), wire::buildFrame("#t", true));
        TSentSequencePage page;
        QStringList errors;
        page.showError = [&](const QString& e) { errors << e; };
        // Text that is not two hex digits is refused with one error.
        page.CodeED->setText("zz");
        QVERIFY(!page.insertCode());
        QCOMPARE(errors, QStringList{u("Nieprawidłowy kod znaku.")});
        page.SendSequenceME->clear();
        // Lowercase hex is accepted and inserted as an uppercase tag.
        page.CodeED->setText("a8");
        QVERIFY(page.insertCode());
        QCOMPARE(page.SendSequenceME->toPlainText(), u("<#$A8>"));
    }

    void pageTexts() {
        // Blanks and letter case are ignored, an empty rate is accepted, and 99.9 is the highest
        // value tried that passes.
        QVERIFY(rateAccepted(" zw ") && rateAccepted("") && rateAccepted("99.9"));
        QVERIFY(!rateAccepted("100") && !rateAccepted("-1") && !rateAccepted("A"));
        // Width 6: "AB" centred gets 2 blanks, " C " is trimmed and right-aligned with 5 blanks
        // after the bold marker, and "ABCDEFGH" is cut to 6 characters.
        QCOMPARE(headerText({{"AB", 1}, {" C ", 2, true}, {"ABCDEFGH", 0}}, 6),
                 std::string("  AB\r\x0E     C\rABCDEF"));
        const std::vector<HeaderLine> header = {{"FIRMA", 1, true}, {"ul. 1", 0}, {"", 2}};
        // Turning lines into the stored value and back keeps text, alignment and bold.
        const auto back = headerLinesFrom(headerLinesValue(header));
        QCOMPARE(back.size(), header.size());
        for (std::size_t i = 0; i < header.size(); ++i)
            QVERIFY(back[i].text == header[i].text && back[i].alignment == header[i].alignment &&
                    back[i].bold == header[i].bold);
        // A value without the stored format comes back as one line of plain text.
        QCOMPARE(headerLinesFrom("plain text")[0].text, std::string("plain text"));
        // What headerText pads comes back as its alignment; other blanks stay in the text.
        const std::vector<HeaderLine> sent = {{"AB", 1, true}, {"C", 2}, {"  D", 0}, {"E F", 0}};
        // The printer's text ends with CR, so the sent header is read back with one added.
        const auto read = headerLinesFromPrinter(headerText(sent, 6) + "\r", 6);
        QCOMPARE(read.size(), 4u);
        QVERIFY(read[0].text == "AB" && read[0].alignment == 1 && read[0].bold);
        QVERIFY(read[1].text == "C" && read[1].alignment == 2 && !read[1].bold);
        QVERIFY(read[2].text == "D" && read[2].alignment == 0);  // trimmed when sent
        // One blank before "X" is neither the centre padding (2) nor the right padding (5) for
        // width 6, so it stays in the text.
        QCOMPARE(headerLinesFromPrinter(" X", 6)[0].text, std::string(" X"));
        // A log entry's data runs to the end, "/" and CR included.
        const LogEntry entry = logEntryFrom("01-12-26 10:00/1/12/0/\x1bP7$p23/8/\x1b\\/");
        QCOMPARE(entry.date, std::string("01-12-26 10:00"));
        QVERIFY(entry.port == "1" && entry.size == "12" && entry.sentByComputer());
        QCOMPARE(entry.data, std::string("\x1bP7$p23/8/\x1b\\"));
        // An entry without a data field gives empty data.
        QCOMPARE(logEntryFrom("d/1").data, std::string());
        const std::pair<const char*, int> printers[] = {
            {"TALVO PL 1.0/1.00", 2}, {"druvex pl", 1}, {"ZUNO MKI", 4},   {"NIRA MOBIL 2", 5},
            {"FOSKA E SQ", 6},        {"BRENOR", 6},    {"SERVICE PL", -1}};
        // Each version string gives its width choice; a version not matched gives -1.
        for (const auto& [version, choice] : printers)
            QCOMPARE(headerWidthChoice(version), choice);
        // One of the command characters anywhere in the line makes it a command line.
        QVERIFY(isCommandLine("x&y") && !isCommandLine("plain"));
        // A reply in this form gives the lines to show for the last receipt.
        const auto lines = calls::lastReceiptLines("\x1bP0l1/0/15/");
        QCOMPARE(QString::fromStdString(systemToUtf8(lines[0])), u("Paragon został otwarty"));
        QCOMPARE(QString::fromStdString(systemToUtf8(lines[1])), u("Paragon normalny"));
        // A reply too short to parse still gives one line.
        QCOMPARE(calls::lastReceiptLines("short").size(), 1u);
    }

private:
    void screenshotPage(TOperationsDlg& dlg, int number, const char* file) {
        dlg.selectPage(number);
        screenshot(dlg, file);
        // The dialog is hidden again after the screenshot.
        dlg.hide();
    }
};

}  // namespace tarq::windows::operations

// Builds the Qt test main that runs every private slot, with init before each one.
QTEST_MAIN(tarq::windows::operations::OperationsTest)
#include "operations_test.moc"
