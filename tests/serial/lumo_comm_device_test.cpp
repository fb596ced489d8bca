/*
 * Exercises TLumoCommDevice over pseudo-terminals: each test starts with a device open on COM7,
 * which the environment map points to one pair, while COM8 and LPT2 point to a second pair and
 * COM9 to a missing path. Tests either write through the device and read what reaches the pair, or
 * send from the pair and read through the device. They cover renaming and path overrides,
 * exclusive opening, exact, terminated and timed reads, a vanishing line, the thread that
 * completion events run on, the cancel key, progress text, line reset, parallel ports and prompt
 * teardown.
 */
#include "serial/lumo_comm_device.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

#include "tests/support/pty_pair.h"

namespace tarq::serial {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A device on COM7, which TARQ_PORTS maps to a pseudo-terminal (COM8 to a second one).
class DeviceTest : public ::testing::Test {
protected:
    // Opening resolves COM7 through TARQ_PORTS, so the map is set before the device is made and
    // activated.
    void SetUp() override {
        ::setenv("TARQ_PORTS",
                 ("COM7=" + line_.slavePath() + ";COM8=" + other_.slavePath() +
                  ";LPT2=" + other_.slavePath() + ";COM9=/nonexistent/tty")
                     .c_str(),
                 1);
        device_ = std::make_unique<TLumoCommDevice>();
        // DllMode keeps the device off every Ui hook, so no test needs a host unless it turns the
        // mode off itself.
        device_->DllMode = true;
        device_->SetPortName("COM7");
        device_->SetActive(true);
        ASSERT_TRUE(device_->Active());
    }
    void TearDown() override { ::unsetenv("TARQ_PORTS"); }

