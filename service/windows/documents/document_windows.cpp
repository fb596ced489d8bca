#include "service/windows/documents/document_windows.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "service/windows/documents/bill_form.h"
#include "service/windows/documents/invoice_form.h"
#include "service/windows/documents/lines_table.h"
#include "service/windows/documents/pharm_receipt_form.h"
#include "service/windows/main_form.h"

namespace tarq::windows {
namespace {

QMenu* mainMenu(TMainForm& main, const char* title) {
    for (QAction* a : main.menuBar()->actions())
        if (a->menu() && a->text() == QString::fromUtf8(title)) return a->menu();
    return nullptr;
}

// The active document's items stand in the main menu: file items before the separator that
// precedes "&Koniec", tool items at the end of "&Narzędzia".
void mergeMenus(TMainForm& main, TDocumentForm* active) {
    QMenu* file = mainMenu(main, "&Plik");
    QMenu* tools = mainMenu(main, "&Narzędzia");
    if (!file || !tools) return;
    for (QMenu* menu : {file, tools})
        for (QAction* a : menu->actions())
            if (a->property("documentItem").toBool()) menu->removeAction(a);
    if (!active) return;
    const auto mark = [](const QList<QAction*>& items) {
        for (QAction* a : items)
            a->setProperty("documentItem", true);
        return items;
    };
    QAction* before = main.action("FileExit");
    const auto fileActions = file->actions();
    const auto at = fileActions.indexOf(before);
    if (at > 0 && fileActions[at - 1]->isSeparator()) before = fileActions[at - 1];
    file->insertActions(before, mark(active->fileMenuItems()));
    tools->addActions(mark(active->toolMenuItems()));
    main.action("FileSave")->setEnabled(true);
    main.action("FPSend")->setEnabled(true);
}

// A new window keeps the place the area gives it as far as it fits, and shrinks to fit: no part
// of it starts outside the area.
void placeWithin(QMdiSubWindow* sub, const QRect& area) {
    if (area.isEmpty()) return;
    QRect g = sub->geometry();
    g.setSize(g.size().boundedTo(area.size()));
    if (g.right() > area.right()) g.moveRight(area.right());
    if (g.bottom() > area.bottom()) g.moveBottom(area.bottom());
    g.moveTopLeft(QPoint(std::max(g.left(), area.left()), std::max(g.top(), area.top())));
    sub->setGeometry(g);
}

}  // namespace

TDocumentForm* documentWindow(QWidget* widget) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(widget)) widget = sub->widget();
    return qobject_cast<TDocumentForm*>(widget);
}

TDocumentForm* openDocumentWindow(TMainForm& main, int type) {
    TDocumentForm* form = nullptr;
    switch (type) {
        case 1:
            form = new TBillForm(main);
            break;
        case 2:
            form = new TPharmReceiptForm(main);
            break;
        case 3:
            form = new TInvoiceForm(main);
            break;
        default:
            return nullptr;
    }
    QMdiSubWindow* sub = main.mdiArea()->addSubWindow(form);
    // The main window's "Zamknij okno" closes the active document with its key; the document
    // window's own menu would claim the same key, and a key claimed twice does nothing.
    if (const auto* close = main.findChild<QAction*>("WindowClose"); close && sub->systemMenu())
        for (QAction* item : sub->systemMenu()->actions()) {
            QList<QKeySequence> keys = item->shortcuts();
            if (keys.removeAll(close->shortcut()) > 0) item->setShortcuts(keys);
        }
    sub->resize(form->size());
    sub->show();
    placeWithin(sub, main.mdiArea()->viewport()->rect());
    main.mdiArea()->setActiveSubWindow(sub);
    form->LinesSG->setFocus();
    return form;
}

void installDocumentWindows(TMainForm& main) {
    main.documents.create = [&main](int type) -> QWidget* {
        return openDocumentWindow(main, type);
    };
    main.documents.load = [&main](int type, const QString& path) -> QWidget* {
        TDocumentForm* form = openDocumentWindow(main, type);
        if (form) form->loadFromFile(path);
        return form;
    };
    main.documents.save = [](QWidget* w) {
        TDocumentForm* form = documentWindow(w);
        if (form) form->save();
        return form != nullptr;
    };
    main.documents.print = [](QWidget* w) {
        TDocumentForm* form = documentWindow(w);
        if (form) form->print();
        return form != nullptr;
    };
    QObject::connect(main.mdiArea(), &QMdiArea::subWindowActivated, &main,
                     [&main](QMdiSubWindow* sub) {
                         // The children go on closing while the main window is destroyed.
                         if (qobject_cast<TMainForm*>(&main)) mergeMenus(main, documentWindow(sub));
                     });
}

}  // namespace tarq::windows
