/*
 * Declares the printer status object: public fields with starting values, plus two amount
 * collections created with the object.
 */
#pragma once
// Printer status information read by ReadPrinterInfo.
#include <cstdint>
#include <string>

#include "driverlib/objects/amount.h"
#include "driverlib/objects/data_object.h"
#include "platform/automation/variant.h"

namespace tarq {

class ITarqPrnInfo : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqPrnInfo";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000040}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000040}";

    ITarqPrnInfo();

    std::int32_t LastError = 0;
    bool PrinterIsFiscal = true;
    bool ReceiptIsOpen = false;
    bool LastReceiptOK = true;
    std::int32_t RAMResetCount = 0;
    Date LastRecordDate;  // today (no time of day) when created
    std::int32_t ReceiptCount = 0;
    std::string UniqueID;
    // Each object owns its two collections for its whole lifetime, because the const Ref cannot be
    // reseated.
    const Ref<ITarqFPAmounts> TaxRates = makeRef<ITarqFPAmounts>();
    const Ref<ITarqFPAmounts> Totals = makeRef<ITarqFPAmounts>();

    std::string AsString() const;
    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
