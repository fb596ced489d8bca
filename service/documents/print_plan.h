#pragma once
// What printing a document asks of the engine, as plain data: the window (or a test) builds the
// plan from the document, and an executor runs the calls against the engine in order. Amounts are
// texts with the locale's separator; the engine's decimal-point replacement, switched on by the
// plan, turns them into the printer's ".".
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "service/documents/document_settings.h"
#include "service/documents/invoice_document.h"
#include "service/documents/pharmacy_document.h"
#include "service/documents/receipt_document.h"

namespace tarq::documents {

using CallValue = std::variant<std::int64_t, bool, std::string, std::vector<std::string>>;

struct CallArgument {
    std::string name;
    CallValue value;
    bool operator==(const CallArgument&) const = default;
};

struct EngineCall {
    std::string operation;  // the engine operation's name, e.g. "SendTransactionLine"
    std::vector<CallArgument> arguments;
    // A document line: a link error ends the print, a printer error asks `lineErrorQuestion`
    // (OK ends the print, No goes on with the next call after this line's check).
    bool lineGuarded = false;

    // The argument of that name; throws std::out_of_range when there is none.
    const CallValue& argument(const std::string& name) const;
    bool operator==(const EngineCall&) const = default;
};

struct PrintPlan {
    std::vector<EngineCall> prologue;
    // The copies field is not a whole number: the print ends with this error after the prologue,
    // before anything is sent, and runs `onAbort`.
    std::optional<std::string> copiesError;
    long copies = 0;  // `perCopy` runs this many times (none when not above 0)
    std::vector<EngineCall> perCopy;
    std::vector<EngineCall> epilogue;  // after the last copy
    std::vector<EngineCall> onAbort;   // when the print ends early or an error propagates
    std::string lineErrorQuestion;
    bool showTime = false;  // "Czas: " + seconds + " s" after a print that was not ended early
};

PrintPlan receiptPrintPlan(const ReceiptDocument& document, const DocumentSettings& settings);
PrintPlan pharmacyPrintPlan(const PharmacyDocument& document, const DocumentSettings& settings);
PrintPlan invoicePrintPlan(const InvoiceDocument& document, const DocumentSettings& settings);

// "Anuluj paragon": no system number, no footer text.
std::vector<EngineCall> cancelReceiptCalls();
// "&Kontrola bazy danych" of the receipt and the invoice; the pharmacy receipt wraps it in a
// batch (ending the batch also when an error ends the check).
std::vector<EngineCall> databaseCheckCalls(const LineGrid& lines, int rateColumn);

// The time message shown after a print.
std::string printTimeMessage(double seconds);

}  // namespace tarq::documents
