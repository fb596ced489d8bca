#pragma once
// The creatable data object classes: coclass name, class identifier and factory of each, and
// their registration in the class registry under "TarqFiscalPrinterLib." + coclass name.
// The identifiers are listed in docs/data_object_classes.md.
#include <span>
#include <string_view>

#include "platform/automation/class_registry.h"

namespace tarq {

struct DataObjectClass {
    std::string_view className;  // coclass, e.g. "TarqFPReceipt"
    std::string_view classId;
    Ref<Dispatchable> (*create)();
};

std::span<const DataObjectClass> dataObjectClasses();

// Adds (or re-adds) every class to the registry.
void registerDataObjectClasses(ClassRegistry& registry = ClassRegistry::instance());
// Registers them in the process registry once, the first time anything needs them.
void ensureDataObjectClassesRegistered();

}  // namespace tarq
