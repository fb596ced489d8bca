// The engine against a far end the test plays byte by byte.
#include "comm/frame_codec.h"
#include "platform/codepage.h"
#include "tests/engine/engine_fixture.h"

namespace tarq::engine {
namespace {

using namespace std::chrono_literals;
using testing::RecordingView;
using testing::settingsFor;

// Each test drives a TKR270 on one side of a pseudo-terminal pair and plays the printer on the
// other side through pty.send and pty.drain. The RecordingView captures the errors, sequences and
// sent text the engine reports.
class EngineWire : public ::testing::Test {
protected:
    // The old engine is destroyed before the new one is built, so two engines never exist on the
    // same terminal at once. A ReplyTimeout of 300 limits how long reads wait in the tests that
    // expect no answer.
    void open(int protocol) {
        kr.reset();
        kr = std::make_unique<TKR270>(view, settingsFor(pty, protocol));
        kr->ReplyTimeout = 300;
    }
    // Converts engine text from the system code page to UTF-8, so it can be compared with this
    // file's UTF-8 literals.
    std::string u(const std::string& s) { return systemToUtf8(s); }
    // The far end answers each write of the engine with the next of `replies`, as a printer
    // would: after the engine sent it (and after any port reset before it).
    void answer(std::vector<std::string> replies) {
        // The lambda owns the replies and a counter, and mutable lets it advance the counter on
        // each write. Once the replies run out, writes get no answer. A later call to answer
        // replaces the hook and starts again from the first reply.
        view.onSent = [this, replies = std::move(replies), next = std::size_t{0}](
                          const std::string&) mutable {
            if (next < replies.size()) pty.send(replies[next++]);
        };
    }

