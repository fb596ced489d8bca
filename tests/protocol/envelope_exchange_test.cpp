/*
 * Tests the envelope layer, which wraps data between SOH and EOT with a fixed header and a
 * four-character sum. Sending writes the envelope once and needs an ACK envelope in return.
 * Receiving skips noise, checks the sum and answers with ACK, or with NAK followed by another
 * read. An ACK envelope received in place of data ends the read without a reply, and a scripted
 * fake channel supplies every answer.
 */
#include "driverlib/protocol/envelope_exchange.h"

#include <gtest/gtest.h>

#include "tests/protocol/fake_printer_channel.h"

namespace tarq {
namespace {

using test::FakePrinterChannel;

// The envelope must hold at least five bytes; otherwise the unsigned start index wraps around.
std::string Lowered(std::string envelope) {
    // The four sum digits sit before EOT.
    for (std::size_t i = envelope.size() - 5; i < envelope.size() - 1; ++i)
        envelope[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(envelope[i])));
    return envelope;
}

std::string Corrupted(std::string envelope) {
    // Flipping the last sum character between '0' and '1' keeps the envelope well formed but makes
    // its sum wrong.
    envelope[envelope.size() - 2] = envelope[envelope.size() - 2] == '0' ? '1' : '0';
    return envelope;
}

TEST(EnvelopeExchange, SendWrapsAndWaitsForAck) {
    FakePrinterChannel line;
    // Every write is answered with an ACK envelope, so SendEnveloped sees its acknowledgement.
    line.onWrite = [](FakePrinterChannel& l, std::string_view) { l.Answer(wire::ackEnvelope()); };
    ASSERT_EQ(SendEnveloped(line, std::string(1, wire::ENQ)), EnvelopeResult::Ok);
    ASSERT_EQ(line.writes.size(), 1u);
    const std::string& sent = line.writes[0];
    // SOH + 18-byte header + STX FS "00T" = 24 bytes, then the data at byte 25.
    EXPECT_EQ(sent.size(), 31u);
    // The 31 bytes are those 24, the single data byte, and six more ending in EOT.
    EXPECT_EQ(sent[24], wire::ENQ);
    EXPECT_EQ(sent.substr(1, 18), "DruvexHS v.4.30   ");
    EXPECT_EQ(sent.back(), wire::EOT);
}

TEST(EnvelopeExchange, SendFailsOnNakOrSilenceWithoutRepeating) {
    FakePrinterChannel line;
    line.onWrite = [](FakePrinterChannel& l, std::string_view) { l.Answer(wire::nakEnvelope()); };
    EXPECT_EQ(SendEnveloped(line, "x"), EnvelopeResult::NotAcknowledged);
    // A NAK ends the send at once, so the envelope is written only once.
    EXPECT_EQ(line.writes.size(), 1u);

    FakePrinterChannel silent;
    // With no answer at all, the send reports TransferFailed rather than NotAcknowledged.
    EXPECT_EQ(SendEnveloped(silent, "x"), EnvelopeResult::TransferFailed);
}

TEST(EnvelopeExchange, ReceiveAcceptsNoiseAndLowerCaseSumThenAcks) {
    // Noise before SOH, including NAK and NUL bytes, is skipped, and the sum characters are
    // accepted in either case.
    const struct {
        const char* name;
        std::string wire;
    } cases[] = {
        {"plain", wire::wrapEnvelope("\x1bP1#C\x1b\\")},
        {"noise first", std::string("\x15\x00zz", 4) + wire::wrapEnvelope("\x1bP1#C\x1b\\")},
        {"lower-case sum", Lowered(wire::wrapEnvelope("\x1bP1#C\x1b\\"))},
    };
    for (const auto& c : cases) {
        FakePrinterChannel line;
        line.Answer(c.wire);
        std::string data;
        EXPECT_EQ(ReceiveEnveloped(line, 255, data), EnvelopeResult::Ok) << c.name;
        EXPECT_EQ(data, "\x1bP1#C\x1b\\") << c.name;
        ASSERT_EQ(line.writes.size(), 1u) << c.name;
        // The data comes back unwrapped, and exactly one ACK envelope is written in reply.
        EXPECT_EQ(line.writes[0], wire::ackEnvelope()) << c.name;
    }
}

TEST(EnvelopeExchange, AckEnvelopeWhereDataWasExpectedEndsTheRead) {
    FakePrinterChannel line;
    line.Answer(wire::ackEnvelope());
    std::string data;
    EXPECT_EQ(ReceiveEnveloped(line, 255, data), EnvelopeResult::Ok);
    EXPECT_EQ(data, std::string(1, wire::ACK));
    // An acknowledgement gets no acknowledgement: the read returns the lone ACK byte and writes
    // nothing.
    EXPECT_TRUE(line.writes.empty());
}

TEST(EnvelopeExchange, BadSumIsAnsweredWithNakAndReadAgainThreeTimesAtMost) {
    FakePrinterChannel line;
    const std::string good = wire::wrapEnvelope("\x1bPok\x1b\\");
    line.Answer(Corrupted(good) + good);
    std::string data;
    EXPECT_EQ(ReceiveEnveloped(line, 255, data), EnvelopeResult::Ok);
    EXPECT_EQ(data, "\x1bPok\x1b\\");
    // One bad sum costs one NAK and a second read, and the good copy that follows is acknowledged.
    EXPECT_EQ(line.writes, (std::vector<std::string>{wire::nakEnvelope(), wire::ackEnvelope()}));

    FakePrinterChannel bad;
    bad.Answer(Corrupted(good) + Corrupted(good) + Corrupted(good) + good);
    EXPECT_EQ(ReceiveEnveloped(bad, 255, data), EnvelopeResult::BadSum);
    // After three bad sums and three NAKs the read gives up with BadSum.
    EXPECT_EQ(bad.writes, std::vector<std::string>(3, wire::nakEnvelope()));
}

TEST(EnvelopeExchange, ReadWithoutEotFails) {
    FakePrinterChannel line;
    line.Answer("\x01half an envelope");
    std::string data;
    // Without EOT the read fails and sends neither ACK nor NAK.
    EXPECT_EQ(ReceiveEnveloped(line, 255, data), EnvelopeResult::TransferFailed);
    EXPECT_TRUE(line.writes.empty());
}

}  // namespace
}  // namespace tarq
