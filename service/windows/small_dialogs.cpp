/*
 * Builds the program's small dialogs with Polish captions, each made at least as wide as its title
 * by fitTitle. showMessageBox wraps QMessageBox in the same way. The document type dialog, the
 * list dialog and the hub form each show themselves modally and report what was chosen or typed.
 * The port dialog moves values between four combo boxes and a LineSettings. The about box and the
 * start-up screen both show the drawn banner at the widget's pixel ratio.
 */
#include "service/windows/small_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "service/windows/help.h"
#include "service/windows/pictures.h"
#include "service/windows/window_logic.h"

using tarq::serial::LineSettings;
using tarq::serial::TLumoCommBaudRate;
using tarq::serial::TLumoCommParity;
using tarq::serial::TLumoCommStopBits;
using tarq::serial::baudRateValue;
using tarq::serial::cbr110;
using tarq::serial::cbr256000;

namespace tarq::windows {
namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

QPushButton* button(QDialogButtonBox* box, const char* caption, QDialogButtonBox::ButtonRole role) {
    return box->addButton(u(caption), role);
}

// "OK" (the default) and "Anuluj" at the foot of a dialog, accepting and rejecting it.
void addOkCancel(QDialog& dialog, QBoxLayout& layout) {
    // The OK button is the default, so Enter accepts. The box is connected to the dialog's own
    // accept and reject, so subclasses that override these still run their own versions.
    auto* buttons = new QDialogButtonBox;
    button(buttons, "OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    button(buttons, "Anuluj", QDialogButtonBox::RejectRole);
    layout.addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
}

}  // namespace

void fitTitle(QWidget& window) {
    // The width needed is the title's width in the window font plus kTitleBarButtons. For example,
    // a title 150 pixels wide needs 250.
    const int needed =
        window.fontMetrics().horizontalAdvance(window.windowTitle()) + kTitleBarButtons;
    // A layout that sizes its window itself (message and input boxes) gets a spacer row.
    auto* spacer = new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // QMessageBox lays out on a QGridLayout, so the spacer goes into a new last row spanning every
    // column. That way it widens the grid without shifting any existing cell.
    if (auto* grid = qobject_cast<QGridLayout*>(window.layout()))
        grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
    else if (QLayout* layout = window.layout())
        layout->addItem(spacer);
    else
        delete spacer;
    // std::max keeps any larger minimum width the window already had.
    window.setMinimumWidth(std::max(window.minimumWidth(), needed));
}

QMessageBox::StandardButton showMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                           const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, title, text, buttons, parent);
    // NoButton leaves QMessageBox to choose its own default button.
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    fitTitle(box);
    // exec returns the pressed standard button's value, which the cast gives back as the enum.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

TDocTypesDlg::TDocTypesDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("DocTypesDlg");
    setWindowTitle(u("Typy dokumentów"));
    setHelpContext(this, kHelpDocTypes);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u("Otwórz jako :")));
    list_ = new QListWidget;
    list_->addItems({u("Paragon"), u("Paragon apteczny"), u("Faktura")});
    // This makes the list at least four rows tall, so all three entries show without scrolling.
    list_->setMinimumHeight(list_->sizeHintForRow(0) * 4);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox;
    auto* cancel = button(buttons, "Anuluj", QDialogButtonBox::RejectRole);
    // OK has its auto-default turned off and Anuluj is made the default, so Enter rejects the
    // dialog. A double-click on an entry is the quick way to accept.
    button(buttons, "OK", QDialogButtonBox::AcceptRole)->setAutoDefault(false);
    cancel->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TDocTypesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TDocTypesDlg::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &TDocTypesDlg::accept);
    fitTitle(*this);
}

int TDocTypesDlg::choose() {
    // choice_ is reset before showing, so an earlier choice cannot leak into this one when the
    // dialog closes another way.
    choice_ = 0;
    exec();
    return choice_;
}

