#pragma once
// TTarqFiscalPrinterAbout: the control's about box with its picture, name and version.
#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace tarq::dialogs {

inline constexpr const char* kAboutVersionLabel = "Fiscal Printer Driver v. ";

class TTarqFiscalPrinterAbout : public QDialog {
public:
    // An empty version leaves the version label as designed.
    explicit TTarqFiscalPrinterAbout(const std::string& version, QWidget* parent = nullptr);

    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QPushButton* OKButton;
};

// Places the dialog in the middle of its screen.
void CentreOnScreen(QDialog& dialog);

}  // namespace tarq::dialogs
