#pragma once
// What the electronic-copy medium reports about itself in its identification file.
#include <cstdint>
#include <string>

#include "driverlib/objects/amount.h"
#include "driverlib/objects/data_object.h"
#include "platform/automation/variant.h"

namespace tarq {

// Every date starts at 1 January 2000, 00:00, every number at -1.
class ITarqFPSDIDFile : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPSDIDFile";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000003C}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000003C}";

    std::string FileName;
    std::string FileContents;
    std::string FileVersion;
    std::string DeviceType;
    std::int32_t PrintoutLineCharCount = -1;
    std::string DeviceVersion;
    std::string DeviceUniqueID;
    std::string ECopyVersion;
    std::string ECopyStorageMedium;
    Date FileCreationTime{kNoDate};
    std::string CardLabel;
    Date StorageMediumOpenTime{kNoDate};
    Date FirstReportDate{kNoDate};
    Date LastReportDate{kNoDate};
    std::int32_t FirstReportNumber = -1;
    std::int32_t LastReportNumber = -1;
    Date FirstPrintoutDate{kNoDate};
    Date LastPrintoutDate{kNoDate};
    std::int32_t FirstPrintoutNumber = -1;
    std::int32_t LastPrintoutNumber = -1;
    Date FirstReceiptDate{kNoDate};
    Date LastReceiptDate{kNoDate};
    std::int32_t FirstReceiptNumber = -1;
    std::int32_t LastReceiptNumber = -1;
    Date FirstInvoiceDate{kNoDate};
    Date LastInvoiceDate{kNoDate};
    std::int32_t FirstInvoiceNumber = -1;
    std::int32_t LastInvoiceNumber = -1;
    Date StorageMediumCloseTime{kNoDate};
    std::int32_t FileHeaderSize = -1;
    static constexpr double kNoDate = 36526.0;  // 2000-01-01 00:00

    ITarqFPSDIDFile();
    // 28 totals of type ofpatTotal named "Printer Total A" .. "Report Invoice Total G", which the
    // reader of the identification file finds by name.
    const Ref<ITarqFPAmounts> Totals = makeRef<ITarqFPAmounts>();

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
