/*
 * Checks the virtual printer's injected faults: each one set through printer.faults() changes what
 * feed() returns or makes the printer refuse commands. Counted faults wear off after the given
 * number of replies or commands. Each test then checks state() or the error codes to show that a
 * refused command left the registers as they were.
 */
#include "fpsim_fixture.h"

using namespace tarq;
using namespace tarq::fpsim;
using namespace tarq::fpsim::testing;

namespace {

using FaultTest = PrinterTest;

TEST_F(FaultTest, SilenceAnswersNothingAndRunsNothing) {
    printer.faults().setSilent(true);
    EXPECT_EQ(printer.feed(kEnq), "");
    EXPECT_EQ(send("#i5/"), "");
    EXPECT_EQ(state().totals.cash, Currency{});
    printer.faults().setSilent(false);
    EXPECT_EQ(printer.feed(kEnq).size(), 1u);
}

// A cut reply is exactly the first half of the full frame and lasts for one reply. In the status
// byte a valid answer has both 0x60 bits set, and the corrupted one must not.
TEST_F(FaultTest, CutAndCorruptRepliesAreCountedDown) {
    const auto full = reply("1#C24;3;7;12;30;15");
    printer.faults().cutNextReplies(1);
    EXPECT_EQ(send("#c", false), full.substr(0, full.size() / 2));
    EXPECT_EQ(send("#c", false), full);

    printer.faults().corruptNextReplies(1);
    const auto status = static_cast<unsigned char>(printer.feed(kEnq).at(0));
    EXPECT_NE(status & 0x60, 0x60);  // the host must refuse it
    EXPECT_EQ(enq() & 0x60, 0x60);
}

// Each NAK makes the printer send the same reply envelope again with a bad sum, so the three
// corruptions cover the first send and two resends. After the third copy, a NAK gets an empty
// answer. With a single corruption, the first resend already carries a good sum.
TEST_F(FaultTest, CorruptEnvelopeSumIsResentUntilTheHostGivesUp) {
    printer.faults().corruptNextReplies(3);
    auto answer = printer.feed(wire::wrapEnvelope(kEnq));
    const auto ack = wire::ackEnvelope();
    ASSERT_EQ(answer.substr(0, ack.size()), ack);
    for (int read = 0; read < 3; ++read) {
        auto env = wire::findEnvelope(read == 0 ? answer.substr(ack.size()) : answer);
        ASSERT_TRUE(env);
        EXPECT_FALSE(env->sumOk);
        EXPECT_EQ(env->data, "e");
        answer = printer.feed(wire::nakEnvelope());
    }
    EXPECT_EQ(answer, "");  // three reads were the host's last
    // With one damaged copy the second read is good.
    printer.faults().corruptNextReplies(1);
    printer.feed(wire::wrapEnvelope(kEnq));
    auto again = wire::findEnvelope(printer.feed(wire::nakEnvelope()));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->sumOk);
}

// Both counted refusals are used before any command runs: an enveloped command is answered with a
// NAK envelope and a bare frame with a bare NAK byte. Only the third attempt adds 5 to the cash
// total.
TEST_F(FaultTest, NakRefusesTheNextCommandWithoutRunningIt) {
    printer.faults().nakNextCommands(2);
    EXPECT_EQ(printer.feed(wire::wrapEnvelope(frame("#i5/"))), wire::nakEnvelope());
    EXPECT_EQ(send("#i5/"), std::string(1, wire::NAK));
    EXPECT_EQ(state().totals.cash, Currency{});
    EXPECT_EQ(printer.feed(wire::wrapEnvelope(frame("#i5/"))), wire::ackEnvelope());
    EXPECT_EQ(state().totals.cash, Currency::fromUnits(5));
}

// Each row gives the DLE byte and the native errors for a printing command (#t) and for a setting
// (1#e). Paper out refuses only printing, with 999, while offline refuses both, with 9. The clock
// query still answers in every row.
TEST_F(FaultTest, PaperOutAndOfflineShowInDleAndRefuseCommands) {
    struct Case {
        bool offline, paperOut;
        unsigned char dle;
        int printingError, settingError;
    } cases[] = {
        {false, false, 0x74, 0, 0},
        {false, true, 0x76, 999, 0},
        {true, false, 0x70, 9, 9},
    };
    for (const auto& c : cases) {
        printer.faults().setOffline(c.offline);
        printer.faults().setPaperOut(c.paperOut);
        EXPECT_EQ(static_cast<unsigned char>(printer.feed(kDle).at(0)), c.dle);
        EXPECT_EQ(run("#t"), c.printingError);
        EXPECT_EQ(run("1#e"), c.settingError);
        EXPECT_EQ(send("#c", false), reply("1#C24;3;7;12;30;15"));  // queries still answer
    }
}

// The given error 8 replaces the command's result once, with no change to cash and bit 0x04 of the
// status clear. The same command then succeeds.
TEST_F(FaultTest, GivenNativeErrorRefusesOnlyTheNextCommand) {
    printer.faults().failNextCommand(8);
    EXPECT_EQ(run("#i5/"), 8);
    EXPECT_EQ(state().totals.cash, Currency{});
    EXPECT_EQ(enq() & 0x04, 0);
    EXPECT_EQ(run("#i5/"), 0);
}

// The delay holds back the answer, so feed() takes at least 50 ms.
TEST_F(FaultTest, SlowPrinterTakesItsTimeBeforeAnswering) {
    printer.faults().setDelay(std::chrono::milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(send("#c", false), reply("1#C24;3;7;12;30;15"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

}  // namespace
