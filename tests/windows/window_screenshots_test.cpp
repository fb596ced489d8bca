// Every window, dialog and operations panel page of fpservice on a 1024×768 screen, at the size
// it opens with, in the locale the test runs under (CTest runs it in C and in Polish). Each
// picture lands in TARQ_SCREENSHOT_DIR with the locale in its name; the test fails when a
// visible control lies outside its window or is cut, overlapped or scrolled sideways.
// The printer's headers come first: Qt's "emit" keyword would rename a member there.
#include "tests/windows/windows_fixtures.h"

#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "comm/control_chars.h"
#include "platform/codepage.h"
#include "platform/locale_settings.h"
#include "service/windows/documents/document_form.h"
#include "service/windows/documents/document_windows.h"
#include "service/windows/gui_main.h"
#include "service/windows/main_form.h"
#include "service/windows/operations/operations_dlg.h"
#include "service/windows/operations/sequences_form.h"
#include "service/windows/small_dialogs.h"
#include "service/windows/window_logic.h"

using tarq::comm::engineCharsToText;
using tarq::serial::LineSettings;

namespace tarq::windows {

// Slots run in the order they are declared and share one main form, printer and panel set up in
// initTestCase. Because printer_ is declared before main_, it is built first, so TARQ_PORTS
// already names its pseudo-terminal when the engine opens COM7, and it is destroyed after the
// form.
class WindowScreenshotsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    PrinterOnCom7 printer_;
    QString locale_;
    std::unique_ptr<TMainForm> main_;
    operations::TOperationsDlg* panel_ = nullptr;

    // The picture file name carries the locale first, so "about" under Polish becomes
    // "pl_about.png" and the two CTest runs write side by side.
    QString shot(const QString& name) const { return locale_ + "_" + name + ".png"; }

    // Opens a modal dialog with `open`, takes its picture and closes it.
    void shootModal(const QString& name, const std::function<void()>& open) {
        bool shown = false;
        whenModal([&](QWidget* w) {
            // QVERIFY returns from the function it sits in, so the immediately called lambda
            // confines a failed picture to itself; shown is still set and the dialog still closed,
            // letting exec() return.
            [&] { screenshot(*w, shot(name)); }();  // closed also when the picture fails
            shown = true;
            w->close();
        });
        // open() stays in the dialog's exec() loop until the timer callback closes it; if no modal
        // widget comes up, shown stays false and the check below fails with the picture's name.
        open();
        QVERIFY2(shown, qPrintable(name));
    }

private slots:
    void initTestCase() {
        // Qt keeps the file dialogs' columns and view mode in the user's settings: these come
        // and go with the test.
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
        // fileDialogsSpeakPolish expects the Polish caption "Nazwa pliku:" in both the C and the
        // Polish run, so these texts are installed whatever the locale.
        QVERIFY(installPolishQtTexts(*qApp));
        fitFileDialogs(*qApp);
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        // Every picture and every fit check assumes this exact screen, so a different one fails
        // here rather than giving misleading pictures.
        QCOMPARE(screen->size(), QSize(1024, 768));
        const bool polish = QLocale::system().language() == QLocale::Polish;
        locale_ = polish ? "pl" : "C";
        // The C library of a test machine may lack the Polish locale; Qt reads the variables.
        if (polish) overrideLocaleSettings(LocaleSettings{',', '.', "dd.MM.yyyy"});
        main_ = std::make_unique<TMainForm>(dir_.filePath("KR270Dg.Ini"));
        engine::EngineSettings settings;
        settings.port = "COM7";
        settings.pc2Port = engine::kNoPort;
        main_->createEngine(settings, buildPortList(onCom7));
        showProgramWindows(*main_);
        // The panel is found among the main form's children after showProgramWindows; the last two
        // slots use it.
        panel_ = main_->findChild<operations::TOperationsDlg*>();
        QVERIFY(panel_);
    }
    void cleanupTestCase() {
        main_.reset();
        overrideLocaleSettings(std::nullopt);
    }

    void mainWindowOpensWithAnEmptyReceipt() {
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
        const auto windows = main_->mdiArea()->subWindowList();
        QCOMPARE(windows.size(), 1);
        QVERIFY(windows.front()->isVisible());
        QCOMPARE(windows.front()->widget()->windowTitle(), u("Nowy paragon"));
        // The sub-window's whole frame must lie inside the visible area, not just its top-left
        // corner.
        QVERIFY(main_->mdiArea()->viewport()->rect().contains(windows.front()->geometry()));
        screenshot(*main_, shot("main_window"));
    }

    void documentWindowsOpenWithinTheWindowArea() {
        for (const auto& [type, name] : {std::pair{2, "pharmacy_window"}, {3, "invoice_window"}}) {
            TDocumentForm* form = openDocumentWindow(*main_, type);
            QVERIFY(form);
            auto* sub = main_->mdiArea()->activeSubWindow();
            QVERIFY(main_->mdiArea()->viewport()->rect().contains(sub->geometry()));
            screenshot(*main_, shot(name));
            // Closing each new window leaves the start-up receipt as the only sub-window, which
            // the maximized picture and the save dialog below rely on.
            sub->close();
        }
        // The receipt window on its own, as the program starts with it.
        main_->mdiArea()->subWindowList().front()->showMaximized();
        screenshot(*main_, shot("receipt_window_maximized"));
        // Restoring the normal size keeps later pictures of the main window unmaximized.
        main_->mdiArea()->subWindowList().front()->showNormal();
    }

