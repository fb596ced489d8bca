#pragma once
// The library's class factories as an in-process server hands them out: one per creatable
// class, asked for by class identifier, creating objects of that class.
#include <string>
#include <string_view>

#include "platform/automation/class_registry.h"

namespace tarq {

inline constexpr std::string_view kIUnknownId = "{00000000-0000-0000-C000-000000000046}";
inline constexpr std::string_view kIClassFactoryId = "{00000001-0000-0000-C000-000000000046}";

class TClassFactory : public Dispatchable {
public:
    static constexpr std::string_view kInterfaceName = "IClassFactory";
    explicit TClassFactory(ClassInfo info) : FClass(std::move(info)) {}

    const InterfaceInfo& interfaceInfo() const override;
    std::string errorSource() const override { return FClass.programId; }

    Ref<Dispatchable> CreateInstance();
    // Keeps the server loaded while locked, whether or not objects live.
    void LockServer(bool Lock);

private:
    ClassInfo FClass;
};

// The factory of a class of this library. The interface asked for must be IClassFactory or
// IUnknown (empty: IClassFactory). CLASS_E_CLASSNOTAVAILABLE for a class not ours,
// E_NOINTERFACE for another interface.
HRESULT GetClassObject(std::string_view classId, std::string_view interfaceId,
                       Ref<Dispatchable>& factory);

// S_OK when no object of the library lives and no lock is held, else S_FALSE.
HRESULT CanUnloadNow();

}  // namespace tarq
