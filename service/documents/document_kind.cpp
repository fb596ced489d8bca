/*
 * Tells a document file's kind from its content rather than its name. documentKindOf checks that
 * the path is a regular file and reads it through IniFile with kLargestDocument as the size bound.
 * It then tests sections in a fixed order: "Receipt lines" marks a pharmacy receipt before the
 * receipt sections are looked at, and any one invoice key in "Ending" turns a receipt into an
 * invoice. keepsEveryField and documentTypeOf turn the resulting kind into the window's choices.
 */
#include "service/documents/document_kind.h"

#include <filesystem>

#include "platform/ini_file.h"
#include "platform/text.h"

namespace tarq::documents {
namespace {

// Far beyond any document (300 rows of short cells); a larger file is no document of ours.
constexpr std::size_t kLargestDocument = 16u << 20;

bool hasSection(const IniContent& content, std::string_view name) {
    for (const auto& line : content.lines()) {
        const std::string_view text = trimmed(line, " \t");
        // Blank lines, key lines and a lone "[" are skipped; for "[Bill lines] x" the name
        // compared is the text between "[" and the first "]", here "Bill lines".
        if (text.size() < 2 || text.front() != '[') continue;
        const auto close = text.find(']');
        if (close != std::string_view::npos && sameName(text.substr(1, close - 1), name))
            return true;
    }
    return false;
}

// Keys only the invoice window writes.
constexpr const char* kInvoiceKeys[] = {"InvoiceNumberEd", "NIPEd", "PaidDateEd", "BuyerOptCB",
                                        "SellerOptCB"};

}  // namespace

DocumentKind documentKindOf(const std::string& path) {
    std::error_code error;
    // The error_code overloads keep filesystem errors from throwing: a failing exists reads as
    // Missing, a failing is_regular_file as Unknown.
    if (!std::filesystem::exists(path, error)) return DocumentKind::Missing;
    if (!std::filesystem::is_regular_file(path, error)) return DocumentKind::Unknown;
    const auto content = IniFile(path).read(kLargestDocument);
    if (!content || !content->isWellFormed()) return DocumentKind::Unknown;
    // Tested first, so a file holding both "Receipt lines" and the receipt sections counts as a
    // pharmacy receipt.
    if (hasSection(*content, "Receipt lines")) return DocumentKind::Pharmacy;
    if (!hasSection(*content, "Bill lines") && !hasSection(*content, "Ending"))
        return DocumentKind::Unknown;
    // Only "Ending" is searched, and one of the listed keys is enough.
    for (const char* key : kInvoiceKeys)
        if (content->find("Ending", key)) return DocumentKind::Invoice;
    return DocumentKind::Receipt;
}

bool keepsEveryField(DocumentKind held, DocumentKind writer) {
    // A file with no document in it has no fields to lose.
    if (held == DocumentKind::Missing || held == DocumentKind::Unknown) return true;
    return held == writer || (held == DocumentKind::Receipt && writer == DocumentKind::Invoice);
}

int documentTypeOf(DocumentKind kind) {
    switch (kind) {
        case DocumentKind::Receipt:
            return 1;
        case DocumentKind::Pharmacy:
            return 2;
        case DocumentKind::Invoice:
            return 3;
        case DocumentKind::Missing:
        case DocumentKind::Unknown:
            break;
    }
    return 0;
}

}  // namespace tarq::documents
