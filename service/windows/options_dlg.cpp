/*
 * Shows the program's settings in five tabs and moves them between the widgets, a values_ record
 * and the engine. toControls copies values_ into the widgets and fromControls copies them back.
 * model_.showStep and model_.okStep exchange values_ with the engine kr_, and each step is wrapped
 * in those two copies so that the widgets show what the model kept. A port choice acts at once: a
 * new printer port is selected in the engine, and a new PC2 port goes through model_.pc2Changed.
 * The onPortProperties and onErrorType handlers receive the properties clicks and the accepted
 * error type.
 */
#include "service/windows/options_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/text.h"
#include "service/engine/kr270.h"
#include "service/windows/help.h"

namespace tarq::windows {
namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}
// Unlike the operations pages' helper, this does no code-page conversion: the text is taken as
// UTF-8 bytes.
std::string s(const QString& text) {
    return text.toStdString();
}

// Items are added in order, so an item's position is the index stored in values_.
QComboBox* listBox(std::initializer_list<const char*> items) {
    auto* box = new QComboBox;
    for (const char* item : items)
        box->addItem(u(item));
    return box;
}

QWidget* inGroup(const char* caption, QWidget* content) {
    auto* group = new QGroupBox(u(caption));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

// Captions of the six error-handling radio buttons. The position of each is its button id and the
// errorType value it stands for.
constexpr const char* kErrorTypes[6] = {"Wyświetlanie komunikatów na wyświetlaczu",
                                        "Odczytywanie pełnych informacji",
                                        "Odczytywanie statusu",
                                        "Wyświetlanie komunikatów i odsyłanie kodu błędu",
                                        "Odsyłanie kodu błędu",
                                        "Odczytywanie statusu DLE + ENQ"};

}  // namespace

