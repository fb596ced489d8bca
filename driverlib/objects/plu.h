#pragma once
// One stored good (PLU) of the printer's goods base.
#include <cstdint>
#include <string>

#include "driverlib/objects/data_object.h"

namespace tarq {

struct PluFields {
    std::int32_t Index = -1;
    std::string Name;
    std::string Name2;
    std::string Name3;
    std::string Tax;
    double Price = 0.0;
    double Quantity = 0.0;
    double Sale = 0.0;
};

class ITarqFPPLU : public DataObject, public PluFields {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPPLU";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000032}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000032}";

    void Reset() { static_cast<PluFields&>(*this) = {}; }
    // Indented "  Label:    value" lines, CR LF after each.
    std::string AsString() const;
    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
