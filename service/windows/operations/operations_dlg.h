#pragma once
// TOperationsDlg "Operacje sterujace drukarki fiskalnej": the tree of groups and entries, one
// page per tree number (the generic page for every row of the page table, hand-written pages
// where a page is more), the tool bar that records, plays, shows, loads and saves operations,
// and the engine's sent/received memos and time panel.
#include <QDialog>
#include <functional>
#include <map>

#include "service/sequences/sequence.h"
#include "service/sequences/sequence_recorder.h"
#include "service/windows/main_form.h"
#include "service/windows/operations/panel_page.h"
#include "service/windows/operations/sequences_form.h"

class QEventLoop;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarq::windows::operations {

class TSentSequencePage;

class TOperationsDlg : public QDialog, public IFrameViews {
    Q_OBJECT
public:
    explicit TOperationsDlg(engine::TKR270& kr, QWidget* parent = nullptr);
    ~TOperationsDlg() override;

    QTabWidget* TreePageControlPC;
    QToolButton *ConfigureCOMSbt, *RecordBT, *PlayBT, *RepeatBT, *StopBT, *ShowOperationsBT,
        *LoadOperationsBT, *SaveOperationsBT;
    QTreeWidget* Tree;
    QStackedWidget* PageControl;
    QLabel* Label0;
    QLabel* TimePanel;
    QPlainTextEdit* SendSequenceME;
    QPlainTextEdit* ReadSequenceME;

    // The page of a tree number; nullptr when there is none.
    TPanelPage* page(int number) const;
    // Selects the tree entry of that number (its page shows); false when there is none.
    bool selectPage(int number);
    int currentPageNumber() const;

    void TreeChange();
    void RecordBTClick();
    void PlayBTClick() { play(1); }
    void RepeatBTClick();
    void StopBTClick();
    void ShowOperationsBTClick();
    void LoadOperationsBTClick();
    void SaveOperationsBTClick();
    // Plays the list `count` times; false when nothing was started.
    bool play(int count);
    // The Polish/Macedonian switch: every combo box offering a Macedonian variant shows it.
    void printerVersionChanged(int version);

    sequences::TSequences& operations() { return operations_; }
    bool recording() const { return recorder_.Recording(); }
    bool playing() const { return playing_; }
    TSequencesForm* sequencesForm() const { return sequencesForm_; }
    // Edits an operation on its own page without sending: the page runs its command with the
    // engine's sending suppressed and the frame it built becomes the operation's bytes.
    bool editOperation(sequences::TSequence& operation);

    // Replaceable by tests: the repeat count, the recording mode, the .opr file, the page chosen
    // for insertion (tree number, -1 cancelled), messages, the options dialog.
    std::function<QString()> askRepeatCount;
    std::function<int()> askMode;
    std::function<QString(bool save)> askOperationsFile;
    std::function<int()> askInsertPage;
    std::function<void(const QString&)> showMessage;
    std::function<void()> showOptions;

    // ---- IFrameViews ----
    void sentFrame(const std::string& printable) override;
    void receivedFrame(const std::string& printable) override;
    bool timeViewVisible() const override { return timeShown_; }
    void executionTime(const std::string& text) override;

private:
    void buildTree();
    void buildPages();
    QWidget* buildToolBar();
    void idleButtons();
    void busyButtons();
    void guard(const std::function<void()>& operation);
    int chooseInsertPage();
    std::optional<sequences::TSequence> newOperation();
    std::string selectedName() const;

    engine::TKR270& kr_;
    std::map<int, TPanelPage*> pages_;
    std::map<int, QScrollArea*> holders_;
    std::map<int, QTreeWidgetItem*> entries_;
    TSentSequencePage* sentPage_ = nullptr;
    sequences::TSequences operations_;
    sequences::TSequenceRecorder recorder_;
    TSequencesForm* sequencesForm_;
    bool playing_ = false;
    bool timeShown_ = false;
    QEventLoop* wait_ = nullptr;
};

// Creates the panel over the main window's engine and hooks it into the main window: its action
// and the error dialog's "Sterowanie" open it, the engine's frames reach its memos.
TOperationsDlg* installOperationsPanel(TMainForm& main);

}  // namespace tarq::windows::operations
