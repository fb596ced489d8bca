/*
 * Checks the one-byte ENQ and DLE status replies. Decoding rejects bytes that lack the marker bits
 * the encoders set, and encoding then decoding gives back every flag combination unchanged.
 */
#include "comm/status_bits.h"

#include <gtest/gtest.h>

namespace tarq::wire {
namespace {

TEST(StatusBytes, DecodeOnlyBytesWithTheirMarkerBits) {
    // Neither 0x0F nor 0x40 carries the whole 0x60 marker that the ENQ encoder sets.
    EXPECT_FALSE(decodeEnqStatus(0x0F));
    EXPECT_FALSE(decodeEnqStatus(0x40));
    // 0x6C is 0x60 | 0x0C: bit 8 gives fiscal and bit 4 gives command-ok, so the two low flags
    // stay clear.
    const auto enq = decodeEnqStatus(0x6C);  // FSK + CMD
    ASSERT_TRUE(enq);
    EXPECT_TRUE(enq->fiscal);
    EXPECT_TRUE(enq->commandOk);
    EXPECT_FALSE(enq->receiptOpen);
    EXPECT_FALSE(enq->lastReceiptOk);

    // 0x64 has the ENQ marker but lacks the 0x10 bit of the DLE marker 0x70.
    EXPECT_FALSE(decodeDleStatus(0x64));
    const auto dle = decodeDleStatus(0x76);  // ONL + PE
    ASSERT_TRUE(dle);
    EXPECT_TRUE(dle->online);
    EXPECT_TRUE(dle->paperOut);
    EXPECT_FALSE(dle->error);
}

// What one end writes the other reads back flag for flag, for every combination of flags.
TEST(StatusBytes, EncodeAndDecodeAgreeOnEveryFlag) {
    for (unsigned flags = 0; flags < 16; ++flags) {
        // Bits 8, 4, 2 and 1 of the counter fill the four fields in order. For example, flags 5
        // sets command-ok and last-receipt-ok and encodes as 0x65.
        const EnqStatus written{(flags & 8) != 0, (flags & 4) != 0, (flags & 2) != 0,
                                (flags & 1) != 0};
        const std::uint8_t byte = encodeEnqStatus(written);
        EXPECT_EQ(byte, 0x60 | flags);
        const auto read = decodeEnqStatus(byte);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->fiscal, written.fiscal);
        EXPECT_EQ(read->commandOk, written.commandOk);
        EXPECT_EQ(read->receiptOpen, written.receiptOpen);
        EXPECT_EQ(read->lastReceiptOk, written.lastReceiptOk);
        EXPECT_EQ(enqCommandOk(byte), written.commandOk);
    }
    for (unsigned flags = 0; flags < 8; ++flags) {
        // Same pattern with three flags: bit 4 is online, 2 is paper-out and 1 is error, so 6
        // encodes as 0x76.
        const DleStatus written{(flags & 4) != 0, (flags & 2) != 0, (flags & 1) != 0};
        const std::uint8_t byte = encodeDleStatus(written);
        EXPECT_EQ(byte, 0x70 | flags);
        const auto read = decodeDleStatus(byte);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->online, written.online);
        EXPECT_EQ(read->paperOut, written.paperOut);
        EXPECT_EQ(read->error, written.error);
    }
}

}  // namespace
}  // namespace tarq::wire
