// The texts of the catalogue's commands, taken from OutBuffer while sending is suppressed.
#include "comm/frame_codec.h"
#include "platform/codepage.h"
#include "tests/engine/engine_fixture.h"

namespace tarq::engine {
namespace {

using testing::RecordingView;
using testing::settingsFor;

// Each test gets a fresh instance whose outgoing frames stay in OutBuffer instead of reaching the
// pseudo-terminal, so the command text can be compared as a string.
class CommandText : public ::testing::Test {
protected:
    // Every test starts on protocol 0 and printer version 0; tests that need another variant call
    // open again partway through.
    void SetUp() override { open(0, 0); }
    void open(int protocol, int version) {
        // The previous instance is destroyed before the new one is built, so two never exist at
        // once for the same COM7 mapping.
        kr.reset();
        kr = std::make_unique<TKR270>(view, settingsFor(pty, protocol, version));
        // This has to be set again on every new instance. FlagsInEachVariant relies on it to show
        // that neither the view nor the pty saw a frame.
        kr->SuppressSend = true;
    }
    // The payload of the last framed command (variant 0, check code dropped).
    std::string payload() const {
        // If OutBuffer holds no frame, the payload is empty, so a call that produced nothing fails
        // against any non-empty expectation.
        const auto frame = wire::findFrame(kr->OutBuffer);
        if (!frame) return {};
        const auto body = std::string(frame->body);
        // The last two characters of the body are the check code and are cut off. For example, a
        // body of "3$p23/100/101/" plus two check characters compares as "3$p23/100/101/".
        return body.substr(0, body.size() - 2);
    }

