/*
 * Tests a serial channel against a pseudo-terminal pair, with the test writing and reading the
 * printer's end of the line. SetUp maps the name COM5 to the pty's slave path through the
 * TARQ_PORTS environment variable. It then configures the channel from a settings string, opens
 * it, and creates a trace folder named after the process, which TearDown removes. The tests cover
 * buffered reads up to a terminator, time-outs and line failures, reopening and refused names,
 * unchanged writes, and the trace file's line layout.
 */
#include "driverlib/link/communication.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <thread>

#include "tests/support/pty_pair.h"

using tarq::serial::csSystemError;
using tarq::serial::csTimeout;

namespace tarq {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Returns the file's lines without their newlines; a missing file makes the stream fail at once
// and gives an empty vector.
std::vector<std::string> readLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A channel set up on COM5, which is a pseudo-terminal; the test plays the printer.
class ChannelTest : public ::testing::Test {
protected:
    // The port mapping is set before Setup and OpenCurrent so that opening COM5 reaches the pty's
    // slave; the process id in the folder name keeps concurrent test processes apart.
    void SetUp() override {
        ::setenv("TARQ_PORTS", ("COM5=" + printer_.slavePath()).c_str(), 1);
        channel_.Setup("PortName=COM5;Speed=19200;Timeout=400");
        ASSERT_TRUE(channel_.OpenCurrent());
        traceDir_ = fs::temp_directory_path() / ("tarq-trace-" + std::to_string(::getpid()));
        fs::create_directories(traceDir_);
    }
    // Removes the folder with every trace file in it and clears the mapping so it cannot reach the
    // next test.
    void TearDown() override {
        fs::remove_all(traceDir_);
        ::unsetenv("TARQ_PORTS");
    }
    // Joins the trace folder with the name TCommTrace reports, the file the trace tests read back.
    fs::path traceFile() const { return traceDir_ / TCommTrace::FileName(); }

