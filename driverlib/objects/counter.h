/*
 * Declares the counter record, with its type, value and optional info text, and the collection
 * that keeps counters in order and finds them by info or type through member tables.
 */
#pragma once
// One typed counter read from the printer, and the counters collection.
#include <cstdint>
#include <string>

#include "driverlib/objects/collection.h"
#include "driverlib/objects/data_object.h"

namespace tarq {

class ITarqFPCounter : public DataObject {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPCounter";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000006}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000006}";

    // A counter not filled by Add keeps -1 in both fields, and AsString prints the type as a plain
    // number because no name has a negative index.
    std::int32_t CounterType = -1;  // TarqFPCounterType
    std::int32_t Value = -1;
    std::string Info;

    std::string AsString() const;
    const InterfaceInfo& interfaceInfo() const override;
};

class ITarqFPCounters : public TarqFPCollection<ITarqFPCounter> {
public:
    static constexpr std::string_view kInterfaceName = "ITarqFPCounters";
    static constexpr std::string_view kClassId = "{7A3F5D10-2B6C-4E8A-9C41-000000000007}";
    static constexpr std::string_view kInterfaceId = "{7A3F5D11-2B6C-4E8A-9C41-000000000007}";

    // Appends a counter with these values and returns true; a failure to create the item throws
    // instead.
    bool Add(std::int32_t CounterType, std::int32_t Value, const std::string& Info);
    // First match or null; Info compares exactly (with case).
    Ref<ITarqFPCounter> FindByInfo(const std::string& Info) const;
    Ref<ITarqFPCounter> FindByType(std::int32_t CounterType) const;

    const InterfaceInfo& interfaceInfo() const override;
};

}  // namespace tarq
