#include "driverlib/protocol/exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/frame_codec.h"
#include "tests/protocol/fake_printer_channel.h"
#include "tests/support/driver_fixtures.h"

namespace tarq {
namespace {

using test::FakePrinterChannel;

// A framed wire with ENQ polls, an error mode, the envelope (confirmed by the poll) and a short
// payload limit.
constexpr TWireProfile kFramedWire{
    .codePage = WireCodePage::Mazovia,
    .numbers = WireNumbers::DotDecimal,
    .lineBreaks = WireLineBreaks::CR,
    .framing = WireFraming::EscP,
    .statusPoll = WireStatusPoll::EnqDle,
    .envelope = true,
    .errorModeCode = "#e",
    .payloadLimit = 16,
};

constexpr char kDone = 0x6F;     // fiscal, command done, receipt open, last receipt done
constexpr char kRefused = 0x6B;  // the same without "command done"
const std::string kEnq(1, wire::ENQ);

// What the model reads for the exchange: the ENQ poll into "done", a full status that only
// counts its reads.
struct PollHooks : TExchangeHooks {
    TExchange* exchange = nullptr;
    bool done = false;
    int fullStatusReads = 0;
    int resynced = 0;
    bool ReadCommandStatus() override {
        const auto status = exchange->PollEnq();
        if (status) done = status->commandOk;
        return status.has_value();
    }
    bool ReadFullStatus() override {
        ++fullStatusReads;
        return true;
    }
    bool CommandDone() const override { return done; }
    void SetCommandDone(bool d) override { done = d; }
    void StatusResynced() override { ++resynced; }
};

// The exchange over a scripted line: each ENQ takes the next answer of `polls` (an empty
// answer: the poll goes unanswered), then kDone.
class Exchange : public ::testing::Test {
protected:
    explicit Exchange(const TWireProfile& profile = kFramedWire) {
        auto channel = std::make_unique<FakePrinterChannel>();
        line = channel.get();
        exchange = std::make_unique<TExchange>(std::move(channel), hooks, profile);
        hooks.exchange = exchange.get();
        line->onWrite = [this](FakePrinterChannel& l, std::string_view bytes) {
            if (bytes != kEnq) return;
            std::string answer(1, kDone);
            if (next < polls.size()) answer = polls[next++];
            l.Answer(answer);
        };
    }
    int Error() { return exchange->Report().error; }
    std::vector<std::string> Polls() const {
        std::vector<std::string> out;
        for (const auto& w : line->writes)
            if (w == kEnq) out.push_back(w);
        return out;
    }