    // The test's end of the line: send writes bytes for the channel to read, receive and drain
    // read what the channel wrote, closeMaster drops the line.
    test::PtyPair printer_;
    TCommunication channel_;
    fs::path traceDir_;
};

// A read with count 0 and a terminator returns through the first terminator and buffers the rest.
// From "#1\r#2\rtail" it gives "#1\r", then "#2\r", leaving the four bytes "tail". A count of 2
// with no terminator then takes "ta" and leaves "il".
TEST_F(ChannelTest, BufferedReadsKeepTheRestForTheNextRead) {
    printer_.send("#1\r#2\rtail");
    std::string reply;
    ASSERT_TRUE(channel_.Read(reply, 0, "\r"));
    EXPECT_EQ(reply, "#1\r");
    ASSERT_TRUE(channel_.Read(reply, 0, "\r"));
    EXPECT_EQ(reply, "#2\r");
    EXPECT_EQ(channel_.InputQueueLength(), 4);
    ASSERT_TRUE(channel_.Read(reply, 2, ""));
    EXPECT_EQ(reply, "ta");
    EXPECT_EQ(channel_.InputBuffer(), "il");

    // A reply that arrives in pieces is waited for.
    std::thread late([&] {
        std::this_thread::sleep_for(50ms);
        printer_.send("ok\x03");
    });
    // The buffered "il" holds no ETX, so the read waits for the bytes sent 50 ms later and returns
    // the buffer and them together.
    ASSERT_TRUE(channel_.Read(reply, 0, "\x03"));
    late.join();
    EXPECT_EQ(reply, "ilok\x03");
}

// The terminator is matched as a whole two-byte sequence, so the lone ESC at offset 3 does not end
// the read; only the bytes after ESC backslash stay buffered.
TEST_F(ChannelTest, AReadEndsAfterTheWholeTerminator) {
    // A command frame's reply ends with ESC "\"; an ESC inside the reply does not end it.
    printer_.send("\x1bP1\x1b#X\x1b\\next");
    std::string reply;
    ASSERT_TRUE(channel_.Read(reply, 0, "\x1b\\"));
    EXPECT_EQ(reply, "\x1bP1\x1b#X\x1b\\");
    EXPECT_EQ(channel_.InputBuffer(), "next");
}

// With Timeout=400 from SetUp, a read that never sees CR fails after at least 400 ms. It leaves
// the caller's string as it was, reports csTimeout and keeps the partial bytes for a later read.
TEST_F(ChannelTest, SilenceEndsTheReadWithATimeout) {
    printer_.send("partial");
    std::string reply = "kept";
    const auto start = Clock::now();
    EXPECT_FALSE(channel_.Read(reply, 0, "\r"));
    const auto took = Clock::now() - start;
    EXPECT_GE(took, 400ms);
    EXPECT_LT(took, 3s);
    EXPECT_EQ(reply, "kept");
    EXPECT_EQ(channel_.LastStatus(), csTimeout);
    EXPECT_EQ(channel_.LastTransferError(), "Timeout...");
    EXPECT_EQ(channel_.InputBuffer(), "partial");  // nothing is lost
}

// The read's time-out is raised to 20 s, so finishing in under 10 s shows the dropped line ended
// it with csSystemError rather than the time-out.
TEST_F(ChannelTest, AVanishedLineFailsTheReadAtOnce) {
    channel_.SetReadTimeout(20000);
    printer_.closeMaster();
    std::string reply;
    const auto start = Clock::now();
    EXPECT_FALSE(channel_.Read(reply, 0, "\r"));
    EXPECT_LT(Clock::now() - start, 10s);
    EXPECT_EQ(channel_.LastStatus(), csSystemError);
    EXPECT_EQ(channel_.LastTransferError(), "System error...");
}

TEST_F(ChannelTest, AReadOnAParallelPortFailsAtOnce) {
    // Its driver may call the port readable while nothing can be read: that must not spin out
    // the whole time-out.
    ::setenv("TARQ_PORTS", ("LPT1=" + printer_.slavePath()).c_str(), 1);
    // The same pty is opened under a parallel port name; the read must fail with a system error
    // even though "x\r" waits on it.
    ASSERT_TRUE(channel_.Open("LPT1"));
    channel_.SetReadTimeout(20000);
    printer_.send("x\r");
    std::string reply;
    const auto start = Clock::now();
    EXPECT_FALSE(channel_.Read(reply, 0, "\r"));
    EXPECT_LT(Clock::now() - start, 10s);
    EXPECT_EQ(channel_.LastTransferError(), "System error...");
}

// WaitForInput makes sure the seven bytes have arrived first; reopening the open name must keep
// the same handle and must not discard them.
TEST_F(ChannelTest, OpeningTheOpenPortAgainChangesNothing) {
    const int handle = channel_.COMPort().Handle();
    printer_.send("waiting");
    ASSERT_EQ(channel_.COMPort().WaitForInput(1000), 7);
    EXPECT_TRUE(channel_.Open("COM5"));
    EXPECT_EQ(channel_.COMPort().Handle(), handle);
    EXPECT_EQ(channel_.InputQueueLength(), 7);
}

// "FOO" fails on its form, while COM9 is well formed but has no device; after either failure the
// channel stays closed and Write fails.
TEST_F(ChannelTest, BadPortNamesOpenNothing) {
    EXPECT_FALSE(channel_.Open("FOO"));
    EXPECT_FALSE(channel_.IsOpen());
    EXPECT_FALSE(channel_.COMPort().Active());
    EXPECT_FALSE(channel_.Open("COM9"));  // /dev/ttyS8 does not exist here
    EXPECT_FALSE(channel_.Write("x"));
}

// Each of three routes for a bad name (SetPortName, Setup, Open) must leave nothing that
// SetOpen(true) can open. The channel must not fall back to the COM5 it held before. Setting COM5
// again then opens normally.
TEST_F(ChannelTest, ARefusedNameIsNotOpenedAsThePreviousPort) {
    const std::function<void(TCommunication&)> giveBadName[] = {
        [](TCommunication& c) { c.SetPortName("COM5X"); },
        [](TCommunication& c) { c.Setup("PortName=FOO"); },
        [](TCommunication& c) { c.Open("FOO"); },
    };
    for (const auto& give : giveBadName) {
        ASSERT_TRUE(channel_.Close());
        give(channel_);
        channel_.SetOpen(true);
        EXPECT_FALSE(channel_.IsOpen());
        EXPECT_FALSE(channel_.COMPort().Active());
        channel_.SetPortName("COM5");  // a good name is taken again
        channel_.SetOpen(true);
        EXPECT_TRUE(channel_.IsOpen());
    }
}

// Empty text succeeds without sending a byte; the frame ends in 0xB9, a byte above 0x7F, which
// must arrive as sent.
TEST_F(ChannelTest, WriteSendsBytesUnchangedAndNothingForEmptyText) {
    EXPECT_TRUE(channel_.Write(""));
    EXPECT_EQ(printer_.drain(), "");
    const std::string frame("\x1bP1#e\x1b\\\xb9", 8);
    EXPECT_TRUE(channel_.Write(frame));
    EXPECT_EQ(printer_.receive(frame.size()), frame);
}

// Tracing writes nothing until enabled; after that, each operation adds a header stamped with the
// time and a result line. Control bytes appear as names in angle brackets and 0xB9 as <#$B9>. The
// second read times out, so its result line carries the error message and no tick count, and
// InputQueueLength fits on one line.
TEST_F(ChannelTest, TraceShowsEveryOperationAsItEnded) {
    channel_.SetTraceFolder(traceDir_.string());  // no trailing '/': one is added
    channel_.Write("\x1bP1#e\x1b\\");
    EXPECT_FALSE(fs::exists(traceFile()));  // switch off: no file

    channel_.SetTraceEnabled(true);
    channel_.Write("\x1bP1#e\x1b\\");
    printer_.send("\x06\xb9\r");
    std::string reply;
    channel_.Read(reply, 0, "\r");
    channel_.Read(reply, 0, "\r");  // times out
    channel_.InputQueueLength();
    channel_.Close();

    // These strings are regular expressions, so literal brackets, parentheses, dots and the dollar
    // sign are escaped.
    const std::string stamp = R"(\[\d\d:\d\d:\d\d:\d\d\d\] )";
    const std::string ok = R"(               Result: OK)";
    const std::string ticks = R"( \(TickCount = \d+\))";
    const std::vector<std::string> expected = {
        stamp + R"(Write \(COM5\): Buffer = <ESC>P1#e<ESC>\\)",
        ok + ticks,
        stamp + R"(Read \(COM5\): Count = 0)",
        ok + R"(, Buffer = <ACK><#\$B9><CR>)" + ticks,
        stamp + R"(Read \(COM5\): Count = 0)",
        R"(               Result: Error, LastErrorMessage = Timeout\.\.\.)",
        stamp + R"(InputQueueLength \(COM5\) = 0)" + ticks,
        stamp + R"(Close \(COM5\))",
        ok + ticks,
    };
    // The file name is "FP Report", then the date and a time whose fields are separated by
    // backquotes.
    EXPECT_TRUE(std::regex_match(TCommTrace::FileName(),
                                 std::regex(R"(FP Report \d{4}-\d\d-\d\d \d\d`\d\d`\d\d\.txt)")));
    const auto lines = readLines(traceFile());
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(expected[i]))) << lines[i];
}

