/*
 * Loads a play list and sends it. loadPlayList() picks by extension between a single .seq sequence
 * and an .opr operation list. playOperations() walks the list: it waits each operation's delay in
 * short slices that watch the stop flag, sends the sequence and judges it with commandFailure().
 * After the last operation it reports the status byte when the link is not parallel.
 */
#include "service/cli/playback.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "comm/frame_codec.h"
#include "platform/codepage.h"
#include "platform/text.h"
#include "service/cli/command_outcome.h"
#include "service/sequences/opr_file.h"
#include "service/sequences/sequence_files.h"

namespace tarq::cli {

sequences::TSequences loadPlayList(const std::string& path) {
    sequences::TSequences list;
    const std::filesystem::path file(path);
    // The extension is compared without regard to case, so ".SEQ" counts; every other extension is
    // read as an operation list.
    if (sameName(file.extension().string(), ".seq")) {
        sequences::TSequence single;
        single.Name = utf8ToSystem(file.filename().string());
        single.Sequence = sequences::ReadSequenceFile(path);
        list.Add(std::move(single));
        return list;
    }
    if (!sequences::ReadOperationsFile(path, list))
        throw std::runtime_error("\"" + path + "\" is not a whole operation list");
    return list;
}

namespace {

// Sleeps `ms`, or less when `stop` is set meanwhile; false when stopped.
bool waitUnlessStopped(int ms, const std::atomic<bool>& stop) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!stop) {
        const auto left = until - Clock::now();
        if (left <= Clock::duration::zero()) return true;
        // Slices of at most 20 ms bound how late a Ctrl-C is noticed. A delay of 0 or less returns
        // true at once, unless stop is already set.
        std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::milliseconds(20)));
    }
    return false;
}

}  // namespace

PlayResult playOperations(engine::TKR270& kr, const ConsoleView& view,
                          const sequences::TSequences& list, std::ostream& progress,
                          bool typeZero, const std::atomic<bool>& stop) {
    std::size_t n = 0;
    for (const auto& operation : list) {
        const std::string step = "operation " + std::to_string(++n) + " of " +
                                 std::to_string(list.Count()) + ", " + operation.Name;
        progress << systemToUtf8(step) << std::endl;
        const int delay = operation.PlayDelay();
        // PlayDelay() is the stored Interval capped at kLongestPlayDelay, so a smaller value means
        // the cap applied.
        if (delay < operation.Interval)
            progress << "  stored delay " << operation.Interval << " ms is longer than "
                     << sequences::kLongestPlayDelay << " ms; waiting " << delay << " ms"
                     << std::endl;
        if (!waitUnlessStopped(delay, stop)) return {PlayResult::Stopped, {}};
        // SendSequence's result is passed as `sent`, so a sequence that did not go out is reported
        // with the engine's error text.
        if (const auto failure =
                commandFailure(kr, view, kr.SendSequence(operation.Sequence), typeZero))
            return {PlayResult::Refused, step + ": " + *failure};
    }
    // A parallel link cannot be read, so no status byte is asked for there.
    if (!kr.PortIsParallel()) {
        char status[24];
        // 24 bytes hold "status byte 0x" (14 characters) plus up to eight hex digits and the
        // terminator.
        std::snprintf(status, sizeof status, "status byte 0x%02X", kr.SendControlByte(wire::ENQ));
        progress << status << std::endl;
    }
    return {};
}

}  // namespace tarq::cli
