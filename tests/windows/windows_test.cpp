// fpservice's windows as a technician drives them: actions, the settings dialog and its INI
// round trip, the small dialogs, the error dialog, and the report and cash actions against the
// virtual printer with the frames checked on its log. Screenshots of each window.
// The printer's headers come first: Qt's "emit" keyword would rename a member there.
#include "tests/windows/windows_fixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <sstream>

#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "service/documents/document_files.h"
#include "service/windows/action_table.h"
#include "service/windows/gui_main.h"
#include "service/windows/main_form.h"
#include "service/windows/small_dialogs.h"
#include "service/windows/window_logic.h"

namespace tarq::windows {

// QTEST_MAIN builds one instance of this class and runs every private slot on it, so dir_ and the
// INI file in it last for the whole run, and a later test's form reads what an earlier one saved
// on close.
class WindowsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Lives as long as the test object, so its timer answers every message box in every test;
    // init() empties the record so each test sees only its own boxes.
    MessageBoxes boxes_;
    // Every main window here is built on this one file in the temporary folder.
    QString ini() const { return dir_.filePath("KR270Dg.Ini"); }

    // A main window on COM7 with the given stored settings.
    std::unique_ptr<TMainForm> mainOnCom7(engine::EngineSettings s = {}) {
        auto form = std::make_unique<TMainForm>(ini());
        // The port and the second port are always overwritten, so of what a caller stores only the
        // other settings reach the engine.
        s.port = "COM7";
        s.pc2Port = engine::kNoPort;
        // onCom7 admits only COM7, so the list is "Brak" and COM7 and the engine can open nothing
        // but the virtual printer.
        form->createEngine(s, buildPortList(onCom7));
        // Set after createEngine, so it applies to the engine just made.
        form->engine().ReplyTimeout = 3000;
        return form;
    }

private slots:
    // QtTest calls init() before each test slot.
    void init() { boxes_.texts.clear(); }

    void actionsHaveTheirCaptionsHintsAndShortCuts() {
        TMainForm form(ini());
        struct Case {
            const char *name, *caption, *tip, *status, *shortcut;
        } cases[] = {
            {"FileNew", "&Nowy", "Nowy...", "Nowy...", "Ctrl+N"},
            {"FileOpen", "&Otwórz", "Otwórz...", "Otwórz...", "Ctrl+O"},
            {"FileSave", "&Zapisz", "Zapisz...", "Zapisz...", "Ctrl+S"},
            {"FileExit", "&Koniec", "Exit", "Exit application", ""},
            {"FPSend", "Wyslij do drukarki", "Wyślij do drukarki", "Wyślij do drukarki", ""},
            {"Settings", "&Ustawienia...",
             "Ustawienia programu:   \r\n · Komunikacja   \r\n · Obsługa błędów   \r\n"
             " · Paragon   \r\n · Dane opcjonalne   \r\n · Protokoły   ",
             "Ustawienia...", ""},
            {"WindowTileHorizontal", "Sąsiadująco w p&oziomie", "", "", ""},
            {"SelectMKI", "&Macedońska", "Wybór macedońskiej wersji drukarki fiskalnej",
             "Wybór macedońskiej wersji drukarki fiskalnej", ""},
        };
        // An empty tip skips the tooltip check; status tip and shortcut are always compared, and
        // "" gives an empty QKeySequence, so FileExit, FPSend and the others must have no shortcut
        // at all.
        for (const auto& c : cases) {
            QAction* a = form.action(c.name);
            QVERIFY2(a, c.name);
            QCOMPARE(a->text(), u(c.caption));
            if (*c.tip) QCOMPARE(a->toolTip(), u(c.tip));
            QCOMPARE(a->statusTip(), u(c.status));
            QCOMPARE(a->shortcut(), QKeySequence(c.shortcut));
        }
        // Every row of the action table must be found on the form by its name, not just the cases
        // above.
        for (const auto& row : mainActions())
            QVERIFY2(form.action(row.name), row.name);
        QVERIFY(form.action("SelectPLK")->isChecked());
        // The port menu holds exactly six actions.
        QCOMPARE(form.portMenu()->actions().size(), 6);
        QVERIFY(form.toolBar()->findChild<QWidget*>("OpenPortTB"));
        QVERIFY(form.toolBar()->findChild<QWidget*>("HelpOnTB"));
        QVERIFY(
            form.windowTitle().startsWith(u("Diagnostyka drukarek fiskalnych KADMETA. Wersja ")));
        QVERIFY(form.windowTitle().endsWith("x"));
    }

