#pragma once
// TMainForm: the MDI frame with the actions on the printer link and the active document, the
// tool bar with the port buttons, and the status strip the engine drives. It is the engine's
// view: message boxes, frames, port tools, hourglass and the error dialog go through it.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

#include "service/engine/engine_settings.h"
#include "service/engine/kr270.h"
#include "service/windows/kr270_error_dlg.h"
#include "service/windows/options_dlg.h"
#include "service/windows/small_dialogs.h"

class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QTimer;
class QToolButton;

namespace tarq::windows {

// What the document windows (receipt, pharmacy receipt, invoice) offer the main window; unset
// members mean that kind of window is not there yet.
struct DocumentHooks {
    // Opens an empty window of type 1..3.
    std::function<QWidget*(int type)> create;
    // Opens a window of type 1..3 loaded from the file.
    std::function<QWidget*(int type, const QString& path)> load;
    // Save and print of a document window; false when the widget is no document window.
    std::function<bool(QWidget*)> save, print;
};

// The operations panel's memos and time panel: the engine's frame and time views while the
// panel exists.
class IFrameViews {
public:
    virtual ~IFrameViews() = default;
    virtual void sentFrame(const std::string& printable) = 0;
    virtual void receivedFrame(const std::string& printable) = 0;
    virtual bool timeViewVisible() const = 0;
    virtual void executionTime(const std::string& text) = 0;
};

class TMainForm : public QMainWindow, public engine::IEngineView {
    Q_OBJECT
public:
    // `iniPath`: the program's INI file, shared with the engine's settings.
    explicit TMainForm(QString iniPath, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The engine, its dialogs and the settings dialog's first OK step, in the program's order.
    void createEngine(const engine::EngineSettings& settings, std::vector<std::string> ports);
    engine::TKR270& engine() { return *kr_; }

    QAction* action(const char* name) const;
    QMdiArea* mdiArea() const { return mdi_; }
    QMenu* portMenu() const { return portMenu_; }
    QToolBar* toolBar() const { return toolBar_; }
    QLabel* statusPanel() const { return statusPanel_; }
    QProgressBar* progressBar() const { return progress_; }
    TKr270ErrorDlg* errorDialog() const { return errorDlg_; }
    TTarqCommHubPropForm* hubProperties() const { return hubProps_; }
    TDocTypesDlg* docTypesDialog() const { return docTypes_; }
    TListDialogForm* listDialog() const { return listDlg_; }
    TOptionsDlg* optionsDialog() const { return options_; }

    DocumentHooks documents;
    // The operations panel, shown modally (issue of its own); the action is off until it is set.
    void setOperationsPanel(std::function<void()> show);
    // Frames and times go to these views as well (nullptr: the status strip only).
    void setFrameViews(IFrameViews* views) { frameViews_ = views; }
    // Told the printer version after the Polish/Macedonian switch changed.
    std::function<void(int version)> onPrinterVersion;

    // The Open dialog's choice, replaceable by tests: file name and 1-based filter index, or an
    // empty name when cancelled.
    std::function<std::pair<QString, int>()> askOpenFile;
    // The folder documents are last opened from or saved to, where both dialogs start.
    QString currentFolder() const { return currDir_; }
    void setCurrentFolder(const QString& folder) { currDir_ = folder; }
    QMenu* windowMenu() const { return windowMenu_; }
    // "&Okno": the arrangement items, "&Zamknij okno" (Ctrl+F4) and the document windows.
    void fillWindowMenu();
    bool beepArmed() const { return beepArmed_; }

    // ---- IEngineView ----
    bool message(const std::string& text, engine::MessageKind kind) override;
    void hourglass(bool on) override;
    void sentFrame(const std::string& printable) override;
    void receivedFrame(const std::string& printable) override;
    bool timeViewVisible() const override { return frameViews_ && frameViews_->timeViewVisible(); }
    void executionTime(const std::string& text) override;
    void portTools(const engine::PortToolState& state) override;
    void clearProgress() override;
    void appendSequence(const std::string& printable) override;
    void clearSequences() override;
    void showErrorDialog(const std::vector<std::string>& cashInfo) override;
    bool editLineSettings(const std::string& portName, serial::LineSettings& settings) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildStatusStrip();
    void connectActions();
    void newDocument();
    void openDocument();
    void onActiveDocument(const std::function<bool(QWidget*)>& call);
    void selectPortMenu();
    void showPortProperties(bool pc2);
    void beepGesture(QMouseEvent* event);
    void beep();
    // Runs an engine operation; link failures and printer errors are shown, never thrown on.
    void guarded(const std::function<void()>& operation);

    QString iniPath_;
    QString currDir_;
    std::unique_ptr<engine::TKR270> kr_;
    std::map<QString, QAction*> actions_;
    QMdiArea* mdi_;
    QToolBar* toolBar_;
    QMenu* portMenu_;
    QMenu* windowMenu_ = nullptr;
    QAction* closeWindow_ = nullptr;
    QToolButton *selectPortButton_ = nullptr, *helpOnButton_ = nullptr;
    QLabel *statusPanel_, *statusText_;
    QProgressBar* progress_;
    QTimer* beepTimer_;
    bool beepArmed_ = false;
    std::function<void()> operations_;
    IFrameViews* frameViews_ = nullptr;
    QPointer<TKr270ErrorDlg> errorDlg_;
    QPointer<TTarqCommHubPropForm> hubProps_;
    QPointer<TDocTypesDlg> docTypes_;
    QPointer<TListDialogForm> listDlg_;
    QPointer<TOptionsDlg> options_;
};

// The caption the main window starts with: the program's name, "Wersja ", version and "x".
QString mainCaption();
// The Open dialog's filters: receipts, pharmacy receipts, invoices, all files.
QStringList documentOpenFilters();

}  // namespace tarq::windows
