#pragma once
// What the library records about itself in the registration store, and how it is written and
// removed: the type library, the control, its property page and every data object class, each
// with description, server path, threading model and program identifier.
#include <string>
#include <vector>

#include "platform/automation/hresult.h"
#include "platform/automation/registry_file.h"

namespace tarq {

// The file of the module (shared library or program) this code is linked into: the server
// path that registration records, and where the dialogs library is looked for.
std::string ServerPath();

// Every entry registration writes, the type library first.
std::vector<RegistryEntry> RegistrationEntries(const std::string& serverPath);

// Writes (or removes) all the library's entries in one replacement of the store. Writing the
// same entries again changes nothing; removal leaves every entry that is not ours.
// SELFREG_E_CLASS when the store cannot be written.
HRESULT RegisterServer(RegistryFile& store, const std::string& serverPath = ServerPath());
HRESULT UnregisterServer(RegistryFile& store);

}  // namespace tarq
