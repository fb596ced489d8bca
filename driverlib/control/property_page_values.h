#pragma once
// The property page's controls as values, shared by the control and the dialogs library.
#include <string>
#include <vector>

namespace tarq {

inline constexpr const char* kPropertyPageCaption = "General Properties of TarqFiscalPrinter";

// The page's controls as values; texts in UTF-8. An empty text is an empty selection.
struct TPropertyPageValues {
    std::vector<std::string> Drivers;  // DriverCbx items
    std::string Driver;                // DriverCbx text
    std::vector<std::string> Ports;    // PortNameCbx items
    std::string Port;                  // PortNameCbx text
    std::string PortConfig;            // PortConfigEdt
    bool Active = false;               // ActiveChb
};

}  // namespace tarq
