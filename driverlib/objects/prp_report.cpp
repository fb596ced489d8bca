/*
 * Builds the automation tables for the header and item parts of the prepaid code sales report.
 * Each interfaceInfo returns a function-local static table that is built on its first call. The
 * end part derives from DateTimeReportEnd and has nothing in this file.
 */
#include "driverlib/objects/prp_report.h"

namespace tarq {

const InterfaceInfo& ITarqFPPRPReportBeg::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPPRPReportBeg;
    // Six text fields, exposed in the order they are declared.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("MerchName", &T::MerchName),
                                         field("MerchAddress", &T::MerchAddress),
                                         field("MerchCity", &T::MerchCity),
                                         field("TerminalId", &T::TerminalId),
                                         field("Title", &T::Title),
                                         field("ReportType", &T::ReportType),
                                     });
    return table;
}

const InterfaceInfo& ITarqFPPRPReportItem::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPPRPReportItem;
    // The six texts come first, then the five flags, matching the declaration order; every entry
    // is a writable field with the member's own name.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("NameCenter", &T::NameCenter),
                                         field("NameLeft", &T::NameLeft),
                                         field("Field12n", &T::Field12n),
                                         field("Field6an", &T::Field6an),
                                         field("Field10n", &T::Field10n),
                                         field("Field15a", &T::Field15a),
                                         field("NameCenterFlag", &T::NameCenterFlag),
                                         field("NameLeftFlag", &T::NameLeftFlag),
                                         field("UnderlineNameFlag", &T::UnderlineNameFlag),
                                         field("FieldXFlag", &T::FieldXFlag),
                                         field("EmptyLineAfterFlag", &T::EmptyLineAfterFlag),
                                     });
    return table;
}

}  // namespace tarq