TOptionsDlg::TOptionsDlg(engine::TKR270& kr, std::vector<std::string> ports, QWidget* parent)
    : QDialog(parent), kr_(kr), model_(std::move(ports)) {
    setObjectName("OptionsDlg");
    setWindowTitle(u("Ustawienia programu"));
    setHelpContext(this, kHelpOptions);
    kr_.CharacterSet = 3;
    auto* layout = new QVBoxLayout(this);
    Pages = new QTabWidget;
    Pages->addTab(communicationPage(), u("Komunikacja"));
    Pages->addTab(errorsPage(), u("Błędy"));
    Pages->addTab(receiptPage(), u("Paragon"));
    Pages->addTab(optionalPage(), u("Dane opcjonalne"));
    Pages->addTab(protocolsPage(), u("Protokoły"));
    layout->addWidget(Pages);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(u("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(u("Anuluj"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TOptionsDlg::reject);

    // Ports are filled in only here, after communicationPage has created both boxes. Both lists
    // get every port in the same order.
    for (const auto& port : model_.ports())
        for (auto* box : {PortCB, PC2PortCB})
            box->addItem(QString::fromStdString(port));
    // Allows as many visible lines as there are ports, so the printer list opens without
    // scrolling.
    PortCB->setMaxVisibleItems(static_cast<int>(model_.ports().size()));
    // The prefix field and its label only carry values_.commandPrefix through the copies; they
    // stay hidden and disabled.
    PrefixEd->hide();
    PrefixEd->setEnabled(false);
    PrefixLb->hide();
    PrefixLb->setEnabled(false);
    // First values into the engine: every list at its first line, error type 0, then the show
    // and OK steps.
    values_.charset = 3;
    // values_.charset 3 puts CharsetCB on its fourth line when the widgets are filled.
    toControls();
    showStep();
    fromControls();
    // The OK step runs once here, so the engine holds the dialog's values before the dialog is
    // first shown.
    model_.okStep(values_, kr_);
    toControls();
}

QWidget* TOptionsDlg::communicationPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    PortCB = new QComboBox;
    PC2PortCB = new QComboBox;
    for (auto* box : {PortCB, PC2PortCB}) {
        box->setEditable(true);
        box->setMinimumWidth(160);
    }
    PortPropBt = new QPushButton(u("Właściwości"));
    PC2PropBt = new QPushButton(u("Właściwości"));
    PC2PropBt->setEnabled(false);
    // Enter in a port field applies the port and closes with OK; it opens no properties.
    for (auto* b : {PortPropBt, PC2PropBt})
        b->setAutoDefault(false);
    PrefixLb = new QLabel(u("Parametr ignorowany"));
    PrefixEd = new QLineEdit;
    grid->addWidget(new QLabel(u("Port")), 0, 0);
    grid->addWidget(PortCB, 0, 1);
    grid->addWidget(PortPropBt, 0, 2);
    grid->addWidget(new QLabel(u("PC2")), 1, 0);
    grid->addWidget(PC2PortCB, 1, 1);
    grid->addWidget(PC2PropBt, 1, 2);
    grid->addWidget(PrefixLb, 2, 0);
    grid->addWidget(PrefixEd, 2, 1);
    grid->setRowStretch(3, 1);
    // A line chosen, or a typed name once the field is left: not every keystroke opens a port.
    connect(PortCB, &QComboBox::textActivated, this, &TOptionsDlg::printerPortChanged);
    connect(PortCB->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { printerPortChanged(PortCB->currentText()); });
    connect(PC2PortCB, &QComboBox::textActivated, this, &TOptionsDlg::pc2PortChanged);
    connect(PC2PortCB->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { pc2PortChanged(PC2PortCB->currentText()); });
    // The flag tells the handler which port is meant: false for the printer, true for PC2. Nothing
    // happens when no handler is set.
    connect(PortPropBt, &QPushButton::clicked, this, [this] {
        if (onPortProperties) onPortProperties(false);
    });
    connect(PC2PropBt, &QPushButton::clicked, this, [this] {
        if (onPortProperties) onPortProperties(true);
    });
    return page;
}

QWidget* TOptionsDlg::errorsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(u(" Typ obsługi "));
    auto* radios = new QVBoxLayout(group);
    // The group is exclusive, and ids 0 to 5 match ErrorType's indices and values_.errorType.
    auto* buttons = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        ErrorType[i] = new QRadioButton(u(kErrorTypes[i]));
        buttons->addButton(ErrorType[i], i);
        radios->addWidget(ErrorType[i]);
    }
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

QWidget* TOptionsDlg::receiptPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    DiscountCB = listBox({"Brutto = Brutto (do 1gr) – [(Rabat / 100) · Brutto (do 1gr)] (do 1gr)",
                          "Brutto = [(1 – Rabat / 100) · Brutto (do 1gr)] (do 1gr)"});
    DepositCB = listBox({"Zgodny z protokołem PosNet (Cena = Kwota / Ilość)",
                         "Zgodny z drukarkami PosNet (Cena = Kwota, Ilość = 1)"});
    layout->addWidget(inGroup(" Sposób obliczania rabatów procentowych w paragonie ", DiscountCB));
    layout->addWidget(inGroup("Sposób obliczania ceny opakowań zwrotnych", DepositCB));
    MeasureCB = new QCheckBox(u("Pomiar czasu drukowania paragonu"));
    layout->addWidget(MeasureCB);
    layout->addStretch();
    return page;
}

QWidget* TOptionsDlg::optionalPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    CashNameEd = new QLineEdit;
    // Caps on typed length: 8 characters for the cash name, 32 for the cashier's name.
    CashNameEd->setMaxLength(8);
    CashierNameEd = new QLineEdit;
    CashierNameEd->setMaxLength(32);
    form->addRow(u("Nazwa kasy"), CashNameEd);
    form->addRow(u("Nazwa kasjera"), CashierNameEd);
    layout->addLayout(form);
    OptionalCB = new QCheckBox(u("Dane opcjonalne mają być użyte"));
    layout->addWidget(OptionalCB);
    layout->addStretch();
    return page;
}

