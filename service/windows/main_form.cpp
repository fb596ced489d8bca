/*
 * Main window of the printer diagnostics program: an MDI area for document windows, menus and a
 * tool bar made from the mainActions table, and a status strip for sent and received frames.
 * Construction order matters: buildActions fills actions_ by name before the menus, the tool bar
 * and connectActions look the actions up with action(). createEngine must run afterwards to create
 * kr_ and the dialogs, and guarded runs nothing while kr_ is empty. The engine is built with a
 * reference to this window, and methods such as message, sentFrame, portTools, appendSequence and
 * showErrorDialog show its text, which arrives in the system code page. closeEvent writes the
 * current folder and the engine settings to the ini file.
 */
#include "service/windows/main_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "service/documents/document_kind.h"
#include "service/windows/action_table.h"
#include "service/windows/help.h"
#include "service/windows/kr270_error_dlg.h"
#include "service/windows/options_dlg.h"
#include "service/windows/pictures.h"
#include "service/windows/small_dialogs.h"
#include "service/windows/window_logic.h"

using tarq::serial::LineSettings;

#ifndef TARQ_VERSION
// Used in the caption when the build defines no version.
#define TARQ_VERSION "0.0.0.0"
#endif

namespace tarq::windows {
namespace {

// Ini section that holds CurrDir; the constructor reads it and closeEvent writes it.
constexpr const char* kSection = "Configuration";
// Pause between the three bells sent by beep.
constexpr int kBellPauseMs = 750;

QString u(const char* text) {
    return QString::fromUtf8(text);
}
// Engine and ini text is in the system code page and is converted to UTF-8 before it becomes a
// QString.
QString fromSystem(const std::string& text) {
    return QString::fromStdString(systemToUtf8(text));
}

// Tool-tip before "|", status text after it; a hint without "|" is both.
void setHint(QAction* action, const QString& hint) {
    // Only the first bar splits the hint: "A|B|C" gives tool tip "A" and status text "B|C".
    const auto bar = hint.indexOf('|');
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

}  // namespace

QString mainCaption() {
    // The version is followed by a literal "x".
    return u("Diagnostyka drukarek fiskalnych KADMETA. Wersja ") + QString(TARQ_VERSION) + "x";
}

TMainForm::TMainForm(QString iniPath, QWidget* parent)
    : QMainWindow(parent), iniPath_(std::move(iniPath)) {
    setObjectName("MainForm");
    setWindowTitle(mainCaption());
    setWindowIcon(programIcon());
    setHelpContext(this, kHelpMainWindow);
    mdi_ = new QMdiArea;
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    // A one-shot 2 s timer started by the second Shift+Ctrl press in beepGesture; its timeout runs
    // beep, and while it runs further presses are ignored.
    beepTimer_ = new QTimer(this);
    beepTimer_->setSingleShot(true);
    beepTimer_->setInterval(2000);
    connect(beepTimer_, &QTimer::timeout, this, &TMainForm::beep);
    // The builders after buildActions look actions up by name, and action() returns nullptr for
    // any name not yet added, so buildActions must come first.
    buildActions();
    buildMenus();
    buildToolBar();
    buildStatusStrip();
    connectActions();
    // Documents are opened from and saved to the folder last used for one; at first the
    // folder the program was started in.
    currDir_ = QString::fromStdString(
        systemToUtf8(IniFile(iniPath_.toStdString()).readString(kSection, "CurrDir", "")));
    // An empty entry, or a folder that no longer exists, falls back to the start-up folder.
    if (currDir_.isEmpty() || !QDir(currDir_).exists()) currDir_ = QDir::currentPath();
    // Returns the chosen path and the 1-based index of the selected filter. A cancel gives an
    // empty path and 0, and a filter missing from the list also gives 0 because indexOf returns
    // -1. For example, picking under "Faktury (*.par)" gives 3.
    askOpenFile = [this]() -> std::pair<QString, int> {
        QFileDialog dialog(this, u("Otwórz"));
        dialog.setDirectory(currDir_);
        dialog.setFileMode(QFileDialog::ExistingFile);
        const QStringList filters = documentOpenFilters();
        dialog.setNameFilters(filters);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return {dialog.selectedFiles().front(),
                static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1};
    };
    // Large enough for a document window beside the tool bar and status strip, within the
    // screen.
    QSize size(1000, 720);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The margin leaves room for the frame. On a 1280x720 available area the bound is
        // 1264x680, so the window becomes 1000x680.
        size = size.boundedTo(area.size() - QSize(16, 40));
        resize(size);
        // Uses the resized rect, so the window is centred in the available area.
        move(area.center() - rect().center());
    } else {
        // With no primary screen the default size is used and the window is not positioned.
        resize(size);
    }
}

// Two entries share *.par, so only the filter index from askOpenFile tells a receipt from an
// invoice.
QStringList documentOpenFilters() {
    return {u("Pliki paragonów (*.par)"), u("Pliki paragonów aptecznych (*.apt)"),
            u("Faktury (*.par)"), u("Wszystkie pliki (*)")};
}

TMainForm::~TMainForm() {
    // The engine closes its links on the way out and reports that to the port buttons.
    kr_.reset();
}

void TMainForm::buildActions() {
    // Empty shortcut and picture strings are skipped by testing their first character.
    for (const auto& row : mainActions()) {
        auto* a = new QAction(u(row.caption), this);
        a->setObjectName(row.name);
        setHint(a, u(row.hint));
        if (*row.shortcut) a->setShortcut(QKeySequence(row.shortcut));
        if (*row.picture) a->setIcon(toolPicture(row.picture));
        a->setCheckable(row.checkable);
        // A repeated name replaces the map entry, and action() then finds only the later action.
        actions_[row.name] = a;
    }
    // The Settings hint from the table is replaced by kSettingsHint.
    setHint(action("Settings"), u(kSettingsHint));
    auto* version = new QActionGroup(this);
    version->addAction(action("SelectPLK"));
    version->addAction(action("SelectMKI"));
    action("SelectPLK")->setChecked(true);
    auto* ports = new QActionGroup(this);
    for (int n = 1; n <= 6; ++n)
        ports->addAction(action(("SelectCOM" + std::to_string(n)).c_str()));
    // At most one port item is checked, and none may be; portTools unchecks all of them when no
    // item number matches.
    ports->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // Enabled later by portTools and setOperationsPanel respectively.
    action("COMReset")->setEnabled(false);
    action("FPOperations")->setEnabled(false);
    closeWindow_ = new QAction(u("&Zamknij okno"), this);
    closeWindow_->setObjectName("WindowClose");
    closeWindow_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    addAction(closeWindow_);  // Ctrl+F4 whether the menu was opened or not
}

// nullptr for a name not in actions_.
QAction* TMainForm::action(const char* name) const {
    const auto it = actions_.find(QString(name));
    return it == actions_.end() ? nullptr : it->second;
}

void TMainForm::buildMenus() {
    auto* file = menuBar()->addMenu(u("&Plik"));
    auto* fresh = file->addMenu(u("&Nowy..."));
    fresh->addActions(
        {action("FileNewReceipt"), action("FileNewPharmReceipt"), action("FileNewInvoice")});
    file->addAction(action("FileOpen"));
    file->addSeparator();
    file->addAction(action("FileExit"));
    auto* tools = menuBar()->addMenu(u("&Narzędzia"));
    tools->addActions({action("Settings"), action("FPOperations")});
    auto* options = menuBar()->addMenu(u("Op&cje"));
    auto* version = options->addMenu(u("&Wersja urządzenia"));
    version->menuAction()->setStatusTip(u("Wybór polskiej wersji drukarki fiskalnej"));
    version->addActions({action("SelectPLK"), action("SelectMKI")});
    windowMenu_ = menuBar()->addMenu(u("&Okno"));
    // The window list follows the arrangement items whenever the menu opens.
    connect(windowMenu_, &QMenu::aboutToShow, this, &TMainForm::fillWindowMenu);
    // Filled once here, so the menu has its items before it is first opened.
    fillWindowMenu();
    auto* help = menuBar()->addMenu(u("Po&moc"));
    help->addActions({action("HelpContents"), action("HelpOn")});
    help->addSeparator();
    help->addAction(action("HelpAbout"));
    // Popup for the COMSelect button. It holds the same actions as the port group, so their
    // checked state is shared.
    portMenu_ = new QMenu(this);
    for (int n = 1; n <= 6; ++n)
        portMenu_->addAction(action(("SelectCOM" + std::to_string(n)).c_str()));
}

void TMainForm::fillWindowMenu() {
    // Rebuilt on every opening. clear drops the numbered items made last time, while the named
    // actions belong to the window and are re-added.
    windowMenu_->clear();
    windowMenu_->addActions({action("WindowTileHorizontal"), action("WindowTileVertical"),
                             action("WindowCascade"), action("WindowArrange")});
    windowMenu_->addSeparator();
    windowMenu_->addAction(closeWindow_);
    const auto windows = mdi_->subWindowList();
    if (!windows.isEmpty()) windowMenu_->addSeparator();
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        ++n;
        const QString title = w->widget() ? w->widget()->windowTitle() : w->windowTitle();
        // Only the first nine windows get an accelerator, &1 to &9; from 10 on the number is plain
        // text.
        const QString number = n < 10 ? QString("&%1 ").arg(n) : QString("%1 ").arg(n);
        // Doubling '&' shows a title's ampersands literally instead of as mnemonics.
        QAction* item = windowMenu_->addAction(number + QString(title).replace('&', "&&"));
        item->setCheckable(true);
        item->setChecked(w == mdi_->activeSubWindow());
        connect(item, &QAction::triggered, this, [this, w] {
            // The window may have closed since the menu was built, so it is looked up again first.
            if (mdi_->subWindowList().contains(w)) {
                if (w->isMinimized()) w->showNormal();
                mdi_->setActiveSubWindow(w);
            }
        });
    }
}

