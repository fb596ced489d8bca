#pragma once
// INI files with the semantics of the Windows profile functions: section and key names compared
// without regard to case, the first match wins, values kept verbatim (bytes in the system code
// page), writes keep every other line and the order of the file, CR LF line ends, the file is
// created on first write. Every write is saved at once.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarq {

// Leading digits with an optional sign, as the profile functions read integers; nullopt when
// there are none.
std::optional<long> parseIniInteger(std::string_view text);

// The lines of an INI file held in memory. Reads answer from them and writes change them only,
// so a whole document can be read from one state of the file and written in one replace.
class IniContent {
public:
    IniContent() = default;
    // LF or CR LF line ends.
    explicit IniContent(std::string_view text);

    // The value of the first matching key; nullopt when the section or the key is missing.
    std::optional<std::string> find(const std::string& section, const std::string& key) const;
    // The keys of the first section of that name with their values, in file order (a key written
    // twice is there twice; a lookup takes the first). Empty when the section is missing.
    std::vector<std::pair<std::string, std::string>> values(const std::string& section) const;
    // Every non-blank line is a section header, a key line or a comment, and no byte is NUL.
    bool isWellFormed() const;
    // Throws std::invalid_argument for a name or value that would split or disguise a line.
    void writeString(const std::string& section, const std::string& key, const std::string& value);
    void eraseSection(const std::string& section);
    void deleteKey(const std::string& section, const std::string& key);
    const std::vector<std::string>& lines() const { return lines_; }

private:
    friend class IniFile;
    std::vector<std::string> lines_;
};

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

    // The whole file as it is now; nullopt when it is missing, unreadable or larger than maxBytes.
    std::optional<IniContent> read(std::size_t maxBytes = kNoLimit) const;
    // Applies `change` to the current content (empty when the file is missing) and stores the
    // result in one atomic replace. Throws, leaving the file as it was, when it cannot be read or
    // written or when `change` throws.
    void update(const std::function<void(IniContent&)>& change);

    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

private:
    // Throws std::runtime_error unless missing or read; larger than maxBytes counts as unreadable.
    std::vector<std::string> load(std::size_t maxBytes = kNoLimit) const;
    // The lines for a read: an unreadable file reads like a missing one.
    std::vector<std::string> readLines() const;
    void save(const std::vector<std::string>& lines) const;
    std::string path_;
};

}  // namespace tarq
