// The dialogs library's entry table. A host without a widget application of its own gets one
// for the life of the process; a host that runs a non-widget Qt application gets no dialogs.
#include <QApplication>

#include "driverlib/control/dialogs/about_box.h"
#include "driverlib/control/dialogs/main_property_page.h"
#include "driverlib/control/dialogs_api.h"

namespace tarq::dialogs {
namespace {

bool EnsureApplication() {
    if (QCoreApplication::instance())
        return qobject_cast<QApplication*>(QCoreApplication::instance());
    static int argc = 1;
    static char name[] = "TarqFiscalPrinter";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);  // lives to process exit
    return application != nullptr;
}

bool EditProperties(TPropertyPageValues& values,
                    const std::function<void(const TPropertyPageValues&)>& apply) {
    if (!EnsureApplication()) return false;
    TTarqFiscalPrinterMainPPage page;
    page.UpdatePropertyPage(values);
    page.OnApply = [&](const TPropertyPageValues& applied) {
        values = applied;
        apply(applied);
    };
    CentreOnScreen(page);
    page.exec();
    return page.Applied();
}

void ShowAbout(const std::string& version) {
    if (!EnsureApplication()) return;
    TTarqFiscalPrinterAbout about(version);
    CentreOnScreen(about);
    about.exec();
}

const TarqDialogs kDialogs{TarqDialogs::kVersion, EditProperties, ShowAbout};

}  // namespace
}  // namespace tarq::dialogs

extern "C" __attribute__((visibility("default"))) const tarq::TarqDialogs* tarq_dialogs() {
    return &tarq::dialogs::kDialogs;
}