void TDocTypesDlg::accept() {
    // The value is the row plus one, so row 0 gives 1 and row 2 gives 3. OK with no selected
    // current item gives 0, the same as cancelling.
    choice_ =
        list_->currentItem() && list_->currentItem()->isSelected() ? list_->currentRow() + 1 : 0;
    QDialog::accept();
}

void TDocTypesDlg::reject() {
    choice_ = 0;
    QDialog::reject();
}

// It is made as a Qt::Tool window and gets its title and width on each call to choose.
TListDialogForm::TListDialogForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName("ListDialogForm");
    setHelpContext(this, kHelpListDialog);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget;
    layout->addWidget(list_);
    auto* load = new QPushButton(u("&Wczytaj"));
    load->setDefault(true);
    layout->addWidget(load, 0, Qt::AlignRight);
    connect(load, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int TListDialogForm::choose(const QString& caption, const QStringList& lines) {
    setWindowTitle(caption);
    setMinimumWidth(fontMetrics().horizontalAdvance(caption) + kTitleBarButtons);
    list_->clear();
    list_->addItems(lines);
    // An empty list returns -1 without showing the dialog.
    if (lines.isEmpty()) return -1;
    // The first line is preselected, so pressing Wczytaj without clicking returns 0.
    list_->setCurrentRow(0);
    return exec() == QDialog::Accepted ? list_->currentRow() : -1;
}

TTarqCommHubPropForm::TTarqCommHubPropForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TarqCommHubPropForm");
    setWindowTitle(u("TarqCommHub - właściwości"));
    setHelpContext(this, kHelpHubProperties);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    number_ = new QLineEdit;
    // The mask "99" limits the read-only channel number to two digits.
    number_->setInputMask("99");
    number_->setReadOnly(true);
    number_->setMaximumWidth(40);
    name_ = new QLineEdit;
    name_->setReadOnly(true);
    master_ = new QLineEdit;
    master_->setReadOnly(true);
    form->addRow(u("Numer kanału:"), number_);
    form->addRow(u("Nazwa kanału:"), name_);
    form->addRow(u("Połączony jako Master:"), master_);
    layout->addLayout(form);
    auto* group = new QGroupBox(u(" Timeout "));
    auto* times = new QFormLayout(group);
    standard_ = new QLineEdit("10000");
    test_ = new QLineEdit("60000");
    for (auto* field : {standard_, test_}) {
        // Each time-out accepts up to six digits through the mask. standardTimeout and testTimeout
        // return the text trimmed, so spaces around the digits do not reach the caller.
        field->setInputMask("999999");
        field->setMaximumWidth(80);
    }
    standard_->setText("10000");
    test_->setText("60000");
    times->addRow(u("Standardowy:"), standard_);
    times->addRow(u("Podczas testów:"), test_);
    layout->addWidget(group);
    addOkCancel(*this, *layout);
    fitTitle(*this);
}

bool TTarqCommHubPropForm::showFor(int protocolVersion) {
    // Only protocol version 2 selects channel 3 and its name. Every other value shows channel 1.
    const bool taxi = protocolVersion == 2;
    number_->setText(taxi ? "3" : "1");
    name_->setText(taxi ? "RFT-RFP" : "Channel 1");
    master_->setText("Druvex Pl");
    return exec() == QDialog::Accepted;
}

QString TTarqCommHubPropForm::standardTimeout() const {
    return standard_->text().trimmed();
}
QString TTarqCommHubPropForm::testTimeout() const {
    return test_->text().trimmed();
}

