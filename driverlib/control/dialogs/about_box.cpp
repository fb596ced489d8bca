/*
 * Builds the about dialog in code. A drawn 64-pixel picture sits beside the bold product name and
 * the version line, and a centred OK button accepts the dialog. The outer layout fixes the dialog
 * to its content size, and CentreOnScreen then places it in the middle of the screen's available
 * area.
 */
#include "driverlib/control/dialogs/about_box.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "driverlib/control/dialogs/control_picture.h"

namespace tarq::dialogs {

TTarqFiscalPrinterAbout::TTarqFiscalPrinterAbout(const std::string& version, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("About");
    // A dialog border: fixed size, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    ProgramIcon = new QLabel;
    ProgramIcon->setObjectName("ProgramIcon");
    // The picture is drawn at the same 64 pixels the label is fixed to, so it is not scaled again.
    ProgramIcon->setPixmap(ControlPicture(64));
    ProgramIcon->setFixedSize(64, 64);

    ProductName = new QLabel("TarqFiscalPrinter ActiveX Control");
    ProductName->setObjectName("ProductName");
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);

    Version = new QLabel(kAboutVersionLabel);
    Version->setObjectName("Version");
    // For version "1.2" the label reads kAboutVersionLabel followed by "1.2". An empty version
    // leaves the bare label.
    if (!version.empty()) Version->setText(kAboutVersionLabel + QString::fromStdString(version));

    OKButton = new QPushButton("OK");
    OKButton->setObjectName("OKButton");
    // As the default button, it lets Enter close the dialog through accept.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(ProductName);
    texts->addWidget(Version);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(ProgramIcon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // SetFixedSize keeps the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CentreOnScreen(QDialog& dialog) {
    // The dialog is adjusted first so that the size used for centring is the laid-out size, not
    // the initial default.
    dialog.adjustSize();
    // A dialog that is not yet shown may have no screen, so the primary screen is used. With
    // neither, the dialog stays where it is.
    QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    dialog.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, dialog.size(),
                                           screen->availableGeometry()));
}

}  // namespace tarq::dialogs