    void dialogs() {
        TOptionsDlg& options = *main_->optionsDialog();
        for (int page = 0; page < options.Pages->count(); ++page) {
            options.Pages->setCurrentIndex(page);
            // Pages are counted from 0 but named from 1: page 0 gives "settings_1".
            screenshot(options, shot(QString("settings_%1").arg(page + 1)));
        }
        // Hidden so the options window does not sit behind the modal dialogs that follow.
        options.hide();
        shootModal("hub_properties", [&] { main_->hubProperties()->showFor(0); });
        shootModal("document_types", [&] { main_->docTypesDialog()->choose(); });
        shootModal("list_dialog", [&] {
            main_->listDialog()->choose(u("Wybierz log"), {u("Log COM1"), u("Log COM2")});
        });
        shootModal("about", [&] { main_->action("HelpAbout")->trigger(); });
        shootModal("port_settings", [&] {
            TPortSettingsDlg dialog(u("COM1"), main_.get());
            dialog.setSettings(LineSettings{});
            dialog.exec();
        });
        main_->appendSequence(engineCharsToText("\x1bP0;0$h\x1b\\"));
        shootModal("error_dialog", [&] {
            main_->showErrorDialog({utf8ToSystem("Ostatni błąd = Paragon nie został rozpoczęty "
                                                 "(Kod błędu: 21)"),
                                    "Totalizer A = 5"});
        });
        shootModal("message", [&] {
            main_->message(utf8ToSystem("Nie można otworzyć portu COM42. Zmień port !"),
                           engine::MessageKind::Error);
        });
        TSplashForm splash;
        screenshot(splash, shot("splash"));
    }

    void fileDialogsSpeakPolish() {
        for (const char* name : {"open_dialog", "save_dialog"}) {
            QStringList captions;
            int dateWidth = 0, datesNeed = 0;
            whenModal([&](QWidget* w) {
                for (auto* label : w->findChildren<QLabel*>())
                    captions << label->text().remove('&');
                // Same confinement as in shootModal: a failed picture must not skip closing the
                // dialog.
                [&] { screenshot(*w, shot(name)); }();
                // The list with its columns shows the modification dates whole.
                auto* dialog = qobject_cast<QFileDialog*>(w);
                // Saved before switching to the detail view and put back at the end, since Qt
                // would otherwise carry Detail into the next dialog and into the user's settings.
                const auto mode = dialog->viewMode();  // kept by Qt for the next dialog
                dialog->setViewMode(QFileDialog::Detail);
                auto* view = dialog->findChild<QTreeView*>("treeView");
                // Waits, up to the qWaitFor default, for the folder listing; if it never arrives,
                // datesNeed stays 0 and the check after the dialog fails.
                const bool listed =
                    QTest::qWaitFor([&] { return view->model()->hasChildren(view->rootIndex()); });
                [&] { screenshot(*w, shot(QString(name) + "_details")); }();
                // The date column passes only when its header section is at least as wide as the
                // widest date needs.
                dateWidth = view->header()->sectionSize(kDateColumn);
                datesNeed =
                    listed ? static_cast<QAbstractItemView*>(view)->sizeHintForColumn(kDateColumn)
                           : 0;
                dialog->setViewMode(mode);
                w->close();
            });
            // The open dialog comes from the main form, the save dialog from the receipt window's
            // Save As.
            if (std::string_view(name) == "open_dialog")
                main_->askOpenFile();
            else
                documentWindow(main_->mdiArea()->subWindowList().front())->saveAs();
            // Captions are compared with their '&' shortcut marks removed; on failure all of them
            // are printed, separated by '|'.
            QVERIFY2(captions.contains(u("Nazwa pliku:")), qPrintable(captions.join('|')));
            QVERIFY(datesNeed > 0);
            QVERIFY2(dateWidth >= datesNeed,
                     qPrintable(QString("%1 < %2").arg(dateWidth).arg(datesNeed)));
        }
    }

    void everyOperationsPanelPage() {
        panel_->show();
        screenshot(*panel_, shot("operations_group_page"));
        for (QTreeWidgetItemIterator it(panel_->Tree); *it; ++it) {
            const int number = (*it)->data(0, Qt::UserRole).toInt();
            // Tree items with a negative number are groups with no page of their own; the group
            // view was already pictured above.
            if (number < 0) continue;
            QVERIFY(panel_->selectPage(number));
            // Numbers are padded to two digits, so page 7 becomes "operations_page_07" and the
            // files sort in page order.
            screenshot(*panel_, shot(QString("operations_page_%1").arg(number, 2, 10, QChar('0'))));
        }
    }

    void operationsPanelDialogs() {
        shootModal("recorded_operations", [&] { panel_->ShowOperationsBTClick(); });
        shootModal("recording_mode", [&] { operations::askRecordingMode(panel_); });
        auto* form = panel_->sequencesForm();
        shootModal("delay_dialog", [&] { form->askDelay(); });
        shootModal("repeat_count", [&] { panel_->askRepeatCount(); });
        shootModal("choose_page", [&] { panel_->askInsertPage(); });
        sequences::TSequence op;
        // An operation is filled in by hand so the edit dialog opens with a page number and a
        // name.
        op.PageNumber = 12;
        op.Name = "Wpłata do kasy";
        shootModal("edit_sequence", [&] { panel_->editOperation(op); });
        // Hidden again so nothing is left visible when the form is reset in cleanupTestCase.
        panel_->hide();
    }
};

}  // namespace tarq::windows

QTEST_MAIN(tarq::windows::WindowScreenshotsTest)
#include "window_screenshots_test.moc"