void TMainForm::buildToolBar() {
    toolBar_ = addToolBar(u("Narzędzia"));
    toolBar_->setObjectName("ToolBar");
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(20, 20));
    toolBar_->setStyleSheet("QToolButton { min-width: 23px; min-height: 22px; }");
    // Returns the tool button for the action, with an optional object name given to it.
    auto add = [&](const char* name, const char* button = nullptr) {
        toolBar_->addAction(action(name));
        auto* w = qobject_cast<QToolButton*>(toolBar_->widgetForAction(action(name)));
        if (w && button) w->setObjectName(button);
        return w;
    };
    auto gap = [&] {
        auto* space = new QWidget;
        space->setFixedWidth(6);
        toolBar_->addWidget(space);
    };
    add("FileNew");
    add("FileOpen");
    add("FileSave");
    toolBar_->addSeparator();
    add("FPSend");
    add("FPCancel");
    toolBar_->addSeparator();
    add("Settings");
    toolBar_->addSeparator();
    add("COMOpen", "OpenPortTB");
    selectPortButton_ = add("COMSelect", "SelectPortTB");
    gap();
    add("COMClose", "ClosePortTB");
    gap();
    add("COMReset", "ResetPortTB");
    toolBar_->addSeparator();
    add("FPOperations");
    toolBar_->addSeparator();
    add("FPDayRepAutomatic");
    add("FPDayRepManual");
    gap();
    add("FPResetCash");
    gap();
    add("FPOpenDrawer");
    toolBar_->addSeparator();
    helpOnButton_ = add("HelpOn", "HelpOnTB");
    // Watches presses on the tool bar for the bell gesture in beepGesture.
    toolBar_->installEventFilter(this);
}

