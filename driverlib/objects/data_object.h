#pragma once
// The common base of the automation data objects. Each object class names its interface, class
// identifier and interface identifier, keeps its properties as typed public members (what C++
// callers such as the drivers use) and lists them in its member table (what late-bound callers,
// the C interface and scripts use):
//
//   class ITarqFPCounter : public DataObject {
//   public:
//       static constexpr std::string_view kInterfaceName = "ITarqFPCounter";
//       static constexpr std::string_view kClassId = "{...}";
//       static constexpr std::string_view kInterfaceId = "{...}";
//       std::int32_t CounterType = -1;
//       ...
//       const InterfaceInfo& interfaceInfo() const override;  // the table, in the .cpp
//   };
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/dispatchable.h"
#include "platform/automation/member_table.h"

namespace tarq {

inline constexpr std::string_view kTypeLibraryName = "TarqFiscalPrinterLib";

class DataObject : public Dispatchable {
public:
    // The program identifier: the library name, a dot and the coclass name (the interface name
    // without its "I").
    std::string errorSource() const override;
};

// The index itself for 0 to count - 1; otherwise throws the lists' index error
// "List index out of bounds (index)".
std::size_t checkedListIndex(std::int32_t index, std::size_t count);

}  // namespace tarq
