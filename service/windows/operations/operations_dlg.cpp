/*
 * Builds the operations dialog: a tree of operations on the left and, on the right, a stack with
 * one scrollable page per tree entry, plus a tool bar for recording, playing, listing, loading and
 * saving lists of operations. Selecting a tree entry switches the stack through TreeChange, and
 * every page sends through the shared engine kr_. sentFrame shows each sent frame and passes it to
 * the recorder, which builds operations_. play replays that list through the engine while the tree
 * and pages are disabled. editOperation moves a page temporarily into a modal dialog and runs its
 * command with sending suppressed, to capture the frame it would send.
 */
#include "service/windows/operations/operations_dlg.h"

#include "service/windows/operations/header_page.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "comm/control_chars.h"
#include "comm/frame_codec.h"
#include "platform/codepage.h"
#include "service/engine/kr270.h"
#include "service/sequences/opr_file.h"
#include "service/sequences/page_snapshot.h"
#include "service/windows/operations/page_table.h"
#include "service/windows/operations/sent_sequence_page.h"
#include "service/windows/small_dialogs.h"

#include "service/windows/operations/qt_text.h"

namespace tarq::windows::operations {
namespace {

// The tree's groups and entries, each entry carrying its page number.
void fillTree(QTreeWidget* tree) {
    // parents[d] holds the latest item at depth d. Rows must come depth-first, with a row at most
    // one level deeper than the row before, because parents[row.depth - 1] is indexed. For
    // example, depths 0, 1, 1, 0 put the second and third rows under the first, and the fourth at
    // the top level.
    std::vector<QTreeWidgetItem*> parents;
    for (const auto& row : treeTable()) {
        auto* item = row.depth == 0 ? new QTreeWidgetItem(tree)
                                    : new QTreeWidgetItem(parents[row.depth - 1]);
        item->setText(0, u(row.label));
        // The page number is stored in UserRole, where buildTree, TreeChange and chooseInsertPage
        // read it. Negative numbers mark entries with no page.
        item->setData(0, Qt::UserRole, row.number);
        // Truncating to row.depth drops deeper stale parents before this item becomes the parent
        // at its own depth.
        parents.resize(row.depth);
        parents.push_back(item);
    }
    tree->expandAll();
}

constexpr const char* kOprFilter = "Pliki operacji sterujących (*.opr);;Wszystkie pliki (*)";

// Pages that send nothing, or only settle settings, show no execution time.
bool timed(int number) {
    // Pages 5, 15, 60 and 47 hide the time panel.
    return number != 5 && number != 15 && number != 60 && number != 47;
}

}  // namespace

// The recorder is given a callback that it can call to learn the currently selected entry's name
// and page.
TOperationsDlg::TOperationsDlg(engine::TKR270& kr, QWidget* parent)
    : QDialog(parent), kr_(kr), recorder_(operations_, [this] {
          return sequences::TSequenceRecorder::Origin{selectedName(), page(currentPageNumber())};
      }) {
    setObjectName("OperationsDlg");
    setWindowTitle(u("Operacje sterujace drukarki fiskalnej"));
    // The protocol version is read on each call, so a later change of version is seen.
    recorder_.SetEnveloped([this] { return kr_.ProtocolVersion == 1; });
    showMessage = [this](const QString& text) {
        showMessageBox(this, QMessageBox::Critical, windowTitle(), text);
    };
    askRepeatCount = [this] {
        QInputDialog dialog(this);
        dialog.setWindowTitle(u("Ilość powtórzeń"));
        dialog.setLabelText(u("Ile razy wykonać zarejestrowane operacje?"));
        dialog.setTextValue("1");
        fitTitle(dialog);
        // Cancelling returns an empty string, which RepeatBTClick turns into count 0, so nothing
        // plays.
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
    };
    askMode = [this] { return askRecordingMode(this); };
    // The flag picks the save dialog or the open dialog. Both use the .opr filter.
    askOperationsFile = [this](bool save) {
        return save ? QFileDialog::getSaveFileName(
                          this, u("Do jakiego pliku zapisać listę operacji sterujących?"), {},
                          u(kOprFilter))
                    : QFileDialog::getOpenFileName(
                          this, u("Z jakiego pliku odczytać listę operacji sterujących?"), {},
                          u(kOprFilter));
    };
    askInsertPage = [this] { return chooseInsertPage(); };

    auto* split = new QSplitter(Qt::Horizontal);
    TreePageControlPC = new QTabWidget;
    TreePageControlPC->setObjectName("TreePageControlPC");
    auto* treeSheet = new QWidget;
    treeSheet->setObjectName("TSTreeTabSheet");
    auto* treeLayout = new QVBoxLayout(treeSheet);
    treeLayout->setContentsMargins(2, 2, 2, 2);
    treeLayout->addWidget(buildToolBar());
    Tree = new QTreeWidget;
    Tree->setObjectName("Tree");
    Tree->setHeaderHidden(true);
    Tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Tree->header()->setStretchLastSection(false);
    treeLayout->addWidget(Tree);
    TreePageControlPC->addTab(treeSheet, u("Operacje"));
    split->addWidget(TreePageControlPC);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(2, 2, 2, 2);
    PageControl = new QStackedWidget;
    PageControl->setObjectName("PageControl");
    rightLayout->addWidget(PageControl, 1);
    TimePanel = new QLabel(u("Czas wykonania: ..."));
    TimePanel->setObjectName("TimePanel");
    TimePanel->setFrameShape(QFrame::Panel);
    TimePanel->setFrameShadow(QFrame::Sunken);
    TimePanel->setVisible(false);
    rightLayout->addWidget(TimePanel);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({300, 540});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(split);

    // Pages come before the tree and the connection. printerVersionChanged and the initial
    // selection below need the pages, and idleButtons needs the tool bar.
    buildPages();
    buildTree();
    sequencesForm_ =
        new TSequencesForm({[this] { return newOperation(); },
                            [this](sequences::TSequence& op) { return editOperation(op); }},
                           this);
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this] { TreeChange(); });
    idleButtons();
    printerVersionChanged(kr_.PrinterVersion());
    // The connection already exists, so selecting the first item fires TreeChange and shows the
    // initial page.
    Tree->setCurrentItem(Tree->topLevelItem(0));
    // The tree as wide as its longest label; the pages take the rest of a window that fits
    // the screen.
    const int treeWidth = static_cast<QAbstractItemView*>(Tree)->sizeHintForColumn(0) +
                          2 * Tree->frameWidth() +
                          style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
    TreePageControlPC->setMinimumWidth(treeWidth);
    QSize size(1000, 720);
    // The 1000×720 size is shrunk to fit the screen's available area less 16×40.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 40));
    resize(size);
    split->setSizes({treeWidth, size.width() - treeWidth});
}

