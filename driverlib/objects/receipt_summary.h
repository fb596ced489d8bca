/*
 * Declares the closing data of a receipt as one DataObject: a payments collection and a deposits
 * collection made with the object, plus the discount, end and summary settings.
 */
#pragma once
// The closing data of a receipt: payments, deposits, discount, how the receipt ends.
#include <cstdint>
#include <string>

#include "driverlib/objects/amount.h"
#include "driverlib/objects/data_object.h"
#include "driverlib/objects/deposit.h"

namespace tarq {

class ITarqFPReceiptSummary : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPReceiptSummary";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000003B}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000003B}";

    const Ref<ITarqFPAmounts> Amounts = makeRef<ITarqFPAmounts>();
    const Ref<ITarqFPDeposits> Deposits = makeRef<ITarqFPDeposits>();
    // These codes start at 0, where the receipt's codes start at -1.
    std::int32_t DiscountType = 0;  // TarqFPDiscountType
    double DiscountValue = 0.0;
    std::int32_t EndType = 0;      // TarqFPReceiptEndType
    std::int32_t SummaryType = 0;  // TarqFPReceiptSummaryType
    std::string SystemNumber;

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
