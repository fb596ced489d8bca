#pragma once
// INI files with the semantics of the Windows profile functions: section and key names compared
// without regard to case, the first match wins, values kept verbatim (bytes in the system code
// page), writes keep every other line and the order of the file, CR LF line ends, the file is
// created on first write. Every write is saved at once.
#include <string>
#include <utility>
#include <vector>

namespace tarq {

// A whole section: its name and its keys with their values, in order.
struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
};

class IniFile {
public:
    explicit IniFile(std::string path);

    const std::string& path() const { return path_; }

    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue = {}) const;
    // Leading digits with an optional sign, as the profile functions read them; else default.
    long readInteger(const std::string& section, const std::string& key, long defaultValue) const;
    // True for any non-zero number.
    bool readBool(const std::string& section, const std::string& key, bool defaultValue) const;
    double readFloat(const std::string& section, const std::string& key, double defaultValue) const;

    // Throws std::runtime_error when the file cannot be written; the old file then stays whole.
    void writeString(const std::string& section, const std::string& key, const std::string& value);
    void writeInteger(const std::string& section, const std::string& key, long value);
    void writeBool(const std::string& section, const std::string& key, bool value);  // "1"/"0"
    void eraseSection(const std::string& section);
    // Several sections replaced in one save: each named section is erased, then written again
    // at the end when it has values. Nothing is written when any name or value is unusable.
    void replaceSections(const std::vector<IniSection>& sections);
    void deleteKey(const std::string& section, const std::string& key);

    bool sectionExists(const std::string& section) const;
    bool valueExists(const std::string& section, const std::string& key) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(const std::string& section) const;

private:
    std::vector<std::string> load() const;  // throws std::runtime_error unless missing or read
    // The lines for a read: an unreadable file reads like a missing one.
    std::vector<std::string> readLines() const;
    void save(const std::vector<std::string>& lines) const;
    std::string path_;
};

}  // namespace tarq