    test::PtyPair pty;
    RecordingView view;
    // Declared last, so it is destroyed before view and pty, which it was built with.
    std::unique_ptr<TKR270> kr;
};

// While batching, SendCommand returns false and writes nothing. EndBatch then writes the held
// frames in order, each with its check code.
TEST_F(EngineWire, BatchSendsNothingUntilEndBatch) {
    open(0);
    kr->BeginBatch();
    EXPECT_FALSE(kr->SendCommand("#t", 3));
    EXPECT_FALSE(kr->SendCommand("0#e", 3));
    EXPECT_EQ(pty.drain(100ms), "");
    EXPECT_TRUE(kr->EndBatch());
    EXPECT_EQ(pty.drain(), wire::buildFrame("#t", true) + wire::buildFrame("0#e", true));

    // BeginBatch does not start a batch here, since Batching() is still false right after it.
    // Protocol 1 refuses batching as well, even with CheckAfterDocument cleared.
    kr->CheckAfterDocument = true;  // checking after each document: no batch
    kr->BeginBatch();
    EXPECT_FALSE(kr->Batching());
    kr->CheckAfterDocument = false;
    open(1);
    kr->BeginBatch();
    EXPECT_FALSE(kr->Batching());
}

// Both status bytes are queued before any write. SendControlByte must take exactly one byte per
// call and write only the single control byte.
TEST_F(EngineWire, StatusByteIsExactlyOneByteAndNothingIsZero) {
    for (int protocol : {0, 2}) {
        open(protocol);
        pty.drain();
        pty.send("\x66\x61");
        EXPECT_EQ(kr->SendControlByte(wire::ENQ), 0x66);
        EXPECT_EQ(pty.drain(), std::string(1, wire::ENQ));
        EXPECT_EQ(kr->SendControlByte(wire::DLE), 0x61);  // the byte left over is the next reply
        // ResetPorts discards any pending input, so this call gets no byte and returns 0. A
        // missing status byte is not reported as an error.
        kr->ResetPorts();
        EXPECT_EQ(kr->SendControlByte(wire::ENQ), 0);
        EXPECT_TRUE(view.errors.empty());
    }
}

// Protocol 1 wraps frames in envelopes. The toggle below flips the second-to-last character
// between '0' and '1', so it always differs from the original and breaks the ack's sum.
TEST_F(EngineWire, BadSumOnAnAckFrameIsReportedOnceAndNotAnsweredWithNak) {
    open(1);
    std::string ack = wire::ackEnvelope();
    ack[ack.size() - 2] = ack[ack.size() - 2] == '0' ? '1' : '0';
    pty.send(ack);
    EXPECT_TRUE(kr->SendCommand("#t", 3));
    ASSERT_EQ(view.errors.size(), 1u);
    // rfind with position 0 returns 0 only when the text starts with the prefix, so the sum value
    // that follows is not pinned down.
    EXPECT_EQ(u(view.errors[0]).rfind("Drukarka odesłała złą sumę CRC = ", 0), 0u);
    // Only the command envelope goes out, with no NAK after it: a bad ack is reported but not
    // asked for again.
    EXPECT_EQ(pty.drain(), wire::wrapEnvelope(wire::buildFrame("#t", true)));
}

// Both copies are queued together, so after the NAK envelope for the bad copy the good copy is
// already there. ReadReply returns the good copy and then answers it with an ACK envelope.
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

// Nothing is queued, so no ACK arrives, yet SendCommand still returns true and one error names the
// missing ACK.
TEST_F(EngineWire, MissingAckIsShownButTheWriteCounts) {
    open(1);
    EXPECT_TRUE(kr->SendCommand("#t", 3));
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(u(view.errors[0]), "Drukarka nie odesłała <ACK>()");
}

// When COM98 fails to open, the engine keeps the port named by the fixture's settings, and
// commands still reach the pseudo-terminal.
TEST_F(EngineWire, NoPortAndAPortThatCannotBeOpened) {
    open(0);
    kr->SelectPort("COM98");
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(u(view.errors[0]), "Nie można otworzyć portu COM98. Zmień port !");
    EXPECT_EQ(kr->PortName(), "COM7");
    EXPECT_TRUE(kr->SendCommand("#t", 3));
    EXPECT_EQ(pty.drain(), wire::buildFrame("#t", true));
    // An empty name means no port: PortName reads brak and every send fails with an ASCII message,
    // which is why no u() is needed.
    kr->SelectPort("");
    EXPECT_EQ(kr->PortName(), "brak");
    EXPECT_FALSE(kr->SendCommand("#t", 3));
    EXPECT_EQ(view.errors.back(), "Wybierz port");
}

// With nothing queued, ReadReply throws, while ReadWithTimeout returns an empty string after 50.
TEST_F(EngineWire, TimeOutOnARead) {
    open(0);
    EXPECT_THROW(kr->ReadReply("\\", 256), EKR270CommError);
    EXPECT_EQ(kr->ReadWithTimeout("\\", 256, 50), "");
    // Two replies arrive in one write. Each read stops at the first terminator byte, the backslash
    // of ESC \, so the replies come back one per call.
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
    // With CharacterSet 3 the stored sequence goes out byte for byte, check code included.
    kr->SendSequence("\x1bP#tA8\x1b\\");
    EXPECT_EQ(pty.drain(), "\x1bP#tA8\x1b\\");
}

// Only while the error log runs is each sent sequence added to view.sequences, with ESC shown as
// <ESC>. For example, "#t" goes out as <ESC>P#tA8<ESC>\, where A8 is its check code.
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

// With AutoErrorReply on, ReadClock reads "24;3;7;12;30" as "2024-03-07 12:30" and reports no
// error. The clock query's only write gets the clock frame.
TEST_F(EngineWire, ClockQueryReadsNoErrorReport) {
    open(0);
    kr->AutoErrorReply = true;
    const std::string clock = "\x1bP1#C24;3;7;12;30\x1b\\";
    answer({clock});
    EXPECT_EQ(kr->ReadClock(), "2024-03-07 12:30");
    EXPECT_TRUE(view.errors.empty()) << ::testing::PrintToString(view.errors);
    EXPECT_TRUE(kr->QueryAnswered());
    // A printer that reports all the same: "0" is passed over, a refusal shown and no clock.
    answer({"\x1bP0#Z#c\x1b\\" + clock});
    EXPECT_EQ(kr->ReadClock(), "2024-03-07 12:30");
    EXPECT_TRUE(view.errors.empty());
    // A refusal with code 1022 gives an empty clock and QueryAnswered false. It does not turn
    // AutoErrorReply off.
    answer({"\x1bP1022#Z#c\x1b\\"});
    EXPECT_EQ(kr->ReadClock(), "");
    EXPECT_FALSE(kr->QueryAnswered());
    ASSERT_EQ(view.errors.size(), 1u);
    // The message joins three parts with CR LF: the code, the printer's text in the system code
    // page, and the sequence id taken from the report.
    EXPECT_EQ(view.errors[0], "Last error code: 1022\r\n" +
                                  utf8ToSystem("Nierozpoznany rozkaz (Kod błędu: 1022)") +
                                  "\r\nLast sequence ID: #c");
    EXPECT_TRUE(kr->AutoErrorReply);
}

TEST_F(EngineWire, ControlBytesAwaitNoErrorReport) {
    for (int protocol : {0, 2}) {
        SCOPED_TRACE(protocol);
        open(protocol);
        kr->AutoErrorReply = true;
        answer({"\x64"});
        // As the graphic header confirms each block: ENQ alone, then its status byte.
        EXPECT_TRUE(kr->SendCommand(std::string(1, wire::ENQ), 0));
        // An empty terminator with length 1 reads exactly the status byte. The view shows no
        // errors because the engine asks for no error report after a bare control byte.
        EXPECT_EQ(kr->ReadWithTimeout("", 1, 1000), "\x64");
        EXPECT_TRUE(view.errors.empty());
        EXPECT_EQ(pty.drain(), std::string(1, wire::ENQ));
    }
}

// In older cash-info replies a totalizer Z field before the cash amount is optional. The two cases
// differ only in the /9 there, and the lines around it must still line up.
TEST_F(EngineWire, OlderCashInformationWithAndWithoutTotalizerZ) {
    open(0);
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> tail;
    };
    const Case cases[] = {
        {"with Z",
         "1#X0;1;0;1;5;0;24;3;7/23/8/12/1/2/9/55.5/UNQ",
         {"PTU B = 8%", "Ilość paragonów = 12", "Totalizer A = 1", "Totalizer B = 2",
          "Totalizer Z = 9", "Gotówka w kasie = 55.5", "Numer unikatowy = UNQ"}},
        {"without Z",
         "1#X0;1;0;1;5;0;24;3;7/23/8/12/1/2/55.5/UNQ",
         {"PTU B = 8%", "Ilość paragonów = 12", "Totalizer A = 1", "Totalizer B = 2",
          "Gotówka w kasie = 55.5", "Numer unikatowy = UNQ"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply frame is built without a check code, as the printer's answer.
        answer({wire::buildFrame(c.content, false)});
        const auto lines = kr->ReadCashInfoRaw("99#s");
        ASSERT_GE(lines.size(), c.tail.size());
        std::vector<std::string> tail;
        // Takes the last tail.size() lines; the ASSERT_GE above keeps the start from going before
        // begin().
        for (auto it = lines.end() - static_cast<long>(c.tail.size()); it != lines.end(); ++it)
            tail.push_back(u(*it));
        EXPECT_EQ(tail, c.tail);
        // Rate A is the first field after the date, so both layouts put it at index 6.
        EXPECT_EQ(u(lines[6]), "PTU A = 23%");
    }
}

}  // namespace
}  // namespace tarq::engine
