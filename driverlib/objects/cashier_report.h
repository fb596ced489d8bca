/*
 * Holds one cashier shift's desk, cashier, shift bounds, amounts, deposits and receipt counts as
 * public members, exposed by name through the member table that interfaceInfo returns.
 */
#pragma once
// A cashier shift report.
#include <cstdint>
#include <string>

#include "driverlib/objects/amount.h"
#include "driverlib/objects/data_object.h"
#include "driverlib/objects/deposit.h"

namespace tarq {

class ITarqFPCashierReport : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPCashierReport";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000005}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000005}";

    std::string CashDesk;
    std::string Cashier;
    std::string Shift;
    std::string ShiftBeg;
    std::string ShiftEnd;
    // Each report makes its own collections at construction, and because the Refs are const they
    // are filled in place and cannot be swapped for others.
    const Ref<ITarqFPAmounts> Amounts = makeRef<ITarqFPAmounts>();
    const Ref<ITarqFPDeposits> Deposits = makeRef<ITarqFPDeposits>();
    std::int32_t ReceiptCount = 0;
    std::int32_t AbortedReceiptCount = 0;
    std::int32_t STORNOCount = 0;

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
