#pragma once
// One record read from the printer's fiscal memory: what its type fills of the fields below.
#include <cstdint>
#include <string>

#include "driverlib/objects/amount.h"
#include "driverlib/objects/counter.h"
#include "driverlib/objects/data_object.h"
#include "platform/automation/variant.h"

namespace tarq {

// The stored values with their defaults; Reset assigns a fresh set and empties the collections.
struct FiscalMemoryRecordFields {
    std::int32_t RecordType = -1;  // TarqFPFiscalMemoryRecordTypes
    Date DateTime{-1.0};
    std::int32_t ReceiptCount = -1;
    std::int32_t CancelledReceiptCount = -1;
    std::int32_t BaseChangeCount = -1;
    std::int32_t ResetReason = -1;
    std::int32_t ResetNumber = -1;
    std::int32_t ValuationCount = -1;
    std::string CurrencyName;
    Date CurrencyChangeDateTime{-1.0};
    double CurrencyChangeRate = 0.0;
    std::int32_t ECopyCardNumber = -1;
    Date ECopyCardClosureDateTime{-1.0};
    Date CurrentDateTime{-1.0};
    std::int32_t ServiceActionReason = 0;
    std::int32_t Attributes = 0;
};

class ITarqFPFiscalMemoryRecord : public DataObject, public FiscalMemoryRecordFields {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPFiscalMemoryRecord";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000001A}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000001A}";

    const Ref<ITarqFPAmounts> Amounts = makeRef<ITarqFPAmounts>();
    const Ref<ITarqFPCounters> Counters = makeRef<ITarqFPCounters>();

    void Reset();
    // "RecordType: name" and, by record type, the fields that type fills; CR LF after each line.
    std::string AsString() const;
    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
