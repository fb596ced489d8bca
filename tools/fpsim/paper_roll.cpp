/*
 * Formats printed output into 40-character UTF-8 lines, counting characters by their lead bytes.
 * Each line is appended under a mutex to an in-memory roll that is trimmed once it grows large,
 * and is echoed to the stream when one was given.
 */
#include "tools/fpsim/paper_roll.h"

#include "platform/codepage.h"
#include "comm/printer_codepage.h"

using tarq::comm::mazoviaToWindows1250;

namespace tarq::fpsim {
namespace {

constexpr std::size_t kKeptBytes = 4 << 20;  // a long-running printer keeps only the recent roll

std::size_t characters(std::string_view utf8) {
    std::size_t count = 0;
    for (unsigned char c : utf8)
        count += (c & 0xC0) != 0x80;
    return count;
}

// The first `n` characters of a UTF-8 text.
std::string_view firstCharacters(std::string_view utf8, std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // The cut falls before the (n+1)th lead byte: for n = 2, "aéb" returns "aé". A text of n
        // characters or fewer comes back whole.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && seen++ == n)
            return utf8.substr(0, i);
    }
    return utf8;
}

}  // namespace

std::string PaperRoll::fromPrinter(std::string_view bytes) const {
    return toUtf8(mazovia_ ? mazoviaToWindows1250(bytes) : std::string(bytes), "CP1250");
}

void PaperRoll::line(std::string_view utf8) {
    emit(std::string(firstCharacters(utf8, kWidth)));
}

void PaperRoll::centered(std::string_view utf8) {
    const auto length = characters(utf8);
    // Example: a 10-character title gets (40 - 10) / 2 = 15 leading spaces.
    const auto pad = length < kWidth ? (kWidth - length) / 2 : 0;
    line(std::string(pad, ' ') + std::string(utf8));
}

void PaperRoll::columns(std::string_view left, std::string_view right) {
    const auto rightLength = characters(right);
    // One column is kept for the separator, so a 5-character right side leaves 34 for the left. A
    // right side of 40 or more drops the left side and gets a single space before it.
    const auto room = rightLength < kWidth ? kWidth - rightLength - 1 : 0;
    auto shownLeft = firstCharacters(left, room);
    const auto gap = kWidth - characters(shownLeft) - rightLength;
    emit(std::string(shownLeft) + std::string(gap > 0 && gap <= kWidth ? gap : 1, ' ') +
         std::string(right));
}

void PaperRoll::rule(char c) {
    emit(std::string(kWidth, c));
}

void PaperRoll::cut() {
    emit("");
    emit(std::string(kWidth / 2 - 1, '-') + "8<" + std::string(kWidth / 2 - 1, '-'));
    emit("");
}

std::string PaperRoll::text() const {
    std::lock_guard lock(mutex_);
    return printed_;
}

void PaperRoll::emit(const std::string& line) {
    std::lock_guard lock(mutex_);
    printed_ += line;
    printed_ += '\n';
    // Past 4 MiB, the oldest text is dropped down to the most recent 2 MiB.
    if (printed_.size() > kKeptBytes) printed_.erase(0, printed_.size() - kKeptBytes / 2);
    if (out_) {
        *out_ << line << '\n';
        out_->flush();
    }
}

}  // namespace tarq::fpsim
