// The in-process server's four entry points, exported from the shared library beside the C
// interface. Registration goes to the registration store at its default place.
#include "driverlib/control/class_factory.h"
#include "driverlib/control/registration.h"
#include "driverlib/control/tarqfp.h"

int32_t DllRegisterServer(void) {
    tarq::RegistryFile store;
    return tarq::RegisterServer(store);
}

int32_t DllUnregisterServer(void) {
    tarq::RegistryFile store;
    return tarq::UnregisterServer(store);
}

int32_t DllGetClassObject(const char* class_id, const char* interface_id, tarqfp_object** factory) {
    if (!class_id || !factory) return tarq::E_POINTER;
    *factory = nullptr;
    try {
        tarq::Ref<tarq::Dispatchable> object;
        const tarq::HRESULT hr =
            tarq::GetClassObject(class_id, interface_id ? interface_id : "", object);
        // The handle is the automation object itself, as tarqfp_create hands it out.
        if (tarq::succeeded(hr)) *factory = reinterpret_cast<tarqfp_object*>(object.detach());
        return hr;
    } catch (...) {
        return tarq::E_OUTOFMEMORY;
    }
}

int32_t DllCanUnloadNow(void) {
    return tarq::CanUnloadNow();
}
