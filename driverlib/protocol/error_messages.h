#pragma once
// English texts of the TarqFPError codes.
#include <string>

namespace tarq {

// "Unknown error code" for any value outside the table.
std::string ErrorMessage(int code);

}  // namespace tarq
