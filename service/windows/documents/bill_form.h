#pragma once
// TBillForm: the receipt window. Lines grid, payment grid, global discount, copies, cashier,
// closing choices and footer lines over a ReceiptDocument, stored in ".par" files and sent to the
// printer by the receipt's print plan.
#include "service/documents/receipt_document.h"
#include "service/windows/documents/document_form.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace tarq::windows {

class TBillForm : public TDocumentForm {
    Q_OBJECT
public:
    explicit TBillForm(TMainForm& main);

    documents::DocumentKind kind() const override { return documents::DocumentKind::Receipt; }
    void loadFromFile(const QString& path) override;
    PrintOutcome print() override;
    void databaseCheck() override;
    // "Podlicz": the total into the label and the cash amount.
    void recalculate() override;

    const documents::ReceiptDocument& receipt() const { return receipt_; }

    QTableWidget* PaymentsSG;
    QLabel *DiscountLB, *TotalLB, *FooterLB, *EndTypeLB, *ReceiptTypeLB;
    QLineEdit *DiscountED, *CopiesED, *CashierED;
    QCheckBox* ShortSummaryCB;
    QComboBox *EndTypeCO, *ReceiptTypeCO, *CloseVariantCO;
    QPlainTextEdit* FooterME;

protected:
    TBillForm(TMainForm& main, const char* untitledName);
    void saveToFile() override;
    // Applies the device version a loaded file asks for, as the main window's action does.
    void applyPrinterVersion(int version);
    // Shows every field of the receipt again after it changed underneath the window.
    void showReceipt();
    // Where a derived window puts fields of its own, above the lines.
    QGridLayout* extraFields() const { return extra_; }
    // The closing fields beside the payment grid.
    QFormLayout* closingFields() const { return closing_; }

    documents::ReceiptDocument receipt_;

private:
    void build();
    void showPayments();

    QGridLayout* extra_;
    QFormLayout* closing_;
    bool showing_ = false;
};

}  // namespace tarq::windows