    // Declared before device_, the pairs are destroyed after it, so the device closes its port
    // while both pseudo-terminals still exist.
    test::PtyPair line_, other_;
    std::unique_ptr<TLumoCommDevice> device_;
};

TEST_F(DeviceTest, RenamingAnOpenPortReopensItThroughTheMap) {
    // The name is trimmed and upper-cased, and since the port was open it reopens on COM8's path:
    // the write reaches the second pair and nothing reaches the first.
    device_->SetPortName("com8 ");
    EXPECT_EQ(device_->PortName(), "COM8");
    ASSERT_TRUE(device_->Active());
    ASSERT_TRUE(device_->Write("on eight"));
    EXPECT_EQ(other_.receive(8), "on eight");
    EXPECT_EQ(line_.drain(), "");
}

// A line a scan found is opened by its path, under the same lock; the name's path comes back.
TEST_F(DeviceTest, APathStandsInForTheNamesPath) {
    // While a path is set, a second device asking for COM8 is refused because the line is held by
    // path; clearing the path returns to COM7's line and frees COM8.
    device_->SetPortPath(other_.slavePath());
    ASSERT_TRUE(device_->Active());
    EXPECT_EQ(device_->PortPath(), other_.slavePath());
    ASSERT_TRUE(device_->Write("by path"));
    EXPECT_EQ(other_.receive(7), "by path");

    TLumoCommDevice second;
    // An empty handler makes the failed open report through it instead of throwing.
    second.OnOpenError = [](TLumoCommDevice&) {};
    second.SetPortName("COM8");
    second.SetActive(true);
    EXPECT_FALSE(second.Active());  // the same line, held by path

    device_->SetPortPath("");
    ASSERT_TRUE(device_->Active());
    EXPECT_EQ(device_->PortPath(), line_.slavePath());
    second.SetActive(true);
    EXPECT_TRUE(second.Active());
}

TEST_F(DeviceTest, InvalidNamesChangeNothing) {
    int setupErrors = 0;
    device_->OnSetupError = [&](TLumoCommDevice&) { ++setupErrors; };
    // Each of the five invalid names calls OnSetupError once and leaves both the name and the open
    // port as they were.
    for (const char* name : {"COM0", "COMX", "PRN", "COM-1", ""}) {
        device_->SetPortName(name);
        EXPECT_EQ(device_->PortName(), "COM7");
        EXPECT_TRUE(device_->Active());
    }
    EXPECT_EQ(setupErrors, 5);
    ASSERT_TRUE(device_->Write("x"));
    EXPECT_EQ(line_.receive(1), "x");
}

TEST_F(DeviceTest, APortThatCannotBeOpenedStaysInactive) {
    TLumoCommDevice missing;
    missing.SetPortName("COM9");
    // Without OnOpenError the failure throws ELumoCommError: a fixed message naming the port, the
    // path in detail(), and ENOENT kept as LastCommError.
    try {
        missing.SetActive(true);
        FAIL() << "no error";
    } catch (const ELumoCommError& e) {
        EXPECT_STREQ(e.what(), "Can't open COM9 port!");
        EXPECT_NE(e.detail().find("/nonexistent/tty"), std::string::npos);
    }
    EXPECT_FALSE(missing.Active());
    EXPECT_EQ(missing.LastStatus(), csSystemError);
    EXPECT_EQ(missing.LastCommError(), ENOENT);

    // A line already held by another device is not shared; with a handler nothing is raised.
    TLumoCommDevice second;
    int openErrors = 0;
    second.OnOpenError = [&](TLumoCommDevice&) { ++openErrors; };
    second.SetPortName("COM7");
    second.SetActive(true);
    EXPECT_FALSE(second.Active());
    EXPECT_EQ(openErrors, 1);
    // EBUSY, because the fixture's device holds the COM7 line.
    EXPECT_EQ(second.LastCommError(), EBUSY);

    std::string buffer;
    // An inactive device fails reads and writes and reports no pending input.
    EXPECT_FALSE(second.Write("x"));
    EXPECT_FALSE(second.Read(buffer, 1));
    EXPECT_EQ(second.InputCount(), 0);
}

// Eight bytes wait and five are asked for, so the buffer is replaced by "ABCDE" (the old content
// is gone) and the three others stay queued.
TEST_F(DeviceTest, ExactReadTakesOnlyWhatWasAsked) {
    line_.send("ABCDEFGH");
    std::string buffer = "old";
    ASSERT_TRUE(device_->Read(buffer, 5));
    EXPECT_EQ(buffer, "ABCDE");
    EXPECT_EQ(device_->LastStatus(), csOk);
    EXPECT_EQ(device_->InputCount(), 3);
}

// Data arrives 50 ms into a read with a 10 s timeout; the read ends at the first "\r", well inside
// 5 s, and leaves "34" queued.
TEST_F(DeviceTest, TerminatorReadReturnsAsSoonAsTheTerminatorArrives) {
    device_->UseRdTimeouts = true;
    device_->RdTimeout = 10000;
    std::thread peer([&] {
        std::this_thread::sleep_for(50ms);
        line_.send("12\r34");
    });
    std::string buffer;
    const auto start = Clock::now();
    ASSERT_TRUE(device_->Read(buffer, 100, "\r"));
    const auto took = Clock::now() - start;
    peer.join();
    EXPECT_EQ(buffer, "12\r");
    EXPECT_LT(took, 5s);
    EXPECT_EQ(device_->InputCount(), 2);  // the rest stays on the line

    // A terminator of several bytes must occur whole.
    line_.send("a\rb\r\n");
    // The lone "\r" after "a" does not end this read, so the buffer holds the queued "34" and
    // everything through "\r\n".
    ASSERT_TRUE(device_->Read(buffer, 100, "\r\n"));
    EXPECT_EQ(buffer, "34a\rb\r\n");
}

// Three short reads: nothing sent, fewer bytes than asked, and no terminator. Each lasts about the
// 500 ms timeout, fails with csTimeout and code -1, calls OnReadError once with the operation's
// status, and leaves nothing queued.
TEST_F(DeviceTest, ShortOrSilentReadEndsWithTimeout) {
    struct Case {
        const char* sent;
        int count;
        const char* terminators;
    };
    const Case cases[] = {{"", 10, ""}, {"abcd", 10, ""}, {"abcd", 10, "\r"}};
    device_->UseRdTimeouts = true;
    device_->RdTimeout = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sent) + "/" + c.terminators);
        line_.send(c.sent);
        int readErrors = 0;
        device_->OnReadError = [&](TLumoCommDevice&, TLumoCommOperation& op, bool&) {
            ++readErrors;
            EXPECT_EQ(op.status, csTimeout);
        };
        std::string buffer;
        const auto start = Clock::now();
        EXPECT_FALSE(device_->Read(buffer, c.count, c.terminators));
        const auto took = Clock::now() - start;
        EXPECT_EQ(device_->LastStatus(), csTimeout);
        EXPECT_EQ(device_->LastCommError(), -1);
        EXPECT_EQ(readErrors, 1);
        EXPECT_GE(took, 490ms);
        EXPECT_LT(took, 3s);
        EXPECT_EQ(device_->InputCount(), 0);
    }
}

