// The engine against a far end the test plays byte by byte.
#include "comm/frame_codec.h"
#include "platform/codepage.h"
#include "tests/engine/engine_fixture.h"

namespace tarq::engine {
namespace {

using namespace std::chrono_literals;
using testing::RecordingView;
using testing::settingsFor;

class EngineWire : public ::testing::Test {
protected:
    void open(int protocol) {
        kr.reset();
        kr = std::make_unique<TKR270>(view, settingsFor(pty, protocol));
        kr->ReplyTimeout = 300;
    }
    std::string u(const std::string& s) { return systemToUtf8(s); }

    test::PtyPair pty;
    RecordingView view;
    std::unique_ptr<TKR270> kr;
};

TEST_F(EngineWire, BatchSendsNothingUntilEndBatch) {
    open(0);
    kr->BeginBatch();
    EXPECT_FALSE(kr->SendCommand("#t", 3));
    EXPECT_FALSE(kr->SendCommand("0#e", 3));
    EXPECT_EQ(pty.drain(100ms), "");
    EXPECT_TRUE(kr->EndBatch());
    EXPECT_EQ(pty.drain(), wire::buildFrame("#t", true) + wire::buildFrame("0#e", true));

    kr->CheckAfterDocument = true;  // checking after each document: no batch
    kr->BeginBatch();
    EXPECT_FALSE(kr->Batching());
    kr->CheckAfterDocument = false;
    open(1);
    kr->BeginBatch();
    EXPECT_FALSE(kr->Batching());
}

TEST_F(EngineWire, StatusByteIsExactlyOneByteAndNothingIsZero) {
    for (int protocol : {0, 2}) {
        open(protocol);
        pty.drain();
        pty.send("\x66\x61");
        EXPECT_EQ(kr->SendControlByte(wire::ENQ), 0x66);
        EXPECT_EQ(pty.drain(), std::string(1, wire::ENQ));
        EXPECT_EQ(kr->SendControlByte(wire::DLE), 0x61);  // the byte left over is the next reply
        kr->ResetPorts();
        EXPECT_EQ(kr->SendControlByte(wire::ENQ), 0);
        EXPECT_TRUE(view.errors.empty());
    }
}

TEST_F(EngineWire, BadSumOnAnAckFrameIsReportedOnceAndNotAnsweredWithNak) {
    open(1);
    std::string ack = wire::ackEnvelope();
    ack[ack.size() - 2] = ack[ack.size() - 2] == '0' ? '1' : '0';
    pty.send(ack);
    EXPECT_TRUE(kr->SendCommand("#t", 3));
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(u(view.errors[0]).rfind("Drukarka odesłała złą sumę CRC = ", 0), 0u);
    EXPECT_EQ(pty.drain(), wire::wrapEnvelope(wire::buildFrame("#t", true)));
}

TEST_F(EngineWire, BadSumOnAReplyIsAnsweredWithNakAndReadAgain) {
    open(1);
    const std::string good = wire::wrapEnvelope(wire::buildFrame("1#E0", false));
    std::string bad = good;
    bad[bad.size() - 2] = bad[bad.size() - 2] == '0' ? '1' : '0';
    pty.send(bad + good);
    const std::string reply = kr->ReadReply(kr->Terminator(), 256);
    EXPECT_EQ(reply, good);
    EXPECT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(pty.drain(), wire::nakEnvelope() + wire::ackEnvelope());
}

TEST_F(EngineWire, MissingAckIsShownButTheWriteCounts) {
    open(1);
    EXPECT_TRUE(kr->SendCommand("#t", 3));
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(u(view.errors[0]), "Drukarka nie odesłała <ACK>()");
}

TEST_F(EngineWire, NoPortAndAPortThatCannotBeOpened) {
    open(0);
    kr->SelectPort("COM98");
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(u(view.errors[0]), "Nie można otworzyć portu COM98. Zmień port !");
    EXPECT_EQ(kr->PortName(), "COM7");
    EXPECT_TRUE(kr->SendCommand("#t", 3));
    EXPECT_EQ(pty.drain(), wire::buildFrame("#t", true));
    kr->SelectPort("");
    EXPECT_EQ(kr->PortName(), "brak");
    EXPECT_FALSE(kr->SendCommand("#t", 3));
    EXPECT_EQ(view.errors.back(), "Wybierz port");
}

TEST_F(EngineWire, TimeOutOnARead) {
    open(0);
    EXPECT_THROW(kr->ReadReply("\\", 256), EKR270CommError);
    EXPECT_EQ(kr->ReadWithTimeout("\\", 256, 50), "");
    pty.send("\x1bP1#E5\x1b\\\x1bP1#E6\x1b\\");
    EXPECT_EQ(kr->ReadReply("\\", 256), "\x1bP1#E5\x1b\\");
    EXPECT_EQ(kr->ReadReply("\\", 256), "\x1bP1#E6\x1b\\");
}

TEST_F(EngineWire, RawSequencesAreRecheckedInLatin2) {
    open(0);
    kr->CharacterSet = 1;
    // A stored sequence in Mazovia with a CR LF and old check digits.
    kr->SendSequence("\x1bP$g\x9C\r\nA/00\x1b\\\x1bP#t00\x1b\\");
    EXPECT_EQ(pty.drain(), wire::buildFrame("$g\x9D\rA/", true) + wire::buildFrame("#t", true));
    kr->CharacterSet = 3;
    kr->SendSequence("\x1bP#tA8\x1b\\");
    EXPECT_EQ(pty.drain(), "\x1bP#tA8\x1b\\");
}

TEST_F(EngineWire, ErrorLogAndSentView) {
    open(0);
    kr->StartErrorLog();
    kr->SendCommand("#t", 3);
    ASSERT_EQ(view.sequences.size(), 1u);
    EXPECT_EQ(view.sequences[0], "<ESC>P#tA8<ESC>\\");
    EXPECT_EQ(view.sent.back(), "<ESC>P#tA8<ESC>\\");
    kr->StopErrorLog();
    kr->SendCommand("#t", 3);
    EXPECT_EQ(view.sequences.size(), 1u);
}

}  // namespace
}  // namespace tarq::engine
