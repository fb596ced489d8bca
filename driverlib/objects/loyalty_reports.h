/*
 * Declares the data objects of the loyalty printouts. The detailed and summary reports each come
 * as a beginning, item and end class, and the parameters report as a beginning, item and end
 * class. The options report has only an item class here, and the initialization, registration and
 * password slips are single objects. The detailed and summary beginnings and every end class
 * derive from the class templates LoyaltyReportBeg or DateTimeReportEnd, instantiated with the
 * class itself, so they declare only their identifiers. Every other class derives from DataObject,
 * declares public fields, and overrides interfaceInfo, whose tables are built in the matching
 * source file. Each class carries an interface name, a class identifier and an interface
 * identifier, and the object class registry reads the name and the class identifier.
 */
#pragma once
// The loyalty scheme's report printouts and its customer registration and password slips.
#include <cstdint>
#include <string>

#include "driverlib/objects/data_object.h"
#include "driverlib/objects/report_parts.h"

namespace tarq {

// Everything but the three identifiers is inherited from LoyaltyReportBeg, which is given this
// class as its template argument.
class ITarqFPLOYDetailedReportBeg : public LoyaltyReportBeg<ITarqFPLOYDetailedReportBeg> {
public:
    // The class registry drops the first character of this name to form the coclass name, so
    // "ITarqFPLOYDetailedReportBeg" is registered as "TarqFPLOYDetailedReportBeg".
    static constexpr std::string_view kInterfaceName = "ITarqFPLOYDetailedReportBeg";
    // The class identifier is what the registry stores for creating the object. It is a separate
    // string from the interface identifier below.
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000020}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000020}";
};

// One entry of the detailed report. It is all public data, filled member by member, and published
// through interfaceInfo.
class ITarqFPLOYDetailedReportItem : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPLOYDetailedReportItem";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000022}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000022}";

    // Every flag starts false. Each flag is published as a separate field from the string it is
    // named after, so filling a string does not set its flag.
    bool TransVoidFlag = false;
    bool PointsForCummulFlag = false;
    bool PointsForCummul2Flag = false;
    bool PointsForCummul3Flag = false;
    bool PointsForCummulItemFlag = false;
    bool PointsForGiftFlag = false;
    bool GiftFlag = false;
    bool PointsAmountFlag = false;
    bool PointsCorrectFlag = false;
    // Every string starts empty.
    std::string TransVoid;
    std::string Transaction;
    std::string DateTime;
    std::string PAN;
    std::string Parameters;
    std::string PointsForCummul;
    std::string PointsForCummul2;
    std::string PointsForCummul3;
    std::string PointsForCummulItem;
    std::string PointsForGift;
    std::string Gift;
    std::string PointsAmount;
    std::string PointsCorrect;
    std::string POSId;
    // The order-number pair sits after POSId, in the same place it takes in the published table.
    bool OrderNumberFlag = false;
    std::string OrderNumber;

    // Defined in the source file; it returns one static table shared by every instance.
    const InterfaceInfo& interfaceInfo() const override;
};

// The members come from DateTimeReportEnd, and only the identifiers are set here.
class ITarqFPLOYDetailedReportEnd : public DateTimeReportEnd<ITarqFPLOYDetailedReportEnd> {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPLOYDetailedReportEnd";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000021}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000021}";
};

// The summary report's beginning takes its members from LoyaltyReportBeg, as the detailed
// beginning does.
class ITarqFPLOYSummaryReportBeg : public LoyaltyReportBeg<ITarqFPLOYSummaryReportBeg> {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPLOYSummaryReportBeg";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000029}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000029}";
};

