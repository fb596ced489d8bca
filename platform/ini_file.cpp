/*
 * Reads and edits INI-style profiles kept as a vector of text lines, with IniContent working in
 * memory and IniFile wrapping a file on disk. Every lookup re-parses lines through parseLine,
 * takes the first section of a name and its keys up to the next header, and compares names without
 * regard to case in the system code page. Reads that fail look like an empty file. Each write runs
 * load, change and save under one process-wide mutex, skips saving when no line changed, and saves
 * with CRLF line ends through an atomic replace.
 */
#include "platform/ini_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "platform/locale_settings.h"
#include "platform/text.h"

namespace tarq {

namespace {

// One line of the file as the profile functions see it.
struct IniLine {
    // Other covers blanks, comments and anything unparsable; name and value view the string given
    // to parseLine and live only as long as it does.
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name;
    std::string_view value;
};

IniLine parseLine(std::string_view line) {
    line = trimmed(line, kSpacesAndTabs);
    // A ';' is a comment only at the start of the trimmed line; later in a value it is part of the
    // value.
    if (line.empty() || line.front() == ';') return {};
    if (line.front() == '[') {
        const std::size_t close = line.find(']');
        if (close == std::string_view::npos) return {};
        // The name ends at the first ']' and anything after it is ignored; a '[' line without ']'
        // counts as Other.
        return {IniLine::Section, trimmed(line.substr(1, close - 1), kSpacesAndTabs), {}};
    }
    // The first '=' splits the line, so a value may itself contain '='.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return {};
    std::string_view value = trimmed(line.substr(equals + 1), kSpacesAndTabs);
    // One matching pair of quotes is stripped: "a b" in double quotes reads as a b, while a double
    // quote closed by a single quote keeps both.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return {IniLine::Key, trimmed(line.substr(0, equals), kSpacesAndTabs), value};
}

// Lines [begin, end) after the header of the first section of that name.
struct SectionRange {
    // header is the header line's index; begin to end are the lines after it up to the next header
    // of any name or the end of the file, blank lines included.
    std::size_t header, begin, end;
};

std::optional<SectionRange> findSection(const std::vector<std::string>& lines,
                                        std::string_view section) {
    // Only the first matching header counts; later sections of the same name are never searched.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const IniLine line = parseLine(lines[i]);
        if (line.kind != IniLine::Section || !equalsIgnoreCase(line.name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && parseLine(lines[end]).kind != IniLine::Section)
            ++end;
        return SectionRange{i, i + 1, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const std::vector<std::string>& lines, SectionRange range,
                                   std::string_view key) {
    for (std::size_t i = range.begin; i < range.end; ++i) {
        const IniLine line = parseLine(lines[i]);
        if (line.kind == IniLine::Key && equalsIgnoreCase(line.name, key)) return i;
    }
    return std::nullopt;
}

// Removes the first section of that name with its lines; the index its header had.
std::optional<std::size_t> eraseFirstSection(std::vector<std::string>& lines,
                                             std::string_view section) {
    const auto range = findSection(lines, section);
    if (!range) return std::nullopt;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                lines.begin() + static_cast<std::ptrdiff_t>(range->end));
    return range->header;
}

// Removes every line of that key from the first section of that name; whether there was any.
bool eraseKey(std::vector<std::string>& lines, std::string_view section, std::string_view key) {
    auto range = findSection(lines, section);
    if (!range) return false;
    bool erased = false;
    // end shrinks with each erased line so the next search stays inside the section, and every
    // duplicate of the key goes.
    while (const auto index = findKey(lines, *range, key)) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*index));
        --range->end;
        erased = true;
    }
    return erased;
}

// Names and values are stored on one line each; what would split or disguise a line is refused.
void checkWritable(const std::string& what, std::string_view text, std::string_view forbidden) {
    // The three-character string holds CR, LF and NUL, which a plain literal would stop at; the
    // empty forbidden set used for values matches nothing.
    if (text.find_first_of(std::string("\r\n\0", 3)) != std::string_view::npos ||
        text.find_first_of(forbidden) != std::string_view::npos) {
        throw std::invalid_argument("INI " + what + " cannot hold line breaks or \"" +
                                    std::string(forbidden) + "\": \"" + std::string(text) + "\"");
    }
}

void checkSectionAndKey(const std::string& section, const std::string& key) {
    checkWritable("section name", section, "]");
    checkWritable("key", key, "=");
    const std::string_view name = trimmed(key, kSpacesAndTabs);
    // A key starting with ';' or '[' would read back as a comment or a header, and an empty one
    // could not be found by name.
    if (name.empty() || name.front() == ';' || name.front() == '[') {
        throw std::invalid_argument("not a usable INI key: \"" + key + "\"");
    }
}

// Reads errno when called, so it must be built before close or any other call can change errno.
std::runtime_error fileError(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " \"" + path + "\": " + std::strerror(errno));
}

// Appends `name` unless a name equal to it without regard to case is there already.
void addUnique(std::vector<std::string>& names, std::string_view name) {
    for (const auto& known : names) {
        if (equalsIgnoreCase(known, name)) return;
    }
    names.emplace_back(name);
}

