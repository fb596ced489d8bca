/*
 * Builds the property page as a modal dialog with an editable driver list, an editable port list
 * preset to serial and parallel ports, a port configuration line and an Active box.
 * UpdatePropertyPage loads a TPropertyPageValues into the widgets, and Values reads them back.
 * Apply runs from the Apply button, and from OK before the page is accepted. It passes the current
 * values to OnApply and marks the page as applied. Cancel only rejects the dialog.
 */
#include "driverlib/control/dialogs/main_property_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarq::dialogs {
namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QComboBox* editableCombo(const char* name) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(true);
    // With NoInsert, a typed name that is not in the list adds no item. The typed text is still
    // read back through currentText.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(18);
    return combo;
}

void select(QComboBox* combo, const std::string& value) {
    // An empty value gives index -1 and clears the selection. A value that is not in the list,
    // such as "COM9", also gives -1 and is then shown as edit text.
    const int index = value.empty() ? -1 : combo->findText(text(value));
    combo->setCurrentIndex(index);
    if (index < 0) combo->setEditText(text(value));
}

}  // namespace

TTarqFiscalPrinterMainPPage::TTarqFiscalPrinterMainPPage(QWidget* parent) : QDialog(parent) {
    setWindowTitle(kPropertyPageCaption);
    DriverCbx = editableCombo("DriverCbx");
    PortNameCbx = editableCombo("PortNameCbx");
    for (const char* port : {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "LPT1",
                             "LPT2", "LPT3", "LPT4"})
        PortNameCbx->addItem(port);
    // The page starts on COM1 until UpdatePropertyPage selects something else.
    PortNameCbx->setCurrentIndex(0);  // "COM1"
    PortConfigEdt = new QLineEdit;
    PortConfigEdt->setObjectName("PortConfigEdt");
    PortConfigEdt->setMinimumWidth(360);
    ActiveChb = new QCheckBox("Active");
    ActiveChb->setObjectName("ActiveChb");

    auto* form = new QFormLayout;
    form->addRow(new QLabel("Driver"), DriverCbx);
    form->addRow(new QLabel("Port Name "), PortNameCbx);
    form->addRow(new QLabel("Port configuration"), PortConfigEdt);
    form->addRow(QString(), ActiveChb);

    // Apply leaves the page open, OK applies and then closes, and Cancel closes without another
    // apply.
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                   QDialogButtonBox::Apply);
    connect(Buttons, &QDialogButtonBox::accepted, this, [this] {
        Apply();
        accept();
    });
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            [this] { Apply(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TTarqFiscalPrinterMainPPage::UpdatePropertyPage(const TPropertyPageValues& values) {
    // The driver list is replaced on every update. The port list keeps the fixed set from the
    // constructor, because values.Ports is not read here.
    DriverCbx->clear();
    for (const std::string& name : values.Drivers)
        DriverCbx->addItem(text(name));
    select(DriverCbx, values.Driver);
    select(PortNameCbx, values.Port);
    PortConfigEdt->setText(text(values.PortConfig));
    // setText leaves the cursor at the end, so a long configuration string would otherwise show
    // scrolled to its tail.
    PortConfigEdt->setCursorPosition(0);  // the string from its start
    ActiveChb->setChecked(values.Active);
}

TPropertyPageValues TTarqFiscalPrinterMainPPage::Values() const {
    TPropertyPageValues values;
    for (int i = 0; i < DriverCbx->count(); ++i)
        values.Drivers.push_back(DriverCbx->itemText(i).toStdString());
    // currentText is the edit text, so a driver name typed by hand comes back exactly as typed.
    values.Driver = DriverCbx->currentText().toStdString();
    for (int i = 0; i < PortNameCbx->count(); ++i)
        values.Ports.push_back(PortNameCbx->itemText(i).toStdString());
    values.Port = PortNameCbx->currentText().toStdString();
    values.PortConfig = PortConfigEdt->text().toStdString();
    values.Active = ActiveChb->isChecked();
    return values;
}

void TTarqFiscalPrinterMainPPage::Apply() {
    // FApplied is set even when no OnApply is installed, so Applied reports whether Apply or OK
    // was used.
    if (OnApply) OnApply(Values());
    FApplied = true;
}

}  // namespace tarq::dialogs
