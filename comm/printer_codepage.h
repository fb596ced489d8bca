#pragma once
// Polish letters on the printer wire: the 18-letter table between Windows-1250 and the printer's
// code pages. Pure byte functions; every byte outside the table passes unchanged.
#include <string>
#include <string_view>

namespace tarq::comm {

enum class PolishCodePage { Windows1250, Mazovia, Cp852, Iso8859_2 };

// Each Polish letter of `from` becomes the same letter of `to`.
std::string convertPolishLetters(std::string_view bytes, PolishCodePage from, PolishCodePage to);

std::string windows1250ToMazovia(std::string_view bytes);
std::string mazoviaToWindows1250(std::string_view bytes);
// For the customer display behind the printer.
std::string windows1250ToCp852(std::string_view bytes);

}  // namespace tarq::comm