TPortSettingsDlg::TPortSettingsDlg(const QString& portName, QWidget* parent) : QDialog(parent) {
    setObjectName("PortSettingsDlg");
    setWindowTitle(u("Właściwości portu ") + portName);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    SpeedCB = new QComboBox;
    // The loop casts each integer from cbr110 through cbr256000 to the enum. The item's text is
    // the speed in bits per second, and its data holds the enum value that setSettings and
    // settings use.
    for (int rate = cbr110; rate <= cbr256000; ++rate)
        SpeedCB->addItem(QString::number(baudRateValue(static_cast<TLumoCommBaudRate>(rate))),
                         rate);
    DataBitsCB = new QComboBox;
    for (int bits = 4; bits <= 8; ++bits)
        DataBitsCB->addItem(QString::number(bits), bits);
    ParityCB = new QComboBox;
    // Parity and stop bits are stored by position, so each box's index is cast directly to or from
    // the enum. The order of the items must follow the enum's order.
    ParityCB->addItems(
        {u("Brak"), u("Nieparzystość"), u("Parzystość"), u("Znacznik"), u("Odstęp")});
    StopBitsCB = new QComboBox;
    StopBitsCB->addItems({"1", "1,5", "2"});
    form->addRow(u("&Bity na sekundę:"), SpeedCB);
    form->addRow(u("Bi&ty danych:"), DataBitsCB);
    form->addRow(u("&Parzystość:"), ParityCB);
    form->addRow(u("Bity &stopu:"), StopBitsCB);
    layout->addLayout(form);
    addOkCancel(*this, *layout);
    fitTitle(*this);
}

void TPortSettingsDlg::setSettings(const LineSettings& settings) {
    // findData gives -1 for a value that is not listed, which leaves that box with no current
    // item.
    SpeedCB->setCurrentIndex(SpeedCB->findData(static_cast<int>(settings.baudRate)));
    DataBitsCB->setCurrentIndex(DataBitsCB->findData(settings.dataBits));
    ParityCB->setCurrentIndex(static_cast<int>(settings.parity));
    StopBitsCB->setCurrentIndex(static_cast<int>(settings.stopBits));
}

LineSettings TPortSettingsDlg::settings(LineSettings base) const {
    // A box with no current item keeps base's value. For example, a speed missing from the list
    // leaves base.baudRate as it was passed.
    if (SpeedCB->currentIndex() >= 0)
        base.baudRate = static_cast<TLumoCommBaudRate>(SpeedCB->currentData().toInt());
    if (DataBitsCB->currentIndex() >= 0) base.dataBits = DataBitsCB->currentData().toInt();
    if (ParityCB->currentIndex() >= 0)
        base.parity = static_cast<TLumoCommParity>(ParityCB->currentIndex());
    if (StopBitsCB->currentIndex() >= 0)
        base.stopBits = static_cast<TLumoCommStopBits>(StopBitsCB->currentIndex());
    return base;
}

TAboutDlg::TAboutDlg(const QString& mainCaption, QWidget* parent) : QDialog(parent) {
    setObjectName("AboutDlg");
    setWindowTitle(u("O programie..."));
    setMinimumSize(288, 198);
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel;
    // The banner is drawn at this widget's device pixel ratio, so it stays sharp on dense screens.
    picture->setPixmap(bannerPicture(devicePixelRatioF()));
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    auto* title = new QLabel(u("Diagnostyka drukarek fiskalnych"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setItalic(true);
    title->setFont(bold);
    title->setStyleSheet("color: blue");
    layout->addWidget(title, 0, Qt::AlignHCenter);
    version_ =
        new QLabel(u("Program serwisowy. ") +
                   QString::fromStdString(versionTextFromCaption(mainCaption.toStdString())));
    version_->setObjectName("VersionLabel");
    layout->addWidget(version_, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(u("Obsługa drukarek przez port szeregowy i TarqCommHub.")), 0,
                      Qt::AlignHCenter);
    layout->addWidget(new QLabel(u("Drukarka wirtualna: fpsim.")), 0, Qt::AlignHCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

QString TAboutDlg::versionLine() const {
    return version_->text();
}

TSplashForm::TSplashForm()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel;
    picture->setPixmap(bannerPicture(devicePixelRatioF()));
    layout->addWidget(picture);
    // The fixed size equals the banner's logical size, so the frameless window shows exactly the
    // picture.
    setFixedSize(252, 62);
    // The window is centred in the primary screen's available area. With no primary screen it
    // stays where Qt puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

}  // namespace tarq::windows
