#include "comm/frame_codec.h"

#include <gtest/gtest.h>

using namespace tarq;
using namespace tarq::wire;

namespace {

std::string bytes(std::initializer_list<unsigned char> list) {
    return std::string(list.begin(), list.end());
}

TEST(CommandFrame, BuildsFramesByteForByte) {
    // The check code of "#t" is 0xFF ^ 0x23 ^ 0x74 = 0xA8, written as "A8"; without it the body
    // goes out bare.
    EXPECT_EQ(buildFrame("#t", true), bytes({0x1B, 0x50, 0x23, 0x74, 0x41, 0x38, 0x1B, 0x5C}));
    EXPECT_EQ(buildFrame("#t", false), bytes({0x1B, 0x50, 0x23, 0x74, 0x1B, 0x5C}));
    // An empty payload keeps the starting value 0xFF, written as "FF".
    EXPECT_EQ(buildFrame("", true), bytes({0x1B, 0x50, 0x46, 0x46, 0x1B, 0x5C}));
    EXPECT_EQ(checkCode("1#e"), "88");  // 0xFF ^ 0x31 ^ 0x23 ^ 0x65
}

TEST(CommandFrame, ChecksCodeInEitherCase) {
    struct Case {
        std::string_view payload;
        bool valid;
    } cases[] = {
        {"#tA8", true},  {"#ta8", true}, {"#tA9", false}, {"#t", false},
        {"#tG8", false}, {"", false},    {"FF", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hasValidCheckCode(c.payload), c.valid) << c.payload;
}

TEST(CommandFrame, FindsFrameBehindNoiseAndWaitsForItsEnd) {
    std::string stream = "xx" + buildFrame("#s", false) + "tail";
    auto frame = findFrame(stream);
    ASSERT_TRUE(frame);
    // begin is the offset of ESC P and end the offset just past ESC \; body excludes both.
    EXPECT_EQ(frame->begin, 2u);
    EXPECT_EQ(frame->body, "#s");
    EXPECT_EQ(stream.substr(frame->end), "tail");
    // A frame missing its final backslash, or its opening ESC P, is not found.
    EXPECT_FALSE(findFrame("\x1bP#s\x1b"));
    EXPECT_FALSE(findFrame("#s\x1b\\"));
}

TEST(Envelope, LaysOutBytesAsThePositionTableGives) {
    std::string env = wrapEnvelope(std::string(1, ENQ));
    // One data byte gives 31 bytes: SOH, an 18-byte header, STX, FS, "00T", the data, ETX, four
    // sum digits and EOT.
    ASSERT_EQ(env.size(), 31u);
    EXPECT_EQ(env[0], SOH);
    EXPECT_EQ(env.substr(1, 18), "DruvexHS v.4.30   ");
    EXPECT_EQ(env[19], STX);
    EXPECT_EQ(env[20], FS);
    EXPECT_EQ(env.substr(21, 3), "00T");
    EXPECT_EQ(env[24], ENQ);
    EXPECT_EQ(env[25], ETX);
    EXPECT_EQ(env.back(), EOT);
    unsigned sum = 0;
    // The sum covers every byte from after SOH through ETX and is written as four upper-case hex
    // digits of its low 16 bits.
    for (std::size_t i = 1; i <= 25; ++i)
        sum += static_cast<unsigned char>(env[i]);
    char digits[5];
    std::snprintf(digits, sizeof digits, "%04X", sum & 0xFFFF);
    EXPECT_EQ(env.substr(26, 4), digits);
    EXPECT_EQ(ackEnvelope()[24], ACK);
    EXPECT_EQ(nakEnvelope()[24], NAK);
}

TEST(Envelope, ParsesAfterNoiseAndAcceptsLowerCaseSum) {
    std::string env = wrapEnvelope(buildFrame("#s", false));
    auto lower = env;
    // Lower-cases only the four sum digits, which lie just before the final EOT.
    for (std::size_t i = lower.size() - 5; i < lower.size() - 1; ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
    for (const auto& stream : {"\x15\x00noise" + env, lower}) {
        auto parsed = findEnvelope(stream);
        ASSERT_TRUE(parsed);
        EXPECT_TRUE(parsed->sumOk);
        EXPECT_EQ(parsed->data, buildFrame("#s", false));
        // end reaches the end of the stream even though the envelope does not start at offset 0.
        EXPECT_EQ(parsed->end, stream.size());
        EXPECT_FALSE(parsed->isAcknowledgement());
    }
}

TEST(Envelope, ReportsBadSumsShortEnvelopesAndIncompleteInput) {
    std::string env = wrapEnvelope("abc");
    auto bad = env;
    // Changes the data byte 'b' of "abc", so the computed sum no longer matches the digits
    // received.
    bad[25] = 'x';
    auto parsed = findEnvelope(bad);
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->sumOk);
    EXPECT_EQ(parsed->receivedSum, env.substr(env.size() - 5, 4));

    // An envelope too short to hold a sum is still returned, flagged as having a bad sum.
    auto shortOne = findEnvelope(std::string{SOH, 'a', EOT});
    ASSERT_TRUE(shortOne);
    EXPECT_FALSE(shortOne->sumOk);
    // Without its EOT the envelope is incomplete and is not returned.
    EXPECT_FALSE(findEnvelope(env.substr(0, env.size() - 1)));

    auto ack = findEnvelope(ackEnvelope());
    ASSERT_TRUE(ack);
    EXPECT_TRUE(ack->sumOk && ack->isAck() && ack->isAcknowledgement());
}

TEST(TaxiFrame, BuildsAndChecksXorFromZero) {
    // STX CR "#t": 0x02 ^ 0x0D ^ 0x23 ^ 0x74 = 0x58
    EXPECT_EQ(buildTaxiFrame("#t", true), std::string("\x02\r#t58\x03"));
    // Without CR the XOR is 0x02 ^ 0x23 ^ 0x74 = 0x55.
    EXPECT_EQ(buildTaxiFrame("#t", false), std::string("\x02#t55\x03"));
    for (bool withCr : {true, false}) {
        auto frame = findTaxiFrame("zz" + buildTaxiFrame("#t", withCr));
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->checkOk);
        EXPECT_EQ(frame->payload, "#t");
    }
    auto bad = findTaxiFrame(std::string("\x02\r#t59\x03"));
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->checkOk);
}

}  // namespace
