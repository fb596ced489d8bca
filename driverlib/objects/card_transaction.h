/*
 * Holds one card payment's details as public fields for C++ callers, and ties the class to its
 * member table through the interface name and identifiers, which interfaceInfo returns.
 */
#pragma once
// A card payment record.
#include <cstdint>
#include <string>

#include "driverlib/objects/data_object.h"
#include "platform/currency.h"

namespace tarq {

class ITarqFPCardTransaction : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPCardTransaction";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000003}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000003}";

    std::string TerminalNumber;
    std::string ReceiptNumber;
    std::string Customer;
    std::string CardName;
    std::string CardNumber;
    // Both expiry parts start at -1, a value no month or year takes, until a caller assigns them.
    std::int32_t CardExpMonth = -1;
    std::int32_t CardExpYear = -1;
    std::string AuthorizationCode;
    Currency Amount;
    std::int32_t CardTransactionType = 0;  // TarqFPCardTransactionType

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
