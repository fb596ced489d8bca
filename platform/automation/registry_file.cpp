/*
 * Maps registration entries onto sections of an INI file through IniFile: an entry's key becomes a
 * section name and its values become that section's name/value lines. Writes and removals both end
 * in a single replaceSections call, so a batch lands in one replacement of the file. A removal is
 * a section with no values, relying on such a section not being kept. Reads open the file again on
 * each call, so find and entries see what is on disk at that moment.
 */
#include "platform/automation/registry_file.h"

#include <filesystem>

#include "platform/automation/class_registry.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "platform/xdg.h"

namespace tarq {

std::string RegistryEntry::value(std::string_view name) const {
    // A linear scan where the first match wins, so when two names differ only in case, the earlier
    // one is returned.
    for (const auto& [key, text] : values)
        if (sameName(key, name)) return text;
    return {};
}

std::string RegistryFile::defaultPath() {
    std::string base = xdgFolder(XdgFolder::Data);
    // When xdgFolder gives nothing, the store falls back to the working directory, giving
    // ./tarq/registry.ini.
    if (base.empty()) base = ".";
    return (std::filesystem::path(base) / "tarq" / "registry.ini").string();
}

std::string RegistryFile::classKey(std::string_view classId) {
    // Text that canonicalGuid cannot read as a GUID still forms a key, taken as given.
    return "CLSID\\" + canonicalGuid(classId).value_or(std::string(classId));
}

std::string RegistryFile::typeLibraryKey(std::string_view libraryId) {
    return "TypeLib\\" + canonicalGuid(libraryId).value_or(std::string(libraryId));
}

RegistryFile::RegistryFile(std::string path) : path_(std::move(path)) {}

void RegistryFile::write(const RegistryEntry& entry) {
    write(std::vector<RegistryEntry>{entry});
}

void RegistryFile::remove(std::string_view key) {
    remove(std::vector<std::string>{std::string(key)});
}

void RegistryFile::write(const std::vector<RegistryEntry>& entries) {
    const auto folder = std::filesystem::path(path_).parent_path();
    // A bare file name has no parent folder, so nothing is created for it.
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::vector<IniSection> sections;
    for (const RegistryEntry& entry : entries)
        sections.push_back({entry.key, entry.values});
    IniFile(path_).replaceSections(sections);
}

void RegistryFile::remove(const std::vector<std::string>& keys) {
    // Without a file there is nothing to remove, and returning here keeps a removal from creating
    // the file.
    if (!std::filesystem::exists(path_)) return;
    std::vector<IniSection> sections;
    for (const std::string& key : keys)
        sections.push_back({key, {}});
    IniFile(path_).replaceSections(sections);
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
    // The prefix is compared without regard to case. substr clamps on shorter section names, which
    // then fail the size check in sameName. Each match is read through find, which opens the file
    // once more per matching section.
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
