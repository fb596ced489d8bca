#pragma once
// The TALVO printers' own error texts (Polish); numbers they do not list, and every mapping to
// TarqFPError, come from the DRUVEX PL table.
#include "driverlib/protocol/native_errors.h"

namespace tarq {

const NativeErrorTable& TalvoPLErrors();

}  // namespace tarq