    // Members are destroyed in reverse order, so kr goes before the view and pty it was built
    // with.
    test::PtyPair pty;
    RecordingView view;
    std::unique_ptr<TKR270> kr;
};

// The data shows how fields become payload text. A last field of "2" gives a leading "3", and "-2"
// gives "0", with "2" in the body both times. A seventh field of "10%" gives "1;2", and "-1.5"
// gives "1;3" with "1.5" at the end. A fourth field of "123" switches to the "^" form. "P7" gives
// a leading "7", and "Px" gives "6".
TEST_F(CommandText, SalesLines) {
    struct Case {
        SalesLine line;
        std::string payload;
    } cases[] = {
        {{"3", "Mleko", "", "", "", "", "", "5", "2.5", "A", "-2"}, "0$lMleko\r2\rA/2.5/5/"},
        {{"3", "Mleko", "", "", "", "", "", "5", "2.5", "A", "2"}, "3$lMleko\r2\rA/2.5/5/"},
        {{"1", "Ser", "", "", "", "", "10%", "9", "10", "B", "1"}, "1;2$lSer\r1\rB/10/9/10/"},
        {{"1", "Ser", "", "", "", "", "-1.5", "9", "10", "B", "1"}, "1;3$lSer\r1\rB/10/9/1.5/"},
        {{"2", "Chleb", "razowy", "123", "", "", "", "4", "4", "A", "1"},
         "2;0;0;1^lChleb\rrazowy\r1\rA/4/4/123\r"},
        {{"2", "Butelka", "", "", "", "", "", "0.5", "0.5", "P7", "1"},
         "7$lButelka\r1\rP/0.5/0.5/"},
        {{"2", "Butelka", "", "", "", "", "", "0.5", "0.5", "Px", "1"},
         "6$lButelka\r1\rP/0.5/0.5/"},
    };
    // All cases share one instance; each check reads the frame that the latest call left.
    for (const auto& c : cases) {
        kr->SendTransactionLine(c.line);
        EXPECT_EQ(payload(), c.payload);
    }
}

TEST_F(CommandText, TaxRatesExemptAndUnused) {
    // The count 3 becomes the prefix. With true, "zw" maps to 100 and "" maps to 101.
    kr->SetTaxRatesCounted(3, {"23", "zw", ""}, {}, true);
    EXPECT_EQ(payload(), "3$p23/100/101/");
    // With false, both "zw" and " " become 98.99.
    kr->SetTaxRatesCounted(3, {"23", "zw", " "}, {}, false);
    EXPECT_EQ(payload(), "3$p23/98.99/98.99/");
    // Without a count there is no prefix: "ZW" becomes 98.99 and "  " becomes 99.99.
    kr->SetTaxRates({"23", "8", "ZW", "  "}, {});
    EXPECT_EQ(payload(), "$p23/8/98.99/99.99/");
    // The second argument adds the parameters "0;1;2;3", and the empty rate becomes 99.99.
    kr->SetTaxRates({"23", "8", "5", "0", "", "7"}, {true, "1", "2", "3"});
    EXPECT_EQ(payload(), "0;1;2;3$p23/8/5/0/99.99/7/");
}

TEST_F(CommandText, TableRowsAndOptionalData) {
    // These two names follow the value as CR-terminated lines in the cash commands below.
    kr->CashName = "K1";
    kr->CashierName = "Jan";
    kr->Run(Operation::CashIn, {{}, {}, {"12.5"}});
    EXPECT_EQ(payload(), "#i12.5/K1\rJan\r");
    // Of the following payloads, only the one for PrintCashState shows the "7" in front.
    kr->CommandPrefix = "7";
    kr->Run(Operation::PrintCashState, {});
    EXPECT_EQ(payload(), "7#tK1\rJan\r");
    // The five clock values go out with "00" appended as a sixth parameter.
    kr->Run(Operation::SetClock, {{"24", "3", "7", "12", "30"}, {}, {}});
    EXPECT_EQ(payload(), "24;3;7;12;30;00$cK1\rJan\r");
    // This payload carries its text "Linia" but not the cash and cashier names.
    kr->Run(Operation::BeginTransaction, {{"0", "1"}, {"Linia"}, {}});
    EXPECT_EQ(payload(), "0;1$hLinia\r");
    kr->Run(Operation::OpenDrawer, {});
    // The whole buffer is compared because this frame has no check code, so payload() would cut
    // two real characters off it.
    EXPECT_EQ(kr->OutBuffer, "\x1bP1$d \x1b\\");  // flags 2: no check code
    // An empty first argument gives the parameters "0;0;1", and "SYS1" follows the two names.
    kr->CancelTransaction("", "SYS1");
    EXPECT_EQ(payload(), "0;0;1$eK1\rJan\rSYS1\r");
}

// Rows with fixed numbers among the parameters, fixed characters, lone CRs and hexadecimal data
// in the body: the operations panel's device pages pass only the values.
TEST_F(CommandText, FixedPartsOfTheDevicePageRows) {
    // Each case supplies only values; the expected text shows what the command adds itself. For
    // example, "3" gains a leading "28" and the second text "unused" is dropped, and "A\r" is sent
    // as the hex "410D".
    struct Case {
        Operation op;
        CommandArgs args;
        std::string payload;
    } cases[] = {
        {Operation::ExtraLineNumberedAmount,
         {{"3"}, {"Karta", "unused"}, {"12.5"}},
         "28;3$zKarta\r12.5/"},
        {Operation::ExtraLineEmpty, {{"3"}, {"Karta"}, {"1"}}, "12$z"},
        {Operation::ConsoleStart, {}, "3;99;2^x1/01\r"},
        {Operation::DeleteGraphicHeader, {}, "1^f0/0/0/0/\r"},
        {Operation::GraphicHeaderBlock, {{}, {"A\r"}, {"0", "1", "2", "2"}}, "0^f0/1/2/2/410D\r"},
        {Operation::PrintoutData,
         {{"1"}, {"data"}, {"0", "1", "4"}},
         "1^w\r\r\r\r\r0/1/4/data\r\r"},
        {Operation::NetworkSettings,
         {{"1", "0"}, {"FP", "10.0.0.2", "255.0.0.0", "10.0.0.1", "10.0.0.1"}, {"6001", "0"}},
         "1;0^U1/FP\r6001/0/10.0.0.2\r255.0.0.0\r10.0.0.1\r10.0.0.1\r"},
        {Operation::ReadModemLines, {{"2"}, {}, {}}, "1;2^m0/0/"},
        {Operation::NonFiscalReportLine, {{"7"}, {"", "x"}, {}}, "7$w\rx\r"},
    };
    for (const auto& c : cases) {
        kr->Run(c.op, c.args);
        // All cases share one loop, so the operation name identifies the failing case.
        EXPECT_EQ(payload(), c.payload) << operationName(c.op);
    }
}

// The pharmacy close: cash paid, total, the patient's charge.
TEST_F(CommandText, PharmacyCloseOrder) {
    // The last three members appear in the same order, after the "00A" line; the empty second
    // member adds nothing.
    kr->EndTransactionShort({"00A", {}, "5.00", "12.40", "3.20"});
    EXPECT_EQ(payload(), "1$e00A\r5.00/12.40/3.20/");
}

TEST_F(CommandText, TransactionEnds) {
    // The same TransactionEnd is reused, so fields set earlier carry into each later frame.
    TransactionEnd e;
    e.codeText = "K1";
    e.discount = "0";
    e.total = e.payment = "5";
    kr->EndTransaction(e);
    EXPECT_EQ(payload(), "1;0$eK1\r5/5/");
    // Of four lines only "a", "b" and "c" are sent, and the count 3 joins the parameters before
    // secondNumber.
    e.lines = {"a", "b", "c", "d"};
    e.secondNumber = "4";
    kr->EndTransaction(e);
    EXPECT_EQ(payload(), "1;0;3;4$eK1\ra\rb\rc\r5/5/");
    // firstNumber and flagB add "9;1" to the parameters and a trailing "0/" to the body.
    e.firstNumber = "9";
    e.flagB = true;
    kr->EndTransaction(e);
    EXPECT_EQ(payload(), "1;0;3;4;9;1$eK1\ra\rb\rc\r5/5/0/");
}

TEST_F(CommandText, PolishLettersByCharacterSetAndUnconvertedInMacedonianMode) {
    // The expected bytes start from the system code page; character set 0 sends them unchanged.
    const std::string name = utf8ToSystem("Łódź");
    struct Case {
        int characterSet;
        std::string bytes;
    } cases[] = {
        {0, name},
        {1,
         "\x9D\xA2"
         "d\xAB"},
        {2,
         "\xA3\xF3"
         "d\xBC"},
        {3,
         "\x9C\xA2"
         "d\xA6"},
    };
    for (const auto& c : cases) {
        kr->CharacterSet = c.characterSet;
        kr->Run(Operation::ClearValuation, {{}, {name}, {}});
        // The text sits between "*c" and a CR; the character set is streamed so a failure names
        // its case.
        EXPECT_EQ(payload(), "*c" + c.bytes + "\r") << c.characterSet;
    }
    // Printer version 1 is the value EngineOnPrinter uses for its macedonian model; there, set 3
    // leaves the text unconverted. open builds a new instance, so CharacterSet must be set again
    // after it.
    open(0, 1);
    kr->CharacterSet = 3;
    kr->Run(Operation::ClearValuation, {{}, {name}, {}});
    EXPECT_EQ(payload(), "*c" + name + "\r");
}

TEST_F(CommandText, FlagsInEachVariant) {
    kr->SendCommand("#t", 3);
    EXPECT_EQ(kr->OutBuffer, "\x1bP#tA8\x1b\\");
    open(1, 0);
    kr->SendCommand("#t", 0);  // flags 0 still goes in an envelope
    EXPECT_EQ(kr->OutBuffer, wire::wrapEnvelope("#t"));
    open(2, 0);
    kr->SendCommand("#t", 3);
    // Protocol 2 builds its own frame; flags 3 and 7 differ only in the boolean given to
    // buildTaxiFrame.
    EXPECT_EQ(kr->OutBuffer, wire::buildTaxiFrame("#t", true));
    kr->SendCommand("#t", 7);
    EXPECT_EQ(kr->OutBuffer, wire::buildTaxiFrame("#t", false));
    EXPECT_TRUE(view.sent.empty());  // suppressed frames are not shown either
    // drain waits up to 50 ms for any bytes that reached the master side.
    EXPECT_EQ(pty.drain(std::chrono::milliseconds(50)), "");
}

}  // namespace
}  // namespace tarq::engine
