/*
 * Registers the control and its property page in the class registry, each with a creator function.
 * Library objects are then created by name once every class is known to be registered.
 */
#include "driverlib/control/control_class.h"

#include <mutex>
#include <string>

#include "driverlib/control/control_identity.h"
#include "driverlib/control/fiscal_printer.h"
#include "driverlib/control/property_page.h"
#include "driverlib/objects/object_classes.h"

namespace tarq {

void registerControlClass(ClassRegistry& registry) {
    registry.add({std::string(kControlClassId), std::string(kControlProgramId),
                  std::string(kControlClassHelp),
                  [] { return Ref<Dispatchable>(TTarqFiscalPrinter::Create()); }});
    registry.add({std::string(kControlPropertyPageId), std::string(kControlPropertyPageProgramId),
                  std::string(kControlPropertyPageName),
                  [] { return Ref<Dispatchable>(makeRef<TTarqFiscalPrinterMainPPage>()); }});
}

void ensureLibraryClassesRegistered() {
    // call_once makes concurrent first callers wait until both registrations are done, and runs
    // them only once.
    static std::once_flag once;
    std::call_once(once, [] {
        ensureDataObjectClassesRegistered();
        registerControlClass();
    });
}

Ref<Dispatchable> createLibraryObject(std::string_view className) {
    ensureLibraryClassesRegistered();
    const ClassRegistry& registry = ClassRegistry::instance();
    // A bare name such as "TarqFPReceipt" that is not found as a program identifier is tried as
    // "TarqFiscalPrinterLib.TarqFPReceipt"; dotted names and class identifiers go to the registry
    // unchanged.
    const bool bare =
        className.find('.') == std::string_view::npos && !canonicalGuid(className).has_value();
    if (bare && !registry.findByProgramId(className))
        return registry.create(std::string(kControlLibraryName) + "." + std::string(className));
    return registry.create(className);
}

}  // namespace tarq
