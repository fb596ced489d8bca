#pragma once
// The reconciliation report of the payment terminal: beginning, items and end, kept together in one
// duplicate file.
#include <cstdint>
#include <string>

#include "driverlib/objects/data_object.h"

namespace tarq {

class ITarqFPEFTReconciliationReportBeg : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPEFTReconciliationReportBeg";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000014}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000014}";

    bool CenterSecFlag = false;
    bool NoTransFlag = false;
    bool ReconcileRepFlag = false;
    bool ZeroiseRepFlag = false;
    bool AnalysisRepFlag = false;
    bool StoreFlag = false;
    std::string MerchName;
    std::string MerchAddress;
    std::string MerchCity;
    std::string TerminalId;
    std::string MerchId;
    std::string QuantityHostCR;
    std::string AmountHostCR;
    std::string QuantityHostDB;
    std::string AmountHostDB;
    std::string BalanceAmountHost;
    std::string QuantityTermCR;
    std::string AmountTermCR;
    std::string QuantityTermDB;
    std::string AmountTermDB;
    std::string BalanceAmountTerm;
    bool MerchIdFlag = true;
    bool MerchIdBoldFlag = false;
    bool DuplicateFlag = false;
    bool ErrorMsgFlag = false;
    std::string ErrorMsg;

    // Section "ReportBeg", erased first; StoreFlag is not kept.
    bool SaveToFile(const std::string& FileName) const;
    // ItemCount is the count the end saved, -1 when the file holds none (or cannot be read).
    bool LoadFromFile(const std::string& FileName, std::int32_t& ItemCount);

    const InterfaceInfo& interfaceInfo() const override;
};

class ITarqFPEFTReconciliationReportItem : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPEFTReconciliationReportItem";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000016}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000016}";

    std::string TransNumber;
    std::string MsgNumber;
    std::string MsgType;
    std::string PAN;
    std::string ReadMode;
    std::string CardholderVerify;
    std::string Amount;
    std::string AuthMode;
    std::string AuthCode;
    std::string DateTime;
    std::string IssuerName;

    // Section "ReportItem" + ItemIndex in four hexadecimal digits, erased first; an index outside
    // 0 to FFFF has no section and fails.
    bool SaveToFile(const std::string& FileName, std::int32_t ItemIndex) const;
    bool LoadFromFile(const std::string& FileName, std::int32_t ItemIndex);

    const InterfaceInfo& interfaceInfo() const override;
};

class ITarqFPEFTReconciliationReportEnd : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPEFTReconciliationReportEnd";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000015}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000015}";

    bool HoldCardFlag = false;
    std::string HoldCards;
    std::string Date;
    std::string Time;
    std::string OperatorId;
    bool VersionFlag = false;
    std::string Version;

    // Section "ReportEnd", erased first, and the report's item count.
    bool SaveToFile(const std::string& FileName, std::int32_t ItemCount) const;
    bool LoadFromFile(const std::string& FileName);

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