void TMainForm::buildStatusStrip() {
    statusPanel_ = new QLabel;
    statusPanel_->setObjectName("StatusPanel");
    statusPanel_->setFixedWidth(86);
    statusPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    progress_ = new QProgressBar;
    progress_->setObjectName("ProgressBar");
    progress_->setFixedWidth(110);
    progress_->setMaximumHeight(15);
    progress_->setTextVisible(false);
    progress_->setValue(0);
    statusText_ = new QLabel;
    statusText_->setObjectName("StatusText");
    statusBar()->addWidget(statusPanel_);
    statusBar()->addWidget(progress_);
    statusBar()->addWidget(statusText_, 1);
}

void TMainForm::connectActions() {
    // Connects one named action's trigger to f.
    auto on = [this](const char* name, std::function<void()> f) {
        connect(action(name), &QAction::triggered, this, [f = std::move(f)] { f(); });
    };
    // Type numbers follow the menu entries: 1 receipt, 2 pharmacy receipt, 3 invoice; nothing
    // happens while documents.create is unset.
    auto openType = [this](int type) {
        if (documents.create) documents.create(type);
    };
    on("FileNew", [this] { newDocument(); });
    on("FileNewReceipt", [=] { openType(1); });
    on("FileNewPharmReceipt", [=] { openType(2); });
    on("FileNewInvoice", [=] { openType(3); });
    on("FileOpen", [this] { openDocument(); });
    on("FileSave", [this] { onActiveDocument(documents.save); });
    on("FPSend", [this] { onActiveDocument(documents.print); });
    on("FileExit", [this] { close(); });
    on("FPCancel", [this] { guarded([this] { kr_->CancelTransaction("", ""); }); });
    on("COMOpen", [this] { guarded([this] { kr_->ReopenPort(); }); });
    on("COMSelect", [this] { selectPortMenu(); });
    on("COMClose", [this] { guarded([this] { kr_->ClosePort(); }); });
    on("COMReset", [this] { guarded([this] { kr_->ResetPorts(); }); });
    on("Settings", [this] {
        if (options_) options_->execOnPage(0);
    });
    on("FPOperations", [this] {
        if (operations_) guarded(operations_);
    });
    on("FPDayRepAutomatic", [this] {
        guarded([this] {
            // The report date is taken from the printer's clock as it reads now.
            const auto date = reportDateFromClock(kr_->ReadClock());
            kr_->Run(engine::Operation::DailyReportWithDate,
                     {{"1", date.year, date.month, date.day}, {}, {}});
        });
    });
    on("FPDayRepManual",
       [this] { guarded([this] { kr_->Run(engine::Operation::DailyReport, {}); }); });
    on("FPResetCash", [this] {
        guarded([this] {
            // The amount the engine reads from the drawer is passed to CashOut in the third field
            // group.
            const std::string amount = kr_->ReadCashInDrawer();
            kr_->Run(engine::Operation::CashOut, {{}, {}, {amount}});
        });
    });
    on("FPOpenDrawer",
       [this] { guarded([this] { kr_->Run(engine::Operation::OpenDrawer, {}); }); });
    on("HelpContents", [] { HelpBrowser::instance().showTopic(kHelpContents); });
    on("HelpOn", [] { HelpBrowser::instance().enterContextMode(); });
    on("HelpAbout", [this] {
        TAboutDlg about(windowTitle(), this);
        about.exec();
    });
    on("WindowTileHorizontal", [this] {
        // Children side by side in rows, each the full width.
        const auto windows = mdi_->subWindowList();
        if (windows.isEmpty()) return;
        // Integer division: 3 windows in a 700 px viewport get 233 px each at y 0, 233 and 466,
        // and the remaining 1 px stays empty.
        const int h = mdi_->viewport()->height() / static_cast<int>(windows.size());
        int y = 0;
        for (auto* w : windows) {
            // A maximised or minimised window is restored first, so the geometry set next applies
            // to it.
            w->showNormal();
            w->setGeometry(0, y, mdi_->viewport()->width(), h);
            y += h;
        }
    });
    on("WindowTileVertical", [this] { mdi_->tileSubWindows(); });
    // closeWindow_ is not in actions_, so it is connected directly instead of through on().
    connect(closeWindow_, &QAction::triggered, mdi_, &QMdiArea::closeActiveSubWindow);
    on("WindowCascade", [this] { mdi_->cascadeSubWindows(); });
    on("WindowMinimizeAll", [this] {
        for (auto* w : mdi_->subWindowList())
            w->showMinimized();
    });
    on("WindowArrange", [this] {
        // Minimised children lined up along the bottom edge.
        int x = 0;
        for (auto* w : mdi_->subWindowList())
            if (w->isMinimized()) {
                // Lined up left to right from x 0 with no wrapping; windows past the viewport
                // width go out of view.
                w->move(x, mdi_->viewport()->height() - w->height());
                x += w->width();
            }
    });
    // Each COMn item selects the port named "COM" followed by its number.
    for (int n = 1; n <= 6; ++n)
        on(("SelectCOM" + std::to_string(n)).c_str(),
           [this, n] { guarded([this, n] { kr_->SelectPort("COM" + std::to_string(n)); }); });
    on("SelectPLK", [this] {
        guarded([this] { kr_->SelectPrinterVersion(0); });
        // The item is checked, and onPrinterVersion gets whatever PrinterVersion reports, even if
        // the selection threw and guarded swallowed the error.
        action("SelectPLK")->setChecked(true);
        if (onPrinterVersion) onPrinterVersion(kr_->PrinterVersion());
    });
    on("SelectMKI", [this] {
        guarded([this] { kr_->SelectPrinterVersion(1); });
        action("SelectMKI")->setChecked(true);
        if (onPrinterVersion) onPrinterVersion(kr_->PrinterVersion());
    });
}

