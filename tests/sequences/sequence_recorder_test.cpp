// Frames the engine shows become operations while recording, with the time since the last one.
#include <gtest/gtest.h>

#include "service/sequences/sequence_recorder.h"

namespace tarq::sequences {
namespace {

// Frames are ignored before Start; after Start(true) the old operation stays, and each frame is
// appended with the current node name and the time since the previous frame, 1000 to 1250 giving
// 250, then 40.
TEST(SequenceRecorder, RecordsFramesWithTheirNamesAndDelaysOnlyWhileRecording) {
    TSequences list;
    list.Add({"old", 0, "x", 0, {}});
    std::int64_t now = 1000;
    std::string node = "Zegar";
    TSequenceRecorder recorder(
        list,
        [&] {
            return TSequenceRecorder::Origin{node, nullptr};
        },
        [&] { return now; });
    recorder.FrameSent("<ESC>Pignored<ESC>\\");
    EXPECT_EQ(list.Count(), 1u);

    recorder.Start(true);
    now += 250;
    recorder.FrameSent("<ESC>P#t<CR><ESC>\\");
    node = "Raport";
    now += 40;
    recorder.FrameSent("<ENQ>");
    ASSERT_EQ(list.Count(), 3u);
    // The shown marks <ESC>, <CR> and <ENQ> are stored as raw bytes; Stop ends recording, and
    // Start(false) empties the list before recording again.
    EXPECT_EQ(*list.Item(1), (TSequence{"Zegar", 250, "\x1bP#t\r\x1b\\", 0, {}}));
    EXPECT_EQ(*list.Item(2), (TSequence{"Raport", 40, "\x05", 0, {}}));

    recorder.Stop();
    recorder.FrameSent("<ENQ>");
    EXPECT_EQ(list.Count(), 3u);
    recorder.Start(false);
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(recorder.Recording());
}

}  // namespace
}  // namespace tarq::sequences
