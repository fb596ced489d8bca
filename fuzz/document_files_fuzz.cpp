// Duplicate files are read back from disk, where anything may have been left: whatever bytes a
// file holds, loading it ends with a result, never a crash or an out-of-bounds read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "driverlib/objects/eft_receipt.h"
#include "driverlib/objects/eft_reconciliation_report.h"
#include "driverlib/objects/loyalty_receipt.h"
#include "driverlib/objects/prp_receipt.h"
#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    tarq::IniContent content(bytes);
    content.isWellFormed();
    content.find("Receipt", "PAN");

    static const std::string path = "/tmp/tarq-fuzz-" + std::to_string(::getpid()) + ".dat";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    tarq::ITarqFPEFTReceipt().LoadFromFile(path);
    tarq::ITarqFPLOYReceipt().LoadFromFile(path);
    tarq::ITarqFPPRPReceipt().LoadFromFile(path);
    std::int32_t count = 0;
    tarq::ITarqFPEFTReconciliationReportBeg().LoadFromFile(path, count);
    tarq::ITarqFPEFTReconciliationReportItem().LoadFromFile(path, 10);
    tarq::ITarqFPEFTReconciliationReportEnd().LoadFromFile(path);
    return 0;
}
