// The service printer against the frames the service program builds: each is carried out in a
// receipt's course, and the answers the program reads come back in its layouts.
#include "fpsim_fixture.h"

#include "comm/control_chars.h"

using tarq::comm::bytesToHex;

using namespace tarq;
using namespace tarq::fpsim;
using namespace tarq::fpsim::testing;

namespace {

class ServicePrinterTest : public ::testing::Test {
protected:
    ServicePrinterTest()
        : printer([] {
              VirtualPrinterOptions options;
              options.model = &model("SERVICE PL");
              options.clock = [] { return DateTime{2024, 3, 7, 12, 30, 15}; };
              return options;
          }()) {
        printer.withPrinter([](PrinterEngine& p) {
            p.state().programming.rates[0] = {TaxRate::Kind::Percent, Currency::fromUnits(23)};
            p.state().programming.rates[1] = {TaxRate::Kind::Percent, Currency::fromUnits(8)};
            p.fiscalise("ABC12345678");
            return 0;
        });
    }
    // Runs a command; its native error (0: carried out) and its answer, the frame without its
    // check code.
    std::pair<int, std::string> run(std::string_view payload) {
        const std::string answer = printer.feed(frame(payload));
        const int error = printer.withPrinter([](PrinterEngine& p) { return p.lastOutcome(); });
        return {error, answer};
    }
    PrinterState state() {
        return printer.withPrinter([](PrinterEngine& p) { return p.state(); });
    }

    VirtualPrinter printer;
};

struct Step {
    const char* what;
    const char* payload;
    std::string answer;  // the answer's body, empty for none
};

// A receipt, a pharmacy receipt and an invoice as the program sends them, with the panel's
// commands in between; every one carried out.
TEST_F(ServicePrinterTest, TheCatalogueInAReceiptsCourse) {
    const Step steps[] = {
        {"paper feed", "7#l", ""},
        {"open", "0;0$h", ""},
        {"line, 10% off", "1;2$lMleko\r1\rA/10.00/10.00/10/", ""},
        {"line", "2$lChleb\r2\rB/3.00/6.00/", ""},
        {"payment form", "2$b5.00/VISA\r1234\r", ""},
        {"payment form taken back", "2$b1.00/VISA\r00\r1.00/", ""},
        {"close with forms", "0;0;0;0$x00A\rVISA\rEUR\r15/11/0/0/", ""},
        {"pharmacy open", "0;0$s", ""},
        {"pharmacy line", "1$aApap\r1\rR1\rA/12.40/12.40/3.20/", ""},
        {"pharmacy close: cash, total, charge", "1$e00A\r5.00/12.40/3.20/", ""},
        {"invoice open", "0;0;1;0;0;0;1;0;0;0$hFV 1/2024\r123-456-32-18\r07.03.2024\r\r\r\r\r",
         ""},
        {"invoice line", "1$lKabel\r3\rA/12.00/36.00/", ""},
        {"invoice close", "1;0;0;0;0;0;0;1;1;0;0;0;0;0;0$eK1\r\rZefir\r\r36.00/36.00/", ""},
        {"descriptor", "1;1$g/Numer par.:\r@@/##/####\r0/", ""},
        {"working parameters", "^c0/1/0/1/1/", ""},
        {"working parameters read", "^c", "0/1/0/1/1/"},
        {"modem lines", "0;1^m5/2/", ""},
        {"modem lines read", "1;1^m0/0/", "1;1^m5/"},
        {"console on", "3;99;2^x1/01\r", ""},
        {"console waiting", "1;99;0^x0/\r", "1;99^x7/"},
        {"console read", "2;99;1^x7/\r", "2;99^x7/" + bytesToHex("fpsim> ") + "\r"},
        {"tunnel, raw form", "3;1^x0/ABC\r", "3;1^x3/"},
        {"transmission log", "0;1?m", "23/"},
        {"electronic copy", "0^w01032024/31032024/1\r1\r0/0/", "0^W3/"},
        {"shift report as sent", "0#f01\r003\rPoczatek\rKoniec\r12345/2345/", ""},
    };
    for (const auto& s : steps) {
        const auto [error, answer] = run(s.payload);
        EXPECT_EQ(error, 0) << s.what;
        EXPECT_EQ(answer, s.answer.empty() ? "" : reply(s.answer)) << s.what;
    }
    EXPECT_EQ(state().totals.dailyReceipts, 3);
}

// The pharmacy printer reads cash, total and the patient's charge: the patient pays the charge,
// the rest of the total is refunded.
TEST_F(ServicePrinterTest, PharmacyCloseHoldsTheCashAgainstTheCharge) {
    struct Case {
        const char* what;
        const char* close;
        int error;
    } cases[] = {
        {"total first, as the program once sent it", "1$e00A\r12.40/3.20/3.20/", 27},
        {"cash below the charge", "1$e00A\r3.00/12.40/3.20/", 26},
        {"charge above the total", "1$e00A\r20.00/12.40/13.00/", 26},
        {"no cash: the charge paid exactly", "1$e00A\r0/12.40/3.20/", 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run("0;0$s").first, 0);
        ASSERT_EQ(run("1$aApap\r1\rR1\rA/12.40/12.40/3.20/").first, 0);
        EXPECT_EQ(run(c.close).first, c.error) << c.what;
        if (c.error != 0) EXPECT_EQ(run("0$e").first, 0);  // the receipt stays open until aborted
    }
    EXPECT_EQ(state().totals.dailyReceipts, 1);
    EXPECT_EQ(state().totals.cash, Currency::parse("3.20"));
}

}  // namespace
