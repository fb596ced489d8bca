/*
 * Turns frames that the engine has sent into operations appended to a shared list. Start sets the
 * base time, and each FrameSent measures from the previous frame, asks the origin callback for
 * name and page, strips a whole envelope when the enveloped callback says so, and adds the result
 * through MakeSequence.
 */
#include "service/sequences/sequence_recorder.h"

#include <limits>

#include "comm/control_chars.h"
#include "comm/frame_codec.h"

using tarq::comm::textToEngineChars;

namespace tarq::sequences {

std::string BareSequence(const std::string& sent, bool enveloped) {
    if (!enveloped) return sent;
    const auto env = wire::findEnvelope(sent);
    // The frame is unwrapped only when one envelope spans it from first to last byte, its sum
    // checks and it is not an acknowledgement; a partial, damaged or acknowledgement envelope is
    // kept whole.
    if (!env || env->begin != 0 || env->end != sent.size() || !env->sumOk ||
        env->isAcknowledgement())
        return sent;
    return env->data;
}

TSequenceRecorder::TSequenceRecorder(TSequences& list, OriginSource origin, Ticks now)
    : list_(list), origin_(std::move(origin)), now_(std::move(now)) {}

std::int64_t TSequenceRecorder::steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TSequenceRecorder::Start(bool append) {
    if (!append) list_.Clear();
    recording_ = true;
    // The first recorded interval is then the time from Start to the first frame.
    lastTick_ = now_();
}

void TSequenceRecorder::FrameSent(const std::string& printable) {
    if (!recording_) return;
    const auto now = now_();
    // A clock that goes backwards gives 0; a gap larger than int can hold is cut to INT_MAX before
    // the narrowing cast.
    const auto elapsed = std::min<std::int64_t>(std::max<std::int64_t>(now - lastTick_, 0),
                                                std::numeric_limits<int>::max());
    // With no origin callback the operation has an empty name and a null page, so MakeSequence
    // gives it page number 0 and no controls.
    const auto origin = origin_ ? origin_() : Origin{};
    list_.Add(MakeSequence(origin.name, origin.page,
                           BareSequence(textToEngineChars(printable), enveloped_ && enveloped_()),
                           static_cast<int>(elapsed)));
    // Updated only while recording, so each interval is measured from the previous recorded frame.
    lastTick_ = now;
}

}  // namespace tarq::sequences
