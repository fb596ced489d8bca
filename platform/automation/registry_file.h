#pragma once
// The registration store that stands in for the system registry: what DllRegisterServer writes
// and DllUnregisterServer removes, kept as an INI file ($XDG_DATA_HOME/tarq/registry.ini). Each
// entry is one section named like the registry key it stands for ("CLSID\{...}", "TypeLib\{...}").
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarq {

struct RegistryEntry {
    std::string key;
    std::vector<std::pair<std::string, std::string>> values;

    // Value by name without regard to case; empty when absent.
    std::string value(std::string_view name) const;
};

class RegistryFile {
public:
    // $XDG_DATA_HOME/tarq/registry.ini, or ~/.local/share/tarq/registry.ini without it.
    static std::string defaultPath();
    static std::string classKey(std::string_view classId);          // "CLSID\{...}"
    static std::string typeLibraryKey(std::string_view libraryId);  // "TypeLib\{...}"

    explicit RegistryFile(std::string path = defaultPath());
    const std::string& path() const { return path_; }

    // Replaces the entry of the same key (an entry without values is not kept); creates the folder
    // and the file when missing. Throws std::runtime_error when the file cannot be written.
    void write(const RegistryEntry& entry);
    void remove(std::string_view key);
    // The same for many entries in one replacement of the file: all of them or none.
    void write(const std::vector<RegistryEntry>& entries);
    void remove(const std::vector<std::string>& keys);
    std::optional<RegistryEntry> find(std::string_view key) const;
    // Entries whose key starts with the prefix (all without one), in file order.
    std::vector<RegistryEntry> entries(std::string_view prefix = {}) const;

    // The class whose entry names this program identifier ("ProgID" value).
    std::optional<std::string> classIdOfProgram(std::string_view programId) const;

private:
    std::string path_;
};

}  // namespace tarq