// Splits at LF and drops one CR before it; a final line end adds no empty line, so "a\r\nb\r\n"
// gives two lines and empty content gives none.
std::vector<std::string> splitLines(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::size_t stop = end;
        if (stop > start && content[stop - 1] == '\r') --stop;
        lines.emplace_back(content.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

// Read-modify-write cycles of one process must not interleave.
std::mutex writeMutex;

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::vector<std::string> IniFile::load(std::size_t maxBytes) const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file reads as no lines, so a write creates it; other open failures throw.
        if (errno == ENOENT) return {};
        throw fileError("cannot open", path_);
    }
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // Built before close, which could overwrite errno.
            const auto error = fileError("cannot read", path_);
            ::close(fd);
            throw error;
        }
        content.append(buffer, static_cast<std::size_t>(n));
        if (content.size() > maxBytes) {
            ::close(fd);
            // EFBIG makes the message report a size problem; reading stops as soon as maxBytes is
            // passed.
            errno = EFBIG;
            throw fileError("cannot read", path_);
        }
    }
    ::close(fd);
    return splitLines(content);
}

// Any read failure, an oversized file included, yields no lines, so readers fall back to their
// defaults.
std::vector<std::string> IniFile::readLines() const {
    try {
        return load();
    } catch (const std::runtime_error&) {
        return {};
    }
}

// Every line, the last included, ends in CRLF.
void IniFile::save(const std::vector<std::string>& lines) const {
    std::string content;
    for (const auto& line : lines) {
        content += line;
        content += "\r\n";
    }
    replaceFileAtomically(path_, content);
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    IniContent content;
    content.lines_ = readLines();
    return content.find(section, key).value_or(defaultValue);
}

long IniFile::readInteger(const std::string& section, const std::string& key,
                          long defaultValue) const {
    // An absent key gives an empty string, which fails to parse, so the default applies, as it
    // does for text with no leading number.
    return parseIniInteger(readString(section, key)).value_or(defaultValue);
}

bool IniFile::readBool(const std::string& section, const std::string& key,
                       bool defaultValue) const {
    // Any nonzero integer is true; text that is no integer gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(const std::string& section, const std::string& key,
                          double defaultValue) const {
    std::string text(trimmed(readString(section, key), kSpacesAndTabs));
    // The locale's decimal separator becomes '.' before parsing, so with ',' as separator "1,5"
    // reads 1.5; the whole trimmed text must be the number, and infinity or NaN give the default.
    const char separator = localeSettings().decimalSeparator;
    for (char& c : text) {
        if (c == separator) c = '.';
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return defaultValue;
    }
    return value;
}

void IniFile::writeString(const std::string& section, const std::string& key,
                          const std::string& value) {
    update([&](IniContent& content) { content.writeString(section, key, value); });
}

void IniFile::writeInteger(const std::string& section, const std::string& key, long value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(const std::string& section, const std::string& key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

void IniFile::eraseSection(const std::string& section) {
    update([&](IniContent& content) { content.eraseSection(section); });
}

void IniFile::replaceSections(const std::vector<IniSection>& sections) {
    // Every name, key and value is checked before the lock is taken, so an invalid entry throws
    // with the file untouched.
    for (const IniSection& section : sections) {
        for (const auto& [key, value] : section.values) {
            checkSectionAndKey(section.name, key);
            checkWritable("value", value, "");
        }
    }
    std::lock_guard lock(writeMutex);
    const auto old = load();
    auto lines = old;
    for (const IniSection& section : sections) {
        std::vector<std::string> block;
        // A section with no values produces no header, so it is only removed.
        if (!section.values.empty()) block.push_back("[" + section.name + "]");
        for (const auto& [key, value] : section.values)
            block.push_back(key + "=" + value);
        // The section keeps its place, so writing the same values again changes no byte.
        std::optional<std::size_t> at;
        // Every section of that name is erased; at keeps where the first one stood, in the vector
        // as already shrunk by earlier sections.
        while (const auto range = eraseFirstSection(lines, section.name))
            at = at.value_or(*range);
        if (block.empty()) continue;
        if (at) {
            // The erased range ran up to the next header and so took the blank before it; one
            // blank is put back when lines follow.
            if (*at < lines.size()) block.emplace_back();  // the blank before the next section
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*at), block.begin(),
                         block.end());
        } else {
            // A section not found goes at the end, after one blank line unless the file already
            // ends in one.
            if (!lines.empty() && !trimmed(lines.back(), kSpacesAndTabs).empty())
                lines.emplace_back();
            lines.insert(lines.end(), block.begin(), block.end());
        }
    }
    // Saving only on change leaves a missing file uncreated when nothing is written.
    if (lines != old) save(lines);
}

void IniFile::deleteKey(const std::string& section, const std::string& key) {
    std::lock_guard lock(writeMutex);
    // Only the first section of that name is searched; every line of the key in it goes, and the
    // file is saved only when something was erased.
    auto lines = load();
    if (eraseKey(lines, section, key)) save(lines);
}

bool IniFile::sectionExists(const std::string& section) const {
    return findSection(readLines(), section).has_value();
}

