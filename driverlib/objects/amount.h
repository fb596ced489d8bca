/*
 * Declares the amount data object, whose public fields are set directly and exposed through
 * interfaceInfo. It also declares ITarqFPAmounts, a TarqFPCollection of amounts that adds filled
 * appends and searches.
 */
#pragma once
// One typed amount (a payment, a total, a tax value, a cash level), and the amounts collection.
#include <cstdint>
#include <string>

#include "driverlib/objects/collection.h"
#include "driverlib/objects/data_object.h"
#include "platform/currency.h"

namespace tarq {

class ITarqFPAmount : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPAmount";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000001}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000001}";

    // -1 means no index, and AsString then leaves it out.
    std::int32_t Index = -1;
    std::int32_t AmountType = -1;  // TarqFPAmountType
    std::string Name;
    Currency Value;
    std::string CurrencyName;
    std::string TextInfo;

    std::string AsString() const;
    const InterfaceInfo& interfaceInfo() const override;
};

class ITarqFPAmounts : public TarqFPCollection<ITarqFPAmount> {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPAmounts";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000002}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000002}";

    bool Add(std::int32_t AmountType, const std::string& Name, Currency Value,
             const std::string& TextInfo);
    bool AddEx(std::int32_t AmountType, const std::string& Name, Currency Value,
               const std::string& CurrencyName, const std::string& TextInfo);
    Ref<ITarqFPAmount> FindFirst(std::int32_t AmountType);
    Ref<ITarqFPAmount> FindNext();
    // The first amount whose Name equals the text exactly; null when none.
    Ref<ITarqFPAmount> FindByName(const std::string& Name) const;

    const InterfaceInfo& interfaceInfo() const override;

private:
    // Searches on AmountType and keeps the position between FindFirst and FindNext; FindByName
    // does not use or move it.
    TypeSearch<ITarqFPAmount> search_{&ITarqFPAmount::AmountType};
};

}  // namespace tarq
