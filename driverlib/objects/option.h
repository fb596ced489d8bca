#pragma once
// One printer configuration option, and the options collection. Writing an option's Index names
// it from the printer's option table.
#include <cstdint>
#include <string>
#include <string_view>

#include "driverlib/objects/collection.h"
#include "driverlib/objects/data_object.h"

namespace tarq {

struct OptionDescription {
    std::string_view name;
    std::string_view info;
};
// Indexes 0 to 25; the texts are the printer's own (Polish, UTF-8).
extern const OptionDescription kPrinterOptions[26];

class ITarqFPOption : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPOption";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-00000000002F}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-00000000002F}";

    std::string Name;
    std::int32_t Value = -1;
    std::string Info;

    std::int32_t Index() const { return index_; }
    // Also sets Name and Info from the option table for 0 to 25 and empties them otherwise.
    void SetIndex(std::int32_t index);

    std::string AsString() const;
    const InterfaceInfo& interfaceInfo() const override;

private:
    std::int32_t index_ = -1;
};

class ITarqFPOptions : public TarqFPSimpleCollection<ITarqFPOption> {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPOptions";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000030}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000030}";

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