void TMainForm::createEngine(const engine::EngineSettings& settings,
                             std::vector<std::string> ports) {
    // The engine is created first because TOptionsDlg takes a reference to it.
    kr_ = std::make_unique<engine::TKR270>(*this, settings);
    errorDlg_ = new TKr270ErrorDlg(this);
    hubProps_ = new TTarqCommHubPropForm(this);
    docTypes_ = new TDocTypesDlg(this);
    listDlg_ = new TListDialogForm(this);
    options_ = new TOptionsDlg(*kr_, std::move(ports), this);
    options_->onPortProperties = [this](bool pc2) { showPortProperties(pc2); };
    // Reapplies the engine's own version, and the menu check then follows Macedonian().
    guarded([this] { kr_->SelectPrinterVersion(kr_->PrinterVersion()); });
    action(kr_->Macedonian() ? "SelectMKI" : "SelectPLK")->setChecked(true);
}

void TMainForm::setOperationsPanel(std::function<void()> show) {
    operations_ = std::move(show);
    action("FPOperations")->setEnabled(static_cast<bool>(operations_));
    // Call this after createEngine if the error dialog is to get the callback as well; before
    // that, errorDlg_ is null and only the action is updated.
    if (errorDlg_) errorDlg_->setOperationsPanel(operations_);
}

