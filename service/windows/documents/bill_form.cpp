/*
 * Edits a receipt document held in receipt_: build creates the widgets, and showReceipt and
 * showPayments copy the model into them. Each user edit is written straight back into the model.
 * The showing_ flag is set while the form fills widgets, so the change signals fired by that
 * filling do not write back. Loading, saving, printing and database checks hand receipt_ and the
 * current settings to the documents layer.
 */
#include "service/windows/documents/bill_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "service/documents/document_files.h"
#include "service/documents/print_plan.h"
#include "service/engine/kr270.h"
#include "service/windows/documents/lines_table.h"
#include "service/windows/main_form.h"

namespace tarq::windows {
using documents::ReceiptDocument;

// Uses the receipt document's untitled name.
TBillForm::TBillForm(TMainForm& main) : TBillForm(main, ReceiptDocument::kUntitledName) {}

TBillForm::TBillForm(TMainForm& main, const char* untitledName)
    : TDocumentForm(main, utf8(untitledName), utf8("Pliki paragonów (*.par);;Wszystkie pliki (*)"),
                    "par"),
      receipt_(main.engine().PrinterVersion()) {
    setObjectName("BillForm");
    // build must run before showReceipt, which writes into the widgets that build creates.
    build();
    showReceipt();
}

void TBillForm::build() {
    auto* layout = new QVBoxLayout(this);
    extra_ = new QGridLayout;
    layout->addLayout(extra_);

    layout->addWidget(
        makeLines(receipt_.lines, ReceiptDocument::lineTitles(), {139, 52, 25, 51, 53}), 1);
    connect(LinesSG, &LinesTable::characterTestGesture, this, [this] {
        // The lines table is refreshed only when filling the character test changed the lines.
        if (receipt_.fillCharacterTest()) LinesSG->refresh();
    });

    QHBoxLayout* buttons = makeLineButtons();
    TotalLB = new QLabel;
    TotalLB->setObjectName("TotalLB");
    QFont bold = TotalLB->font();
    bold.setBold(true);
    TotalLB->setFont(bold);
    buttons->addWidget(new QLabel(utf8("Razem : ")));
    buttons->addWidget(TotalLB);
    layout->addLayout(buttons);

    auto* closing = new QHBoxLayout;
    // The payment forms list must have at least lastPaymentRow entries, because row indexes it
    // directly.
    const int paymentRows = receipt_.lastPaymentRow();
    const auto titles = receipt_.paymentTitles();
    PaymentsSG = new QTableWidget(paymentRows, static_cast<int>(titles.size()));
    PaymentsSG->setObjectName("PaymentsSG");
    PaymentsSG->setHorizontalHeaderLabels(fromModel(titles));
    PaymentsSG->verticalHeader()->setVisible(false);
    PaymentsSG->setTabKeyNavigation(false);
    PaymentsSG->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    const auto forms = receipt_.paymentForms();
    for (int row = 0; row < paymentRows; ++row) {
        auto* label = new QTableWidgetItem(fromModel(forms[static_cast<std::size_t>(row)]));
        // Enabled only, so the form names can be neither edited nor selected.
        label->setFlags(Qt::ItemIsEnabled);
        PaymentsSG->setItem(row, 0, label);
    }
    // Each column as wide as its widest text with a blank on either side; the name column
    // takes the rest.
    PaymentsSG->resizeColumnsToContents();
    // This is one space on each side; for example, a 60 px text with 4 px spaces gives a 68 px
    // column.
    const int blank = 2 * fontMetrics().horizontalAdvance(' ');
    for (int column = 0; column < PaymentsSG->columnCount(); ++column)
        PaymentsSG->setColumnWidth(column, PaymentsSG->columnWidth(column) + blank);
    // The amount column is kept at least as wide as a ten-character amount even when its contents
    // are narrower.
    PaymentsSG->setColumnWidth(ReceiptDocument::AmountColumn,
                               std::max(PaymentsSG->columnWidth(ReceiptDocument::AmountColumn),
                                        fontMetrics().horizontalAdvance("0000000,00")));
    PaymentsSG->horizontalHeader()->setSectionResizeMode(ReceiptDocument::PaymentNameColumn,
                                                         QHeaderView::Stretch);
    PaymentsSG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PaymentsSG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The header, every row and the frame on both sides fit exactly, so with scroll bars off no
    // payment row is hidden.
    PaymentsSG->setFixedHeight(PaymentsSG->horizontalHeader()->sizeHint().height() +
                               paymentRows * PaymentsSG->verticalHeader()->defaultSectionSize() +
                               2 * PaymentsSG->frameWidth());
    PaymentsSG->setMinimumWidth(PaymentsSG->columnWidth(0) +
                                PaymentsSG->columnWidth(ReceiptDocument::AmountColumn) + 120);
    // This also fires on setText in showPayments; showing_ blocks that. Grid rows are 0-based and
    // the model's payment rows are 1-based, hence row + 1.
    connect(PaymentsSG, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (showing_ || column == 0) return;
        receipt_.setPayment(row + 1, column, toModel(PaymentsSG->item(row, column)->text()));
    });
    closing->addWidget(PaymentsSG, 1, Qt::AlignTop);

