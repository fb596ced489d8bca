#include "service/windows/gui_main.h"

#include <QApplication>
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

int runGui(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("fpservice");
    app.setWindowIcon(programIcon());
    auto splash = std::make_unique<TSplashForm>();
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    const QString ini = QString::fromStdString(engine::defaultIniPath());
    TMainForm main(ini);
    main.createEngine(engine::loadSettings(ini.toStdString()), buildPortList(portPresent));
    operations::installOperationsPanel(main);
    installDocumentWindows(main);
    openDocumentWindow(main, 1);
    splash.reset();
    main.show();
    return app.exec();
}

}  // namespace tarq::windows
