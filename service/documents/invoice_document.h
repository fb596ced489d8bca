#pragma once
// The VAT invoice: a receipt (lines, payments, totals, footer, copies, cashier) plus the
// invoice's header and buyer/seller fields.
#include <string>
#include <vector>

#include "platform/clock.h"
#include "service/documents/receipt_document.h"

namespace tarq::documents {

struct InvoiceFields {
    std::string number;  // "Numer Faktury:", at most 15 characters
    std::string nip;
    int description = 0;  // "Brak", "Orginał", "Orginał i kopia"
    std::string additionalCopies = "1";
    bool signaturePlace = false;  // "Miejsce na podpisy"
    bool margin = false;
    bool shortSummary = false;      // "Skrócone podsumowanie": stored, not printed
    bool skipDescription = false;   // "Pominąć opis słowny"
    bool skipAmountsBlock = false;  // "Pominąć blok kwot"
    DateTime paymentDate;           // "Termin Płatności:", date part only
    std::string paymentForm;
    std::string receiver;
    std::string issuer;
    std::string systemNumber;
    int buyerOption = 1;  // "Blok Inf.", "Nazwa i blok", "Brak"
    int sellerOption = 1;
    int formType = 0;    // "Typ formatki:", not stored
    std::string paid;    // "Zapłacono", at most 29 characters
    std::string buyer;   // at most 40 characters
    std::string seller;  // at most 40 characters

    static std::vector<std::string> descriptions();
    static std::vector<std::string> blockOptions();
    static std::vector<std::string> formTypes();

    // 0..3: 1 for "Pominąć opis słowny", plus 2 for "Pominąć blok kwot".
    int endMode() const { return (skipDescription ? 1 : 0) + (skipAmountsBlock ? 2 : 0); }
    // The additional copies as a number; 1 when the text is not one.
    long additionalCopyCount() const;
};

class InvoiceDocument {
public:
    static constexpr const char* kUntitledName = "Nowa faktura";

    // A new invoice is due on `today`.
    explicit InvoiceDocument(int layoutVersion = 0, DateTime today = localNow());

    ReceiptDocument receipt;
    InvoiceFields invoice;
};

}  // namespace tarq::documents