QWidget* TOptionsDlg::protocolsPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    ProtocolCB = listBox({"POSNET", "HUGIN SVEDA", "RAVELIN TAXI"});
    CharsetCB = listBox({"WINDOWS", "IBM LATIN 2", "ISO LATIN", "MAZOVIA"});
    form->addRow(u("Wersja protokolu"), ProtocolCB);
    form->addRow(u("Standard polskich znaków"), CharsetCB);
    return page;
}

void TOptionsDlg::toControls() {
    // Both port combo boxes emit nothing while their texts are set.
    const QSignalBlocker a(PortCB), b(PC2PortCB);
    PortCB->setEditText(QString::fromStdString(values_.port));
    PC2PortCB->setEditText(QString::fromStdString(values_.pc2Port));
    PrefixEd->setText(QString::fromStdString(values_.commandPrefix));
    // values_.errorType must be between 0 and 5, because it indexes the six radio buttons
    // directly.
    ErrorType[values_.errorType]->setChecked(true);
    DiscountCB->setCurrentIndex(values_.discount);
    DepositCB->setCurrentIndex(values_.deposit);
    MeasureCB->setChecked(values_.measurePrintTime);
    CashNameEd->setText(QString::fromStdString(values_.cashName));
    CashierNameEd->setText(QString::fromStdString(values_.cashierName));
    OptionalCB->setChecked(values_.useOptional);
    ProtocolCB->setCurrentIndex(values_.protocol);
    CharsetCB->setCurrentIndex(values_.charset);
}

void TOptionsDlg::fromControls() {
    values_.port = s(PortCB->currentText());
    values_.pc2Port = s(PC2PortCB->currentText());
    values_.commandPrefix = s(PrefixEd->text());
    // When no radio button is checked, errorType keeps its earlier value.
    for (int i = 0; i < 6; ++i)
        if (ErrorType[i]->isChecked()) values_.errorType = i;
    values_.discount = DiscountCB->currentIndex();
    values_.deposit = DepositCB->currentIndex();
    values_.measurePrintTime = MeasureCB->isChecked();
    values_.cashName = s(CashNameEd->text());
    values_.cashierName = s(CashierNameEd->text());
    values_.useOptional = OptionalCB->isChecked();
    values_.protocol = ProtocolCB->currentIndex();
    values_.charset = CharsetCB->currentIndex();
}

// Copies the widgets into values_, runs the model's show step with the engine, then copies back,
// so the widgets show the values the step left.
void TOptionsDlg::showStep() {
    fromControls();
    model_.showStep(values_, kr_);
    toControls();
}

bool TOptionsDlg::execOnPage(int page) {
    Pages->setCurrentIndex(page);
    // Values are refreshed from the engine before each showing, so the dialog opens on the current
    // state.
    showStep();
    return exec() == QDialog::Accepted;
}

void TOptionsDlg::accept() {
    fromControls();
    model_.okStep(values_, kr_);
    // After the OK step, the chosen error type goes to onErrorType when a handler is set.
    if (onErrorType) onErrorType(values_.errorType);
    // Copies values_ back before closing, so the widgets hold what okStep kept for the next
    // showing.
    toControls();
    QDialog::accept();
}

void TOptionsDlg::printerPortChanged(const QString& text) {
    // The port in force already (a field left twice, a line chosen again) is not tried again.
    if (!isVisible() || sameName(s(text), kr_.PortName())) return;
    kr_.SelectPort(s(text));
    // A name the engine refused goes back to the port in force, so that OK does not try it
    // once more.
    if (!sameName(s(text), kr_.PortName())) {
        const QSignalBlocker quiet(PortCB);
        // The box gets the list line that matches the engine's port, or the engine's own name when
        // no line matches.
        const std::string line = matchPort(model_.ports(), kr_.PortName());
        PortCB->setEditText(QString::fromStdString(line.empty() ? kr_.PortName() : line));
    }
}

void TOptionsDlg::pc2PortChanged(const QString& text) {
    if (!isVisible()) return;
    // The properties button is usable only when model_.pc2Changed returns true for the new name.
    PC2PropBt->setEnabled(model_.pc2Changed(s(text), kr_));
}

}  // namespace tarq::windows
