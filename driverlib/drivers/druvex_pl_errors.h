#pragma once
// The DRUVEX PL 1.0 printer's own error numbers, their texts and the TarqFPError each maps to:
// the table later models of the family fall back to.
#include "driverlib/protocol/native_errors.h"

namespace tarq {

const NativeErrorTable& DruvexPLErrors();

}  // namespace tarq
