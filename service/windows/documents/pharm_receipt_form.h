#pragma once
// TPharmReceiptForm: the pharmacy receipt window. Lines with a prescription fee and mark, one
// payment, cashier, copies and footer lines over a PharmacyDocument, stored in ".apt" files.
#include "service/documents/pharmacy_document.h"
#include "service/windows/documents/document_form.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace tarq::windows {

class TPharmReceiptForm : public TDocumentForm {
    Q_OBJECT
public:
    explicit TPharmReceiptForm(TMainForm& main);

    documents::DocumentKind kind() const override { return documents::DocumentKind::Pharmacy; }
    void loadFromFile(const QString& path) override;
    PrintOutcome print() override;
    void databaseCheck() override;
    // "Podlicz": the payment becomes the fees total.
    void recalculate() override;

    const documents::PharmacyDocument& document() const { return document_; }

    QCheckBox* OnLineCB;
    QLineEdit *PaymentED, *CashierED, *CopiesED;
    QPlainTextEdit* FooterME;

protected:
    void saveToFile() override;

private:
    void showDocument();

    documents::PharmacyDocument document_;
    bool showing_ = false;
};

}  // namespace tarq::windows