TOperationsDlg::~TOperationsDlg() {
    // Ends a playback delay loop still running, so the nested exec in play can return.
    if (wait_) wait_->quit();
}

QWidget* TOperationsDlg::buildToolBar() {
    auto* bar = new QWidget;
    bar->setObjectName("ToolBarPanel");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    const auto button = [&](const char* name, const char* hint, QStyle::StandardPixmap icon,
                            std::function<void()> slot) {
        auto* b = new QToolButton;
        b->setObjectName(name);
        b->setToolTip(u(hint));
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        // Every tool button runs through guard, so a std::exception from its action becomes a
        // message box.
        connect(b, &QToolButton::clicked, this, [this, slot] { guard(slot); });
        row->addWidget(b);
        return b;
    };
    ConfigureCOMSbt =
        button("ConfigureCOMSbt", "Opcje programu...", QStyle::SP_FileDialogDetailedView, [this] {
            // Does nothing until showOptions is set, as installOperationsPanel does.
            if (showOptions) showOptions();
        });
    RecordBT = button("RecordBT", "Rozpocznij rejestrowanie operacji", QStyle::SP_DialogYesButton,
                      [this] { RecordBTClick(); });
    PlayBT = button("PlayBT", "Odtwarzaj zarejestrowane operacje", QStyle::SP_MediaPlay,
                    [this] { PlayBTClick(); });
    RepeatBT = button("RepeatBT", "Powtarzaj odtwarzanie zarejestrowanych operacji",
                      QStyle::SP_BrowserReload, [this] { RepeatBTClick(); });
    StopBT = button("StopBT", "Zakoncz rejestracje lub odtwarzanie", QStyle::SP_MediaStop,
                    [this] { StopBTClick(); });
    ShowOperationsBT =
        button("ShowOperationsBT", "Pokaz zarejestrowane operacje...",
               QStyle::SP_FileDialogContentsView, [this] { ShowOperationsBTClick(); });
    LoadOperationsBT = button("LoadOperationsBT", "Odczytaj zarejestrowane operacje z pliku...",
                              QStyle::SP_DialogOpenButton, [this] { LoadOperationsBTClick(); });
    SaveOperationsBT = button("SaveOperationsBT", "Zapisz zarejestrowane operacje do pliku...",
                              QStyle::SP_DialogSaveButton, [this] { SaveOperationsBTClick(); });
    row->addStretch();
    return bar;
}

