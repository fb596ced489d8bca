/*
 * Builds the invoice window on top of the receipt window: the receipt's discount, end type and
 * receipt type stay hidden, a grid of invoice fields goes above the lines, and the footer moves
 * beside the payments. Edits flow one way, from each widget into fields_ through its signal
 * handler, while showInvoice writes fields_ back into the widgets with showing_ raised so the
 * handlers ignore that echo. Saving and printing join receipt_ and fields_ into one
 * InvoiceDocument through invoice(), and loading splits a file back into the two.
 */
#include "service/windows/documents/invoice_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/locale_settings.h"
#include "service/documents/document_files.h"
#include "service/documents/print_plan.h"
#include "service/windows/documents/lines_table.h"

namespace tarq::windows {
using documents::InvoiceDocument;
using documents::InvoiceFields;

TInvoiceForm::TInvoiceForm(TMainForm& main) : TBillForm(main, InvoiceDocument::kUntitledName) {
    setObjectName("InvoiceForm");
    // Defaults come from a fresh invoice at the receipt's layout version, so a new window starts
    // from that layout's defaults.
    fields_ = InvoiceDocument(receipt_.layoutVersion()).invoice;
    // The invoice takes no global discount field, end type or receipt type on screen; the
    // discount still goes to the printer from a loaded file.
    for (QWidget* w : std::initializer_list<QWidget*>{DiscountLB, DiscountED, EndTypeLB, EndTypeCO,
                                                      ReceiptTypeLB, ReceiptTypeCO})
        w->hide();
    // The widgets must exist before showInvoice fills them.
    buildInvoiceFields();
    showInvoice();
    setMaximumHeight(800);
    resize(720, 800);
}

void TInvoiceForm::buildInvoiceFields() {
    QGridLayout* grid = extraFields();
    // A limit of 0 leaves the edit's length unlimited.
    const auto line = [](const char* name, int limit = 0) {
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        if (limit) edit->setMaxLength(limit);
        return edit;
    };
    const auto list = [](const char* name, const std::vector<std::string>& items) {
        auto* box = new QComboBox;
        box->setObjectName(name);
        box->addItems(fromModel(items));
        return box;
    };
    const auto check = [](const char* name, const char* caption) {
        auto* box = new QCheckBox(utf8(caption));
        box->setObjectName(name);
        return box;
    };
    InvoiceNumberEd = line("InvoiceNumberEd", 15);
    NIPEd = line("NIPEd");
    InvoiceDescriptionCB = list("InvoiceDescriptionCB", InvoiceFields::descriptions());
    InvoiceCopyCountEd = line("InvoiceCopyCountEd");
    InvoiceSignChb = check("InvoiceSignChb", "Miejsce na podpisy");
    MarginChb = check("MarginChb", "Margines");
    TrExitShortEndCB = check("TrExitShortEndCB", "Skrócone podsumowanie");
    SkipDescriptionChb = check("SkipDescriptionChb", "Pominąć opis słowny");
    SkipCurrenctRecordChb = check("SkipCurrenctRecordChb", "Pominąć blok kwot");
    PaidDateEd = new QDateEdit;
    PaidDateEd->setObjectName("PaidDateEd");
    PaidDateEd->setCalendarPopup(true);
    // The date shows in the short date format of the locale settings.
    PaidDateEd->setDisplayFormat(QString::fromStdString(localeSettings().shortDateFormat));
    PaymentTypeEd = line("PaymentTypeEd");
    InvoiceReceiverEd = line("InvoiceReceiverEd");
    InvoiceSetUpEd = line("InvoiceSetUpEd");
    InvoiceSystemNoEd = line("InvoiceSystemNoEd");
    BuyerOptCB = list("BuyerOptCB", InvoiceFields::blockOptions());
    SellerOptCB = list("SellerOptCB", InvoiceFields::blockOptions());
    InvoiceFormTypeCB = list("InvoiceFormTypeCB", InvoiceFields::formTypes());
    PayInEd = line("PayInEd", 29);
    BuyerEd = line("BuyerEd", 40);
    SellerEd = line("SellerEd", 40);

    // Label and field pairs, two to a row; the buyer's and the seller's text under their
    // options, which name them. Compact enough for the window to fit a 1024×768 screen with
    // room for the lines.
    const std::pair<const char*, QWidget*> pairs[] = {
        {"Numer Faktury:", InvoiceNumberEd},
        {"NIP:", NIPEd},
        {"Opis:", InvoiceDescriptionCB},
        {"Kopie dodatkowe:", InvoiceCopyCountEd},
        {"Termin Płatności:", PaidDateEd},
        {"Forma płatności:", PaymentTypeEd},
        {"Odbiorca:", InvoiceReceiverEd},
        {"Wystawiający:", InvoiceSetUpEd},
        {"Nr systemowy:", InvoiceSystemNoEd},
        {"Typ formatki:", InvoiceFormTypeCB},
        {"Kupujący", BuyerOptCB},
        {"Sprzedający", SellerOptCB},
    };
    // Two pairs to a row: pair i goes to row i/2 at column (i%2)*2, e.g. pair 0 at row 0 column 0,
    // pair 11 at row 5 column 2; row ends at 5.
    int row = 0;
    for (std::size_t i = 0; i < std::size(pairs); ++i) {
        row = static_cast<int>(i / 2);
        const int column = static_cast<int>(i % 2) * 2;
        grid->addWidget(new QLabel(utf8(pairs[i].first)), row, column);
        grid->addWidget(pairs[i].second, row, column + 1);
    }
    ++row;
    // Row 6: each text spans two columns under its option box from row 5, the buyer on the left
    // and the seller on the right.
    grid->addWidget(BuyerEd, row, 0, 1, 2);
    grid->addWidget(SellerEd, row, 2, 1, 2);
    ++row;
    grid->addWidget(new QLabel(utf8("Zapłacono")), row, 0);
    grid->addWidget(PayInEd, row, 1);
    auto* marks = new QHBoxLayout;
    marks->addWidget(MarginChb);
    marks->addWidget(TrExitShortEndCB);
    marks->addStretch();
    grid->addLayout(marks, row, 2, 1, 2);
    ++row;
    auto* skips = new QHBoxLayout;
    skips->addWidget(InvoiceSignChb);
    skips->addWidget(SkipDescriptionChb);
    skips->addWidget(SkipCurrenctRecordChb);
    skips->addStretch();
    grid->addLayout(skips, row, 0, 1, 4);
    // Only the field columns stretch, so the labels keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The footer lines beside the payments, where the hidden receipt fields leave room.
    layout()->removeWidget(FooterLB);
    layout()->removeWidget(FooterME);
    closingFields()->addRow(FooterLB);
    closingFields()->addRow(FooterME);

    // One helper per value type binds a widget to a member of fields_ through a member pointer;
    // the showing_ check keeps showInvoice's own updates from being written back half-way through.
    const auto text = [this](QLineEdit* edit, std::string InvoiceFields::*member) {
        connect(edit, &QLineEdit::textChanged, this, [this, member](const QString& t) {
            if (!showing_) fields_.*member = toModel(t);
        });
    };
    text(InvoiceNumberEd, &InvoiceFields::number);
    text(NIPEd, &InvoiceFields::nip);
    text(InvoiceCopyCountEd, &InvoiceFields::additionalCopies);
    text(PaymentTypeEd, &InvoiceFields::paymentForm);
    text(InvoiceReceiverEd, &InvoiceFields::receiver);
    text(InvoiceSetUpEd, &InvoiceFields::issuer);
    text(InvoiceSystemNoEd, &InvoiceFields::systemNumber);
    text(PayInEd, &InvoiceFields::paid);
    text(BuyerEd, &InvoiceFields::buyer);
    text(SellerEd, &InvoiceFields::seller);
    const auto index = [this](QComboBox* box, int InvoiceFields::*member) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, member](int i) {
            // An empty or cleared box reports index -1, which is stored as 0.
            if (!showing_) fields_.*member = std::max(i, 0);
        });
    };
    index(InvoiceDescriptionCB, &InvoiceFields::description);
    index(BuyerOptCB, &InvoiceFields::buyerOption);
    index(SellerOptCB, &InvoiceFields::sellerOption);
    index(InvoiceFormTypeCB, &InvoiceFields::formType);
    const auto flag = [this](QCheckBox* box, bool InvoiceFields::*member) {
        connect(box, &QCheckBox::toggled, this, [this, member](bool on) {
            if (!showing_) fields_.*member = on;
        });
    };
    flag(InvoiceSignChb, &InvoiceFields::signaturePlace);
    flag(MarginChb, &InvoiceFields::margin);
    flag(TrExitShortEndCB, &InvoiceFields::shortSummary);
    flag(SkipDescriptionChb, &InvoiceFields::skipDescription);
    flag(SkipCurrenctRecordChb, &InvoiceFields::skipAmountsBlock);
    connect(PaidDateEd, &QDateEdit::dateChanged, this, [this](QDate d) {
        if (!showing_) fields_.paymentDate = DateTime{d.year(), d.month(), d.day()};
    });
}

