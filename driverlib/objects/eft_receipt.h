/*
 * Declares the receipt object. Its printing flags and text values are public data members,
 * reachable by name through interfaceInfo. A pair of methods stores all of them in one key-file
 * section and reads them back.
 */
#pragma once
// The card receipt the printer prints for the payment terminal, kept as a duplicate file.
#include <cstdint>
#include <string>

#include "driverlib/objects/data_object.h"

namespace tarq {

// All state is public and starts as false or empty until it is set or loaded from a file.
class ITarqFPEFTReceipt : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPEFTReceipt";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000013}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000013}";

    bool MerchIdFlag = false;
    bool TransFlag = false;
    bool VoidMsg1Flag = false;
    bool OrgTransFlag = false;
    bool PurchaseAmountFlag = false;
    bool PreauthAmountFlag = false;
    bool TeleBookAmountFlag = false;
    bool CashAdvAmountFlag = false;
    bool RefundAmountFlag = false;
    bool TipFlag = false;
    bool TotalFlag = false;
    bool VoidMsg2Flag = false;
    bool CustTextPurchFlag = false;
    bool CustTextRefundFlag = false;
    bool SignFlag = false;
    bool PINFlag = false;
    bool AuthCodeFlag = false;
    bool FooterMsgFlag = false;
    bool DuplicateFlag = false;
    bool RefusalReasonFlag = false;
    bool EnlargedRefusalReasonFlag = false;
    bool IdentityFlag = false;
    bool RetainRecMsg1Flag = false;
    bool RetainRecMsg2Flag = false;
    bool SorryMsgFlag = false;
    std::string MerchName;
    std::string MerchAddress;
    std::string MerchCity;
    std::string TerminalId;
    std::string MerchId;
    std::string TransNumber;
    std::string OrgTransNumber;
    std::string CardType;
    std::string ExpDate;
    std::string PAN;
    std::string Amount;
    std::string AuthCode;
    std::string Date;
    std::string Time;
    std::string OperatorId;
    std::string FooterMsg;
    std::string RefusalReason;
    // These four are declared after the rest and also come last in the member table.
    bool AmountAcceptFlag = false;
    bool MsgNumberFlag = false;
    std::string MsgNumber;
    bool PANBoldFlag = false;

    // Section "Receipt", one key per property; other keys of the section stay.
    bool SaveToFile(const std::string& FileName) const;
    // Overwrites the properties from the file's "Receipt" section.
    bool LoadFromFile(const std::string& FileName);

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
