#include "platform/automation/registry_file.h"

#include <filesystem>

#include "platform/automation/class_registry.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "platform/xdg.h"

namespace tarq {

std::string RegistryEntry::value(std::string_view name) const {
    for (const auto& [key, text] : values)
        if (sameName(key, name)) return text;
    return {};
}

std::string RegistryFile::defaultPath() {
    std::string base = xdgFolder(XdgFolder::Data);
    if (base.empty()) base = ".";
    return (std::filesystem::path(base) / "tarq" / "registry.ini").string();
}

std::string RegistryFile::classKey(std::string_view classId) {
    return "CLSID\\" + canonicalGuid(classId).value_or(std::string(classId));
}

std::string RegistryFile::typeLibraryKey(std::string_view libraryId) {
    return "TypeLib\\" + canonicalGuid(libraryId).value_or(std::string(libraryId));
}

RegistryFile::RegistryFile(std::string path) : path_(std::move(path)) {}

void RegistryFile::write(const RegistryEntry& entry) {
    const auto folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    IniFile ini(path_);
    ini.eraseSection(entry.key);
    for (const auto& [name, text] : entry.values)
        ini.writeString(entry.key, name, text);
}

void RegistryFile::remove(std::string_view key) {
    if (!std::filesystem::exists(path_)) return;
    IniFile(path_).eraseSection(std::string(key));
}

std::optional<RegistryEntry> RegistryFile::find(std::string_view key) const {
    const IniFile ini(path_);
    const std::string section(key);
    if (!ini.sectionExists(section)) return std::nullopt;
    RegistryEntry entry{section, {}};
    for (const auto& name : ini.keys(section))
        if (!name.empty()) entry.values.emplace_back(name, ini.readString(section, name));
    return entry;
}

std::vector<RegistryEntry> RegistryFile::entries(std::string_view prefix) const {
    std::vector<RegistryEntry> result;
    for (const auto& section : IniFile(path_).sections())
        if (sameName(std::string_view(section).substr(0, prefix.size()), prefix))
            if (auto entry = find(section)) result.push_back(std::move(*entry));
    return result;
}

std::optional<std::string> RegistryFile::classIdOfProgram(std::string_view programId) const {
    for (const auto& entry : entries("CLSID\\"))
        if (sameName(entry.value("ProgID"), programId)) return entry.key.substr(6);
    return std::nullopt;
}

}  // namespace tarq
