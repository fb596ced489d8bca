/*
 * Supplies the invoice window's fixed choice lists and reads the invoice's numeric fields; the
 * constructor names a new document and dates its payment.
 */
#include "service/documents/invoice_document.h"

#include "service/documents/document_numbers.h"

namespace tarq::documents {

std::vector<std::string> InvoiceFields::descriptions() {
    return {"Brak", "Orginał", "Orginał i kopia"};
}

std::vector<std::string> InvoiceFields::blockOptions() {
    return {"Blok Inf.", "Nazwa i blok", "Brak"};
}

std::vector<std::string> InvoiceFields::formTypes() {
    return {"0. Wydruk na SLIPIE - długi",
            "1. Wydruk na SLIPIE - krutki",
            "2. Wydruk na rolce kasowej",
            "3. Wydruk na rolce kasowej - skrócony",
            "",
            ""};
}

// The trimmed text must read as a whole number, otherwise the count is 1: " 3 " gives 3, "abc"
// gives 1.
long InvoiceFields::additionalCopyCount() const {
    return readWholeNumber(trimmed(additionalCopies)).value_or(1);
}

InvoiceDocument::InvoiceDocument(int layoutVersion, DateTime today) : receipt(layoutVersion) {
    receipt.fileName = kUntitledName;
    // Rebuilding from year, month and day keeps only the date, so the due date carries no time of
    // day.
    invoice.paymentDate = DateTime{today.year, today.month, today.day};
}

}  // namespace tarq::documents
