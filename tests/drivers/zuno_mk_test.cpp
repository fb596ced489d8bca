/*
 * Tests the MK printer driver against a scripted fake printer line. Each test calls a public
 * method, then checks the exact payload the fake printer recorded, the driver's running paid total
 * and its error codes. A small subclass makes the driver's protected paid amount visible. The
 * fixture's NothingSent both checks and empties the recorded payloads, so a test clears earlier
 * commands before the calls it expects to be refused. The reply parsers are also tested on their
 * own, on strings wrapped by Frame, where a cut, unframed or non-numeric reply must yield an empty
 * result.
 */
#include "driverlib/drivers/zuno_mk_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "driverlib/drivers/zuno_mk_replies.h"
#include "driverlib/objects/amount.h"
#include "driverlib/objects/eft_authorization.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/receipt_summary.h"
#include "tests/support/driver_fixtures.h"

namespace tarq {
namespace {

const std::string ESC = "\x1b";

// Wraps a body in the framing the reply parsers require: Frame("1#M5/") yields ESC, P, the body,
// then ESC and a backslash, while the bare "1#M5/" is rejected in CutOrGarbageGivesNothing.
std::string Frame(const std::string& body) {
    return ESC + "P" + body + ESC + "\\";
}

// The driver with the amount paid so far in view.
struct ZunoMK : TTarqDruvexMK1PrinterDM {
    using TTarqDruvexMK1PrinterDM::TTarqDruvexMK1PrinterDM;
    // Returns the protected running total that PaymentItemEx and CloseReceiptEx2 update, so tests
    // can see which payments count toward it.
    Currency Paid() const { return FPaidAmount; }
};

// Joins the gtest base with the fake-line fixture, which supplies the driver, printer and line
// members and the LastCommand helper used in the tests below.
class ZunoMKI : public ::testing::Test, public test::DriverOnFakeLine<ZunoMK> {
protected:
    // True when no command reached the printer since payloads were last cleared; it clears them
    // either way, so each call sees only the traffic after the previous one.
    bool NothingSent() {
        const bool none = printer->Commands().empty();
        printer->payloads.clear();
        return none;
    }
};

// Builds an amount from a type and a decimal string such as "-1.5", parsed by Currency::parse;
// name and currency default to empty strings, which the unnamed payments rely on.
Ref<ITarqFPAmount> Payment(int type, const char* value, const char* name = "",
                           const char* currency = "") {
    auto amount = makeRef<ITarqFPAmount>();
    amount->AmountType = type;
    amount->Value = Currency::parse(value);
    amount->Name = name;
    amount->CurrencyName = currency;
    return amount;
}

TEST_F(ZunoMKI, ReturnReceiptHeaderAndNoPlainOpen) {
    driver->SectionPut(TextSection::Header, 0, "Prodavnica");
    ASSERT_TRUE(driver->OpenReceiptEx(ofprtReturn, 0, 5));
    // The header section text travels after $h and ends in a carriage return.
    EXPECT_EQ(LastCommand(), "0;1;1$hProdavnica\r");
    // An open restarts item numbering at 1, and CloseShapes shows that a close sets it back to 0.
    EXPECT_EQ(driver->ItemLineNumber(), 1);
    ASSERT_TRUE(driver->AbortReceipt());
    ASSERT_TRUE(driver->OpenReceiptEx(ofprtSale, 1, 3));
    EXPECT_EQ(LastCommand(), "3;1;0$hProdavnica\r");
    // Cleared so that NothingSent judges only the refused calls that follow.
    printer->payloads.clear();
    // The plain open and the pharmacy operations are not on this model.
    EXPECT_FALSE(driver->OpenReceipt());
    EXPECT_EQ(driver->LastError(), ofpeFeatureNotSupported);
    EXPECT_FALSE(driver->PharmacyOpenReceipt());
    // Even with null object arguments the refusal is FeatureNotSupported, not a parameter error.
    EXPECT_FALSE(driver->MedicineValuation(4, nullptr, nullptr, nullptr, 0, false));
    EXPECT_EQ(driver->LastError(), ofpeFeatureNotSupported);
    EXPECT_TRUE(NothingSent());
}

TEST_F(ZunoMKI, PaymentsInOtherCurrenciesLeaveThePaidAmount) {
    auto& d = *driver;
    ASSERT_TRUE(d.OpenReceiptEx(0, 0, 0));
    ASSERT_TRUE(d.PaymentItemEx(Payment(ofpatCashInOtherCurrency, "10", "Evra", "EUR").get()));
    // Name and currency go on their own lines after the value, yet the paid total stays zero, so
    // cash in another currency does not count toward it.
    EXPECT_EQ(LastCommand(), "1;0$b10/Evra\rEUR\r");
    EXPECT_EQ(d.Paid(), Currency());
    ASSERT_TRUE(d.PaymentItemEx(Payment(ofpatCard, "5", "Visa").get()));
    EXPECT_EQ(LastCommand(), "1;1$b5/Visa\r");
    // A negative credit is sent as its magnitude 1.5 with its own 2;5 prefix, but the total keeps
    // the sign: 5 from the card minus 1.5 gives 3.5.
    ASSERT_TRUE(d.PaymentItemEx(Payment(ofpatCredit, "-1.5", "Kredit").get()));
    EXPECT_EQ(LastCommand(), "2;5$b1.5/Kredit\r");
    EXPECT_EQ(d.Paid(), Currency::parse("3.5"));
    printer->payloads.clear();
    // A transfer type is refused, and a null amount sets ParameterError; neither call sends a
    // command.
    EXPECT_FALSE(d.PaymentItemEx(Payment(ofpatTransfer, "1").get()));
    EXPECT_FALSE(d.PaymentItemEx(nullptr));
    EXPECT_EQ(d.LastError(), ofpeParameterError);
    EXPECT_TRUE(NothingSent());
}

TEST_F(ZunoMKI, ProgrammingPayloads) {
    ASSERT_TRUE(driver->ProgramIDNo("MK123", 0, 2, "Firma"));
    // The ID number and the firm name are joined by "/" and closed by a trailing "/", with no
    // carriage return.
    EXPECT_EQ(LastCommand(), "2$nMK123/Firma/");
    ASSERT_TRUE(driver->ProgramExchangeRate("EUR", Currency::parse("61.5")));
    EXPECT_EQ(LastCommand(), "&cEUR\r61.5/");
}

TEST_F(ZunoMKI, ReadsExchangeRateThenStatus) {
    // Only the euro rate request gets a framed rate reply; any other payload gets an empty answer.
    printer->answer = [](const std::string& p) {
        return p == "&mEUR\r" ? Frame("1#M61.4952/") : std::string();
    };
    Currency rate;
    ASSERT_TRUE(driver->ReadExchangeRate("EUR", rate));
    EXPECT_EQ(rate, Currency::parse("61.4952"));
    // No error-mode command; the status poll comes after the reply.
    EXPECT_EQ(printer->payloads, std::vector<std::string>{"&mEUR\r"});
    EXPECT_EQ(line->writes.back(), "\x05");

    // The printer refuses the dollar request with native code 4, which must surface as
    // LastNativeError.
    printer->refuse = [](const std::string& p) { return p == "&mUSD\r" ? 4 : 0; };
    EXPECT_FALSE(driver->ReadExchangeRate("USD", rate));
    EXPECT_EQ(driver->LastNativeError(), 4);
    // rate held 61.4952 from the first read, so a failed read resets the output to zero rather
    // than keeping the old value.
    EXPECT_EQ(rate, Currency());
}

TEST_F(ZunoMKI, OpenReceiptAmountAndAuthorizationState) {
    printer->answer = [](const std::string& p) {
        if (p == "&r") return Frame("1#R12.5/");
        if (p == "&a") return Frame("1#Ax1/0/Karta odobrena\rBroj 42\rnedovrseno");
        return std::string();
    };
    auto amount = Payment(ofpatCard, "1");
    ASSERT_TRUE(driver->ReadOpenReceiptAmount(amount.get()));
    EXPECT_EQ(amount->AmountType, ofpatCash);
    EXPECT_EQ(amount->Value, Currency::parse("12.5"));
    auto status = makeRef<ITarqFPEFTAuthorizationStatus>();
    // A stale entry that the read must replace rather than extend.
    status->AddAdditionalData("old");
    ASSERT_TRUE(driver->ReadEFTAuthorizationStatus(status.get()));
    // The non-numeric state "x" is stored as -1, and only the two lines ended by a carriage return
    // are kept, so the trailing "nedovrseno" is dropped.
    EXPECT_EQ(status->StateCode, -1);
    EXPECT_EQ(status->ErrorCode, 0);
    ASSERT_EQ(status->AdditionalDataCount(), 2);
    EXPECT_EQ(status->AdditionalData(0), "Karta odobrena");
    EXPECT_EQ(status->AdditionalData(1), "Broj 42");
    EXPECT_EQ(printer->payloads, (std::vector<std::string>{"&r", "&a"}));

    // A cut reply stores nothing.
    printer->answer = [](const std::string& p) { return p == "&a" ? Frame("1#A3") : ""; };
    EXPECT_FALSE(driver->ReadEFTAuthorizationStatus(status.get()));
    EXPECT_EQ(driver->LastError(), ofpeDataError);
    // The two lines from the earlier read are still there, so a failed parse leaves the status
    // untouched.
    EXPECT_EQ(status->AdditionalDataCount(), 2);
}

TEST(ZunoMKReplies, CutOrGarbageGivesNothing) {
    // A comma decimal separator is accepted: "1,5" reads as 1.5.
    EXPECT_EQ(ParseExchangeRateReply(Frame("1#M1,5/")), Currency::parse("1.5"));
    // Each of these is rejected: no closing "/", a non-numeric value, a reply with the wrong
    // letter, and a good body without its framing.
    for (const std::string& bad :
         {Frame("1#M61.5"), Frame("1#Mx/"), Frame("1#R5/"), std::string("1#M5/")})
        EXPECT_FALSE(ParseExchangeRateReply(bad)) << bad;
    EXPECT_FALSE(ParseOpenReceiptAmountReply(Frame("1#R/")));
    // State 2, error 7 and one line: the lone carriage return closes a single empty line.
    const auto state = ParseAuthorizationStateReply(Frame("1#A2/7/\r"));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->stateCode, 2);
    EXPECT_EQ(state->lines, std::vector<std::string>{""});
}

TEST_F(ZunoMKI, StatusLayoutCountsRatesItsOwnWay) {
    // Six rates and one "/" more than the family's layout: 17 in all.
    printer->statusReply = Frame("1#X0;1;0;1;0;0;9;3;7/23/8/5/0/101/101/12/" +
                                 std::string("100/200/300/400/0/0/0/1000/ABC123\r7/"));
    ASSERT_TRUE(driver->RefreshPrinterInfo());
    EXPECT_EQ(driver->PrnTaxRates().TAXRatesUsed, 4);
    EXPECT_EQ(driver->ReceiptCount(), 12);
    // With six rates the cash total sits right before the unique number, which ends at the
    // carriage return.
    EXPECT_EQ(driver->PrnSaleTotals().TotalCash, Currency::fromUnits(1000));
    EXPECT_EQ(driver->PrinterIDNo(), "ABC123");
    EXPECT_EQ(printer->payloads.back(), "#s");

    // Seven rates keep the total after the rates' own: 19 "/" in all; the cash in the second
    // currency follows the unique number.
    printer->statusReply = Frame("1#X0;1;0;1;0;0;9;3;7/23/8/5/0/101/101/100/12/" +
                                 std::string("100/200/300/400/0/0/50/7/1000/ABC123\r25/"));
    ASSERT_TRUE(driver->RefreshPrinterInfo());
    EXPECT_EQ(driver->PrnTaxRates().TAXRatesUsed, 7);
    // The seventh rate slot holds kTaxRateExempt and its total of 50 lands in Totals[6]; the 7
    // after it goes to Totals[9], and TotalCash stays 1000 as in the six-rate layout.
    EXPECT_EQ(driver->PrnTaxRates().TAXRates[6], kTaxRateExempt);
    EXPECT_EQ(driver->PrnSaleTotals().Totals[6], Currency::fromUnits(50));
    EXPECT_EQ(driver->PrnSaleTotals().Totals[9], Currency::fromUnits(7));
    EXPECT_EQ(driver->PrnSaleTotals().TotalCash, Currency::fromUnits(1000));
    EXPECT_EQ(driver->PrnStatus().IDNo, "ABC123");
}

TEST_F(ZunoMKI, CloseShapes) {
    driver->SectionPut(TextSection::Footer, 0, "");
    // Each case gives the amounts, the discount, the footer, the exact close payload and the paid
    // total the close must leave.
    const struct {
        const char* name;
        std::vector<Ref<ITarqFPAmount>> amounts;
        int discountType;
        double discount;
        const char* footer;
        std::string payload;
        const char* paid;
    } cases[] = {
        {"short without footer",
         {Payment(ofpatCash, "5"), Payment(ofpatCash, "20"), Payment(ofpatTotal, "12.5")},
         0,
         0,
         "",
         "1;0$e00A\r20/12.5/",
         "20"},
        {"short with footer",
         {Payment(ofpatCash, "20"), Payment(ofpatTotal, "12.5")},
         1,
         0,
         "Hvala",
         "1;0;1;0;$e00A\rHvala\r20/12.5/",
         "20"},
        // A percentage discount has only the long shape to reach the printer.
        {"long for a percentage",
         {Payment(ofpatCash, "20"), Payment(ofpatTotal, "12.5")},
         0,
         10,
         "",
         "1;0;0;0;1;$e00A\r20/12.5/10/",
         "20"},
        {"long for other-currency cash",
         {Payment(ofpatCash, "20"), Payment(ofpatTotal, "12.5"),
          Payment(ofpatCashInOtherCurrency, "5")},
         1,
         -2,
         "",
         "1;0;0;0;4;$e00A\r20/12.5/2/5/",
         "20"},
        {"zero card still takes the forms",
         {Payment(ofpatCash, "20"), Payment(ofpatCard, "0", "Visa"), Payment(ofpatTotal, "12.5")},
         0,
         0,
         "",
         "0;0;0;0;1;0;0;0;0;0;0;$x00A\rVisa\r\r\r12.5/0/20/0/0/0/0/0/0/",
         "20"},
        {"card in another currency",
         {Payment(ofpatCash, "5"), Payment(ofpatCard, "10", "Visa", "EUR"),
          Payment(ofpatTotal, "15")},
         0,
         0,
         "Hvala",
         "1;0;0;0;1;1;0;0;0;0;0;$x00A\rHvala\rVisa\r\r\r15/0/5/10/0/0/0/0/0/0/EUR\r",
         "15"},
        {"voucher names every currency",
         {Payment(ofpatVoucher, "3", "Bon", "USD"), Payment(ofpatRest, "1"),
          Payment(ofpatCashInOtherCurrency, "2"), Payment(ofpatTotal, "3")},
         1,
         0.5,
         "",
         "0;0;0;3;0;0;0;1;0;0;1;$x00A\r\r\rBon\r3/0.5/0/0/0/3/0/0/1/2/\r\rUSD\r",
         "3"},
    };
    // Worked from the table: with cash 5 then 20 the payload carries 20, so a later amount of the
    // same type replaces the earlier one and Paid is 20. A card moves the close to the $x form
    // with named fields, where cash 5 plus card 10 leaves Paid at 15.
    for (const auto& c : cases) {
        // Each case sets its footer before opening, because the footer changes the fields of the
        // close payload.
        driver->SectionPut(TextSection::Footer, 0, c.footer);
        ASSERT_TRUE(driver->OpenReceiptEx(0, 0, 0));
        auto summary = makeRef<ITarqFPReceiptSummary>();
        for (const auto& amount : c.amounts)
            summary->Amounts->AddEx(amount->AmountType, amount->Name, amount->Value,
                                    amount->CurrencyName, "");
        summary->DiscountType = c.discountType;
        summary->DiscountValue = c.discount;
        EXPECT_TRUE(driver->CloseReceiptEx2(summary.get())) << c.name;
        EXPECT_EQ(LastCommand(), c.payload) << c.name;
        EXPECT_EQ(driver->Paid(), Currency::parse(c.paid)) << c.name;
        EXPECT_EQ(driver->ItemLineNumber(), 0) << c.name;
    }
}

TEST_F(ZunoMKI, CloseWithUnknownDiscountTypeSendsNothing) {
    auto summary = makeRef<ITarqFPReceiptSummary>();
    summary->Amounts->Add(ofpatCash, "", Currency::fromUnits(1), "");
    // Type 5 is not a known discount type, so with a non-zero value the close is refused.
    summary->DiscountType = 5;
    summary->DiscountValue = 1;
    EXPECT_FALSE(driver->CloseReceiptEx2(summary.get()));
    // A NaN discount fails as a value error even with type 0.
    summary->DiscountValue = std::nan("");
    summary->DiscountType = 0;
    EXPECT_FALSE(driver->CloseReceiptEx2(summary.get()));
    EXPECT_EQ(driver->LastError(), ofpeValueError);
    EXPECT_FALSE(driver->CloseReceiptEx2(nullptr));
    EXPECT_EQ(driver->LastError(), ofpeParameterError);
    EXPECT_TRUE(NothingSent());
    // Without a discount the type does not matter.
    summary->DiscountValue = 0;
    summary->DiscountType = 5;
    // With a zero discount, type 5 is ignored; since no total amount is given, the total field is
    // sent as 0 after the cash of 1.
    EXPECT_TRUE(driver->CloseReceiptEx2(summary.get()));
    EXPECT_EQ(LastCommand(), "1;0$e00A\r1/0/");
}

}  // namespace
}  // namespace tarq
