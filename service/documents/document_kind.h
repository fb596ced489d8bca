#pragma once
// Which document a file holds, told by its sections and keys, so that a file opens in the window
// that keeps all of its fields whatever name or filter it was chosen under.
#include <string>

namespace tarq::documents {

enum class DocumentKind {
    Missing,   // no such file
    Unknown,   // not a document file (unreadable, not an INI file, or none of ours)
    Receipt,   // ".par": "Bill lines" and the receipt's "Ending"
    Pharmacy,  // ".apt": "Receipt lines"
    Invoice,   // a receipt file with the invoice's keys in "Ending"
};

DocumentKind documentKindOf(const std::string& path);

// Whether a window writing `writer` documents keeps every field of a file holding `held`: the
// same kind, an invoice over a receipt (it adds its keys), or a file that holds no document.
bool keepsEveryField(DocumentKind held, DocumentKind writer);

// The document type of the main window's choice: 1 receipt, 2 pharmacy receipt, 3 invoice, 0
// for a file that holds no document.
int documentTypeOf(DocumentKind kind);

}  // namespace tarq::documents
