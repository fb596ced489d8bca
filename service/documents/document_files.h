#pragma once
// The document files: receipts ".par", pharmacy receipts ".apt" and invoices (a ".par" with the
// invoice's keys added to "Ending"). INI files whose values are in the system code page; the
// models hold UTF-8.
//
// Loading never throws: a missing file reads as all defaults, a damaged or foreign one gives what
// can be read. Saving replaces the file whole or not at all: it throws std::runtime_error (or
// std::invalid_argument for a text the format cannot hold, such as a line break in a cell) and
// leaves the old file as it was.
#include <string>

#include "service/documents/document_settings.h"
#include "service/documents/invoice_document.h"
#include "service/documents/pharmacy_document.h"
#include "service/documents/receipt_document.h"

namespace tarq::documents {

// Applies the file's printer version to `settings` (the window then selects it in the engine)
// and reads the Macedonian keys when that version is Macedonian, whatever the window's layout.
ReceiptDocument loadReceiptFile(const std::string& path, int layoutVersion,
                                DocumentSettings& settings);
void saveReceiptFile(const ReceiptDocument& document, const DocumentSettings& settings,
                     const std::string& path);

PharmacyDocument loadPharmacyFile(const std::string& path);
void savePharmacyFile(const PharmacyDocument& document, const std::string& path);

// A file without the invoice keys gives their defaults (both block options "Blok Inf.", the
// payment date `today`).
InvoiceDocument loadInvoiceFile(const std::string& path, int layoutVersion,
                                DocumentSettings& settings, DateTime today = localNow());
void saveInvoiceFile(const InvoiceDocument& document, const DocumentSettings& settings,
                     const std::string& path);

// The window caption for a file name: the name without its folder.
std::string captionFor(const std::string& fileName);

}  // namespace tarq::documents