void TMainForm::newDocument() {
    const int type = chooseDocumentType(0, [this] { return docTypes_ ? docTypes_->choose() : 0; });
    // 0 means nothing was chosen, and it is also the result when docTypes_ does not exist yet.
    if (type != 0 && documents.create) documents.create(type);
}

void TMainForm::openDocument() {
    const QString path = askOpenFile().first;
    if (path.isEmpty()) return;
    // The folder is remembered even if the file turns out to be missing or of the wrong kind.
    currDir_ = QFileInfo(path).absolutePath();
    // Lets pending events run, such as repainting where the file dialog was, before the file is
    // read.
    QCoreApplication::processEvents();
    // The file decides the window, whatever filter it was picked under: a window of another
    // kind would leave fields out when it saves.
    const QString name = QFileInfo(path).fileName();
    switch (const auto kind = documents::documentKindOf(path.toStdString())) {
        case documents::DocumentKind::Missing:
            showMessageBox(this, QMessageBox::Critical, windowTitle(),
                           u("Nie ma pliku „%1”.").arg(name));
            return;
        case documents::DocumentKind::Unknown:
            showMessageBox(
                this, QMessageBox::Critical, windowTitle(),
                u("Plik „%1” nie jest paragonem, paragonem aptecznym ani fakturą.").arg(name));
            return;
        default:
            // documentTypeOf maps the kind found in the file to the type number that
            // documents.load expects.
            if (documents.load) documents.load(documents::documentTypeOf(kind), path);
    }
}

