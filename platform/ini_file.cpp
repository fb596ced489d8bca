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

#include "platform/codepage.h"
#include "platform/locale_settings.h"

namespace tarq {

namespace {

// One line of the file as the profile functions see it.
struct IniLine {
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name;
    std::string_view value;
};

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

IniLine parseLine(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() == ';') return {};
    if (line.front() == '[') {
        const std::size_t close = line.find(']');
        if (close == std::string_view::npos) return {};
        return {IniLine::Section, trim(line.substr(1, close - 1)), {}};
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return {};
    std::string_view value = trim(line.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return {IniLine::Key, trim(line.substr(0, equals)), value};
}

// Lines [begin, end) after the header of the first section of that name.
struct SectionRange {
    std::size_t header, begin, end;
};

std::optional<SectionRange> findSection(const std::vector<std::string>& lines,
                                        std::string_view section) {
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

// Names and values are stored on one line each; what would split or disguise a line is refused.
void checkWritable(const std::string& what, std::string_view text, std::string_view forbidden) {
    if (text.find_first_of(std::string("\r\n\0", 3)) != std::string_view::npos ||
        text.find_first_of(forbidden) != std::string_view::npos) {
        throw std::invalid_argument("INI " + what + " cannot hold line breaks or \"" +
                                    std::string(forbidden) + "\": \"" + std::string(text) + "\"");
    }
}

void checkSectionAndKey(const std::string& section, const std::string& key) {
    checkWritable("section name", section, "]");
    checkWritable("key", key, "=");
    const std::string_view name = trim(key);
    if (name.empty() || name.front() == ';' || name.front() == '[') {
        throw std::invalid_argument("not a usable INI key: \"" + key + "\"");
    }
}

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

// Read-modify-write cycles of one process must not interleave.
std::mutex writeMutex;

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::vector<std::string> IniFile::load() const {
    std::vector<std::string> lines;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return lines;
        throw fileError("cannot open", path_);
    }
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const auto error = fileError("cannot read", path_);
            ::close(fd);
            throw error;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::size_t stop = end;
        if (stop > start && content[stop - 1] == '\r') --stop;
        lines.emplace_back(content, start, stop - start);
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> IniFile::readLines() const {
    try {
        return load();
    } catch (const std::runtime_error&) {
        return {};
    }
}

void IniFile::save(const std::vector<std::string>& lines) const {
    std::string content;
    for (const auto& line : lines) {
        content += line;
        content += "\r\n";
    }
    // A temporary file beside the real one, renamed over it: a failure leaves the old file whole.
    static std::atomic<unsigned> counter{0};
    const std::string temp =
        path_ + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw fileError("cannot write", path_);
    auto fail = [&](const std::string& what) {
        const auto error = fileError(what, path_);
        ::close(fd);
        ::unlink(temp.c_str());
        return error;
    };
    struct stat old {};
    if (::stat(path_.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw fail("cannot write");
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) throw fail("cannot write");
    if (::close(fd) != 0) {
        const auto error = fileError("cannot write", path_);
        ::unlink(temp.c_str());
        throw error;
    }
    if (::rename(temp.c_str(), path_.c_str()) != 0) {
        const auto error = fileError("cannot replace", path_);
        ::unlink(temp.c_str());
        throw error;
    }
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    const auto lines = readLines();
    const auto range = findSection(lines, section);
    if (!range) return defaultValue;
    const auto index = findKey(lines, *range, key);
    if (!index) return defaultValue;
    return std::string(parseLine(lines[*index]).value);
}

long IniFile::readInteger(const std::string& section, const std::string& key,
                          long defaultValue) const {
    const std::string text = readString(section, key);
    std::string_view digits = trim(text);
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end == digits.data()) return defaultValue;
    return value;
}

bool IniFile::readBool(const std::string& section, const std::string& key,
                       bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(const std::string& section, const std::string& key,
                          double defaultValue) const {
    std::string text(trim(readString(section, key)));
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
    checkSectionAndKey(section, key);
    checkWritable("value", value, "");
    std::lock_guard lock(writeMutex);
    auto lines = load();
    if (const auto range = findSection(lines, section)) {
        if (const auto index = findKey(lines, *range, key)) {
            std::string& line = lines[*index];
            line.replace(line.find('=') + 1, std::string::npos, value);
        } else {
            std::size_t at = range->end;  // after the section's last line that is not blank
            while (at > range->begin && trim(lines[at - 1]).empty())
                --at;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), key + "=" + value);
        }
    } else {
        if (!lines.empty() && !trim(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + section + "]");
        lines.push_back(key + "=" + value);
    }
    save(lines);
}

void IniFile::writeInteger(const std::string& section, const std::string& key, long value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(const std::string& section, const std::string& key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

void IniFile::eraseSection(const std::string& section) {
    std::lock_guard lock(writeMutex);
    auto lines = load();
    bool erased = false;
    // Every section of that name goes, so that none is left to answer in its place.
    while (eraseFirstSection(lines, section))
        erased = true;
    if (erased) save(lines);
}

void IniFile::replaceSections(const std::vector<IniSection>& sections) {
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
        if (!section.values.empty()) block.push_back("[" + section.name + "]");
        for (const auto& [key, value] : section.values)
            block.push_back(key + "=" + value);
        // The section keeps its place, so writing the same values again changes no byte.
        std::optional<std::size_t> at;
        while (const auto range = eraseFirstSection(lines, section.name))
            at = at.value_or(*range);
        if (block.empty()) continue;
        if (at) {
            if (*at < lines.size()) block.emplace_back();  // the blank before the next section
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*at), block.begin(),
                         block.end());
        } else {
            if (!lines.empty() && !trim(lines.back()).empty()) lines.emplace_back();
            lines.insert(lines.end(), block.begin(), block.end());
        }
    }
    if (lines != old) save(lines);
}

void IniFile::deleteKey(const std::string& section, const std::string& key) {
    std::lock_guard lock(writeMutex);
    auto lines = load();
    auto range = findSection(lines, section);
    if (!range) return;
    bool erased = false;
    while (const auto index = findKey(lines, *range, key)) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*index));
        --range->end;
        erased = true;
    }
    if (erased) save(lines);
}

bool IniFile::sectionExists(const std::string& section) const {
    return findSection(readLines(), section).has_value();
}

bool IniFile::valueExists(const std::string& section, const std::string& key) const {
    const auto lines = readLines();
    const auto range = findSection(lines, section);
    return range && findKey(lines, *range, key);
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> names;
    for (const auto& text : readLines()) {
        const IniLine line = parseLine(text);
        if (line.kind == IniLine::Section) addUnique(names, line.name);
    }
    return names;
}

std::vector<std::string> IniFile::keys(const std::string& section) const {
    std::vector<std::string> names;
    const auto lines = readLines();
    const auto range = findSection(lines, section);
    for (std::size_t i = range ? range->begin : 0; range && i < range->end; ++i) {
        const IniLine line = parseLine(lines[i]);
        if (line.kind == IniLine::Key) addUnique(names, line.name);
    }
    return names;
}

}  // namespace tarq
