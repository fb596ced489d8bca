/*
 * Builds the member table that lets late-bound callers read and set a cashier report's properties
 * by name.
 */
#include "driverlib/objects/cashier_report.h"

namespace tarq {

const InterfaceInfo& ITarqFPCashierReport::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPCashierReport;
    // Built once, on the first call, and shared by all instances as a function-local static.
    // Amounts and Deposits are listed with get because their Refs are const, so callers change
    // them through the collections' own Add, Delete and Clear members.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("CashDesk", &T::CashDesk),
                                         field("Cashier", &T::Cashier),
                                         field("Shift", &T::Shift),
                                         field("ShiftBeg", &T::ShiftBeg),
                                         field("ShiftEnd", &T::ShiftEnd),
                                         get("Amounts", &T::Amounts),
                                         get("Deposits", &T::Deposits),
                                         field("ReceiptCount", &T::ReceiptCount),
                                         field("AbortedReceiptCount", &T::AbortedReceiptCount),
                                         field("STORNOCount", &T::STORNOCount),
                                     });
    return table;
}

}  // namespace tarq
