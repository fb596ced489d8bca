#pragma once
// Creatable classes by class identifier ("{8A608A90-...}") and program identifier
// ("TarqFiscalPrinterLib.TarqFPReceipt"): the class factories of this system.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/dispatchable.h"
#include "platform/automation/error_info.h"

namespace tarq {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case from GUID text with or without braces,
// in any case; std::nullopt when the text is not a GUID.
std::optional<std::string> canonicalGuid(std::string_view text);

struct ClassInfo {
    std::string classId;
    std::string programId;
    std::string description;
    std::function<Ref<Dispatchable>()> create;
};

class ClassRegistry {
public:
    // The process-wide registry.
    static ClassRegistry& instance();

    // Replaces an earlier entry of the same class identifier. Throws std::invalid_argument for a
    // malformed class identifier or a program identifier taken by another class.
    void add(ClassInfo info);
    bool remove(std::string_view classId);

    // Both compare without regard to case; the class identifier may lack its braces.
    std::optional<ClassInfo> findByClassId(std::string_view classId) const;
    std::optional<ClassInfo> findByProgramId(std::string_view programId) const;
    std::vector<ClassInfo> classes() const;

    // Creates by class identifier (text in braces) or program identifier. Throws AutomationError:
    // CLASS_E_CLASSNOTAVAILABLE for an unknown class identifier, CO_E_CLASSSTRING for an unknown
    // program identifier, or whatever the factory throws.
    Ref<Dispatchable> create(std::string_view classOrProgramId) const;
    // The same, as the given class; E_NOINTERFACE when the object is not one.
    template <class T>
    Ref<T> createAs(std::string_view classOrProgramId) const;

private:
    mutable std::mutex mutex_;
    std::vector<ClassInfo> classes_;
};

template <class T>
Ref<T> ClassRegistry::createAs(std::string_view classOrProgramId) const {
    Ref<T> typed = refCast<T>(create(classOrProgramId));
    if (!typed)
        throw AutomationError(E_NOINTERFACE, std::string(classOrProgramId) +
                                                 " does not create an object of that interface.");
    return typed;
}

}  // namespace tarq
