/*
 * Supplies the member tables for the summary, detailed and PeKaO report objects. The summary and
 * detailed reports each have a beginning and an item object, while PeKaO also has an end. None of
 * these tables registers a method, so each object is reached only through named fields. Each table
 * is a function-local static built on the first call and returned by reference to every later
 * caller of that class. These tables carry no file layouts, unlike the reconciliation report, so
 * nothing here saves these objects to a file or loads them from one.
 */
#include "driverlib/objects/eft_reports.h"

namespace tarq {

// Summary beginning holds the merchant identity, the host name and two merchant-id display flags.
// Quantities and amounts appear only in the summary item table.
const InterfaceInfo& ITarqFPEFTSummaryReportBeg::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPEFTSummaryReportBeg;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("MerchName", &T::MerchName),
                                         field("MerchAddress", &T::MerchAddress),
                                         field("MerchCity", &T::MerchCity),
                                         field("TerminalId", &T::TerminalId),
                                         field("MerchId", &T::MerchId),
                                         field("HostName", &T::HostName),
                                         field("MerchIdFlag", &T::MerchIdFlag),
                                         field("MerchIdBoldFlag", &T::MerchIdBoldFlag),
                                     });
    // Returned by reference; callers share this one instance for the program's lifetime.
    return table;
}

// Each summary item carries its own credit and debit quantities and amounts plus a balance.
// SeparatorFlag and BalanceFlag are its only booleans, and SecHeaderMsg is its one text beside the
// totals.
const InterfaceInfo& ITarqFPEFTSummaryReportItem::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPEFTSummaryReportItem;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("SeparatorFlag", &T::SeparatorFlag),
                                         field("BalanceFlag", &T::BalanceFlag),
                                         field("SecHeaderMsg", &T::SecHeaderMsg),
                                         field("QuantityCR", &T::QuantityCR),
                                         field("AmountCR", &T::AmountCR),
                                         field("QuantityDB", &T::QuantityDB),
                                         field("AmountDB", &T::AmountDB),
                                         field("BalanceAmount", &T::BalanceAmount),
                                     });
    return table;
}

// Same merchant fields and flags as the summary beginning, with NoTransFlag added in front.
const InterfaceInfo& ITarqFPEFTDetailedReportBeg::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPEFTDetailedReportBeg;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("NoTransFlag", &T::NoTransFlag),
                                         field("MerchName", &T::MerchName),
                                         field("MerchAddress", &T::MerchAddress),
                                         field("MerchCity", &T::MerchCity),
                                         field("TerminalId", &T::TerminalId),
                                         field("MerchId", &T::MerchId),
                                         field("HostName", &T::HostName),
                                         field("MerchIdFlag", &T::MerchIdFlag),
                                         field("MerchIdBoldFlag", &T::MerchIdBoldFlag),
                                     });
    return table;
}

// Detailed item fields are listed with VoidChar first. The item has no flags or totals, only
// per-entry values such as PAN, AuthCode and Amount.
const InterfaceInfo& ITarqFPEFTDetailedReportItem::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPEFTDetailedReportItem;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("VoidChar", &T::VoidChar),
                                         field("TransNumber", &T::TransNumber),
                                         field("IssuerName", &T::IssuerName),
                                         field("Date", &T::Date),
                                         field("Time", &T::Time),
                                         field("PAN", &T::PAN),
                                         field("ReadMode", &T::ReadMode),
                                         field("CardholderVerify", &T::CardholderVerify),
                                         field("AuthMode", &T::AuthMode),
                                         field("TransModeName", &T::TransModeName),
                                         field("AuthCode", &T::AuthCode),
                                         field("Amount", &T::Amount),
                                     });
    return table;
}

// The PeKaO beginning holds credit, debit and balance totals itself, unlike the summary beginning,
// and has no HostName.
const InterfaceInfo& ITarqFPEFTPeKaOReportBeg::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPEFTPeKaOReportBeg;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("MerchName", &T::MerchName),
                                         field("MerchAddress", &T::MerchAddress),
                                         field("MerchCity", &T::MerchCity),
                                         field("TerminalId", &T::TerminalId),
                                         field("MerchId", &T::MerchId),
                                         field("QuantityCR", &T::QuantityCR),
                                         field("AmountCR", &T::AmountCR),
                                         field("QuantityDB", &T::QuantityDB),
                                         field("AmountDB", &T::AmountDB),
                                         field("BalanceAmount", &T::BalanceAmount),
                                         field("MerchIdFlag", &T::MerchIdFlag),
                                         field("MerchIdBoldFlag", &T::MerchIdBoldFlag),
                                     });
    return table;
}

// PeKaO items have credit and debit quantities and amounts but no BalanceAmount and no flags,
// unlike summary items.
const InterfaceInfo& ITarqFPEFTPeKaOReportItem::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPEFTPeKaOReportItem;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("SecHeaderMsg", &T::SecHeaderMsg),
                                         field("QuantityCR", &T::QuantityCR),
                                         field("AmountCR", &T::AmountCR),
                                         field("QuantityDB", &T::QuantityDB),
                                         field("AmountDB", &T::AmountDB),
                                     });
    return table;
}

// The end table holds ZeroiseMsgFlag plus date, time and operator. Of the report types in this
// file, only PeKaO has an end object.
const InterfaceInfo& ITarqFPEFTPeKaOReportEnd::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPEFTPeKaOReportEnd;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("ZeroiseMsgFlag", &T::ZeroiseMsgFlag),
                                         field("Date", &T::Date),
                                         field("Time", &T::Time),
                                         field("OperatorId", &T::OperatorId),
                                     });
    // Like the other tables here, built once and shared by every instance of its class.
    return table;
}

}  // namespace tarq
