#pragma once
// The texts shown for the printer's error numbers.
#include <string>

namespace tarq::engine {

// Empty for 0; else the text of the number (or of the pharmacy printers' "apt" number, or
// "Nieznany błąd "), followed by " (Kod błędu: N)". System code page.
std::string printerErrorText(int code);

}  // namespace tarq::engine
