/*
 * Builds the values the property page shows from a control, applies edited values back to it, and
 * exposes the page as an automation object. ShowPropertyPage loads the dialogs library, fills the
 * values through UpdatePropertyPage, and passes EditProperties a callback that runs UpdateObject
 * on the same control whenever the user applies. The page object holds its control in FControl, so
 * SetObjects must be called before Show.
 */
#include "driverlib/control/property_page.h"

#include <algorithm>

#include "driverlib/control/control_identity.h"
#include "driverlib/control/dialogs_loader.h"
#include "platform/automation/member_table.h"
#include "platform/codepage.h"

namespace tarq {
namespace {

// The item equal to the text, or an empty selection.
std::string selected(const std::vector<std::string>& items, const std::string& text) {
    // The match is exact, so a name differing only in case gives an empty selection.
    return std::find(items.begin(), items.end(), text) != items.end() ? text : std::string();
}

}  // namespace

std::vector<std::string> PropertyPagePorts() {
    std::vector<std::string> ports;
    for (int i = 1; i <= 8; ++i)
        ports.push_back("COM" + std::to_string(i));
    for (int i = 1; i <= 4; ++i)
        ports.push_back("LPT" + std::to_string(i));
    return ports;
}

TPropertyPageValues UpdatePropertyPage(TTarqFiscalPrinter& control) {
    TPropertyPageValues values;
    // Driver names are converted to UTF-8 because the page values are UTF-8, so the control's
    // driver name is compared against the converted names.
    for (const std::string& name : control.Form().Drivers().Names())
        values.Drivers.push_back(systemToUtf8(name));
    values.Driver = selected(values.Drivers, control.GetPrinterDriver());
    values.Ports = PropertyPagePorts();
    values.Port = selected(values.Ports, control.GetPortName());
    values.PortConfig = control.GetPortConfigString();
    values.Active = control.GetActive();
    return values;
}

void UpdateObject(const TPropertyPageValues& values, TTarqFiscalPrinter& control) {
    // The control is deactivated before the driver and port change, and the page's open state is
    // restored only after all settings are in place.
    control.SetActive(false);
    control.SetPrinterDriver(values.Driver);  // an unknown name keeps the driver
    // No selection means the user did not choose a port: a name the list lacks stays.
    if (!values.Port.empty()) control.SetPortName(values.Port);
    // Unlike the port, the configuration is applied even when empty.
    control.SetPortConfigString(values.PortConfig);
    control.SetActive(values.Active);
}

bool ShowPropertyPage(TTarqFiscalPrinter& control) {
    const TarqDialogs* dialogs = LoadDialogs();
    // Without the dialogs library the control is never read and nothing is applied.
    if (!dialogs) return false;
    TPropertyPageValues values = UpdatePropertyPage(control);
    return dialogs->EditProperties(
        values, [&control](const TPropertyPageValues& applied) { UpdateObject(applied, control); });
}

const InterfaceInfo& TTarqFiscalPrinterMainPPage::interfaceInfo() const {
    using namespace members;
    using T = TTarqFiscalPrinterMainPPage;
    // The table is built once, on the first call, and maps dispatch ids 1 and 2 to the two
    // methods.
    static const InterfaceInfo table(kInterfaceName, kControlPropertyPageId,
                                     {
                                         method("SetObjects", 1, &T::SetObjects, {"Control"}),
                                         method("Show", 2, &T::Show),
                                     });
    return table;
}

std::string TTarqFiscalPrinterMainPPage::errorSource() const {
    return std::string(kControlPropertyPageProgramId);
}

void TTarqFiscalPrinterMainPPage::SetObjects(const Ref<Dispatchable>& Control) {
    Ref<TTarqFiscalPrinter> control = refCast<TTarqFiscalPrinter>(Control);
    // refCast gives null for any object of another class, including a null reference.
    if (!control)
        throw AutomationError(E_INVALIDARG, "The page edits TarqFiscalPrinter controls only.");
    // A later call replaces the control set earlier.
    FControl = std::move(control);
}

bool TTarqFiscalPrinterMainPPage::Show() {
    if (!FControl) throw AutomationError(E_UNEXPECTED, "The page has no control to edit.");
    return ShowPropertyPage(*FControl);
}

}  // namespace tarq
