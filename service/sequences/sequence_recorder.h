#pragma once
// Records the frames the engine sends: each frame its view shows becomes one operation of the
// list, named and snapshotted from where the panel stands, with the time since the previous one.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "service/sequences/page_snapshot.h"
#include "service/sequences/sequence.h"

namespace tarq::sequences {

// The bytes of a sent frame as an operation keeps them: in the enveloped variant the engine wraps
// every frame in an envelope, and playback wraps again for the variant in use, so a frame that is
// exactly one envelope is kept without it. Anything else is kept as sent.
std::string BareSequence(const std::string& sent, bool enveloped);

class TSequenceRecorder {
public:
    // Where the panel stands when a frame goes out: the selected tree node and the active page.
    struct Origin {
        std::string name;
        const ISequencePage* page = nullptr;
    };
    using OriginSource = std::function<Origin()>;
    using Ticks = std::function<std::int64_t()>;  // milliseconds

    explicit TSequenceRecorder(TSequences& list, OriginSource origin = {},
                               Ticks now = steadyMilliseconds);

    // Starts anew (clearing the list) or appends to what is recorded.
    void Start(bool append);
    void Stop() { recording_ = false; }
    bool Recording() const { return recording_; }

    // The printable form of a frame the engine has just sent (its view's sentFrame).
    void FrameSent(const std::string& printable);
    // Whether the engine envelopes its frames now (the variant may change while recording).
    void SetEnveloped(std::function<bool()> enveloped) { enveloped_ = std::move(enveloped); }

    static std::int64_t steadyMilliseconds();

private:
    TSequences& list_;
    OriginSource origin_;
    Ticks now_;
    std::function<bool()> enveloped_;
    bool recording_ = false;
    std::int64_t lastTick_ = 0;
};

}  // namespace tarq::sequences
