#include "fpsim_fixture.h"

using namespace tarq;
using namespace tarq::fpsim;
using namespace tarq::fpsim::testing;

namespace {

TEST_F(PrinterTest, StatusBytesCarryFixedBitsAndState) {
    EXPECT_EQ(enq(), 0x60 | 0x04 | 0x01);  // not fiscal, CMD, TRF
    run("1$n1234567890/");
    EXPECT_EQ(enq(), 0x60 | 0x08 | 0x04 | 0x01);
    run("0;0$h");
    EXPECT_EQ(enq(), 0x60 | 0x08 | 0x04 | 0x02 | 0x01);
    run("1$e00A\r1/1/");  // wrong total: refused
    EXPECT_EQ(enq(), 0x60 | 0x08 | 0x02 | 0x01);
    EXPECT_EQ(printer.feed(kDle), std::string(1, '\x74'));  // on-line
}

TEST_F(PrinterTest, FullStatusReplyLaysOutEveryField) {
    run("1$n1234567890/");
    run("0;0$h");
    run("1$lBread\r2szt\rA/1.5/3/");
    run("1$e00A\r10/3/");
    run("#i20/");
    run("#r");
    run("0;0$h");
    run("1$lMilk\r1\rB/2.35/2.35/");
    run("1;0;0$e00A\r0/2.35/");
    // The receipt count runs on across the daily report: two receipts so far.
    EXPECT_EQ(send("#s", false),
              reply("1#X0;1;0;1;2;0;24;3;7/23/8/0/100/101/101/2/0/2.35/0/0/0/0/0/25.35/"
                    "1234567890"));
    // The reply counts 16 "/" for six rates, as the host reads it.
    auto r = send("#s", false);
    EXPECT_EQ(std::count(r.begin(), r.end(), '/'), 16);
}

TEST_F(PrinterTest, CheckCodeIsOptionalButAWrongOneIsATransmissionError) {
    struct Case {
        std::string payload;
        int error;
    } cases[] = {
        {"#t", 0},    {"#t" + wire::checkCode("#t"), 0},
        {"#ta8", 0},  {"#tA9", 2},
        {"#tA", 2},   {"#i5/" + std::string("ZZ"), 2},
        {"#x", 1022}, {"hello", 1022},
        {"a;b#t", 4}, {"7#e", 4},
        {"#e", 3},
    };
    for (const auto& c : cases) {
        printer.feed(frame(c.payload, false));
        EXPECT_EQ(lastError(), c.error) << c.payload;
    }
}

TEST_F(PrinterTest, ErrorModesTwoAndThreeAnswerEveryCommandWithAnErrorCode) {
    EXPECT_EQ(send("1#e"), "");
    EXPECT_EQ(send("3#e"), reply("0#Z#e"));
    EXPECT_EQ(send("#t"), reply("0#Z#t"));
    EXPECT_EQ(send("1$e00A\r0/0/"), reply("29#Z$e"));
    // A query answers its error code first, then its reply.
    EXPECT_EQ(send("#n"), reply("0#Z#n") + reply("1#E29"));
    EXPECT_EQ(send("#c", false), reply("0#Z#c") + reply("1#C24;3;7;12;30;15"));
    EXPECT_EQ(send("2#e"), reply("0#Z#e"));
    EXPECT_EQ(state().status.display, "");
    send("0$l\x0D");
    EXPECT_EQ(state().status.display, "Error 21");
    EXPECT_EQ(send("0#e"), "");
}

TEST_F(PrinterTest, LastErrorQuerySurvivesStatusQueries) {
    run("1$lX\r1\rA/1/1/");
    EXPECT_EQ(send("#s", false).substr(0, 8), reply("1#X21;").substr(0, 8));
    EXPECT_EQ(send("#n"), reply("1#E21"));
    EXPECT_EQ(enq() & 0x04, 0);
    run("#t");
    EXPECT_EQ(send("#n"), reply("1#E0"));
}

TEST_F(PrinterTest, EnvelopesAreAcknowledgedAndRepliesWaitForTheHostsAck) {
    auto answer = printer.feed(wire::wrapEnvelope(kEnq));
    EXPECT_EQ(answer, wire::ackEnvelope() + wire::wrapEnvelope("\x65"));
    // The host's NAK gets the same reply again; its ACK ends the exchange.
    EXPECT_EQ(printer.feed(wire::nakEnvelope()), wire::wrapEnvelope("\x65"));
    EXPECT_EQ(printer.feed(wire::ackEnvelope()), "");

    answer = printer.feed("noise" + wire::wrapEnvelope(frame("#c", false)));
    EXPECT_EQ(answer, wire::ackEnvelope() + wire::wrapEnvelope(reply("1#C24;3;7;12;30;15")));

    // A damaged envelope is refused with NAK and not run.
    auto damaged = wire::wrapEnvelope(frame("#i5/"));
    damaged[damaged.size() - 2] ^= 1;
    EXPECT_EQ(printer.feed(damaged), wire::nakEnvelope());
    EXPECT_EQ(state().totals.cash, Currency{});
    // Lower-case sum digits are fine.
    auto lower = wire::wrapEnvelope(frame("#i5/"));
    for (auto i = lower.size() - 5; i < lower.size() - 1; ++i)
        lower[i] = std::tolower(lower[i]);
    EXPECT_EQ(printer.feed(lower), wire::ackEnvelope());
    EXPECT_EQ(state().totals.cash, Currency::fromUnits(5));
}

TEST_F(PrinterTest, TaxiFramesAnswerWithEtx) {
    EXPECT_EQ(printer.feed(wire::buildTaxiFrame("3#e", true)), "\x02\x1bP0#Z#e\x03");
    auto bad = wire::buildTaxiFrame("#t", true);
    bad[bad.size() - 2] ^= 1;
    EXPECT_EQ(printer.feed(bad), "\x02\x1bP2#Z  \x03");
    EXPECT_EQ(lastError(), 2);
}

// A start byte from line noise must not hold back the requests behind it until the unit limit.
TEST_F(PrinterTest, FalseStartsAreDroppedAsNoise) {
    const std::string starts[] = {
        "\x01",  // SOH: no envelope follows
        "\x01"
        "DruvexHS\x1c",  // envelope header broken by a control byte
        "\x02",          // STX: no RAVELIN TAXI frame follows
        "\x02#t",        // taxi frame cut short
        "\x1bP#t",       // command frame cut short, then a new one
        "\x1bP",
    };
    int receipts = 0;
    for (const auto& noise : starts) {
        EXPECT_EQ(printer.feed(noise), "") << noise;
        EXPECT_EQ(send("#i1/"), "") << noise;
        EXPECT_EQ(printer.feed(kEnq).size(), 1u) << noise;
        EXPECT_EQ(state().totals.cash, Currency::fromUnits(++receipts)) << noise;
    }
}

TEST_F(PrinterTest, SplitInputWaitsForTheRestOfTheUnit) {
    const auto bytes = wire::wrapEnvelope(frame("#c", false));
    EXPECT_EQ(printer.feed(bytes.substr(0, 10)), "");
    EXPECT_NE(printer.feed(bytes.substr(10)), "");
    EXPECT_EQ(printer.feed(std::string("\x1bP#c")), "");
    EXPECT_EQ(printer.feed(std::string("\x1b\\")), reply("1#C24;3;7;12;30;15"));
}

}  // namespace
