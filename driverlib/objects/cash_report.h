/*
 * Keeps a cash report's header values and its amounts collection as typed public members, which
 * interfaceInfo exposes by name through the table built in the .cpp.
 */
#pragma once
// A cash report.
#include <string>

#include "driverlib/objects/amount.h"
#include "driverlib/objects/data_object.h"
#include "platform/automation/variant.h"

namespace tarq {

class ITarqFPCashReport : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPCashReport";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000004}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000004}";

    std::string CashDesk;
    std::string Cashier;
    Date DateTime1;
    Date DateTime2;
    std::string FirstReceiptNumber;
    std::string LastReceiptNumber;
    bool SkipCashBlock = false;
    bool SkipVATBlock = false;
    // Each report creates its own collection, and the const Ref cannot be reseated, so callers
    // fill it in place instead of replacing it.
    const Ref<ITarqFPAmounts> Amounts = makeRef<ITarqFPAmounts>();

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