    test::FixedLocale locale;
    PollHooks hooks;
    FakePrinterChannel* line;
    std::unique_ptr<TExchange> exchange;
    std::vector<std::string> polls;
    std::size_t next = 0;
};

TEST_F(Exchange, ErrorModeGoesFirstAndEachFrameIsConfirmedByThePoll) {
    ASSERT_TRUE(exchange->Execute("#t"));
    const std::vector<std::string> expected = {wire::buildFrame("1#e", true), kEnq,
                                               wire::buildFrame("#t", true), kEnq};
    EXPECT_EQ(line->writes, expected);
    EXPECT_EQ(Error(), ofpeNone);
    EXPECT_TRUE(hooks.done);
}

TEST_F(Exchange, RefusedCommandFetchesThePrintersErrorAndFails) {
    polls = {std::string(1, kRefused)};
    EXPECT_FALSE(exchange->Execute("#t", {.setMode = false}));
    EXPECT_EQ(Error(), ofpeCommandError);
    EXPECT_TRUE(exchange->Report().refusedByPrinter);
    EXPECT_EQ(hooks.fullStatusReads, 1);
    EXPECT_FALSE(hooks.done);
    EXPECT_EQ(exchange->Report().failedExchanges, 1);
}

// The poll after a command goes unanswered: the exchange re-synchronises at once and the
// outcome check decides.
struct LostAnswerCase {
    const char* name;
    std::optional<std::optional<bool>> check;  // none: no check
    bool result;
    int error;
};

// Shown by the test lists in place of the parameter's bytes.
void PrintTo(const LostAnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class LostAnswer : public Exchange, public ::testing::WithParamInterface<LostAnswerCase> {};

TEST_P(LostAnswer, OutcomeCheckDecidesAfterResync) {
    const auto& c = GetParam();
    polls = {""};
    TExchangeCheck check;
    if (c.check) check = [&] { return *c.check; };
    EXPECT_EQ(exchange->Execute("#t", {.setMode = false}, check), c.result);
    EXPECT_EQ(Error(), c.error);
    EXPECT_EQ(hooks.done, c.result);
    EXPECT_FALSE(exchange->ResyncNeeded());
    EXPECT_EQ(hooks.resynced, 1);
    // The command itself is not sent again: one frame, the lost poll and the re-sync's poll.
    EXPECT_EQ(line->writes.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Exchange, LostAnswer,
    ::testing::Values(LostAnswerCase{"NoCheck", std::nullopt, false, ofpeCommunicationTimeout},
                      LostAnswerCase{"CheckSaysDone", std::optional<bool>(true), true, ofpeNone},
                      LostAnswerCase{"CheckSaysNotDone", std::optional<bool>(false), false,
                                     ofpeCommunicationTimeout},
                      LostAnswerCase{"CheckCannotTell", std::optional<bool>(std::nullopt), false,
                                     ofpeOutcomeUnknown}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Exchange, LateAnswerIsDroppedByTheResyncAndTheStatusAskedAgain) {
    // The command's answer comes late, after the re-sync's own poll went out: the re-sync
    // sees more bytes than one answer, drops them and asks once more.
    polls = {"", std::string(1, kRefused) + kDone, std::string(1, kDone)};
    // The check reads the status the re-sync left: the last poll's answer, not the late one.
    EXPECT_TRUE(exchange->Execute("#t", {.setMode = false}, [&] { return hooks.done; }));
    EXPECT_EQ(Polls().size(), 3u);
    EXPECT_EQ(hooks.resynced, 1);
    EXPECT_TRUE(line->input.empty());
    // The next command goes out on a line in step.
    line->writes.clear();
    EXPECT_TRUE(exchange->Execute("#u", {.setMode = false}));
    EXPECT_EQ(line->writes.front(), wire::buildFrame("#u", true));
}

TEST_F(Exchange, ReplyCutInHalfFailsAndTheRestIsDroppedBeforeTheNextCommand) {
    for (const bool enveloped : {false, true}) {
        SCOPED_TRACE(enveloped ? "enveloped" : "plain");
        exchange->SetEnveloped(enveloped);
        const std::string reply =
            enveloped ? wire::wrapEnvelope("\x1bP1#X0;1\x1b\\") : "\x1bP1#X0;1\x1b\\";
        line->input = reply.substr(0, reply.size() / 2);
        line->writes.clear();
        std::string got;
        EXPECT_FALSE(exchange->ReceiveRaw(got, 255, "\\"));
        EXPECT_EQ(Error(), ofpeCommunicationTimeout);
        EXPECT_TRUE(exchange->ResyncNeeded());
        // The next command re-synchronises first: the half reply is dropped, the poll answered.
        line->onWrite = [](FakePrinterChannel& l, std::string_view bytes) {
            const auto env = wire::findEnvelope(bytes);
            const std::string data = env ? env->data : std::string(bytes);
            if (env && env->isAcknowledgement()) return;  // the exchange's own ACK
            if (env) l.Answer(wire::ackEnvelope());
            if (data == kEnq) {
                const std::string done(1, kDone);
                l.Answer(env ? wire::wrapEnvelope(done) : done);
            }
        };
        EXPECT_TRUE(exchange->Execute("#t", {.setMode = false})) << Error();
        EXPECT_FALSE(exchange->ResyncNeeded());
        EXPECT_TRUE(line->input.empty());
    }
}

TEST_F(Exchange, EnvelopeWrapsEachTransferAndNeedsTheAck) {
    exchange->SetEnveloped(true);
    struct Case {
        const char* name;
        std::string answer;  // to each write
        bool sent;
        int error;
    } cases[] = {
        {"acknowledged", wire::ackEnvelope(), true, ofpeNone},
        {"refused", wire::nakEnvelope(), false, ofpeCommunicationError},
        {"unanswered", "", false, ofpeCommunicationTimeout},
    };
    for (const auto& c : cases) {
        line->writes.clear();
        line->onWrite = [&](FakePrinterChannel& l, std::string_view) { l.Answer(c.answer); };
        EXPECT_EQ(exchange->SendRaw("#t"), c.sent) << c.name;
        EXPECT_EQ(Error(), c.error) << c.name;
        ASSERT_EQ(line->writes.size(), 1u) << c.name;  // never written twice
        EXPECT_EQ(line->writes[0], wire::wrapEnvelope("#t")) << c.name;
    }
    // A bad sum is answered with NAK, up to three times, then reported.
    std::string bad = wire::wrapEnvelope("x");
    bad[bad.size() - 2] = bad[bad.size() - 2] == '0' ? '1' : '0';
    line->onWrite = nullptr;
    line->input = bad + bad + bad;
    std::string got;
    EXPECT_FALSE(exchange->ReceiveRaw(got, 255, "\\"));
    EXPECT_EQ(Error(), ofpeInvalidCRC);
}

TEST(ExchangeProfile, EnvelopeOnlyWhereTheProfileAllowsIt) {
    PollHooks hooks;
    for (const auto* profile : {&kPlainWire, &kFramedWire}) {
        auto channel = std::make_unique<FakePrinterChannel>();
        auto* line = channel.get();
        TExchange exchange(std::move(channel), hooks, *profile);
        exchange.SetEnveloped(true);
        line->onWrite = [](FakePrinterChannel& l, std::string_view) {
            l.Answer(wire::ackEnvelope());
        };
        ASSERT_TRUE(exchange.SendRaw("#t"));
        const bool wrapped = line->writes[0] != "#t";
        EXPECT_EQ(wrapped, profile->envelope);
    }
}

TEST_F(Exchange, OverlongPayloadIsRefusedBeforeAnythingIsSent) {
    EXPECT_FALSE(exchange->Execute(std::string(17, 'x')));
    EXPECT_EQ(Error(), ofpeParameterError);
    EXPECT_TRUE(line->writes.empty());
    EXPECT_TRUE(exchange->Execute(std::string(16, 'x')));
}

TEST(ExchangeProfile, ConversionAndFramingFollowTheProfile) {
    test::FixedLocale locale({',', '-', "yyyy-MM-dd"});
    PollHooks hooks;
    TExchange plain(std::make_unique<FakePrinterChannel>(), hooks, kPlainWire);
    TExchange framed(std::make_unique<FakePrinterChannel>(), hooks, kFramedWire);
    EXPECT_EQ(plain.NumberToPrinter("3,50"), "3,50");
    EXPECT_EQ(framed.NumberToPrinter("3,50"), "3.50");
    EXPECT_EQ(framed.NumberFromPrinter("3.50"), "3,50");
    EXPECT_EQ(plain.LinesToPrinter("a\r\nb"), "a\r\nb");
    EXPECT_EQ(framed.LinesToPrinter("a\r\nb"), "a\rb");
    EXPECT_EQ(framed.TerminatedLines("a\nb"), "a\rb\r");
    EXPECT_EQ(plain.TerminatedLines(""), "");
    EXPECT_EQ(plain.BuildFrame("#t", true), "#t");
    EXPECT_EQ(framed.BuildFrame("#t", true), wire::buildFrame("#t", true));
    EXPECT_EQ(plain.Packet("#t", true, true), "");
    EXPECT_EQ(framed.Packet("#t", true, false), "#t" + wire::checkCode("#t"));
    EXPECT_EQ(plain.MapNativeError(12), 12);
    EXPECT_EQ(plain.NativeErrorMessage(12), "Error Code = 12");
    EXPECT_TRUE(plain.SetErrorMode(1));  // no error mode: nothing to send
}

}  // namespace
}  // namespace tarq
