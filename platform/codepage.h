#pragma once
// The single-byte "system code page" in which drivers, ports and files work, and its conversion to
// and from the UTF-8 of the automation boundary. Windows-1250 unless TARQ_CODEPAGE names another
// iconv code page or a host calls setSystemCodePage.
#include <string>
#include <string_view>

namespace tarq {

std::string systemCodePage();
// Throws std::invalid_argument when iconv does not know the name (so do the named conversions).
void setSystemCodePage(const std::string& iconvName);

// A byte the code page leaves undefined becomes U+FFFD, never dropped; in 0x80..0x9F (where
// Windows-1250 leaves 0x81, 0x83, 0x88, 0x90 and 0x98 undefined) it becomes the control
// character of the same number, which converts back to that byte, so every byte survives a
// round trip through UTF-8.
std::string systemToUtf8(std::string_view bytes);
// A character the code page cannot hold becomes '?', never dropped; invalid UTF-8 bytes too.
std::string utf8ToSystem(std::string_view utf8);

// The same conversions for a named code page ("CP852", "ISO-8859-2", ...).
std::string toUtf8(std::string_view bytes, const std::string& iconvName);
std::string fromUtf8(std::string_view utf8, const std::string& iconvName);

// Compares two texts of the system code page without regard to case, letters beyond ASCII
// included ("ŁÓDŹ" equals "łódź"), as names in INI files are compared.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace tarq
