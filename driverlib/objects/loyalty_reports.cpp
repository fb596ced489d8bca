/*
 * Builds the member tables through which each loyalty report object publishes its data by name.
 * Every interfaceInfo here follows one pattern. A function-local static InterfaceInfo is built
 * from the class's interface name and interface identifier, plus a list that pairs each published
 * name with a pointer to a data member. The same table is then returned by reference on every
 * call. The table describes members, not values, so all instances of a class share it and it holds
 * no per-object state. A member added to a class in the header is published only once an entry for
 * it is added here.
 */
#include "driverlib/objects/loyalty_reports.h"

namespace tarq {

// Publishes every member of the detailed report item: the nine leading flags, the fourteen
// strings, and then the OrderNumberFlag and OrderNumber pair, which comes after POSId both here
// and in the class.
const InterfaceInfo& ITarqFPLOYDetailedReportItem::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPLOYDetailedReportItem;
    // The static is constructed once, on the first call, and concurrent first calls wait for that
    // construction. A member pointer such as &T::PAN names the member itself, not one object's
    // copy of it, which is why a single table can serve every instance.
    static const InterfaceInfo table(
        kInterfaceName, kInterfaceId,
        {
            field("TransVoidFlag", &T::TransVoidFlag),
            field("PointsForCummulFlag", &T::PointsForCummulFlag),
            field("PointsForCummul2Flag", &T::PointsForCummul2Flag),
            field("PointsForCummul3Flag", &T::PointsForCummul3Flag),
            field("PointsForCummulItemFlag", &T::PointsForCummulItemFlag),
            field("PointsForGiftFlag", &T::PointsForGiftFlag),
            field("GiftFlag", &T::GiftFlag),
            field("PointsAmountFlag", &T::PointsAmountFlag),
            field("PointsCorrectFlag", &T::PointsCorrectFlag),
            field("TransVoid", &T::TransVoid),
            field("Transaction", &T::Transaction),
            field("DateTime", &T::DateTime),
            field("PAN", &T::PAN),
            field("Parameters", &T::Parameters),
            field("PointsForCummul", &T::PointsForCummul),
            field("PointsForCummul2", &T::PointsForCummul2),
            field("PointsForCummul3", &T::PointsForCummul3),
            field("PointsForCummulItem", &T::PointsForCummulItem),
            field("PointsForGift", &T::PointsForGift),
            field("Gift", &T::Gift),
            field("PointsAmount", &T::PointsAmount),
            field("PointsCorrect", &T::PointsCorrect),
            field("POSId", &T::POSId),
            field("OrderNumberFlag", &T::OrderNumberFlag),
            field("OrderNumber", &T::OrderNumber),
        });
    // The static lives until the program exits, so a caller may keep the returned reference.
    return table;
}

// Publishes the summary item's eleven flags and fourteen strings, 25 entries in all.
// TransDescription, Amount and Points are the strings that have no flag of their own.
const InterfaceInfo& ITarqFPLOYSummaryReportItem::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPLOYSummaryReportItem;
    // The published name is a string literal, tied to its member only by this entry. Renaming a
    // C++ member therefore leaves the published name unchanged unless the literal is edited too.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("CustomerGroupFlag", &T::CustomerGroupFlag),
                                         field("TransCummulTotalFlag", &T::TransCummulTotalFlag),
                                         field("TransCummulAmountFlag", &T::TransCummulAmountFlag),
                                         field("TransCummulPromFlag", &T::TransCummulPromFlag),
                                         field("TransCummulTimeFlag", &T::TransCummulTimeFlag),
                                         field("TransCummulVisitFlag", &T::TransCummulVisitFlag),
                                         field("TransCheckFlag", &T::TransCheckFlag),
                                         field("TransGiftFlag", &T::TransGiftFlag),
                                         field("TransCorrectTotalFlag", &T::TransCorrectTotalFlag),
                                         field("TransPlusTotalFlag", &T::TransPlusTotalFlag),
                                         field("TransMinusTotalFlag", &T::TransMinusTotalFlag),
                                         field("CustomerGroup", &T::CustomerGroup),
                                         field("TransDescription", &T::TransDescription),
                                         field("TransCummulTotal", &T::TransCummulTotal),
                                         field("TransCummulAmount", &T::TransCummulAmount),
                                         field("TransCummulProm", &T::TransCummulProm),
                                         field("TransCummulTime", &T::TransCummulTime),
                                         field("TransCummulVisit", &T::TransCummulVisit),
                                         field("TransCheck", &T::TransCheck),
                                         field("TransGift", &T::TransGift),
                                         field("TransCorrectTotal", &T::TransCorrectTotal),
                                         field("TransPlusTotal", &T::TransPlusTotal),
                                         field("TransMinusTotal", &T::TransMinusTotal),
                                         field("Amount", &T::Amount),
                                         field("Points", &T::Points),
                                     });
    return table;
}

