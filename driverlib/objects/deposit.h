/*
 * Declares the deposit line record and its collection, which adds searching by deposit type on top
 * of the shared list members.
 */
#pragma once
// One deposit (returnable packaging) line, and the deposits collection.
#include <cstdint>
#include <string>

#include "driverlib/objects/collection.h"
#include "driverlib/objects/data_object.h"
#include "platform/currency.h"

namespace tarq {

class ITarqFPDeposit : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPDeposit";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000008}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000008}";

    // Index starts at -1; Add does not set it and AsString leaves it out, so it changes only
    // through the field itself.
    std::int32_t Index = -1;
    std::int32_t DepositType = -1;  // TarqFPDepositType
    std::string Name;
    Currency Price;
    double Quantity = 0.0;
    std::string QuantityUnit;
    Currency Value;
    std::string TextInfo;

    std::string AsString() const;
    const InterfaceInfo& interfaceInfo() const override;
};

class ITarqFPDeposits : public TarqFPCollection<ITarqFPDeposit> {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPDeposits";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000009}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000009}";

    bool Add(std::int32_t DepositType, Currency Value, double Quantity,
             const std::string& QuantityUnit, const std::string& Name, const std::string& TextInfo);
    // Neither is const, because both move the search position held in search_, of which each
    // collection has one.
    Ref<ITarqFPDeposit> FindFirst(std::int32_t DepositType);
    Ref<ITarqFPDeposit> FindNext();

    const InterfaceInfo& interfaceInfo() const override;

private:
    // Searches compare DepositType only, and because there is one state per collection,
    // interleaved searches share a single position.
    TypeSearch<ITarqFPDeposit> search_{&ITarqFPDeposit::DepositType};
};

}  // namespace tarq
