#pragma once
// Text helpers shared by the model drivers. Each returns a new string.
#include <string>
#include <string_view>

namespace tarq {

// Locale decimal separator <-> ".".
std::string ToDotDecimal(std::string_view text);
std::string FromDotDecimal(std::string_view text);

// Splits at CR LF, LF or CR and joins the lines with a single CR (none after the last line).
std::string JoinLinesCR(std::string_view text);
std::string EnsureSuffix(std::string_view text, std::string_view suffix);
int CountChar(std::string_view text, char c);
// Drops blanks and control characters at both ends.
std::string TrimSpaces(std::string_view text);

}  // namespace tarq
