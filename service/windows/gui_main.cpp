#include "service/windows/gui_main.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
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