// Destroying the channel while it is open writes a Close header and an OK result after the two
// lines that come before them.
TEST_F(ChannelTest, DestroyingAnOpenChannelTracesItsClose) {
    ASSERT_TRUE(channel_.Close());
    {
        TCommunication replaced;  // as when the driver that owns it is replaced
        replaced.SetTraceFolder(traceDir_.string());
        replaced.SetTraceEnabled(true);
        ASSERT_TRUE(replaced.Open("COM5"));
    }
    const auto lines = readLines(traceFile());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(\[[\d:]+\] Close \(COM5\))"))) << lines[2];
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(R"( +Result: OK \(TickCount = \d+\))")))
        << lines[3];
}

// The folder ends in a separator and does not exist, so the trace cannot be written. Write throws
// EInOutError although the byte has already reached the printer, and tracing stays enabled.
TEST_F(ChannelTest, AnUnwritableTraceFolderFailsTheOperation) {
    channel_.SetTraceFolder((traceDir_ / "missing" / "").string());
    channel_.SetTraceEnabled(true);
    EXPECT_THROW(channel_.Write("x"), EInOutError);
    EXPECT_EQ(printer_.receive(1), "x");  // the operation itself was done
    EXPECT_TRUE(channel_.TraceEnabled());
}

}  // namespace
}  // namespace tarq
