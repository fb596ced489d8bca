#pragma once
// A growable array of variants, used to pass argument lists and file contents.
#include <cstdint>
#include <vector>

#include "driverlib/objects/data_object.h"
#include "platform/automation/variant.h"

namespace tarq {

class ITarqFPVariantList : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPVariantList";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000003F}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000003F}";

    std::int32_t Count() const { return static_cast<std::int32_t>(values_.size()); }
    // A copy of element Index (0-based); outside the list the list's index error.
    Variant Items(std::int32_t Index) const;
    bool Add(const Variant& Item);
    bool Delete(std::int32_t Index);
    bool Clear();

    const std::vector<Variant>& values() const { return values_; }
    const InterfaceInfo& interfaceInfo() const override;

private:
    std::vector<Variant> values_;
};

}  // namespace tarq
