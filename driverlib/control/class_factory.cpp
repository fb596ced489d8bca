/*
 * Hands out one TClassFactory per registered library class, and each factory creates objects of
 * its class. All factories share one lock count, which together with the live object count decides
 * CanUnloadNow.
 */
#include "driverlib/control/class_factory.h"

#include <atomic>

#include "driverlib/control/control_class.h"
#include "platform/automation/member_table.h"

namespace tarq {
namespace {

std::atomic<int> serverLocks{0};

}  // namespace

const InterfaceInfo& TClassFactory::interfaceInfo() const {
    using namespace members;
    using T = TClassFactory;
    // Built once on first use and shared by every factory; LockServer takes its argument under the
    // name Lock.
    static const InterfaceInfo table(kInterfaceName, kIClassFactoryId,
                                     {
                                         method("CreateInstance", 1, &T::CreateInstance),
                                         method("LockServer", 2, &T::LockServer, {"Lock"}),
                                     });
    return table;
}

Ref<Dispatchable> TClassFactory::CreateInstance() {
    return FClass.create();
}

void TClassFactory::LockServer(bool Lock) {
    if (Lock) {
        ++serverLocks;
        return;
    }
    // An unlock without a lock must not leave the count below zero.
    int locks = serverLocks.load();
    // On a lost race compare_exchange_weak reloads locks and the loop checks again, so two unlocks
    // at count 1 end at 0, not -1.
    while (locks > 0 && !serverLocks.compare_exchange_weak(locks, locks - 1)) {
    }
}

HRESULT GetClassObject(std::string_view classId, std::string_view interfaceId,
                       Ref<Dispatchable>& factory) {
    // The out parameter is cleared first, so every failure leaves it empty.
    factory.reset();
    ensureLibraryClassesRegistered();
    const auto info = ClassRegistry::instance().findByClassId(classId);
    if (!info || !canonicalGuid(classId)) return CLASS_E_CLASSNOTAVAILABLE;
    const auto wanted = interfaceId.empty() ? std::string(kIClassFactoryId)
                                            : canonicalGuid(interfaceId).value_or("");
    if (wanted != kIClassFactoryId && wanted != kIUnknownId) return E_NOINTERFACE;
    factory = Ref<Dispatchable>(new TClassFactory(*info));
    return S_OK;
}

HRESULT CanUnloadNow() {
    return serverLocks.load() == 0 && RefCounted::liveObjects() == 0 ? S_OK : S_FALSE;
}

}  // namespace tarq