void TInvoiceForm::showInvoice() {
    // showing_ mutes every handler connected in buildInvoiceFields until the last widget is set.
    showing_ = true;
    InvoiceNumberEd->setText(fromModel(fields_.number));
    NIPEd->setText(fromModel(fields_.nip));
    InvoiceCopyCountEd->setText(fromModel(fields_.additionalCopies));
    PaymentTypeEd->setText(fromModel(fields_.paymentForm));
    InvoiceReceiverEd->setText(fromModel(fields_.receiver));
    InvoiceSetUpEd->setText(fromModel(fields_.issuer));
    InvoiceSystemNoEd->setText(fromModel(fields_.systemNumber));
    PayInEd->setText(fromModel(fields_.paid));
    BuyerEd->setText(fromModel(fields_.buyer));
    SellerEd->setText(fromModel(fields_.seller));
    InvoiceDescriptionCB->setCurrentIndex(fields_.description);
    BuyerOptCB->setCurrentIndex(fields_.buyerOption);
    SellerOptCB->setCurrentIndex(fields_.sellerOption);
    InvoiceFormTypeCB->setCurrentIndex(fields_.formType);
    InvoiceSignChb->setChecked(fields_.signaturePlace);
    MarginChb->setChecked(fields_.margin);
    TrExitShortEndCB->setChecked(fields_.shortSummary);
    SkipDescriptionChb->setChecked(fields_.skipDescription);
    SkipCurrenctRecordChb->setChecked(fields_.skipAmountsBlock);
    const DateTime& d = fields_.paymentDate;
    PaidDateEd->setDate(QDate(d.year, d.month, d.day));
    showing_ = false;
}

