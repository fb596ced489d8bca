#pragma once
// TInvoiceForm: the invoice window, a receipt window with the invoice's header, buyer and seller
// fields. Its file is the receipt's with the invoice keys added; it prints with the invoice
// commands, from the main window's send action and from its own F6 alike.
#include "service/documents/invoice_document.h"
#include "service/windows/documents/bill_form.h"

class QDateEdit;

namespace tarq::windows {

class TInvoiceForm : public TBillForm {
    Q_OBJECT
public:
    explicit TInvoiceForm(TMainForm& main);

    documents::DocumentKind kind() const override { return documents::DocumentKind::Invoice; }
    void loadFromFile(const QString& path) override;
    PrintOutcome print() override;
    documents::InvoiceDocument invoice() const;

    QLineEdit *InvoiceNumberEd, *NIPEd, *InvoiceCopyCountEd, *PaymentTypeEd, *InvoiceReceiverEd,
        *InvoiceSetUpEd, *InvoiceSystemNoEd, *PayInEd, *BuyerEd, *SellerEd;
    QComboBox *InvoiceDescriptionCB, *BuyerOptCB, *SellerOptCB, *InvoiceFormTypeCB;
    QCheckBox *InvoiceSignChb, *MarginChb, *TrExitShortEndCB, *SkipDescriptionChb,
        *SkipCurrenctRecordChb;
    QDateEdit* PaidDateEd;

protected:
    void saveToFile() override;

private:
    void buildInvoiceFields();
    void showInvoice();

    documents::InvoiceFields fields_;
    bool showing_ = false;
};

}  // namespace tarq::windows
