/*
 * Declares the prepaid code sale receipt: text fields, bool flags beside most of them, file save
 * and load, and the automation table. Every flag starts false and every text starts empty.
 */
#pragma once
// The receipt of a prepaid code sale (PRP), kept as a duplicate file.
#include <cstdint>
#include <string>

#include "driverlib/objects/data_object.h"

namespace tarq {

// The members keep the same names in automation, while the file stores TerminalId under the key
// "TerminalID".
class ITarqFPPRPReceipt : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPPRPReceipt";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000033}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000033}";

    bool OfflineTransactionFlag = false;
    bool OnlineTransactionFlag = false;
    std::string MerchName;
    std::string MerchAddress;
    std::string MerchCity;
    std::string TerminalId;
    std::string TransNumber;
    std::string OperatorName;
    bool OperatorNameFlag = false;
    std::string ServerTransactionId;
    std::string Parameters;
    std::string DemoTransaction;
    bool DemoTransactionFlag = false;
    std::string PhoneNo;
    bool PhoneNoFlag = false;
    std::string CodePart1;
    bool CodeFlag = false;
    std::string Amount;
    std::string Provider;
    std::string Serial;
    bool SerialFlag = false;
    std::string ExpiryDate;
    bool ExpiryDateFlag = false;
    std::string Instructions;
    bool InstructionsFlag = false;
    std::string Advertisement1;
    std::string Advertisement2;
    std::string Advertisement3;
    bool AdvertisementFlag = false;
    std::string Date;
    std::string Time;
    std::string Error;
    bool ErrorFlag = false;
    std::string Action;
    std::string CodePart2;

    // Section "Receipt"; Action is not kept; other keys of the section stay.
    bool SaveToFile(const std::string& FileName) const;
    // Returns the result of loadDocumentFile.
    bool LoadFromFile(const std::string& FileName);

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