void TOperationsDlg::buildPages() {
    auto* group = new QWidget;
    group->setObjectName("TS00Programowanie");
    // The group page is the stack's index 0. TreeChange shows it, with the entry's label, for
    // entries that have no page.
    group->setProperty("tag", 0);
    auto* groupLayout = new QVBoxLayout(group);
    Label0 = new QLabel;
    Label0->setObjectName("Label0");
    QFont big = Label0->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    Label0->setFont(big);
    Label0->setAlignment(Qt::AlignCenter);
    groupLayout->addWidget(Label0);
    PageControl->addWidget(group);
    const auto add = [this](TPanelPage* p) {
        p->kr = &kr_;
        // Each page gets the dialog's exception guard, time display, error box, event pump and
        // busy test.
        p->guard = [this](const std::function<void()>& f) { guard(f); };
        p->showTime = [this](const QString& text) {
            TimePanel->setText(text);
            TimePanel->setVisible(true);
        };
        p->showError = [this](const QString& text) { showMessage(text); };
        // Processes pending events and always returns true, so page loops that check pump end only
        // by their own conditions.
        p->pump = [] {
            QCoreApplication::processEvents();
            return true;
        };
        p->panelBusy = [this] { return recording() || playing_; };
        // Pages and their scroll areas are keyed by Tag(). A later page with the same tag would
        // replace the earlier one in both maps.
        pages_[p->Tag()] = p;
        // Long pages scroll rather than make the panel as tall as they are.
        auto* holder = new QScrollArea;
        holder->setWidgetResizable(true);
        holder->setFrameShape(QFrame::NoFrame);
        holder->setWidget(p);
        holders_[p->Tag()] = holder;
        PageControl->addWidget(holder);
    };
    for (const auto& row : pageTable())
        add(row.number == 3 ? new THeaderPage(row) : new TCommandPage(row));
    sentPage_ = new TSentSequencePage;
    add(sentPage_);
    SendSequenceME = sentPage_->SendSequenceME;
    // Takes the read-sequence box from page 57, so that page must exist when the pages are built.
    ReadSequenceME = page(57)->findChild<QPlainTextEdit*>("ReadSequenceME");
}

void TOperationsDlg::buildTree() {
    fillTree(Tree);
    // Maps page numbers to tree items for selectPage and skips negative entries. A repeated number
    // keeps the last item.
    for (QTreeWidgetItemIterator it(Tree); *it; ++it)
        if (const int number = (*it)->data(0, Qt::UserRole).toInt(); number >= 0)
            entries_[number] = *it;
}

TPanelPage* TOperationsDlg::page(int number) const {
    const auto it = pages_.find(number);
    return it == pages_.end() ? nullptr : it->second;
}

