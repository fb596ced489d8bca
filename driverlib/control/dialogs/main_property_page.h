#pragma once
// The window of TTarqFiscalPrinterMainPPage: driver, port name, port configuration and the open
// state of the control, applied with Apply or OK.
#include <QDialog>
#include <functional>

#include "driverlib/control/property_page_values.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;

namespace tarq::dialogs {

class TTarqFiscalPrinterMainPPage : public QDialog {
public:
    explicit TTarqFiscalPrinterMainPPage(QWidget* parent = nullptr);

    // Shows the values: the driver list refilled, the matching entries selected (an empty text
    // is an empty selection).
    void UpdatePropertyPage(const TPropertyPageValues& values);
    // What the page holds now.
    TPropertyPageValues Values() const;

    // Runs with the page's values on Apply and on OK.
    std::function<void(const TPropertyPageValues&)> OnApply;
    bool Applied() const { return FApplied; }

    QComboBox* DriverCbx;
    QComboBox* PortNameCbx;
    QLineEdit* PortConfigEdt;
    QCheckBox* ActiveChb;
    QDialogButtonBox* Buttons;

private:
    void Apply();
    bool FApplied = false;
};

}  // namespace tarq::dialogs
