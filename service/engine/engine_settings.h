#pragma once
// The engine's settings in the program's INI file "KR270Dg.Ini", section "Configuration".
#include <string>

namespace tarq::engine {

struct EngineSettings {
    int printerVersion = 0;   // 0 Polish, 1 Macedonian
    int protocolVersion = 0;  // 0 POSNET, 1 HUGIN SVEDA, 2 RAVELIN TAXI
    int characterSet = 3;     // 0 WINDOWS, 1 IBM LATIN 2, 2 ISO LATIN, 3 MAZOVIA
    std::string port = "COM1";
    std::string pc2Port = "COM2";
};

// $XDG_CONFIG_HOME/tarq/KR270Dg.Ini
std::string defaultIniPath();

EngineSettings loadSettings(const std::string& iniPath);
// Throws std::runtime_error when the file cannot be written; the old file stays whole.
void saveSettings(const std::string& iniPath, const EngineSettings& settings);

}  // namespace tarq::engine
