#pragma once
// Parts that several report printouts share whole: each class names its own interface and
// identifiers and takes the stored texts and the member table from one of these.
#include <string>

#include "driverlib/objects/data_object.h"

namespace tarq {

// A report end carrying the printout's date and time.
template <class Self>
class DateTimeReportEnd : public DataObject {
public:
    std::string Date;
    std::string Time;

    const InterfaceInfo& interfaceInfo() const override {
        using namespace members;
        using T = DateTimeReportEnd;
        static const InterfaceInfo table(Self::kInterfaceName, Self::kInterfaceId,
                                         {field("Date", &T::Date), field("Time", &T::Time)});
        return table;
    }
};

// A report end carrying the printout's date and time and the operator.
template <class Self>
class OperatorReportEnd : public DataObject {
public:
    std::string Date;
    std::string Time;
    std::string OperatorId;

    const InterfaceInfo& interfaceInfo() const override {
        using namespace members;
        using T = OperatorReportEnd;
        static const InterfaceInfo table(Self::kInterfaceName, Self::kInterfaceId,
                                         {field("Date", &T::Date), field("Time", &T::Time),
                                          field("OperatorId", &T::OperatorId)});
        return table;
    }
};

// The heading of a loyalty report: which reports follow and the merchant's data.
template <class Self>
class LoyaltyReportBeg : public DataObject {
public:
    bool DetailedReportFlag = false;
    bool SummaryReportFlag = false;
    std::string MerchName;
    std::string MerchAddress;
    std::string MerchCity;
    std::string TerminalId;
    std::string POSId;

    const InterfaceInfo& interfaceInfo() const override {
        using namespace members;
        using T = LoyaltyReportBeg;
        static const InterfaceInfo table(Self::kInterfaceName, Self::kInterfaceId,
                                         {
                                             field("DetailedReportFlag", &T::DetailedReportFlag),
                                             field("SummaryReportFlag", &T::SummaryReportFlag),
                                             field("MerchName", &T::MerchName),
                                             field("MerchAddress", &T::MerchAddress),
                                             field("MerchCity", &T::MerchCity),
                                             field("TerminalId", &T::TerminalId),
                                             field("POSId", &T::POSId),
                                         });
        return table;
    }
};

}  // namespace tarq
