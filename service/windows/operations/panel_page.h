#pragma once
// A page of the operations panel: a widget carrying its tree number as its tag, whose direct
// child controls are what a recorded operation's snapshot holds and restores by name.
#include <QWidget>
#include <functional>

#include "service/sequences/page_snapshot.h"
#include "service/windows/operations/page_table.h"

class QTimer;

namespace tarq::engine {
class TKR270;
}

namespace tarq::windows::operations {

class TPanelPage : public QWidget, public sequences::ISequencePage {
    Q_OBJECT
public:
    TPanelPage(int tag, QWidget* parent = nullptr);

    // ---- ISequencePage ----
    int Tag() const override { return tag_; }
    std::vector<sequences::ControlState> Controls() const override;
    std::optional<sequences::ControlKind> FindControl(const std::string& name) const override;
    void Restore(const sequences::ControlState& state) override;

    // Runs the page's command: its button of tag 1. Engine errors leave it.
    virtual void pressCommand() = 0;
    // The button of tag 1, hidden while the page is edited in a dialog of its own.
    virtual QWidget* commandButton() const = 0;

    // Set by the panel: the engine, the wrapper that shows an operation's errors, the time
    // panel, error boxes and message pumping during long exchanges.
    engine::TKR270* kr = nullptr;
    std::function<void(const std::function<void()>&)> guard = [](const auto& f) { f(); };
    std::function<void(const QString&)> showTime;
    std::function<void(const QString&)> showError;
    std::function<bool()> pump = [] { return true; };
    // Whether the panel records or plays operations: a page's timer then waits, so that its
    // readings neither join a recording nor come between played operations.
    std::function<bool()> panelBusy = [] { return false; };
    // The file of that extension chosen in the open (false) or save (true) dialog; empty when
    // cancelled.
    std::function<QString(bool save, const char* extension)> askFile;
    // The entry chosen in a list dialog of that title; -1 when cancelled.
    std::function<int(const QString& title, const QStringList& items)> askItem;

private:
    int tag_;
};

// Puts a value (system code page) on a control: edit and label text, memo text, combo index,
// check box "1"/"0" ("" clears and disables it), grid rows by "\n" and cells by "|".
void setControlValue(QWidget* control, const std::string& value);

// The generic page: fields and buttons of one row of the page table.
class TCommandPage : public TPanelPage {
    Q_OBJECT
public:
    explicit TCommandPage(const PageRow& row, QWidget* parent = nullptr);

    const PageRow& row() const { return row_; }
    // The page's current values as the engine gets them.
    PageValues values() const;
    // Runs button `index` of the row; engine errors leave it.
    void press(std::size_t index);
    void pressCommand() override { press(0); }
    QWidget* commandButton() const override { return buttons_.empty() ? nullptr : buttons_[0]; }

private:
    void build();
    void buildAutoRun();
    // Runs a page call with the page's values; engine errors leave it.
    void run(const std::function<void(PageContext&)>& call);
    const PageRow& row_;
    std::vector<QWidget*> buttons_;
    // Page calls under way in the whole panel: one exchange at a time.
    inline static int callsRunning_ = 0;
    bool stopped_ = false;  // a stop button ended it
    QTimer* autoRunTimer_ = nullptr;
};

}  // namespace tarq::windows::operations