bool TOperationsDlg::selectPage(int number) {
    const auto it = entries_.find(number);
    if (it == entries_.end()) return false;
    Tree->setCurrentItem(it->second);
    return true;
}

int TOperationsDlg::currentPageNumber() const {
    const auto* item = Tree->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

std::string TOperationsDlg::selectedName() const {
    const auto* item = Tree->currentItem();
    return item ? utf8ToSystem(item->text(0).toStdString()) : std::string();
}

void TOperationsDlg::TreeChange() {
    // Selection changes are ignored during playback. The tree is disabled then anyway.
    if (playing_) return;
    const auto* item = Tree->currentItem();
    if (!item) return;
    const int number = item->data(0, Qt::UserRole).toInt();
    TPanelPage* p = number < 0 ? nullptr : page(number);
    if (!p) {
        Label0->setText(item->text(0));
        PageControl->setCurrentIndex(0);
        timeShown_ = false;
    } else {
        PageControl->setCurrentWidget(holders_.at(number));
        // The time panel is reset to "..." and shown only for pages that timed accepts.
        timeShown_ = timed(number);
    }
    TimePanel->setText(u("Czas wykonania: ..."));
    TimePanel->setVisible(timeShown_);
}

// Only exceptions derived from std::exception are caught and shown. Any other exception
// propagates.
void TOperationsDlg::guard(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const std::exception& e) {
        showMessage(q(e.what()));
    }
}

void TOperationsDlg::idleButtons() {
    // Play, repeat, show and save need a non-empty list. Record and load stay available.
    const bool any = !operations_.Empty();
    for (auto* b : {PlayBT, RepeatBT, ShowOperationsBT, SaveOperationsBT})
        b->setEnabled(any);
    RecordBT->setEnabled(true);
    LoadOperationsBT->setEnabled(true);
    StopBT->setEnabled(false);
    Tree->setEnabled(true);
}

void TOperationsDlg::busyButtons() {
    for (auto* b :
         {PlayBT, RepeatBT, RecordBT, ShowOperationsBT, LoadOperationsBT, SaveOperationsBT})
        b->setEnabled(false);
    StopBT->setEnabled(true);
}

void TOperationsDlg::RecordBTClick() {
    // An empty list appends without asking. Otherwise askMode must return 1 to append or 0 to
    // replace, and any other value cancels.
    bool append = true;
    if (!operations_.Empty()) {
        const int mode = askMode();
        if (mode != 0 && mode != 1) return;
        append = mode == 1;
    }
    recorder_.Start(append);
    busyButtons();
}

// Also ends playback: it clears playing_, quits the delay loop and re-enables the pages. play
// calls it on finishing or failing as well.
void TOperationsDlg::StopBTClick() {
    recorder_.Stop();
    playing_ = false;
    if (wait_) wait_->quit();
    PageControl->setEnabled(true);
    idleButtons();
}

void TOperationsDlg::RepeatBTClick() {
    bool ok = false;
    // Non-numeric or cancelled input becomes 0, which play refuses.
    const int count = askRepeatCount().trimmed().toInt(&ok);
    play(ok ? count : 0);
}