// An unreadable file reads as having no sections, so both checks answer false.
bool IniFile::valueExists(const std::string& section, const std::string& key) const {
    const auto lines = readLines();
    const auto range = findSection(lines, section);
    return range && findKey(lines, *range, key);
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> names;
    for (const auto& text : readLines()) {
        const IniLine line = parseLine(text);
        // Names are deduplicated without regard to case, keeping the first spelling in file order.
        if (line.kind == IniLine::Section) addUnique(names, line.name);
    }
    return names;
}

std::vector<std::string> IniFile::keys(const std::string& section) const {
    std::vector<std::string> names;
    const auto lines = readLines();
    const auto range = findSection(lines, section);
    // Only the first section of that name is listed, and nothing when it is missing.
    for (std::size_t i = range ? range->begin : 0; range && i < range->end; ++i) {
        const IniLine line = parseLine(lines[i]);
        if (line.kind == IniLine::Key) addUnique(names, line.name);
    }
    return names;
}

std::optional<IniContent> IniFile::read(std::size_t maxBytes) const {
    try {
        IniContent content;
        // Unlike readLines, a missing file gives nullopt rather than empty content, and so do a
        // read error and a file over maxBytes.
        if (::access(path_.c_str(), F_OK) != 0) return std::nullopt;
        content.lines_ = load(maxBytes);
        return content;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

// change runs while writeMutex is held, so it must not call a writing IniFile method, which would
// lock the same mutex again.
void IniFile::update(const std::function<void(IniContent&)>& change) {
    std::lock_guard lock(writeMutex);
    IniContent content;
    content.lines_ = load();
    const std::vector<std::string> before = content.lines_;
    change(content);
    // An unchanged file is left alone: a missing one is not created by a write that does nothing.
    if (content.lines_ != before) save(content.lines_);
}

std::optional<long> parseIniInteger(std::string_view text) {
    std::string_view digits = trimmed(text, kSpacesAndTabs);
    // from_chars takes no '+', so one is removed, but "+-5" keeps it and fails. Only a leading
    // number is needed: "12abc" gives 12, while a number out of range for long gives nullopt.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end == digits.data()) return std::nullopt;
    return value;
}

IniContent::IniContent(std::string_view text) : lines_(splitLines(text)) {}

std::optional<std::string> IniContent::find(const std::string& section,
                                            const std::string& key) const {
    const auto range = findSection(lines_, section);
    if (!range) return std::nullopt;
    const auto index = findKey(lines_, *range, key);
    if (!index) return std::nullopt;
    // The value of the first matching key, with quotes stripped as parseLine does.
    return std::string(parseLine(lines_[*index]).value);
}

std::vector<std::pair<std::string, std::string>> IniContent::values(
    const std::string& section) const {
    std::vector<std::pair<std::string, std::string>> out;
    const auto range = findSection(lines_, section);
    for (std::size_t i = range ? range->begin : 0; range && i < range->end; ++i) {
        const IniLine line = parseLine(lines_[i]);
        // Every key line in file order, duplicates included, unlike IniFile::keys.
        if (line.kind == IniLine::Key) out.emplace_back(line.name, line.value);
    }
    return out;
}

bool IniContent::isWellFormed() const {
    for (const auto& text : lines_) {
        if (text.find('\0') != std::string::npos) return false;
        const std::string_view line = trimmed(text, kSpacesAndTabs);
        // False for a NUL anywhere or for a non-blank, non-comment line that is neither a header
        // with ']' nor a key with '='.
        if (!line.empty() && line.front() != ';' && parseLine(line).kind == IniLine::Other)
            return false;
    }
    return true;
}

void IniContent::writeString(const std::string& section, const std::string& key,
                             const std::string& value) {
    checkSectionAndKey(section, key);
    checkWritable("value", value, "");
    auto& lines = lines_;
    if (const auto range = findSection(lines, section)) {
        if (const auto index = findKey(lines, *range, key)) {
            std::string& line = lines[*index];
            // Everything after the first '=' is replaced, so the key's spelling and the spaces
            // before '=' stay: "Name = old" becomes "Name =new".
            line.replace(line.find('=') + 1, std::string::npos, value);
        } else {
            std::size_t at = range->end;  // after the section's last line that is not blank
            // Stepping back over trailing blanks keeps the blank before the next header below the
            // new key.
            while (at > range->begin && trimmed(lines[at - 1], kSpacesAndTabs).empty())
                --at;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), key + "=" + value);
        }
    } else {
        // A missing section is appended after one blank line, with its header spelled as given.
        if (!lines.empty() && !trimmed(lines.back(), kSpacesAndTabs).empty()) lines.emplace_back();
        lines.push_back("[" + section + "]");
        lines.push_back(key + "=" + value);
    }
}

void IniContent::deleteKey(const std::string& section, const std::string& key) {
    // Only the first section of that name; unlike IniFile::deleteKey, nothing is saved.
    eraseKey(lines_, section, key);
}

void IniContent::eraseSection(const std::string& section) {
    // Every section of that name goes, so that none is left to answer in its place.
    while (eraseFirstSection(lines_, section)) {
    }
}

}  // namespace tarq
