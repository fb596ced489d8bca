/*
 * Finds the dialogs library, loads it once per process and hands out its entry table. When
 * TARQ_DIALOGS_LIBRARY is set, only that file is tried. Otherwise the library beside the server
 * module is tried first, then the bare name on the loader's search path. The first file that
 * exports the table at the matching version is used, and the last failure text is kept.
 * LoadDialogs checks for a display on every call.
 */
#include "driverlib/control/dialogs_loader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "driverlib/control/registration.h"

namespace tarq {
namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    // An empty value counts as unset.
    return value && *value;
}

struct Loaded {
    const TarqDialogs* dialogs = nullptr;
    std::string error;
};

Loaded load() {
    std::vector<std::string> candidates;
    if (const char* chosen = std::getenv("TARQ_DIALOGS_LIBRARY"); chosen && *chosen) {
        candidates.emplace_back(chosen);
    } else {
        if (const std::string module = ServerPath(); !module.empty())
            candidates.push_back(
                (std::filesystem::path(module).parent_path() / kDialogsLibraryName).string());
        candidates.emplace_back(kDialogsLibraryName);
    }
    Loaded result;
    for (const std::string& file : candidates) {
        // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here rather
        // than in the middle of a call.
        void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // Each failure overwrites the one before, so only the last candidate's error is
            // reported.
            result.error = ::dlerror();
            continue;
        }
        using Entry = const TarqDialogs* (*)();
        auto entry = reinterpret_cast<Entry>(::dlsym(handle, kTarqDialogsSymbol));
        const TarqDialogs* dialogs = entry ? entry() : nullptr;
        if (dialogs && dialogs->version == TarqDialogs::kVersion) {
            result.dialogs = dialogs;  // kept loaded: its widgets may outlive any one call
            return result;
        }
        // A file without the symbol, or with a table of another version, is unloaded and the next
        // candidate is tried.
        result.error = file + " is not a dialogs library of this version";
        ::dlclose(handle);
    }
    return result;
}

}  // namespace

bool DisplayAvailable() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
}

const TarqDialogs* LoadDialogs(std::string* why) {
    // The display check runs before call_once, so a call made without a display does not use up
    // the single load attempt.
    if (!DisplayAvailable()) {
        if (why) *why = "no display";
        return nullptr;
    }
    static std::once_flag once;
    static Loaded loaded;
    // call_once makes a single attempt even when callers run concurrently. A failure is
    // remembered, so loading is not retried later in the process.
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.dialogs && why) *why = loaded.error;
    return loaded.dialogs;
}

}  // namespace tarq