documents::InvoiceDocument TInvoiceForm::invoice() const {
    // Each call copies receipt_ and fields_ into a new document, so saving and printing both see
    // what is on screen at that moment.
    InvoiceDocument document(receipt_.layoutVersion());
    document.receipt = receipt_;
    document.invoice = fields_;
    return document;
}

void TInvoiceForm::loadFromFile(const QString& path) {
    documents::DocumentSettings s = settings();
    InvoiceDocument document =
        documents::loadInvoiceFile(path.toStdString(), receipt_.layoutVersion(), s);
    receipt_ = std::move(document.receipt);
    const int formType = fields_.formType;  // not stored: the window keeps its choice
    fields_ = std::move(document.invoice);
    fields_.formType = formType;
    applyPrinterVersion(s.printerVersion);
    // The file name is set before the widgets are refilled, receipt part first, then the invoice
    // fields.
    setFileName(path);
    showReceipt();
    showInvoice();
}

void TInvoiceForm::saveToFile() {
    documents::saveInvoiceFile(invoice(), settings(), fileName().toStdString());
}

PrintOutcome TInvoiceForm::print() {
    // Errors while building or running the plan end as Stopped through printPlan.
    return printPlan(documents::invoicePrintPlan(invoice(), settings()));
}

}  // namespace tarq::windows
