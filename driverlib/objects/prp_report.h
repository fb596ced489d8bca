/*
 * Declares the three parts of the prepaid code sales report printout: a header with merchant and
 * terminal data, an item with text fields and layout flags, and an end part. The header and the
 * item are plain DataObject classes with public fields. The end part passes its own type as the
 * template argument of DateTimeReportEnd and adds only its name and identifiers.
 */
#pragma once
// The report printout of prepaid code sales (PRP).
#include <cstdint>
#include <string>

#include "driverlib/objects/data_object.h"
#include "driverlib/objects/report_parts.h"

namespace tarq {

class ITarqFPPRPReportBeg : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPPRPReportBeg";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000034}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000034}";

    std::string MerchName;
    std::string MerchAddress;
    std::string MerchCity;
    std::string TerminalId;
    std::string Title;
    std::string ReportType;

    const InterfaceInfo& interfaceInfo() const override;
};

// Every flag starts false and every text starts empty.
class ITarqFPPRPReportItem : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPPRPReportItem";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000036}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000036}";

    std::string NameCenter;
    std::string NameLeft;
    std::string Field12n;
    std::string Field6an;
    std::string Field10n;
    std::string Field15a;
    bool NameCenterFlag = false;
    bool NameLeftFlag = false;
    bool UnderlineNameFlag = false;
    bool FieldXFlag = false;
    bool EmptyLineAfterFlag = false;

    const InterfaceInfo& interfaceInfo() const override;
};

// Declares no fields and no interfaceInfo of its own; whatever it exposes comes from
// DateTimeReportEnd.
class ITarqFPPRPReportEnd : public DateTimeReportEnd<ITarqFPPRPReportEnd> {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPPRPReportEnd";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000035}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000035}";
};

}  // namespace tarq
