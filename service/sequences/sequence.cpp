/*
 * Holds the out-of-line parts of the operation list: the clamped playback delay, insertion and
 * deletion that tolerate any index, a bulk delay reset, and a case-insensitive key lookup over
 * snapshot texts.
 */
#include "service/sequences/sequence.h"

#include <algorithm>

#include "platform/text.h"

namespace tarq::sequences {

// For example, an interval of -5 plays at once and 900000 waits 600000 ms.
int TSequence::PlayDelay() const {
    return std::clamp(Interval, 0, kLongestPlayDelay);
}

void TSequences::Insert(std::size_t index, TSequence s) {
    // Clamping the index first keeps the iterator inside the vector, so an index of 10 on a list
    // of 3 appends as the fourth item.
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())),
                  std::move(s));
}

void TSequences::Delete(std::size_t index) {
    // An index past the end leaves the list unchanged.
    if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TSequences::SetIntervals(int ms) {
    for (auto& s : items_)
        s.Interval = ms;
}

std::string KeyValue(std::string_view text, std::string_view key) {
    if (key.empty() || key.size() > text.size()) return {};
    // Every offset is tried and the first match wins, even one inside a longer word, so the key
    // should carry enough text to be unique.
    for (std::size_t at = 0; at + key.size() <= text.size(); ++at) {
        if (!sameName(text.substr(at, key.size()), key)) continue;
        const auto value = text.substr(at + key.size());
        // With key "Index = " and text "Index = 3\r\nStyle = 0" the result is "3".
        return std::string(value.substr(0, value.find("\r\n")));
    }
    return {};
}

}  // namespace tarq::sequences
