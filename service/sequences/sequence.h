#pragma once
// Recorded operations: the frames the operations panel sent, each with its name, the delay
// before it on playback and a snapshot of the panel page it came from, so it can be edited on
// that page later. Texts and sequences are bytes in the system code page.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarq::sequences {

// One control of a page snapshot.
struct TSequenceControl {
    std::string Name;
    std::string Text;        // its persistent state in the snapshot form (page_snapshot.h)
    std::string Properties;  // list-like state: "Key = value" CR LF lines
    bool operator==(const TSequenceControl&) const = default;
};
using TSequenceControls = std::vector<TSequenceControl>;

// The longest wait before an operation on playback: a stored delay beyond it (a damaged or
// hostile file) would hold the printer for weeks.
inline constexpr int kLongestPlayDelay = 10 * 60 * 1000;

// One recorded operation.
struct TSequence {
    std::string Name;      // the operations tree node selected when it was recorded
    int Interval = 0;      // milliseconds to wait before sending it, as stored
    std::string Sequence;  // the raw bytes sent, control bytes included
    int PageNumber = 0;    // tag of its panel page; 1 and above are command pages
    TSequenceControls Controls;
    bool operator==(const TSequence&) const = default;

    // The wait playback makes: the interval, 0 when negative, at most kLongestPlayDelay.
    int PlayDelay() const;
};

// The ordered list of operations; copying copies every operation with its controls.
class TSequences {
public:
    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    // nullptr outside the list.
    TSequence* Item(std::size_t index) { return index < items_.size() ? &items_[index] : nullptr; }
    const TSequence* Item(std::size_t index) const {
        return index < items_.size() ? &items_[index] : nullptr;
    }
    void Add(TSequence s) { items_.push_back(std::move(s)); }
    // At `index`, or at the end when it lies beyond.
    void Insert(std::size_t index, TSequence s);
    void Delete(std::size_t index);
    void Clear() { items_.clear(); }
    // Every operation gets the same delay.
    void SetIntervals(int ms);

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    bool operator==(const TSequences&) const = default;

private:
    std::vector<TSequence> items_;
};

// The value after `key` (found without regard to case) up to the next CR LF or the end; empty
// when the key is missing.
std::string KeyValue(std::string_view text, std::string_view key);

}  // namespace tarq::sequences
