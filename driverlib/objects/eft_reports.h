/*
 * Declares the data objects that carry the fields of three terminal printouts: a summary report, a
 * detailed report and a PeKaO report. Each report is split into a beginning object holding the
 * merchant and terminal header, an item object and an end object, and each type carries its own
 * interface name, class id and interface id. The summary and detailed ends take everything else
 * from OperatorReportEnd instantiated on their own type, while the PeKaO end declares its own
 * fields. Counts and amounts are held as text, so these objects do no arithmetic or rounding on
 * them.
 */
#pragma once
// The summary, detailed and bank report printouts of the payment terminal.
#include <cstdint>
#include <string>

#include "driverlib/objects/data_object.h"
#include "driverlib/objects/report_parts.h"

namespace tarq {

class ITarqFPEFTSummaryReportBeg : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPEFTSummaryReportBeg";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000017}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000017}";

    std::string MerchName;
    std::string MerchAddress;
    std::string MerchCity;
    std::string TerminalId;
    std::string MerchId;
    std::string HostName;
    // MerchIdFlag defaults to true here and in the detailed header, but to false in the PeKaO
    // header; MerchIdBoldFlag is false in all three.
    bool MerchIdFlag = true;
    bool MerchIdBoldFlag = false;

    const InterfaceInfo& interfaceInfo() const override;
};

// One summary line holds its SecHeaderMsg text and the CR and DB count and amount pairs.
// BalanceAmount is held next to BalanceFlag and SeparatorFlag, and both flags are false by
// default.
class ITarqFPEFTSummaryReportItem : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPEFTSummaryReportItem";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000019}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000019}";

    bool SeparatorFlag = false;
    bool BalanceFlag = false;
    std::string SecHeaderMsg;
    std::string QuantityCR;
    std::string AmountCR;
    std::string QuantityDB;
    std::string AmountDB;
    std::string BalanceAmount;

    const InterfaceInfo& interfaceInfo() const override;
};

// Apart from the identity constants, every member of the summary footer comes from
// OperatorReportEnd, which receives this class as its template argument.
class ITarqFPEFTSummaryReportEnd : public OperatorReportEnd<ITarqFPEFTSummaryReportEnd> {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPEFTSummaryReportEnd";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000018}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000018}";
};

// The detailed header has the same merchant fields and flag defaults as the summary header, plus
// NoTransFlag, which is false by default.
class ITarqFPEFTDetailedReportBeg : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPEFTDetailedReportBeg";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000000C}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000000C}";

    bool NoTransFlag = false;
    std::string MerchName;
    std::string MerchAddress;
    std::string MerchCity;
    std::string TerminalId;
    std::string MerchId;
    std::string HostName;
    bool MerchIdFlag = true;
    bool MerchIdBoldFlag = false;

    const InterfaceInfo& interfaceInfo() const override;
};

// Every field of a detailed transaction line is a string, Date, Time and Amount included, so this
// object does no date or number conversion.
class ITarqFPEFTDetailedReportItem : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPEFTDetailedReportItem";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000000E}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000000E}";

    std::string VoidChar;
    std::string TransNumber;
    std::string IssuerName;
    std::string Date;
    std::string Time;
    std::string PAN;
    std::string ReadMode;
    std::string CardholderVerify;
    std::string AuthMode;
    std::string TransModeName;
    std::string AuthCode;
    std::string Amount;

    const InterfaceInfo& interfaceInfo() const override;
};

class ITarqFPEFTDetailedReportEnd : public OperatorReportEnd<ITarqFPEFTDetailedReportEnd> {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPEFTDetailedReportEnd";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000000D}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000000D}";
};

// Unlike the summary header, the PeKaO header carries the report's CR, DB and balance totals
// itself. It has no HostName.
class ITarqFPEFTPeKaOReportBeg : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPEFTPeKaOReportBeg";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000010}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000010}";

    std::string MerchName;
    std::string MerchAddress;
    std::string MerchCity;
    std::string TerminalId;
    std::string MerchId;
    std::string QuantityCR;
    std::string AmountCR;
    std::string QuantityDB;
    std::string AmountDB;
    std::string BalanceAmount;
    bool MerchIdFlag = false;
    bool MerchIdBoldFlag = false;

    const InterfaceInfo& interfaceInfo() const override;
};

// A PeKaO section line holds its header text and its CR and DB pairs, without the balance and
// flags the summary item has.
class ITarqFPEFTPeKaOReportItem : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPEFTPeKaOReportItem";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000012}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000012}";

    std::string SecHeaderMsg;
    std::string QuantityCR;
    std::string AmountCR;
    std::string QuantityDB;
    std::string AmountDB;

    const InterfaceInfo& interfaceInfo() const override;
};

// The PeKaO footer derives directly from DataObject rather than from OperatorReportEnd, so it
// declares its own fields and interfaceInfo. ZeroiseMsgFlag defaults to false.
class ITarqFPEFTPeKaOReportEnd : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPEFTPeKaOReportEnd";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000011}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000011}";

    bool ZeroiseMsgFlag = false;
    std::string Date;
    std::string Time;
    std::string OperatorId;

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
