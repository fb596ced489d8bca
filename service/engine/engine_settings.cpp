/*
 * Reads and writes the engine's settings as keys of one INI section, and picks the default INI
 * location in the user's config folder. loadSettings replaces out-of-range stored values with
 * their defaults, so the engine only ever gets values it accepts. saveSettings writes each field
 * back as given, without range checks.
 */
#include "service/engine/engine_settings.h"

#include <filesystem>

#include "platform/ini_file.h"
#include "platform/xdg.h"

namespace tarq::engine {
namespace {

constexpr const char* kSection = "Configuration";

}  // namespace

std::string defaultIniPath() {
    const std::filesystem::path folder =
        std::filesystem::path(xdgFolder(XdgFolder::Config)) / "tarq";
    // A folder that cannot be created is not reported; the path is returned anyway.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return (folder / "KR270Dg.Ini").string();
}

EngineSettings loadSettings(const std::string& iniPath) {
    const IniFile ini(iniPath);
    EngineSettings s;
    // Any stored value but 1 gives 0, e.g. 2 gives 0.
    s.printerVersion = ini.readInteger(kSection, "PrinterVersion", 0) == 1 ? 1 : 0;
    s.protocolVersion = static_cast<int>(ini.readInteger(kSection, "ProtocolVersion", 0));
    if (s.protocolVersion < 0 || s.protocolVersion > 2) s.protocolVersion = 0;
    s.characterSet = static_cast<int>(ini.readInteger(kSection, "CharacterSet", 3));
    // Out of 0..3 falls back to 3, e.g. a stored 7 gives 3.
    if (s.characterSet < 0 || s.characterSet > 3) s.characterSet = 3;
    s.port = ini.readString(kSection, "CurrPort", "COM1");
    s.pc2Port = ini.readString(kSection, "CurrPC2Port", "COM2");
    return s;
}

void saveSettings(const std::string& iniPath, const EngineSettings& s) {
    IniFile ini(iniPath);
    ini.writeInteger(kSection, "PrinterVersion", s.printerVersion);
    ini.writeInteger(kSection, "ProtocolVersion", s.protocolVersion);
    ini.writeInteger(kSection, "CharacterSet", s.characterSet);
    ini.writeString(kSection, "CurrPort", s.port);
    ini.writeString(kSection, "CurrPC2Port", s.pc2Port);
}

}  // namespace tarq::engine