TEST_F(DeviceTest, ALineThatVanishesEndsTheTransferWithASystemError) {
    device_->UseRdTimeouts = true;
    device_->RdTimeout = 20000;
    std::thread unplug([&] {
        std::this_thread::sleep_for(100ms);
        // Closing the master while a 20 s read waits must end the read early with a system error.
        line_.closeMaster();
    });
    std::string buffer;
    const auto start = Clock::now();
    EXPECT_FALSE(device_->Read(buffer, 10));
    unplug.join();
    EXPECT_LT(Clock::now() - start, 10s);
    EXPECT_EQ(device_->LastStatus(), csSystemError);
    EXPECT_NE(device_->LastCommError(), 0);

    // Once the line is gone, writes fail with the same status and WaitForInput gives -1.
    EXPECT_FALSE(device_->Write("still there?"));
    EXPECT_EQ(device_->LastStatus(), csSystemError);
    EXPECT_EQ(device_->WaitForInput(1000), -1);
}

// For each sync mode both completion handlers run on one thread, and that is the caller's thread
// only for ctsmVCLThread; `seen` starts at csDeviceError so a handler that never ran fails the
// check.
TEST_F(DeviceTest, CompletionEventsRunOnTheThreadTheSyncModeNames) {
    for (TLumoCommThreadSyncMode mode : {ctsmNone, ctsmThread, ctsmVCLThread}) {
        SCOPED_TRACE(mode);
        device_->SyncMode = mode;
        std::thread::id readThread, anyThread;
        TLumoCommStatus seen = csDeviceError;
        device_->OnReadCompleted = [&](TLumoCommDevice& d, TLumoCommOperation& op) {
            readThread = std::this_thread::get_id();
            seen = d.LastStatus();
            EXPECT_EQ(op.kind, TLumoCommOperation::kRead);
        };
        device_->OnCompleted = [&](TLumoCommDevice&, TLumoCommOperation&) {
            anyThread = std::this_thread::get_id();
        };
        line_.send("z");
        std::string buffer;
        ASSERT_TRUE(device_->Read(buffer, 1));
        EXPECT_EQ(seen, csOk);
        EXPECT_EQ(readThread, anyThread);
        EXPECT_EQ(readThread == std::this_thread::get_id(), mode == ctsmVCLThread);
    }
}

// With DllMode off, the cancel key reads as pressed only on its first check, so one break is
// raised. If OnReadUserBreak leaves cancel set, the read fails as csCancelled with code -1 and
// OnReadError sees cancel still true; if it clears cancel and sends four bytes, the read goes on
// and returns them without an error.
TEST_F(DeviceTest, CancelKeyBreaksAnInteractiveTransferUnlessAHandlerTakesItBack) {
    struct Case {
        bool handlerClearsCancel;
        bool succeeds;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.handlerClearsCancel);
        device_->DllMode = false;
        device_->UseRdTimeouts = true;
        device_->RdTimeout = 3000;
        int keyChecks = 0, breaks = 0, errors = 0;
        bool cancelAtError = false;
        device_->Ui.cancelKeyPressed = [&](TShortCut key) {
            EXPECT_EQ(key, kEscShortCut);
            return ++keyChecks == 1;
        };
        device_->OnReadUserBreak = [&](TLumoCommDevice&, TLumoCommOperation&, bool& cancel) {
            EXPECT_TRUE(cancel);
            ++breaks;
            if (c.handlerClearsCancel) {
                cancel = false;
                line_.send("late");
            }
        };
        device_->OnReadError = [&](TLumoCommDevice&, TLumoCommOperation&, bool& cancel) {
            ++errors;
            cancelAtError = cancel;
        };
        std::string buffer;
        EXPECT_EQ(device_->Read(buffer, 4), c.succeeds);
        EXPECT_EQ(breaks, 1);
        if (c.succeeds) {
            EXPECT_EQ(buffer, "late");
            EXPECT_EQ(errors, 0);
        } else {
            EXPECT_EQ(device_->LastStatus(), csCancelled);
            EXPECT_EQ(device_->LastCommError(), -1);
            EXPECT_EQ(errors, 1);
            EXPECT_TRUE(cancelAtError);
        }
    }
}

