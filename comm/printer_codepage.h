#pragma once
// Polish letters on the printer wire: the 18-letter table between Windows-1250 and the printer's
// code pages. Pure byte functions; every byte outside the table passes unchanged.
#include <string>
#include <string_view>

namespace tarq {

std::string windows1250ToMazovia(std::string_view bytes);
std::string mazoviaToWindows1250(std::string_view bytes);
// For the customer display behind the printer.
std::string windows1250ToCp852(std::string_view bytes);

}  // namespace tarq
