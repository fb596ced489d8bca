#pragma once
// The DRUVEX PL 1.0 printer's own error numbers, their texts and the TarqFPError each maps to.
#include <string>

namespace tarq {

// "message (n)"; numbers outside the table read "Unknown error code (n)".
std::string DruvexPLNativeErrorMessage(int nativeError);
// Numbers outside the table map to ofpeUnknownError.
int DruvexPLMapNativeError(int nativeError);

}  // namespace tarq
