#pragma once
// The DRUVEX PL 1.0 printer's own error numbers, their texts and the TarqFPError each maps to:
// the table later models of the family fall back to.
#include "driverlib/protocol/native_errors.h"

namespace tarq {

const NativeErrorTable& DruvexPLErrors();

// The numbers the whole family refuses a receipt line's number and a close's total with.
inline constexpr int kNativeLineNumberRefused = 23;  // "Invalid number of receipt items"
inline constexpr int kNativeTotalRefused = 27;       // "Invalid Total value"

}  // namespace tarq
