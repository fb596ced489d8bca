#pragma once
// TTarqFiscalPrinterMainPPage without its window: what the page shows, how it is loaded from
// the control and applied to it, and the page object a container creates. The window itself
// lives in the dialogs library, loaded only when a page is shown.
#include <string>
#include <vector>

#include "driverlib/control/fiscal_printer.h"
#include "driverlib/control/property_page_values.h"
#include "platform/automation/dispatchable.h"

namespace tarq {

// "COM1" to "COM8", then "LPT1" to "LPT4".
std::vector<std::string> PropertyPagePorts();

// Loading the page from the control: registered drivers in registration order, the entries
// equal to the control's driver and port selected (empty when not among them).
TPropertyPageValues UpdatePropertyPage(TTarqFiscalPrinter& control);
// Applying the page: close the port, then driver, port name, configuration, and the open state
// last. An empty port text (no selection) keeps the control's port name.
void UpdateObject(const TPropertyPageValues& values, TTarqFiscalPrinter& control);

// Shows the page modally on the control, applying when the user applies; false when nothing
// was applied or no dialog can be shown (no display, no dialogs library).
bool ShowPropertyPage(TTarqFiscalPrinter& control);

// The property page object of the class factory: given the control it edits, it shows the page.
class TTarqFiscalPrinterMainPPage : public Dispatchable {
public:
    static constexpr std::string_view kInterfaceName = "TTarqFiscalPrinterMainPPage";
    const InterfaceInfo& interfaceInfo() const override;
    std::string errorSource() const override;

    // E_INVALIDARG unless the object is a TarqFiscalPrinter control.
    void SetObjects(const Ref<Dispatchable>& Control);
    // Shows the page on the control; true when the user applied. E_UNEXPECTED without control.
    bool Show();

private:
    Ref<TTarqFiscalPrinter> FControl;
};

}  // namespace tarq