// The initialization report has only strings: the merchant and terminal lines, a message, the date
// and time, and POSId.
const InterfaceInfo& ITarqFPLOYInitializationReport::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPLOYInitializationReport;
    // There are no flags here, so every entry is a plain string member, and each starts empty
    // until it is set.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("MerchName", &T::MerchName),
                                         field("MerchAddress", &T::MerchAddress),
                                         field("MerchCity", &T::MerchCity),
                                         field("TerminalId", &T::TerminalId),
                                         field("Message", &T::Message),
                                         field("Date", &T::Date),
                                         field("Time", &T::Time),
                                         field("POSId", &T::POSId),
                                     });
    // Returns the one shared table, as every interfaceInfo in this set does.
    return table;
}

// The parameters report's beginning publishes the merchant and terminal strings of the
// initialization report, without Message, Date and Time.
const InterfaceInfo& ITarqFPLOYParametersReportBeg::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPLOYParametersReportBeg;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("MerchName", &T::MerchName),
                                         field("MerchAddress", &T::MerchAddress),
                                         field("MerchCity", &T::MerchCity),
                                         field("TerminalId", &T::TerminalId),
                                         field("POSId", &T::POSId),
                                     });
    return table;
}

// A parameters report item publishes four layout flags, for an underline or empty line before and
// after it, and then its Group, Name and Parameter strings.
const InterfaceInfo& ITarqFPLOYParametersReportItem::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPLOYParametersReportItem;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("UnderlineBeforeFlag", &T::UnderlineBeforeFlag),
                                         field("EmptyLineBeforeFlag", &T::EmptyLineBeforeFlag),
                                         field("UnderlineAfterFlag", &T::UnderlineAfterFlag),
                                         field("EmptyLineAfterFlag", &T::EmptyLineAfterFlag),
                                         field("Group", &T::Group),
                                         field("Name", &T::Name),
                                         field("Parameter", &T::Parameter),
                                     });
    return table;
}

// An options report item publishes two empty-line flags and the option's number and name. The
// number is a string, like every other value in these reports.
const InterfaceInfo& ITarqFPLOYOptionsReportItem::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPLOYOptionsReportItem;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("EmptyLineBeforeFlag", &T::EmptyLineBeforeFlag),
                                         field("EmptyLineAfterFlag", &T::EmptyLineAfterFlag),
                                         field("OptionNumber", &T::OptionNumber),
                                         field("OptionName", &T::OptionName),
                                     });
    return table;
}

// Customer registration is published as label and value pairs, for example MerchantNameLabel
// beside MerchantName. Date and Time are the only entries without a label.
const InterfaceInfo& ITarqFPLOYCustomerRegistration::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPLOYCustomerRegistration;
    static const InterfaceInfo table(
        kInterfaceName, kInterfaceId,
        {
            field("MerchantNameLabel", &T::MerchantNameLabel),
            field("MerchantName", &T::MerchantName),
            field("CustomerIDLabel", &T::CustomerIDLabel),
            field("CustomerID", &T::CustomerID),
            field("CustomerPersonalIDLabel", &T::CustomerPersonalIDLabel),
            field("CustomerPersonalID", &T::CustomerPersonalID),
            field("Date", &T::Date),
            field("Time", &T::Time),
            field("WWWLabel", &T::WWWLabel),
            field("WWW", &T::WWW),
        });
    return table;
}

// The password slip publishes only the customer identifier and the password.
const InterfaceInfo& ITarqFPLOYCustomerPassword::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPLOYCustomerPassword;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("CustomerID", &T::CustomerID),
                                         field("CustomerPassword", &T::CustomerPassword),
                                     });
    // The table has the same lifetime and sharing as the other tables here.
    return table;
}

}  // namespace tarq