    void portListIsSortedWithoutRegardToCase() {
        // The predicate says which device names exist; only those are listed, after "Brak".
        const auto ports = buildPortList([](const std::string& n) {
            return n == "COM1" || n == "COM2" || n == "COM10" || n == "LPT1";
        });
        // The order compares characters, not numbers: "COM10" comes before "COM2" because '1' <
        // '2'.
        QCOMPARE(ports, (std::vector<std::string>{"Brak", "COM1", "COM10", "COM2", "LPT1"}));
        // A match ignores case and returns the listed spelling; a name not listed gives an empty
        // string.
        QCOMPARE(matchPort(ports, "com10"), std::string("COM10"));
        QVERIFY(matchPort(ports, "TarqCommHub").empty());
    }

    void aboutBoxVersionLine() {
        QCOMPARE(
            versionTextFromCaption("Diagnostyka drukarek fiskalnych KADMETA. Wersja 8.3.1.10x"),
            std::string("Wersja 8.3.1.10x"));
        // Only "Wersja" and the word after it are kept; " beta 3" is dropped.
        QCOMPARE(versionTextFromCaption("X Wersja 1.2 beta 3"), std::string("Wersja 1.2"));
        TAboutDlg about(u("Diagnostyka drukarek fiskalnych KADMETA. Wersja 8.3.1.10x"));
        QCOMPARE(about.versionLine(), u("Program serwisowy. Wersja 8.3.1.10x"));
        screenshot(about, "about.png");
    }

    void reportDateIsCutFromTheClock() {
        const auto d = reportDateFromClock("2024-03-07 12:30");
        // Joined, the parts read 240307, the year cut to its last two digits; an empty clock gives
        // empty parts.
        QCOMPARE(d.year + d.month + d.day, std::string("240307"));
        QVERIFY(reportDateFromClock("").year.empty());
    }

    void documentTypeDialog() {
        TDocTypesDlg dialog;
        // Enter presses the default button, "Anuluj".
        whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
        // Cancel gives 0, so a chosen type is the row plus one: row 1 below gives 2.
        QCOMPARE(dialog.choose(), 0);
        whenModal([](QWidget* w) {
            auto* d = static_cast<TDocTypesDlg*>(w);
            d->list()->setCurrentRow(1);
            static_cast<QDialog*>(w)->accept();
        });
        QCOMPARE(dialog.choose(), 2);
        // screenshot() shows the dialog modelessly after the modal runs are over, so it is hidden
        // again afterwards.
        screenshot(dialog, "document_types.png");
        dialog.hide();
    }

    void listChoice() {
        TListDialogForm list;
        // An empty list returns -1 at once and the dialog is never shown, so no whenModal is
        // needed.
        QCOMPARE(list.choose("Logi", {}), -1);
        QVERIFY(!list.isVisible());
        whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
        // Return on a list of two picks the first row, index 0.
        QCOMPARE(list.choose("Logi", {"a", "b"}), 0);
    }