void TMainForm::onActiveDocument(const std::function<bool(QWidget*)>& call) {
    QMdiSubWindow* active = mdi_->activeSubWindow();
    if (!active || !call) return;
    // The callback gets the widget inside the active sub-window; its bool result is ignored.
    guarded([&] { call(active->widget()); });
}

void TMainForm::selectPortMenu() {
    if (!selectPortButton_) return;
    // The button looks pressed while the menu is open; exec blocks until the menu closes, and the
    // menu opens 4 px below the button.
    selectPortButton_->setDown(true);
    portMenu_->exec(selectPortButton_->mapToGlobal(selectPortButton_->rect().bottomLeft()) +
                    QPoint(0, 4));
    selectPortButton_->setDown(false);
}

bool TMainForm::editLineSettings(const std::string& portName, LineSettings& settings) {
    TPortSettingsDlg dialog(fromSystem(portName), this);
    dialog.setSettings(settings);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The caller's settings change only on OK; a cancel leaves them as they were.
    settings = dialog.settings(settings);
    return true;
}

void TMainForm::showPortProperties(bool pc2) {
    guarded([&] {
        // A port not on the hub gets the engine's own settings dialog. A hub port gets the hub
        // form, and its timeouts are sent only when showFor returns true.
        if (!kr_->PortOnHub(pc2)) {
            kr_->ShowPortSettings(pc2);
            return;
        }
        if (hubProps_ && hubProps_->showFor(kr_->ProtocolVersion))
            kr_->SetHubTimeouts(hubProps_->standardTimeout().toStdString(),
                                hubProps_->testTimeout().toStdString());
    });
}

void TMainForm::guarded(const std::function<void()>& operation) {
    // Nothing runs before createEngine. Engine errors are reported through message, other
    // std::exception text is read as UTF-8, and exceptions of any other type propagate.
    if (!kr_) return;
    try {
        operation();
    } catch (const engine::EKR270CommError& e) {
        message(e.what(), engine::MessageKind::Error);
    } catch (const engine::EKR270Error& e) {
        message(e.what(), engine::MessageKind::Error);
    } catch (const std::exception& e) {
        showMessageBox(this, QMessageBox::Critical, windowTitle(), QString::fromUtf8(e.what()));
    }
}

