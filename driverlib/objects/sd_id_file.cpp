/*
 * Sets up and describes the identification-file object. The constructor fills Totals with its
 * named entries as soon as the object exists. interfaceInfo publishes the stored fields and the
 * Totals collection, built once in a function-local static.
 */
#include "driverlib/objects/sd_id_file.h"

#include "driverlib/objects/object_enums.h"

namespace tarq {

// Groups are the outer loop and rates the inner one, so the entries run "Printer Total A" to "G",
// then "Report Total A" to "G", then the two invoice groups: 4 × 7 = 28. Each group text ends in a
// space so the rate letter stands apart.
ITarqFPSDIDFile::ITarqFPSDIDFile() {
    static constexpr std::string_view kTotalGroups[] = {
        "Printer Total ", "Report Total ", "Printer Invoice Total ", "Report Invoice Total "};
    for (const auto group : kTotalGroups)
        for (char rate = 'A'; rate <= 'G'; ++rate)
            Totals->Add(ofpatTotal, std::string(group) + rate, Currency{}, {});
}

const InterfaceInfo& ITarqFPSDIDFile::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPSDIDFile;
    // Totals is the only member published with get. StorageMediumCloseTime and FileHeaderSize come
    // after it.
    static const InterfaceInfo table(
        kInterfaceName, kInterfaceId,
        {
            field("FileName", &T::FileName),
            field("FileContents", &T::FileContents),
            field("FileVersion", &T::FileVersion),
            field("DeviceType", &T::DeviceType),
            field("PrintoutLineCharCount", &T::PrintoutLineCharCount),
            field("DeviceVersion", &T::DeviceVersion),
            field("DeviceUniqueID", &T::DeviceUniqueID),
            field("ECopyVersion", &T::ECopyVersion),
            field("ECopyStorageMedium", &T::ECopyStorageMedium),
            field("FileCreationTime", &T::FileCreationTime),
            field("CardLabel", &T::CardLabel),
            field("StorageMediumOpenTime", &T::StorageMediumOpenTime),
            field("FirstReportDate", &T::FirstReportDate),
            field("LastReportDate", &T::LastReportDate),
            field("FirstReportNumber", &T::FirstReportNumber),
            field("LastReportNumber", &T::LastReportNumber),
            field("FirstPrintoutDate", &T::FirstPrintoutDate),
            field("LastPrintoutDate", &T::LastPrintoutDate),
            field("FirstPrintoutNumber", &T::FirstPrintoutNumber),
            field("LastPrintoutNumber", &T::LastPrintoutNumber),
            field("FirstReceiptDate", &T::FirstReceiptDate),
            field("LastReceiptDate", &T::LastReceiptDate),
            field("FirstReceiptNumber", &T::FirstReceiptNumber),
            field("LastReceiptNumber", &T::LastReceiptNumber),
            field("FirstInvoiceDate", &T::FirstInvoiceDate),
            field("LastInvoiceDate", &T::LastInvoiceDate),
            field("FirstInvoiceNumber", &T::FirstInvoiceNumber),
            field("LastInvoiceNumber", &T::LastInvoiceNumber),
            get("Totals", &T::Totals),
            field("StorageMediumCloseTime", &T::StorageMediumCloseTime),
            field("FileHeaderSize", &T::FileHeaderSize),
        });
    return table;
}

}  // namespace tarq
