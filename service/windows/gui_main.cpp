#include "service/windows/gui_main.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QTranslator>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>

#include "service/engine/engine_settings.h"
#include "service/windows/documents/document_windows.h"
#include "service/windows/main_form.h"
#include "service/windows/operations/operations_dlg.h"
#include "service/windows/pictures.h"
#include "service/windows/small_dialogs.h"
#include "service/windows/window_logic.h"

namespace tarq::windows {

bool displayAvailable() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

bool installPolishQtTexts(QCoreApplication& app) {
    auto* texts = new QTranslator(&app);
    if (!texts->load(QLocale(QLocale::Polish, QLocale::Poland), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete texts;
        return false;
    }
    app.installTranslator(texts);
    return true;
}

namespace {

// Fits the file list of each file dialog as it shows: in a dialog that opens with the list and
// when the list view is chosen in one already open.
class FileDialogDates : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* view = qobject_cast<QTreeView*>(watched); view && view->window())
                if (auto* dialog = qobject_cast<QFileDialog*>(view->window()))
                    fitDateColumn(*dialog);
        return false;
    }
};

}  // namespace

void fitDateColumn(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>("treeView");
    if (!view || view->header()->count() <= kDateColumn) return;
    QHeaderView* header = view->header();
    // The list writes the locale's short date and time; two-digit day, month, hour and minute
    // make the widest of them.
    const QString widest = QLocale::system().toString(
        QDateTime(QDate(2026, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat);
    const int needed = view->fontMetrics().horizontalAdvance(widest) + 24;
    if (header->sectionSize(kDateColumn) < needed) header->resizeSection(kDateColumn, needed);
    // No sideways scrolling for it: the dialog widens as far as the screen allows and the names
    // give up what is still missing. The files may still be being listed: room is kept for the
    // scroll bar a long list brings.
    const int room = view->maximumViewportSize().width() -
                     view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    const int excess = header->length() - room;
    if (excess <= 0) return;
    const QRect screen = dialog.screen() ? dialog.screen()->availableGeometry() : QRect();
    const int gained = std::clamp(screen.width() - dialog.width(), 0, excess);
    if (gained > 0) {
        const int width = dialog.width() + gained;
        dialog.resize(width, dialog.height());
        // Still within the screen on the right.
        dialog.move(std::clamp(dialog.x(), screen.left(),
                               std::max(screen.left(), screen.right() + 1 - width)),
                    dialog.y());
    }
    if (gained < excess)
        header->resizeSection(0, std::max(header->sectionSize(0) - (excess - gained), room / 3));
}

void fitFileDialogs(QCoreApplication& app) {
    app.installEventFilter(new FileDialogDates(&app));
}

void showProgramWindows(TMainForm& main) {
    operations::installOperationsPanel(main);
    installDocumentWindows(main);
    // Shown first, so that the receipt window is placed within the laid-out window area.
    main.show();
    openDocumentWindow(main, 1);
}

int runGui(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("fpservice");
    app.setWindowIcon(programIcon());
    installPolishQtTexts(app);
    fitFileDialogs(app);
    auto splash = std::make_unique<TSplashForm>();
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    const QString ini = QString::fromStdString(engine::defaultIniPath());
    TMainForm main(ini);
    main.createEngine(engine::loadSettings(ini.toStdString()), buildPortList(portPresent));
    splash.reset();
    showProgramWindows(main);
    return app.exec();
}

}  // namespace tarq::windows