bool TMainForm::event(QEvent* event) {
    // Hints go to the status text beside the panel and the progress bar, not over them.
    if (event->type() == QEvent::StatusTip) {
        // Consumed here, so QMainWindow does not also show the tip as a temporary status-bar
        // message.
        statusText_->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == toolBar_ && event->type() == QEvent::MouseButtonPress)
        beepGesture(static_cast<QMouseEvent*>(event));
    // The press is never consumed; the tool bar still handles it.
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::beepGesture(QMouseEvent* event) {
    const auto both = Qt::ShiftModifier | Qt::ControlModifier;
    // Needs both Shift and Ctrl held, and is ignored while the 2 s timer is pending.
    if (!helpOnButton_ || (event->modifiers() & both) != both || beepTimer_->isActive()) return;
    // Only presses to the right of the HelpOn button count, in the empty part of the tool bar;
    // both positions are in tool bar coordinates.
    if (event->position().x() <= helpOnButton_->geometry().right()) return;
    // The first gesture only arms; the next one starts the timer, and beep fires 2 s later.
    if (!beepArmed_)
        beepArmed_ = true;
    else
        beepTimer_->start();
}

void TMainForm::beep() {
    beepTimer_->stop();
    // Three bells 750 ms apart, without holding the window up in between.
    guarded([this] { kr_->SendBell(); });
    // Timers tied to this window are dropped if it is destroyed; each bell goes through guarded.
    QTimer::singleShot(kBellPauseMs, this, [this] {
        guarded([this] { kr_->SendBell(); });
        QTimer::singleShot(kBellPauseMs, this, [this] {
            guarded([this] { kr_->SendBell(); });
            // Disarmed only after the third bell, so the next bell sequence needs two new
            // gestures.
            beepArmed_ = false;
        });
    });
}

bool TMainForm::message(const std::string& text, engine::MessageKind kind) {
    // The start-up screen stays on top: it goes before a message could hide under it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TSplashForm*>(w)) w->hide();
    // Engine text arrives in the system code page.
    const QString body = fromSystem(text);
    const QString title = windowTitle();
    switch (kind) {
        case engine::MessageKind::Question:
            // Only a question returns the user's answer, and it is true only for Yes.
            return showMessageBox(this, QMessageBox::Question, title, body,
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        case engine::MessageKind::Error:
            showMessageBox(this, QMessageBox::Critical, title, body);
            return false;
        case engine::MessageKind::Warning:
            showMessageBox(this, QMessageBox::Warning, title, body);
            return false;
        case engine::MessageKind::Information:
            showMessageBox(this, QMessageBox::Information, title, body);
            return false;
    }
    // Reached only for a kind value outside the enumerators handled above.
    return false;
}

void TMainForm::hourglass(bool on) {
    // Override cursors stack, so every call with true needs a matching call with false.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TMainForm::sentFrame(const std::string& printable) {
    statusPanel_->setText(u("Wysłano"));
    statusText_->setText(fromSystem(printable));
    // frameViews_ is optional; the status strip is updated either way.
    if (frameViews_) frameViews_->sentFrame(printable);
}

void TMainForm::receivedFrame(const std::string& printable) {
    statusPanel_->setText(u("Odebrano"));
    statusText_->setText(fromSystem(printable));
    if (frameViews_) frameViews_->receivedFrame(printable);
}

void TMainForm::executionTime(const std::string& text) {
    statusText_->setText(fromSystem(text));
    if (frameViews_) frameViews_->executionTime(text);
}

void TMainForm::portTools(const engine::PortToolState& state) {
    auto* open = action("COMOpen");
    auto* close = action("COMClose");
    // Both port actions are checkable and always show opposite states.
    open->setChecked(state.open);
    close->setChecked(!state.open);
    // An empty hint keeps the hint shown before.
    if (!state.openHint.empty()) setHint(open, fromSystem(state.openHint));
    if (!state.closeHint.empty()) setHint(close, fromSystem(state.closeHint));
    action("COMReset")->setEnabled(state.resetEnabled);
    for (int n = 1; n <= 6; ++n)
        action(("SelectCOM" + std::to_string(n)).c_str())->setChecked(n == state.checkedComItem);
}

void TMainForm::clearProgress() {
    progress_->setValue(0);
    statusPanel_->clear();
    statusText_->clear();
}

void TMainForm::appendSequence(const std::string& printable) {
    // Sequences reported before createEngine are dropped.
    if (errorDlg_) errorDlg_->SequencesMem->appendPlainText(fromSystem(printable));
}

void TMainForm::clearSequences() {
    if (errorDlg_) errorDlg_->SequencesMem->clear();
}

void TMainForm::showErrorDialog(const std::vector<std::string>& cashInfo) {
    if (!errorDlg_) return;
    // Shown from the top, where the last error stands.
    QStringList lines;
    for (const auto& line : cashInfo)
        lines << fromSystem(line);
    // Cash information replaces what was shown last time, while sequences keep accumulating until
    // clearSequences; exec blocks until the dialog closes.
    errorDlg_->CRInfoMem->setPlainText(lines.join('\n'));
    errorDlg_->exec();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    try {
        IniFile ini(iniPath_.toStdString());
        // Written in the system code page, to match how the constructor reads it back.
        ini.writeString(kSection, "CurrDir", utf8ToSystem(currDir_.toStdString()));
        if (kr_) engine::saveSettings(iniPath_.toStdString(), kr_->CurrentSettings());
    } catch (const std::exception& e) {
        // A failed save only warns; the window still closes.
        showMessageBox(this, QMessageBox::Warning, windowTitle(), QString::fromUtf8(e.what()));
    }
    // Document windows are closed before the close event is accepted.
    mdi_->closeAllSubWindows();
    event->accept();
}

}  // namespace tarq::windows