    auto* fields = closing_ = new QFormLayout;
    DiscountLB = new QLabel(utf8("Rabat (do całości) %"));
    DiscountED = new QLineEdit;
    DiscountED->setObjectName("DiscountED");
    fields->addRow(DiscountLB, DiscountED);
    CopiesED = new QLineEdit;
    CopiesED->setObjectName("CopiesED");
    CopiesED->setMaxLength(3);
    fields->addRow(utf8("Ilość kopii :"), CopiesED);
    CashierED = new QLineEdit;
    CashierED->setObjectName("CashierED");
    fields->addRow(utf8("Kasjer :"), CashierED);
    ShortSummaryCB = new QCheckBox(utf8("Podsumowanie skrócone"));
    fields->addRow(ShortSummaryCB);
    ReceiptTypeLB = new QLabel(utf8("Typ paragonu :"));
    ReceiptTypeCO = new QComboBox;
    ReceiptTypeCO->addItems(fromModel(receipt_.receiptTypes()));
    fields->addRow(ReceiptTypeLB, ReceiptTypeCO);
    EndTypeLB = new QLabel(utf8("Zakończenie :"));
    EndTypeCO = new QComboBox;
    EndTypeCO->addItems(fromModel(ReceiptDocument::endTypes()));
    fields->addRow(EndTypeLB, EndTypeCO);
    CloseVariantCO = new QComboBox;
    CloseVariantCO->setObjectName("CloseVariantCO");
    CloseVariantCO->addItems(fromModel(receipt_.closingVariants()));
    fields->addRow(utf8("Akceptacja :"), CloseVariantCO);
    closing->addLayout(fields, 1);
    layout->addLayout(closing);

    FooterLB = new QLabel(utf8("Linie dodatkowe :"));
    FooterME = new QPlainTextEdit;
    FooterME->setObjectName("FooterME");
    FooterME->setFixedHeight(fontMetrics().height() * 4 + 10);
    layout->addWidget(FooterLB);
    layout->addWidget(FooterME);

    // The wrapper runs the setter only when the change came from the user; apply is captured by
    // value, so each connection owns its own setter.
    const auto edited = [this](auto apply) {
        return [this, apply](auto&&... value) {
            if (!showing_) apply(value...);
        };
    };
    connect(DiscountED, &QLineEdit::textChanged, this,
            edited([this](const QString& t) { receipt_.discount = toModel(t); }));
    connect(CopiesED, &QLineEdit::textChanged, this,
            edited([this](const QString& t) { receipt_.copies = toModel(t); }));
    connect(CashierED, &QLineEdit::textChanged, this,
            edited([this](const QString& t) { receipt_.cashier = toModel(t); }));
    connect(ShortSummaryCB, &QCheckBox::toggled, this,
            edited([this](bool on) { receipt_.shortSummary = on; }));
    connect(ReceiptTypeCO, &QComboBox::currentIndexChanged, this,
            edited([this](int i) { receipt_.receiptType = std::max(i, 0); }));
    connect(EndTypeCO, &QComboBox::currentIndexChanged, this,
            edited([this](int i) { receipt_.endType = std::max(i, 0); }));
    connect(CloseVariantCO, &QComboBox::currentIndexChanged, this,
            edited([this](int i) { receipt_.closingVariant = std::max(i, 0); }));
    connect(FooterME, &QPlainTextEdit::textChanged, this,
            edited([this] { receipt_.footer = linesOf(FooterME->toPlainText()); }));
    resize(720, 600);
}

