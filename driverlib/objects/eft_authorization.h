#pragma once
// Card authorization on the payment terminal: its request, its status and its finalization.
#include <cstdint>
#include <string>
#include <vector>

#include "driverlib/objects/data_object.h"

namespace tarq {

// Where an authorization stands, with the texts the terminal added to it.
class ITarqFPEFTAuthorizationStatus : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPEFTAuthorizationStatus";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000000B}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000000B}";

    std::int32_t StateCode = 0;
    std::int32_t ErrorCode = 0;

    // The text of StateCode; "Undefined authorization state" for a code the terminal does not use.
    std::string StateDescription() const;
    // Element Index (0-based); outside the list the list's index error.
    std::string AdditionalData(std::int32_t Index) const;
    std::int32_t AdditionalDataCount() const;
    bool ClearAdditionalData();
    bool AddAdditionalData(const std::string& Data);

    const InterfaceInfo& interfaceInfo() const override;

private:
    std::vector<std::string> additionalData_;
};

class ITarqFPEFTAuthorization : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPEFTAuthorization";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000000A}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000000A}";

    std::string POSId;
    std::string POSOperatorID;
    std::string POSDocRefNo;
    std::string POSCustId;
    std::string POSTransTime;
    std::string TransMode;
    std::string Amount;
    std::string CurrencyCode;
    std::string TerminalId;
    std::string TransRefNo;
    std::string ErrorCode;
    std::string CardType;
    std::string CardNumber;
    std::string Message;
    std::int32_t TransactionErrorCode = 0;
    std::int32_t TransactionStatus = 0;
    std::int32_t TransactionAttrs = 0;

    const InterfaceInfo& interfaceInfo() const override;
};

class ITarqFPEFTFinalization : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPEFTFinalization";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000000F}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000000F}";

    std::string POSId;
    std::string TerminalId;
    std::string TransRefNo;
    std::string ErrorCode;
    std::string Message;

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
