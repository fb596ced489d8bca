/*
 * Declares the loyalty receipt data object. It holds a set of boolean flags, most paired by name
 * with a text field, the text fields themselves, and two methods that store and restore them in a
 * document file.
 */
#pragma once
// The receipt of a loyalty-scheme transaction, kept as a duplicate file.
#include <cstdint>
#include <string>

#include "driverlib/objects/data_object.h"

namespace tarq {

// The header flags choose the printout's header: cumulation, gift or check, in this order.
class ITarqFPLOYReceipt : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPLOYReceipt";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000028}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000028}";

    // Every flag in this class starts false.
    bool CummulHeaderFlag = false;
    bool GiftHeaderFlag = false;
    bool CheckHeaderFlag = false;
    bool TransFlag = false;
    bool CardFlag = false;
    bool CustGroupFlag = false;
    bool AuthCodeFlag = false;
    bool ParamsFlag = false;
    bool Underline1Flag = false;
    bool PointsFlag = false;
    bool PointsForAmountFlag = false;
    bool PointsForPromFlag = false;
    bool PointsForTimeFlag = false;
    bool PointsForVisitFlag = false;
    bool PointsTotFlag = false;
    bool GiftFlag = false;
    bool Underline2Flag = false;
    bool PointsAccountFlag = false;
    bool Underline3Flag = false;
    bool HostResponseFlag = false;
    bool AdvertisementFlag = false;
    bool VoidFlag = false;
    // DuplicateFlag has no file key, so it is never written to or taken from the file.
    bool DuplicateFlag = false;
    std::string MerchName;
    std::string MerchAddress;
    std::string MerchCity;
    std::string TerminalId;
    std::string TransNumber;
    std::string PAN;
    std::string Amount;
    std::string CustomerGroup;
    std::string AuthCode;
    std::string Parameters;
    std::string Points;
    std::string PointsForAmount;
    std::string PointsForProm;
    std::string PointsForTime;
    std::string PointsForVisit;
    std::string PointsTot;
    std::string Gift;
    std::string PointsAccount;
    std::string HostResponse1;
    std::string HostResponse2;
    std::string HostResponse3;
    std::string Advertisement1;
    std::string Advertisement2;
    std::string Advertisement3;
    std::string Date;
    std::string Time;
    // Stored in the file under the key POSID, not POSId.
    std::string POSId;
    bool WWWLoginFlag = false;
    std::string MID;
    std::string WWW1;
    std::string WWW2;
    bool OrderNumberFlag = false;
    std::string OrderNumber;
    // Action, like DuplicateFlag, has no file key.
    std::string Action;

    // Section "Receipt"; DuplicateFlag and Action are not kept; other keys of the section stay.
    bool SaveToFile(const std::string& FileName) const;
    // Not const, because it fills the members from the file's Receipt section using the same key
    // table SaveToFile writes with. It returns the helper's bool result.
    bool LoadFromFile(const std::string& FileName);

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