    void newOpenSaveAndSendFollowTheDocumentType() {
        TMainForm* form = new TMainForm(ini());
        engine::EngineSettings none;
        none.port = none.pc2Port = engine::kNoPort;
        form->createEngine(none, {"Brak"});
        std::vector<std::pair<int, QString>> opened;
        int saved = 0;
        // The hooks return nullptr, so no document window ever opens; opened only records the
        // calls.
        form->documents.create = [&](int type) {
            opened.push_back({type, {}});
            return nullptr;
        };
        form->documents.load = [&](int type, const QString& path) {
            opened.push_back({type, path});
            return nullptr;
        };
        form->documents.save = form->documents.print = [&](QWidget*) { return ++saved > 0; };
        // Both a cancelled type dialog and one accepted with no line selected must open nothing.
        whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        form->action("FileNew")->trigger();
        whenModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });  // no line selected
        form->action("FileNew")->trigger();
        QVERIFY(opened.empty());
        // The file decides the window, whatever filter it was picked under.
        const QString folder = dir_.filePath("open");
        QDir().mkpath(folder);
        documents::DocumentSettings settings;
        // Names and contents are crossed on purpose: apteka.par holds a pharmacy document and
        // paragon.apt a receipt, so only the contents can decide.
        documents::savePharmacyFile(documents::PharmacyDocument(),
                                    (folder + "/apteka.par").toStdString());
        documents::saveInvoiceFile(documents::InvoiceDocument(), settings,
                                   (folder + "/faktura.par").toStdString());
        documents::saveReceiptFile(documents::ReceiptDocument(), settings,
                                   (folder + "/paragon.apt").toStdString());
        // Sixteen bytes that are none of the three document kinds.
        QFile noise(folder + "/szum.par");
        QVERIFY(noise.open(QIODevice::WriteOnly));
        noise.write(QByteArray("\x8f\x01PK\x03\x04\x00\xff garbage\n\x00\x10", 16));
        noise.close();
        struct Case {
            const char* file;
            int filter;
            int type;             // 0: nothing opens
            const char* message;  // what is said instead
        } cases[] = {
            {"apteka.par", 1, 2, nullptr},
            {"faktura.par", 4, 3, nullptr},
            {"paragon.apt", 2, 1, nullptr},
            {"szum.par", 1, 0,
             "Plik „szum.par” nie jest paragonem, paragonem aptecznym ani fakturą."},
            {"nowy.par", 1, 0, "Nie ma pliku „nowy.par”."},
        };
        for (const auto& c : cases) {
            opened.clear();
            boxes_.texts.clear();
            // FileOpen takes the case's path and filter from this hook; c is captured by reference
            // but read while trigger() runs inside the same pass.
            form->askOpenFile = [&] {
                return std::pair<QString, int>{folder + "/" + c.file, c.filter};
            };
            form->action("FileOpen")->trigger();
            // From the cases the types read 1 receipt, 2 pharmacy, 3 invoice; a file that opens
            // makes exactly one call, one that fails makes none and exactly its one message.
            QCOMPARE(opened.size(), c.type ? 1u : 0u);
            if (c.type) QCOMPARE(opened.front().first, c.type);
            QCOMPARE(boxes_.texts, c.message ? QStringList{u(c.message)} : QStringList{});
        }
        // The folder is followed even for the missing nowy.par, the last file tried.
        QCOMPARE(form->currentFolder(), folder);
        opened.clear();
        form->action("FileSave")->trigger();
        form->action("FPSend")->trigger();
        // With no document window open, Save and Send never reach the save or print hooks.
        QCOMPARE(saved, 0);  // no document window
        delete form;
    }

    void settingsStartUpOkRulesAndIniRoundTrip() {
        // Declared before the form, so it is destroyed after it and the printer still answers
        // while the form closes.
        PrinterOnCom7 printer;
        {
            engine::EngineSettings stored;
            stored.characterSet = 1;
            stored.protocolVersion = 1;
            auto form = mainOnCom7(stored);
            auto& kr = form->engine();
            QCOMPARE(kr.CharacterSet, 3);  // replaced at every start
            QCOMPARE(kr.ProtocolVersion, 1);
            QCOMPARE(kr.PortName(), std::string("COM7"));
            QVERIFY(kr.CashName.empty());
            TOptionsDlg& dlg = *form->optionsDialog();
            QCOMPARE(dlg.PortCB->currentText(), u("COM7"));
            // A cashier name shown even though the engine's CashName is empty.
            QCOMPARE(dlg.CashierNameEd->text(), u("Józef Kowalski"));
            dlg.CharsetCB->setCurrentIndex(2);
            dlg.ErrorType[4]->setChecked(true);
            dlg.DiscountCB->setCurrentIndex(1);
            dlg.OptionalCB->setChecked(true);
            // Accepting copies the dialog into the engine: charset index 2 gives CharacterSet 2,
            // ErrorType[4] turns on AutoErrorReply, discount index 1 gives 1.
            dlg.accept();
            QCOMPARE(kr.CharacterSet, 2);
            QVERIFY(kr.AutoErrorReply);
            QCOMPARE(kr.DiscountCalculation, 1);
            // The engine holds the cashier name in the system code page, not UTF-8.
            QCOMPARE(kr.CashierName, utf8ToSystem("Józef Kowalski"));
            // One picture per tab, and layoutProblems is run on each page as it is shown.
            for (int page = 0; page < dlg.Pages->count(); ++page) {
                dlg.Pages->setCurrentIndex(page);
                screenshot(dlg, QString("settings_%1.png").arg(page + 1));
            }
            dlg.hide();
            form->close();
        }
        const auto back = engine::loadSettings(ini().toStdString());
        // The chosen 2 was saved, not the 3 the engine was given at start.
        QCOMPARE(back.characterSet, 2);
        QCOMPARE(back.protocolVersion, 1);
        QCOMPARE(back.port, std::string("COM7"));
        // Closing the form also writes the current folder to the Configuration section.
        QVERIFY(!IniFile(ini().toStdString()).readString("Configuration", "CurrDir").empty());
    }

    void aStoredPortNotListedLeavesBrak() {
        TMainForm form(ini());
        engine::EngineSettings s;
        s.port = "TarqCommHub";
        s.pc2Port = engine::kNoPort;
        form.createEngine(s, buildPortList(onCom7));
        // A stored port absent from the list falls back to "Brak" in both the dialog and the
        // engine.
        QCOMPARE(form.optionsDialog()->PortCB->currentText(), u("Brak"));
        QVERIFY(sameName(form.engine().PortName(), "Brak"));
    }

    void errorDialogShowsSequencesAndCashInformation() {
        TMainForm form(ini());
        engine::EngineSettings none;
        none.port = none.pc2Port = engine::kNoPort;
        form.createEngine(none, {"Brak"});
        form.clearSequences();
        form.appendSequence("<ESC>P0$h<ESC>\\");
        form.appendSequence("<ESC>P1;Mleko<CR>#l<ESC>\\");
        TKr270ErrorDlg& dlg = *form.errorDialog();
        int firstShown = -1;
        whenModal([&](QWidget* w) {
            [&] { screenshot(*w, "error_dialog.png"); }();
            auto* d = static_cast<TKr270ErrorDlg*>(w);
            // The block at the memo's top-left corner; 0 means the view starts at the top, on the
            // last error.
            firstShown = d->CRInfoMem->cursorForPosition(QPoint(2, 2)).blockNumber();
            d->AbortBt->click();
        });
        // The last error heads a long cash information and is what the dialog shows first.
        std::vector<std::string> info = {
            utf8ToSystem("Ostatni błąd = Paragon nie został rozpoczęty (Kod błędu: 21)")};
        // Seven rates times two lines plus the error make fifteen lines, enough to need scrolling.
        for (char rate = 'A'; rate <= 'G'; ++rate)
            for (const char* what : {"Totalizer ", "PTU "})
                info.push_back(what + std::string(1, rate) + " = 5");
        form.showErrorDialog(info);
        QCOMPARE(firstShown, 0);
        QCOMPARE(dlg.SequencesMem->toPlainText(),
                 u("<ESC>P0$h<ESC>\\\n<ESC>P1;Mleko<CR>#l<ESC>\\"));
        QVERIFY(dlg.CRInfoMem->toPlainText().startsWith(
            u("Ostatni błąd = Paragon nie został rozpoczęty (Kod błędu: 21)\nTotalizer A = 5")));
        // Abort closed the dialog before showErrorDialog returned.
        QVERIFY(dlg.isHidden());
        const QString file = dir_.filePath("sent.ssq");
        QVERIFY(dlg.saveSequences(file));
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The file ends every sequence, the last too, with CR LF, while the memo separates them
        // with a single newline.
        QCOMPARE(saved.readAll(), QByteArray("<ESC>P0$h<ESC>\\\r\n<ESC>P1;Mleko<CR>#l<ESC>\\\r\n"));
        QCOMPARE(dlg.windowTitle(), u("Błąd KR270"));
    }

    // A frame the printer was sent reads alike on the status bar and among the error dialog's
    // sent sequences: one backslash after the closing <ESC>.
    void sentFrameReadsAlikeOnTheStatusBarAndInTheErrorDialog() {
        PrinterOnCom7 printer;
        auto form = mainOnCom7();
        // Records only the printable text of sent frames; received frames and timings are dropped.
        struct SentFrames : IFrameViews {
            QStringList sent;
            void sentFrame(const std::string& printable) override {
                sent << QString::fromStdString(printable);
            }
            void receivedFrame(const std::string&) override {}
            bool timeViewVisible() const override { return false; }
            void executionTime(const std::string&) override {}
        } frames;
        // The views are attached around a single ReadClock after the sequences are cleared, so
        // exactly one frame is sent and it is the only sequence the dialog holds.
        form->setFrameViews(&frames);
        form->clearSequences();
        form->engine().StartErrorLog();
        form->engine().ReadClock();
        form->engine().StopErrorLog();
        // frames is destroyed before form, so the form is handed nullptr first.
        form->setFrameViews(nullptr);
        QCOMPARE(frames.sent.size(), qsizetype(1));
        QVERIFY2(frames.sent.front().endsWith("<ESC>\\") && !frames.sent.front().contains("\\\\"),
                 qPrintable(frames.sent.front()));
        QCOMPARE(form->errorDialog()->SequencesMem->toPlainText(), frames.sent.front());
    }

    void portPropertiesOpenTheLineDialogOrSayWhy() {
        PrinterOnCom7 printer;
        auto form = mainOnCom7();
        TOptionsDlg& dlg = *form->optionsDialog();
        QStringList speeds;
        const auto answer = [&](const char* speed) {
            // speed points to a string literal and is copied; speeds is captured by reference and
            // is still alive because the step runs inside the click below.
            whenModal([&speeds, speed](QWidget* w) {
                auto* d = qobject_cast<TPortSettingsDlg*>(w);
                QVERIFY(d);
                QCOMPARE(d->windowTitle(), u("Właściwości portu COM7"));
                speeds << d->SpeedCB->currentText();
                if (*speed) {
                    d->SpeedCB->setCurrentText(speed);
                    d->accept();
                } else {
                    d->reject();
                }
            });
            dlg.PortPropBt->click();
        };
        answer("19200");
        answer("");  // shows what was set
        // The first opening shows 9600 and sets 19200; the second, only cancelled, shows the 19200
        // kept.
        QCOMPARE(speeds, (QStringList{"9600", "19200"}));
        QVERIFY(form->engine().PortOpen());
        // With no port selected, the button says "Wybierz port" in a box instead of opening the
        // dialog.
        form->engine().SelectPort("Brak");
        dlg.PortPropBt->click();
        QCOMPARE(boxes_.texts, QStringList{u("Wybierz port")});
    }

    void aWrongPortTypedIsReportedOnce() {
        PrinterOnCom7 printer;
        struct Case {
            const char* stored;  // the port the engine starts on
            bool opens;
        } cases[] = {{"COM7", true}, {"COM41", false}};
        for (const auto& c : cases) {
            boxes_.texts.clear();
            auto form = std::make_unique<TMainForm>(ini());
            engine::EngineSettings s;
            s.port = c.stored;
            s.pc2Port = engine::kNoPort;
            // COM41 is listed (its device is there) but cannot be opened.
            form->createEngine(s, buildPortList([](const std::string& name) {
                                   return name == "COM7" || name == "COM41";
                               }));
            // At start only a stored COM41 produces a box naming it.
            QCOMPARE(boxes_.texts.filter("COM41").size(), qsizetype(c.opens ? 0 : 1));
            boxes_.texts.clear();
            TOptionsDlg& dlg = *form->optionsDialog();
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            // COM42 is typed into the combo's line edit, confirmed with Return, then the field
            // loses focus and the dialog is accepted: three chances to report, one box.
            dlg.PortCB->lineEdit()->setFocus();
            dlg.PortCB->lineEdit()->selectAll();
            QTest::keyClicks(dlg.PortCB->lineEdit(), "COM42");
            QTest::keyClick(dlg.PortCB->lineEdit(), Qt::Key_Return);
            dlg.ErrorType[0]->setFocus();  // the field is left as well
            dlg.accept();
            // One box naming the port typed, none naming another port.
            QCOMPARE(boxes_.texts.filter("portu").join('|'),
                     u("Nie można otworzyć portu COM42. Zmień port !"));
            // A typed port that fails leaves the engine as start-up left it: COM7 stays open,
            // COM41 stays closed.
            QCOMPARE(form->engine().PortOpen(), c.opens);
        }
    }

    void startUpMessagesAreNotHiddenByTheSplash() {
        TSplashForm splash;
        splash.show();
        TMainForm form(ini());
        engine::EngineSettings s;
        s.port = "COM41";  // cannot be opened: the engine says so while the splash shows
        s.pc2Port = engine::kNoPort;
        form.createEngine(s, buildPortList(onCom7));
        QVERIFY(!boxes_.texts.isEmpty());
        // The splash is hidden by the time the engine reports the port it could not open.
        QVERIFY(splash.isHidden());
    }

    void hubPropertiesFollowTheProtocol() {
        TTarqCommHubPropForm hub;
        whenModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
        // Accepting returns true; protocol 2 shows channel 3, and protocol 0 below shows "Channel
        // 1", so channels count from one.
        QVERIFY(hub.showFor(2));
        QCOMPARE(hub.channelNumber()->text(), u("3"));
        QCOMPARE(hub.channelName()->text(), u("RFT-RFP"));
        whenModal([](QWidget* w) {
            auto* h = static_cast<TTarqCommHubPropForm*>(w);
            h->standardField()->setText("20000");
            [&] { screenshot(*w, "hub_properties.png"); }();
            h->reject();
        });
        QVERIFY(!hub.showFor(0));
        QCOMPARE(hub.channelName()->text(), u("Channel 1"));
        // Cancelling returns false yet does not undo the field's text.
        QCOMPARE(hub.standardTimeout(), u("20000"));  // keeps what was typed
    }

    void dailyReportAndCashResetReachThePrinter() {
        PrinterOnCom7 printer;
        auto form = mainOnCom7();
        auto& kr = form->engine();
        // A sale, so that the daily report has totals to close.
        QVERIFY(kr.Run(engine::Operation::BeginTransaction, {{"0"}, {}, {}}));
        // A sale paid with 5, which goes into the drawer.
        QVERIFY(kr.SendTransactionLine({"1", "Mleko", "", "", "", "", "", "5", "2.5", "A", "2"}));
        engine::TransactionEnd end;
        end.codeText = "K1";
        end.discount = "0";
        end.total = end.payment = "5";
        QVERIFY(kr.EndTransaction(end));
        QVERIFY(kr.Run(engine::Operation::CashIn, {{}, {}, {"7.50"}}));
        // Cash paid 5 plus 7.50 put in gives 12.5.
        QCOMPARE(QString::fromStdString(kr.ReadCashInDrawer()), u("12.5"));
        form->action("FPResetCash")->trigger();
        // Commands are not answered; a query after them waits until the printer has done them.
        QCOMPARE(QString::fromStdString(kr.ReadCashInDrawer()), u("0"));
        form->action("FPDayRepAutomatic")->trigger();
        // A query after the report, so that it has been done before the state and log are read.
        kr.ReadClock();
        QVERIFY2(printer.state().fiscal.records.size() == 1u, printer.frames().c_str());
        const std::string frames = printer.frames();
        // The log holds the drawer's 12.5 and the report date 24;03;07 taken from the fixture's
        // fixed clock of 2024-03-07.
        QVERIFY2(frames.find("#d12.5/") != std::string::npos, frames.c_str());
        QVERIFY2(frames.find("P1;24;03;07#r") != std::string::npos, frames.c_str());
        // After both actions the port stays open, the progress bar is back at 0 and no box was
        // shown.
        QVERIFY(form->action("COMOpen")->isChecked());
        QCOMPARE(form->progressBar()->value(), 0);
        QVERIFY2(boxes_.texts.isEmpty(), qPrintable(boxes_.texts.join("; ")));
        screenshot(*form, "main_window.png");
        form->close();
    }
};

}  // namespace tarq::windows

// QTEST_MAIN creates the QApplication that the widgets need; the moc include compiles the Q_OBJECT
// class declared in this file.
QTEST_MAIN(tarq::windows::WindowsTest)
#include "windows_test.moc"
