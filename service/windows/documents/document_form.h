#pragma once
// What the three document windows share: the file name and caption, save and save as, the
// window's own menu items that merge into the main menu while it is active ("&Zapisz",
// "Zapisz &jako...", "&Wyślij do KR270" F6, "&Kontrola bazy danych"), the pop-up menu, and
// running the engine for the document with its errors shown.
#include <QWidget>
#include <functional>

#include "service/documents/document_kind.h"
#include "service/documents/document_settings.h"
#include "service/windows/documents/plan_runner.h"

class QAction;
class QHBoxLayout;
class QMenu;
class QPushButton;

namespace tarq::engine {
class TKR270;
}
namespace tarq::documents {
class LineGrid;
}

namespace tarq::windows {

class TMainForm;
class LinesTable;

class TDocumentForm : public QWidget, protected PrintDialogs {
    Q_OBJECT
public:
    TDocumentForm(TMainForm& main, QString untitledName, QString saveFilter, QString suffix);

    QString fileName() const { return fileName_; }
    // The document this window writes.
    virtual documents::DocumentKind kind() const = 0;
    // "&Zapisz": writes the named file; an untitled document, or a file that holds fields this
    // window does not write (an invoice in a receipt window), asks for a name first.
    bool save();
    // "Zapisz &jako...": the name comes from `askSaveName` (the save dialog, in the main
    // window's document folder, unless a test replaces it); empty when cancelled. The name of
    // a file whose fields this window would drop is refused.
    bool saveAs();
    std::function<QString(const QString& proposed)> askSaveName;

    virtual void loadFromFile(const QString& path) = 0;
    // Sends the document to the printer; the outcome, or Stopped when an error ended it.
    virtual PrintOutcome print() = 0;
    void cancelReceipt();
    virtual void databaseCheck() = 0;

    // The items merged into the main menu: file items, then tool items.
    QList<QAction*> fileMenuItems() const;
    QList<QAction*> toolMenuItems() const;
    QMenu* popupMenu() const { return popup_; }
    QAction* sendAction() const { return send_; }

    // "Wstaw linię": the rows from the current one move down; "Usuń linię": the rows below it
    // move up. "Podlicz" is the window's own.
    void insertLine();
    void deleteLine();
    virtual void recalculate() = 0;

    LinesTable* LinesSG = nullptr;
    QPushButton *InsertLineBT = nullptr, *DeleteLineBT = nullptr, *RecalcBT = nullptr;

protected:
    // Writes the document to fileName(); throws when it cannot.
    virtual void saveToFile() = 0;
    void setFileName(const QString& path);
    engine::TKR270& kr();
    documents::DocumentSettings settings();
    TMainForm& mainForm() { return main_; }
    // Runs an engine step; link failures, printer errors and the rest are shown, never thrown.
    bool guarded(const std::function<void()>& step);
    PrintOutcome printPlan(const documents::PrintPlan& plan);
    // The lines grid over the document's lines, and its buttons (also in the pop-up menu).
    LinesTable* makeLines(documents::LineGrid& lines, const std::vector<std::string>& titles,
                          const std::vector<int>& widths);
    QHBoxLayout* makeLineButtons();

    // PrintDialogs
    bool stopAfterLineError(const std::string& question) override;
    void showError(const std::string& text) override;
    void showTime(const std::string& text) override;

    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TMainForm& main_;
    QString untitledName_, saveFilter_, suffix_;
    QString fileName_;
    QAction *save_, *saveAs_, *send_, *database_;
    QMenu* popup_;
    documents::LineGrid* lines_ = nullptr;
};

}  // namespace tarq::windows
