/*
 * Encodes an operation list into the .opr byte layout and decodes it back, with wrappers that
 * write and read files. EncodeOperations writes each TSequence as four key-prefixed strings, a
 * control count and three strings per control. DecodeOperations reads them in the same order
 * through Cursor, which reads little-endian numbers and length-prefixed strings and fails instead
 * of reading past the end. Decoding clears the list first and adds each operation once it has been
 * read whole.
 */
#include "service/sequences/opr_file.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "comm/control_chars.h"
#include "platform/atomic_file.h"

using tarq::comm::engineCharsToText;
using tarq::comm::textToEngineChars;

namespace tarq::sequences {
namespace {

constexpr char kCrLf[] = "\r\n";
constexpr std::size_t kNumberSize = 4;
// The smallest control: three empty strings.
constexpr std::size_t kControlMinSize = 3 * kNumberSize;

void putNumber(std::string& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    // Lowest byte first, e.g. 258 gives the bytes 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((u >> shift) & 0xFF);
}

void putString(std::string& out, std::string_view text) {
    putNumber(out, static_cast<std::int32_t>(text.size()));
    out.append(text);
}

// Reads from the bytes front to back; every read fails rather than run past the end.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : rest_(bytes) {}
    bool atEnd() const { return rest_.empty(); }
    std::size_t remaining() const { return rest_.size(); }

    std::optional<std::int32_t> number() {
        if (rest_.size() < kNumberSize) return std::nullopt;
        std::uint32_t u = 0;
        for (std::size_t i = 0; i < kNumberSize; ++i)
            u |= static_cast<std::uint32_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
        rest_.remove_prefix(kNumberSize);
        return static_cast<std::int32_t>(u);
    }
    std::optional<std::string> string() {
        const auto length = number();
        // A negative length, or one longer than the bytes left, fails before any string is
        // allocated.
        if (!length || *length < 0 || static_cast<std::size_t>(*length) > rest_.size())
            return std::nullopt;
        std::string s(rest_.substr(0, static_cast<std::size_t>(*length)));
        rest_.remove_prefix(s.size());
        return s;
    }

private:
    std::string_view rest_;
};

std::optional<int> decimal(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<TSequence> readOperation(Cursor& in) {
    TSequence s;
    const auto name = in.string();
    const auto interval = in.string();
    const auto sequence = in.string();
    const auto page = in.string();
    if (!name || !interval || !sequence || !page) return std::nullopt;
    // The four strings must be read in the order they were written.
    s.Name = KeyValue(*name, "SequenceName = ");
    s.Sequence = textToEngineChars(KeyValue(*sequence, "Sequence = "));
    const auto pageNumber = decimal(KeyValue(*page, "PageNumber = "));
    // A page number that is not a whole decimal fails the operation, while a missing interval is
    // allowed.
    if (!pageNumber) return std::nullopt;
    s.PageNumber = *pageNumber;
    // The stored delay comes back, so a saved recording replays as it was recorded. A string
    // without the key (as some writers left it) means no delay.
    const auto intervalText = KeyValue(*interval, "Interval = ");
    if (!intervalText.empty()) {
        const auto ms = decimal(intervalText);
        if (!ms) return std::nullopt;
        s.Interval = *ms;
    }
    const auto count = in.number();
    // Each control needs at least 12 bytes, so a count above remaining / 12 cannot be real; e.g.
    // with 100 bytes left at most 8 controls pass, which keeps the reserve below bounded.
    if (!count || *count < 0 || static_cast<std::size_t>(*count) > in.remaining() / kControlMinSize)
        return std::nullopt;
    s.Controls.reserve(static_cast<std::size_t>(*count));
    for (std::int32_t i = 0; i < *count; ++i) {
        auto controlName = in.string();
        auto text = in.string();
        auto properties = in.string();
        if (!controlName || !text || !properties) return std::nullopt;
        s.Controls.push_back({std::move(*controlName), std::move(*text), std::move(*properties)});
    }
    return s;
}

}  // namespace

std::string EncodeOperations(const TSequences& list) {
    std::string out;
    for (const auto& s : list) {
        putString(out, "SequenceName = " + s.Name + kCrLf);
        putString(out, "Interval = " + std::to_string(s.Interval) + kCrLf);
        putString(out, "Sequence = " + engineCharsToText(s.Sequence) + kCrLf);
        putString(out, "PageNumber = " + std::to_string(s.PageNumber) + kCrLf);
        // The count goes after the four strings and before the controls, matching the order
        // readOperation expects.
        putNumber(out, static_cast<std::int32_t>(s.Controls.size()));
        for (const auto& c : s.Controls) {
            putString(out, c.Name);
            putString(out, c.Text);
            putString(out, c.Properties);
        }
    }
    return out;
}

bool DecodeOperations(std::string_view bytes, TSequences& list) {
    list.Clear();
    Cursor in(bytes);
    while (!in.atEnd()) {
        auto s = readOperation(in);
        if (!s) return false;
        list.Add(std::move(*s));
    }
    return true;
}

bool WriteOperationsFile(const std::string& path, const TSequences& list) {
    try {
        // Only std::runtime_error is turned into false; any other exception passes to the caller.
        replaceFileAtomically(path, EncodeOperations(list));
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

bool ReadOperationsFile(const std::string& path, TSequences& list) {
    std::ifstream file(path, std::ios::binary);
    // A failed open throws, while a read error clears the list and returns false.
    if (!file) throw std::runtime_error("cannot open \"" + path + "\": " + std::strerror(errno));
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    // bad() marks a failed read; reaching the end of the file alone does not set it.
    if (file.bad()) {
        list.Clear();
        return false;
    }
    return DecodeOperations(bytes, list);
}

}  // namespace tarq::sequences