// One entry of the summary report: eleven flags followed by fourteen strings, all public and all
// published.
class ITarqFPLOYSummaryReportItem : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPLOYSummaryReportItem";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000002B}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000002B}";

    // Each flag starts false and is set independently of its string.
    bool CustomerGroupFlag = false;
    bool TransCummulTotalFlag = false;
    bool TransCummulAmountFlag = false;
    bool TransCummulPromFlag = false;
    bool TransCummulTimeFlag = false;
    bool TransCummulVisitFlag = false;
    bool TransCheckFlag = false;
    bool TransGiftFlag = false;
    bool TransCorrectTotalFlag = false;
    bool TransPlusTotalFlag = false;
    bool TransMinusTotalFlag = false;
    std::string CustomerGroup;
    // TransDescription, Amount and Points are the strings with no flag.
    std::string TransDescription;
    std::string TransCummulTotal;
    std::string TransCummulAmount;
    std::string TransCummulProm;
    std::string TransCummulTime;
    std::string TransCummulVisit;
    std::string TransCheck;
    std::string TransGift;
    std::string TransCorrectTotal;
    std::string TransPlusTotal;
    std::string TransMinusTotal;
    std::string Amount;
    std::string Points;

    const InterfaceInfo& interfaceInfo() const override;
};

// The summary report's end, with its members from DateTimeReportEnd.
class ITarqFPLOYSummaryReportEnd : public DateTimeReportEnd<ITarqFPLOYSummaryReportEnd> {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPLOYSummaryReportEnd";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000002A}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000002A}";
};

// A single object rather than a beginning, item and end set. It holds only strings.
class ITarqFPLOYInitializationReport : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPLOYInitializationReport";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000023}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000023}";

    std::string MerchName;
    std::string MerchAddress;
    std::string MerchCity;
    std::string TerminalId;
    std::string Message;
    std::string Date;
    std::string Time;
    std::string POSId;

    const InterfaceInfo& interfaceInfo() const override;
};

// Unlike the detailed and summary beginnings, this one derives straight from DataObject, so its
// merchant and terminal fields are declared here.
class ITarqFPLOYParametersReportBeg : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPLOYParametersReportBeg";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000025}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000025}";

    std::string MerchName;
    std::string MerchAddress;
    std::string MerchCity;
    std::string TerminalId;
    std::string POSId;

    const InterfaceInfo& interfaceInfo() const override;
};

// One line of the parameters report, with its layout flags and text.
class ITarqFPLOYParametersReportItem : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPLOYParametersReportItem";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000027}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000027}";

    // The four layout flags all start false.
    bool UnderlineBeforeFlag = false;
    bool EmptyLineBeforeFlag = false;
    bool UnderlineAfterFlag = false;
    bool EmptyLineAfterFlag = false;
    std::string Group;
    std::string Name;
    std::string Parameter;

    const InterfaceInfo& interfaceInfo() const override;
};

// The parameters report's end, with its members from DateTimeReportEnd.
class ITarqFPLOYParametersReportEnd : public DateTimeReportEnd<ITarqFPLOYParametersReportEnd> {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPLOYParametersReportEnd";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000026}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000026}";
};

// One line of the options report. No beginning or end class for it is declared here.
class ITarqFPLOYOptionsReportItem : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPLOYOptionsReportItem";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000024}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000024}";

    // Both empty-line flags start false.
    bool EmptyLineBeforeFlag = false;
    bool EmptyLineAfterFlag = false;
    std::string OptionNumber;
    std::string OptionName;

    const InterfaceInfo& interfaceInfo() const override;
};

// Each printed value has a matching label string, except Date and Time.
class ITarqFPLOYCustomerRegistration : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPLOYCustomerRegistration";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000001F}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000001F}";

    // Labels and values are stored as separate strings, and each starts empty.
    std::string MerchantNameLabel;
    std::string MerchantName;
    std::string CustomerIDLabel;
    std::string CustomerID;
    std::string CustomerPersonalIDLabel;
    std::string CustomerPersonalID;
    std::string Date;
    std::string Time;
    std::string WWWLabel;
    std::string WWW;

    const InterfaceInfo& interfaceInfo() const override;
};

// Holds only the customer identifier and the password, both as plain strings.
class ITarqFPLOYCustomerPassword : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPLOYCustomerPassword";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000001E}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000001E}";

    std::string CustomerID;
    std::string CustomerPassword;

    // The table this returns has two entries, one for each member.
    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
