/*
 * Builds registry entries for the type library, the control class, its property page class and
 * each data object class, all naming the server's path, and writes or removes them through
 * RegistryFile. UnregisterServer rebuilds the same entries with an empty path only to collect
 * their keys, so no key may depend on the path. Any std::exception from the store becomes
 * SELFREG_E_CLASS.
 */
#include "driverlib/control/registration.h"

#include <dlfcn.h>

#include <exception>
#include <string_view>

#include "driverlib/control/control_identity.h"
#include "driverlib/objects/object_classes.h"

namespace tarq {
namespace {

// OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
// OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST: what every control sets.
constexpr unsigned kEveryControlMiscStatus = 0x20191;

// Major 1 and minor 0 give "1.0"; the type library and the control share this text.
std::string version() {
    return std::to_string(kControlLibraryMajor) + "." + std::to_string(kControlLibraryMinor);
}

RegistryEntry classEntry(std::string_view classId, std::string_view programId,
                         std::string_view description, const std::string& serverPath) {
    // Every class registered here is an in-process server with the apartment threading model.
    return {RegistryFile::classKey(classId),
            {{"Description", std::string(description)},
             {"InprocServer32", serverPath},
             {"ThreadingModel", "Apartment"},
             {"ProgID", std::string(programId)}}};
}

// For a class named C this is the library name, a dot, then C.
std::string programId(std::string_view className) {
    return std::string(kControlLibraryName) + "." + std::string(className);
}

}  // namespace

std::string ServerPath() {
    Dl_info info{};
    // dladdr on this function's own address finds the shared object that contains it; the result
    // is empty when the lookup fails or names no file.
    if (::dladdr(reinterpret_cast<void*>(&ServerPath), &info) == 0 || !info.dli_fname) return {};
    return info.dli_fname;
}

std::vector<RegistryEntry> RegistrationEntries(const std::string& serverPath) {
    std::vector<RegistryEntry> entries;
    entries.push_back({RegistryFile::typeLibraryKey(kControlLibraryId),
                       {{"Description", std::string(kControlLibraryHelp)},
                        {"Name", std::string(kControlLibraryName)},
                        {"Version", version()},
                        {"Path", serverPath}}});

    RegistryEntry control =
        classEntry(kControlClassId, kControlProgramId, kControlClassHelp, serverPath);
    // The control's extra values follow the four common ones. MiscStatus joins the common bits
    // with the control's own and is written as decimal text.
    control.values.insert(
        control.values.end(),
        {{"Control", "1"},
         {"ToolboxBitmap32", serverPath + ",2"},
         {"MiscStatus", std::to_string(kEveryControlMiscStatus | kControlMiscStatus)},
         {"TypeLib", std::string(kControlLibraryId)},
         {"Version", version()}});
    entries.push_back(std::move(control));

    entries.push_back(classEntry(kControlPropertyPageId, kControlPropertyPageProgramId,
                                 kControlPropertyPageName, serverPath));

    // One entry per data object class, with its description formed as the class name followed by "
    // Object".
    for (const DataObjectClass& c : dataObjectClasses())
        entries.push_back(classEntry(c.classId, programId(c.className),
                                     std::string(c.className) + " Object", serverPath));
    return entries;
}

HRESULT RegisterServer(RegistryFile& store, const std::string& serverPath) {
    try {
        store.write(RegistrationEntries(serverPath));
        return S_OK;
    } catch (const std::exception&) {
        return SELFREG_E_CLASS;
    }
}

HRESULT UnregisterServer(RegistryFile& store) {
    std::vector<std::string> keys;
    for (const RegistryEntry& entry : RegistrationEntries({}))
        keys.push_back(entry.key);
    try {
        store.remove(keys);
        return S_OK;
    } catch (const std::exception&) {
        return SELFREG_E_CLASS;
    }
}

}  // namespace tarq