// In DllMode a timed-out read and a write leave every Ui hook uncalled, so the count stays 0.
TEST_F(DeviceTest, DllModeNeverTouchesTheHost) {
    int calls = 0;
    device_->Ui.cancelKeyPressed = [&](TShortCut) { return ++calls, true; };
    device_->Ui.showStatus = [&](const std::string&, int) { ++calls; };
    device_->Ui.processPaintEvents = [&] { ++calls; };
    device_->UseRdTimeouts = true;
    device_->RdTimeout = 200;
    std::string buffer;
    EXPECT_FALSE(device_->Read(buffer, 1));
    EXPECT_TRUE(device_->Write("x"));
    EXPECT_EQ(calls, 0);
}

// Each write shows one text in panel StatusBarPanel and then "OK". With AutoInfos the text is
// built from a fixed phrase and the cancel shortcut's name; with it off it is TaskInfo followed by
// BreakInfo in parentheses.
TEST_F(DeviceTest, InteractiveTransfersShowProgressText) {
    device_->DllMode = false;
    std::vector<std::string> shown;
    device_->Ui.showStatus = [&](const std::string& text, int panel) {
        EXPECT_EQ(panel, 1);
        shown.push_back(text);
    };
    device_->StatusBarPanel = 1;
    ASSERT_TRUE(device_->Write("a"));
    device_->AutoInfos = false;
    device_->TaskInfo = "Sending";
    device_->BreakInfo = "Esc stops";
    ASSERT_TRUE(device_->Write("b"));
    // A new shortcut changes the automatic text, from Esc to Ctrl+Q.
    device_->CancelShortcut = scCtrl | 'Q';
    device_->AutoInfos = true;
    ASSERT_TRUE(device_->Write("c"));
    const std::vector<std::string> expected = {"Transmiting...  (Esc-STOP)",    "OK",
                                               "Sending (Esc stops)",           "OK",
                                               "Transmiting...  (Ctrl+Q-STOP)", "OK"};
    EXPECT_EQ(shown, expected);
}

TEST_F(DeviceTest, ResetLinePurgesInputAndSendsXon) {
    line_.send("stale");
    // WaitForInput returns how many bytes are queued once any arrive, here all five.
    ASSERT_EQ(device_->WaitForInput(1000), 5);
    device_->ResetLine();
    EXPECT_EQ(device_->InputCount(), 0);
    // ResetLine drops the queued input and writes a single XON byte, 0x11, to the line.
    EXPECT_EQ(line_.drain(), "\x11");
}

TEST_F(DeviceTest, ParallelPortWritesButNeverReads) {
    // LPT2 maps to the second pair and is reported as a parallel port; writes pass, but a read
    // fails even with a byte waiting.
    device_->SetPortName("LPT2");
    ASSERT_TRUE(device_->Active());
    EXPECT_EQ(device_->PortKind(), pkParallel);
    ASSERT_TRUE(device_->Write("page"));
    EXPECT_EQ(other_.receive(4), "page");
    other_.send("x");
    std::string buffer;
    EXPECT_FALSE(device_->Read(buffer, 1));
}

TEST_F(DeviceTest, DestroyingAnIdleDeviceIsPrompt) {
    const auto start = Clock::now();
    // Destroys the open, idle device from the fixture.
    device_.reset();
    // A hang guard only: a worker that is not woken would hold the destructor for good.
    EXPECT_LT(Clock::now() - start, 10s);
}

}  // namespace
}  // namespace tarq::serial
