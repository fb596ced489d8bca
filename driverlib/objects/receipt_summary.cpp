/*
 * Publishes the member table of a receipt summary: the two collections go in through get, and the
 * five plain properties through field, in alphabetical order. The table is a static built on the
 * first call and shared by all summaries.
 */
#include "driverlib/objects/receipt_summary.h"

namespace tarq {

const InterfaceInfo& ITarqFPReceiptSummary::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPReceiptSummary;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         get("Amounts", &T::Amounts),
                                         get("Deposits", &T::Deposits),
                                         field("DiscountType", &T::DiscountType),
                                         field("DiscountValue", &T::DiscountValue),
                                         field("EndType", &T::EndType),
                                         field("SummaryType", &T::SummaryType),
                                         field("SystemNumber", &T::SystemNumber),
                                     });
    return table;
}

}  // namespace tarq
