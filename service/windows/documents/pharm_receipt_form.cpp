/*
 * Binds a pharmacy receipt window to one PharmacyDocument. The constructor builds the check box,
 * the lines grid, three fields and the footer memo, and connects each widget's change signal so
 * that it writes straight into the document. showDocument copies the document back into the
 * widgets with showing_ set, so those handlers skip the echo. Loading, recalculation, printing and
 * the database check all work on the same document_ member.
 */
#include "service/windows/documents/pharm_receipt_form.h"

#include <QAction>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "service/documents/document_files.h"
#include "service/documents/print_plan.h"
#include "service/engine/kr270.h"
#include "service/windows/documents/lines_table.h"

namespace tarq::windows {
using documents::PharmacyDocument;

TPharmReceiptForm::TPharmReceiptForm(TMainForm& main)
    : TDocumentForm(main, utf8(PharmacyDocument::kUntitledName),
                    utf8("Pliki paragonów aptecznych (*.apt);;Wszystkie pliki (*)"), "apt") {
    setObjectName("PharmReceiptForm");
    auto* layout = new QVBoxLayout(this);
    OnLineCB = new QCheckBox(utf8("Paragon ON-LINE"));
    layout->addWidget(OnLineCB);
    layout->addWidget(
        makeLines(document_.lines, PharmacyDocument::lineTitles(), {50, 39, 37, 50, 50, 50}), 1);
    layout->addLayout(makeLineButtons());

    auto* fields = new QFormLayout;
    PaymentED = new QLineEdit;
    PaymentED->setObjectName("PaymentED");
    CashierED = new QLineEdit;
    CashierED->setObjectName("CashierED");
    CopiesED = new QLineEdit;
    CopiesED->setObjectName("CopiesED");
    CopiesED->setMaxLength(2);
    fields->addRow(utf8("Wpłata [zł] :"), PaymentED);
    fields->addRow(utf8("Kasjer :"), CashierED);
    fields->addRow(utf8("Ilość kopii :"), CopiesED);
    layout->addLayout(fields);
    layout->addWidget(new QLabel(utf8("Linie dodatkowe :")));
    FooterME = new QPlainTextEdit;
    FooterME->setObjectName("FooterME");
    FooterME->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Room for four lines measured with the window's font, plus 10 pixels.
    FooterME->setFixedHeight(fontMetrics().height() * 4 + 10);
    layout->addWidget(FooterME);

    connect(OnLineCB, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) document_.online = on;
    });
    // Binds one edit to one string member of PharmacyDocument through a member pointer, so the
    // three fields share one handler.
    const auto text = [this](QLineEdit* edit, std::string PharmacyDocument::*member) {
        connect(edit, &QLineEdit::textChanged, this, [this, member](const QString& t) {
            if (!showing_) document_.*member = toModel(t);
        });
    };
    text(PaymentED, &PharmacyDocument::payment);
    text(CashierED, &PharmacyDocument::cashier);
    text(CopiesED, &PharmacyDocument::copies);
    connect(FooterME, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_) return;
        document_.footer = linesOf(FooterME->toPlainText());
    });
    showDocument();
    resize(640, 520);
}

void TPharmReceiptForm::showDocument() {
    showing_ = true;
    LinesSG->refresh();
    OnLineCB->setChecked(document_.online);
    PaymentED->setText(fromModel(document_.payment));
    CashierED->setText(fromModel(document_.cashier));
    CopiesED->setText(fromModel(document_.copies));
    FooterME->setPlainText(fromModel(document_.footer).join('\n'));
    showing_ = false;
}

void TPharmReceiptForm::recalculate() {
    document_.recalculate();
    // showing_ is false here, so the payment field's handler also stores the shown text back into
    // document_.payment.
    PaymentED->setText(fromModel(document_.payment));
}

void TPharmReceiptForm::loadFromFile(const QString& path) {
    document_ = documents::loadPharmacyFile(path.toStdString());
    // The file name is set only after a load that did not throw, and then the widgets are filled
    // from the loaded document.
    setFileName(path);
    showDocument();
}

void TPharmReceiptForm::saveToFile() {
    documents::savePharmacyFile(document_, fileName().toStdString());
}

PrintOutcome TPharmReceiptForm::print() {
    return printPlan(documents::pharmacyPrintPlan(document_, settings()));
}

void TPharmReceiptForm::databaseCheck() {
    // The batch is ended on both paths: the catch ends it and rethrows, so a failing call does not
    // leave the engine inside a batch.
    kr().BeginBatch();
    try {
        runCalls(documents::databaseCheckCalls(document_.lines, PharmacyDocument::RateColumn),
                 kr());
    } catch (...) {
        kr().EndBatch();
        throw;
    }
    kr().EndBatch();
}

}  // namespace tarq::windows
