#pragma once
// Loads the dialogs library the first time a property page or the about box is asked for, so
// that hosts without a display never load the widget toolkit.
#include <string>

#include "driverlib/control/dialogs_api.h"

namespace tarq {

// The library's name, looked for beside the module that holds this code, then on the loader's
// search path; TARQ_DIALOGS_LIBRARY names another file.
inline constexpr const char* kDialogsLibraryName = "libTarqFiscalPrinterDialogs.so";

// True when a window can be shown: a display (X11 or Wayland) or a chosen Qt platform.
bool DisplayAvailable();

// The dialogs, or null when there is no display or the library cannot be loaded; `why` (when
// given) then says which. The library stays loaded for the life of the process.
const TarqDialogs* LoadDialogs(std::string* why = nullptr);

}  // namespace tarq