void TBillForm::showReceipt() {
    // Set for the whole fill; it is cleared before showPayments, which sets and clears it again.
    showing_ = true;
    LinesSG->refresh();
    DiscountED->setText(fromModel(receipt_.discount));
    CopiesED->setText(fromModel(receipt_.copies));
    CashierED->setText(fromModel(receipt_.cashier));
    ShortSummaryCB->setChecked(receipt_.shortSummary);
    // A stored index the layout has no line for shows no line and is kept as it is.
    ReceiptTypeCO->setCurrentIndex(
        receipt_.receiptType < ReceiptTypeCO->count() ? receipt_.receiptType : -1);
    EndTypeCO->setCurrentIndex(receipt_.endType < EndTypeCO->count() ? receipt_.endType : -1);
    CloseVariantCO->setCurrentIndex(
        receipt_.closingVariant < CloseVariantCO->count() ? receipt_.closingVariant : -1);
    // The footer lines are joined with newlines here and split back by linesOf on edit.
    FooterME->setPlainText(fromModel(receipt_.footer).join('\n'));
    TotalLB->setText(fromModel(receipt_.totalText));
    showing_ = false;
    showPayments();
}

void TBillForm::showPayments() {
    showing_ = true;
    // Columns start at 1 because column 0 holds the fixed form names; items missing from a fresh
    // grid are created before their text is set.
    for (int row = 1; row <= receipt_.lastPaymentRow(); ++row) {
        for (int column = 1; column < PaymentsSG->columnCount(); ++column) {
            QTableWidgetItem* it = PaymentsSG->item(row - 1, column);
            if (!it) PaymentsSG->setItem(row - 1, column, it = new QTableWidgetItem);
            it->setText(fromModel(receipt_.payment(row, column)));
        }
    }
    showing_ = false;
}

void TBillForm::recalculate() {
    // The model recalculates and returns the total text, and the payments are shown again because
    // they may have changed.
    TotalLB->setText(fromModel(receipt_.recalculate(settings())));
    showPayments();
}

void TBillForm::applyPrinterVersion(int version) {
    // When the engine already has this version nothing is triggered; otherwise version 1 triggers
    // the SelectMKI action and every other value triggers SelectPLK.
    if (version == kr().PrinterVersion()) return;
    mainForm().action(version == 1 ? "SelectMKI" : "SelectPLK")->trigger();
}

void TBillForm::loadFromFile(const QString& path) {
    documents::DocumentSettings s = settings();
    // If loading throws, receipt_, the file name and the widgets keep their earlier state, because
    // the assignment never happens.
    receipt_ = documents::loadReceiptFile(path.toStdString(), receipt_.layoutVersion(), s);
    // The printer version left in s after loading is applied before the receipt is shown.
    applyPrinterVersion(s.printerVersion);
    setFileName(path);
    showReceipt();
}

void TBillForm::saveToFile() {
    documents::saveReceiptFile(receipt_, settings(), fileName().toStdString());
}

PrintOutcome TBillForm::print() {
    return printPlan(documents::receiptPrintPlan(receipt_, settings()));
}

void TBillForm::databaseCheck() {
    // The rate column tells the check which column of the lines holds the rates.
    runCalls(documents::databaseCheckCalls(receipt_.lines, ReceiptDocument::RateColumn), kr());
}

}  // namespace tarq::windows