bool TOperationsDlg::play(int count) {
    // Returns false, with no changes made, when there is nothing to play or the dialog is already
    // busy.
    if (count <= 0 || playing_ || recording()) return false;
    Tree->setEnabled(false);
    // Only Stop while playing: a page's button would send between the played operations.
    PageControl->setEnabled(false);
    busyButtons();
    playing_ = true;
    QElapsedTimer total;
    total.start();
    try {
        for (int rep = 0; rep < count; ++rep)
            for (std::size_t i = 0; i < operations_.Count(); ++i) {
                // A copy: the list may be replaced while messages run.
                const sequences::TSequence op = *operations_.Item(i);
                // A delay waits in a local event loop that StopBTClick or the destructor can quit
                // through wait_. With no delay, events are still processed so that a Stop click is
                // seen.
                if (op.PlayDelay() > 0) {
                    QEventLoop loop;
                    wait_ = &loop;
                    QTimer::singleShot(op.PlayDelay(), &loop, &QEventLoop::quit);
                    loop.exec();
                    wait_ = nullptr;
                } else {
                    QCoreApplication::processEvents();
                }
                // A Stop during the wait cleared playing_, and StopBTClick has already reset the
                // panel, so the operation is not sent.
                if (!playing_) return true;
                kr_.SendSequence(op.Sequence);
                // Handling events may have shrunk the list; in that case this pass ends early.
                if (i >= operations_.Count()) break;
            }
        // One ENQ is sent after all repetitions.
        kr_.SendControlByte(wire::ENQ);
    } catch (...) {
        // A failure ends the playback; the panel does not stay looking busy.
        StopBTClick();
        // Rethrown so that guard, which wraps the button, shows the message.
        throw;
    }
    StopBTClick();
    // The total covers every repetition, including the delays.
    TimePanel->setText(u("Czas wykonania: ") + QString::number(total.elapsed()) + " ms");
    TimePanel->setVisible(true);
    return true;
}

void TOperationsDlg::ShowOperationsBTClick() {
    sequencesForm_->showFor(operations_);
    idleButtons();
}

void TOperationsDlg::LoadOperationsBTClick() {
    const QString path = askOperationsFile(false);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    repaint();
    bool ok = false;
    try {
        // An exception while reading counts as failure, just like a false return.
        ok = sequences::ReadOperationsFile(path.toStdString(), operations_);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        showMessage(u("Odczyt listy operacji nie powiódł się..."));
        idleButtons();
        return;
    }
    ShowOperationsBTClick();
}

void TOperationsDlg::SaveOperationsBTClick() {
    // The list is shown first. If showFor returns false, nothing is saved.
    if (!sequencesForm_->showFor(operations_)) {
        idleButtons();
        return;
    }
    QString path = askOperationsFile(true);
    if (!path.isEmpty()) {
        // Only a path without any dot gets ".opr", so "ops" becomes "ops.opr".
        if (!path.contains('.')) path += ".opr";
        if (!sequences::WriteOperationsFile(path.toStdString(), operations_))
            showMessage(u("Zapis listy operacji nie powiódł się..."));
    }
    idleButtons();
}

void TOperationsDlg::printerVersionChanged(int version) {
    // Only version 1 changes anything. Each combo box is moved to its first item whose upper-cased
    // text contains "MACEDO", and boxes with no such item are left alone.
    if (version != 1) return;
    for (auto* combo : findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).toUpper().contains("MACEDO")) {
                combo->setCurrentIndex(i);
                break;
            }
}

void TOperationsDlg::sentFrame(const std::string& printable) {
    SendSequenceME->setPlainText(q(printable));
    // The same frame text goes to the recorder.
    recorder_.FrameSent(printable);
}

void TOperationsDlg::receivedFrame(const std::string& printable) {
    ReadSequenceME->setPlainText(q(printable));
}

void TOperationsDlg::executionTime(const std::string& text) {
    TimePanel->setText(q(text));
}

int TOperationsDlg::chooseInsertPage() {
    // Repeats until an entry numbered 1 or more is chosen, returning that number, or the dialog is
    // cancelled, returning -1. Entries below 1 show a message and the dialog reopens.
    for (;;) {
        QDialog dialog(this);
        dialog.setObjectName("ChoosePageDlg");
        dialog.setWindowTitle(u("Wybór wstawianej operacji"));
        auto* layout = new QVBoxLayout(&dialog);
        auto* tree = new QTreeWidget;
        tree->setObjectName("ChooseTree");
        tree->setHeaderHidden(true);
        fillTree(tree);
        // The entry for the current page is preselected.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == currentPageNumber())
                tree->setCurrentItem(*it);
        layout->addWidget(tree);
        auto* box = new QDialogButtonBox;
        box->addButton("OK", QDialogButtonBox::AcceptRole);
        box->addButton(u("Anuluj"), QDialogButtonBox::RejectRole);
        connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(box);
        dialog.resize(TreePageControlPC->size() + QSize(60, 0));
        fitTitle(dialog);
        if (dialog.exec() != QDialog::Accepted) return -1;
        const auto* item = tree->currentItem();
        const int number = item ? item->data(0, Qt::UserRole).toInt() : -1;
        if (number >= 1) return number;
        showMessage(u("To nie jest operacja sterująca!"));
    }
}

