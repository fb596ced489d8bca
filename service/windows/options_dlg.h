#pragma once
// "Ustawienia programu": five pages over the engine's settings; the rules live in OptionsModel.
#include <QDialog>
#include <functional>

#include "service/windows/window_logic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tarq::windows {

class TOptionsDlg : public QDialog {
    Q_OBJECT
public:
    // Takes the engine's first values at once: character set 3, the creation and OK steps.
    TOptionsDlg(engine::TKR270& kr, std::vector<std::string> ports, QWidget* parent = nullptr);

    // Shows the dialog modally on page `page` (0 "Komunikacja"); true when closed with OK.
    bool execOnPage(int page);
    // The show step, for a showing by other means (tests).
    void showStep();
    // The operations panel's error-type group follows the dialog's choice (hook for the panel).
    std::function<void(int)> onErrorType;
    // "Właściwości" of the printer link (false) or of PC2 (true).
    std::function<void(bool)> onPortProperties;

    QTabWidget* Pages;
    QComboBox *PortCB, *PC2PortCB, *DiscountCB, *DepositCB, *ProtocolCB, *CharsetCB;
    QPushButton *PortPropBt, *PC2PropBt;
    QLineEdit *PrefixEd, *CashNameEd, *CashierNameEd;
    QLabel* PrefixLb;
    QRadioButton* ErrorType[6];
    QCheckBox *MeasureCB, *OptionalCB;

    void accept() override;

private:
    void toControls();
    void fromControls();
    void printerPortChanged(const QString& text);
    void pc2PortChanged(const QString& text);
    QWidget* communicationPage();
    QWidget* errorsPage();
    QWidget* receiptPage();
    QWidget* optionalPage();
    QWidget* protocolsPage();

    engine::TKR270& kr_;
    OptionsModel model_;
    OptionsValues values_;
};

}  // namespace tarq::windows
