/*
 * Builds the member table through which late-bound callers reach a cash report's properties by
 * name.
 */
#include "driverlib/objects/cash_report.h"

namespace tarq {

const InterfaceInfo& ITarqFPCashReport::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPCashReport;
    // As a function-local static, the table is built once on the first call and shared by every
    // instance, since its entries hold member pointers rather than values. Amounts is listed with
    // get, not field, because the Ref member is const: only the collection it points to changes.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("CashDesk", &T::CashDesk),
                                         field("Cashier", &T::Cashier),
                                         field("DateTime1", &T::DateTime1),
                                         field("DateTime2", &T::DateTime2),
                                         field("FirstReceiptNumber", &T::FirstReceiptNumber),
                                         field("LastReceiptNumber", &T::LastReceiptNumber),
                                         field("SkipCashBlock", &T::SkipCashBlock),
                                         field("SkipVATBlock", &T::SkipVATBlock),
                                         get("Amounts", &T::Amounts),
                                     });
    return table;
}

}  // namespace tarq