std::optional<sequences::TSequence> TOperationsDlg::newOperation() {
    const int number = askInsertPage();
    if (number < 1 || !page(number)) return std::nullopt;
    // Selecting the page first makes selectedName return that page's label.
    selectPage(number);
    return sequences::MakeSequence(selectedName(), page(number), {}, 1000);
}

bool TOperationsDlg::editOperation(sequences::TSequence& op) {
    // The page is filled from op's stored controls. A failure shows the message and leaves op
    // unchanged.
    TPanelPage* p = page(op.PageNumber);
    if (!p) return false;
    try {
        sequences::RestorePage(*p, op);
    } catch (const std::exception& e) {
        showMessage(q(e.what()));
        return false;
    }
    QScrollArea* holder = holders_.at(p->Tag());
    QDialog dialog(this);
    dialog.setObjectName("EditSequenceDlg");
    dialog.setWindowTitle(u("Edycja sekwencji sterującej"));
    auto* layout = new QVBoxLayout(&dialog);
    // takeWidget removes the page from its scroll area without deleting it, so it can be
    // reparented into the dialog.
    holder->takeWidget();
    layout->addWidget(p);
    p->show();
    QWidget* own = p->commandButton();
    // The page's own command button is hidden while editing, and dialog OK runs the command
    // instead.
    if (own) own->hide();
    auto* box = new QDialogButtonBox;
    auto* ok = box->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("EditOKBT");
    box->addButton(u("Anuluj"), QDialogButtonBox::RejectRole);
    layout->addWidget(box);
    std::string built;
    // The command runs with SuppressSend set, so its bytes collect in OutBuffer after it is
    // cleared. An open batch is cancelled, and the buffer is copied into built.
    connect(box, &QDialogButtonBox::accepted, &dialog, [&] {
        kr_.OutBuffer.clear();
        kr_.SuppressSend = true;
        guard([&] { p->pressCommand(); });
        kr_.SuppressSend = false;
        if (kr_.Batching()) kr_.CancelBatch();
        built = kr_.OutBuffer;
        dialog.accept();
    });
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.resize(PageControl->size().expandedTo(QSize(480, 360)));
    fitTitle(dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Cleared again so sending resumes even if OK was never pressed.
    kr_.SuppressSend = false;
    if (own) own->show();
    layout->removeWidget(p);
    // The page goes back into its scroll area, and TreeChange restores the stack to the tree's
    // selection.
    holder->setWidget(p);
    TreeChange();
    // On cancel, or when the command produced no bytes, op is left as it was.
    if (!accepted || built.empty()) return false;
    op.Sequence = sequences::BareSequence(built, kr_.ProtocolVersion == 1);
    // Controls are recaptured from the page as edited, and the page number is taken from the page
    // itself.
    op.Controls = sequences::MakeSequence(op.Name, p, {}, 0).Controls;
    op.PageNumber = p->Tag();
    return true;
}

TOperationsDlg* installOperationsPanel(TMainForm& main) {
    // The panel is a child of the main form, and the main form's callbacks forward printer version
    // changes and the open request to it.
    auto* panel = new TOperationsDlg(main.engine(), &main);
    panel->showOptions = [&main] {
        if (main.optionsDialog()) main.optionsDialog()->execOnPage(0);
    };
    main.setFrameViews(panel);
    main.onPrinterVersion = [panel](int version) { panel->printerVersionChanged(version); };
    main.setOperationsPanel([panel] { panel->exec(); });
    return panel;
}

}  // namespace tarq::windows::operations
