#pragma once
// The class factory entries of the control ("TarqFiscalPrinterLib.TarqFiscalPrinter") and its
// property page, alongside the data object classes.
#include "platform/automation/class_registry.h"

namespace tarq {

void registerControlClass(ClassRegistry& registry = ClassRegistry::instance());
// The control and every data object class in the process registry, once.
void ensureLibraryClassesRegistered();

// A class by coclass name ("TarqFPReceipt"), program identifier or class identifier.
Ref<Dispatchable> createLibraryObject(std::string_view className);

}  // namespace tarq
