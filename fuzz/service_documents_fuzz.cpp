// Document files come from anywhere: whatever a ".par", ".apt" or invoice file holds, loading it
// gives a document whose totals, print plans and saving all end with a result, never a crash.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

#include "service/documents/document_files.h"
#include "service/documents/print_plan.h"

namespace {

using namespace tarq::documents;

const std::string& scratchFolder() {
    static const std::string folder = [] {
        std::string pattern = "/tmp/tarq-docs-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
        return pattern;
    }();
    return folder;
}

template <class Save>
void saveAgain(Save save) {
    try {
        save(scratchFolder() + "/saved");
    } catch (const std::invalid_argument&) {
        // A byte the format cannot store (a NUL read from the file) is refused, not written.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratchFolder() + "/input";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    DocumentSettings settings;
    settings.printerVersion = size % 2;
    settings.discountCalculation = (size / 2) % 2;

    const ReceiptDocument receipt =
        loadReceiptFile(path, static_cast<int>(size % 3 == 0), settings);
    receiptPrintPlan(receipt, settings);
    receipt.change(settings);
    saveAgain([&](const std::string& out) { saveReceiptFile(receipt, settings, out); });

    const PharmacyDocument pharmacy = loadPharmacyFile(path);
    pharmacyPrintPlan(pharmacy, settings);
    saveAgain([&](const std::string& out) { savePharmacyFile(pharmacy, out); });

    const InvoiceDocument invoice = loadInvoiceFile(path, 0, settings);
    invoicePrintPlan(invoice, settings);
    saveAgain([&](const std::string& out) { saveInvoiceFile(invoice, settings, out); });
    return 0;
}
