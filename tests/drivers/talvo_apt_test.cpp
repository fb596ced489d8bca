/*
 * Tests the pharmacy commands of the PL5 driver by checking the exact text it writes on the fake
 * line. The fixture fills one medicine, valuation, staff set and prescription with distinct
 * numbers, so each field's place in a payload can be read off the expected strings. The table
 * tests clear printer->payloads before each call and then compare LastCommand with the expected
 * text. NothingSent reads and clears that record, so each refusal is judged only on what its own
 * call sent.
 */
#include "driverlib/drivers/talvo_apt_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "driverlib/objects/cash_report.h"
#include "driverlib/objects/medicine.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/pharmacy_printout.h"
#include "driverlib/objects/receipt_summary.h"
#include "tests/support/driver_fixtures.h"

namespace tarq {
namespace {

using test::Date;

class TalvoAPT : public ::testing::Test, public test::DriverOnFakeLine<TTarqDruvexPL5PrinterDM> {
protected:
    // Distinct values let each field be found in a payload, e.g. prescription price 10, amount 20,
    // 12, limit 8, 16, tax 1.5 and charge 5 go out as "10/20/12/8/1.5/16/5/", which shows the tax
    // amount is sent ahead of the 16.
    TalvoAPT() {
        drug->Name = "Apap";
        drug->Dose = "500mg";
        drug->Packet = "10 tabl";
        drug->Quantity = Currency::fromUnits(2);
        drug->QuantityUnit = "op";
        drug->Prescription = "R1";
        drug->Amount = Currency::fromUnits(20);
        drug->Price = Currency::fromUnits(10);
        drug->Limit = Currency::fromUnits(8);
        drug->Ingredients->Add("Paracetamol", Currency::parse("0.5"), "g", Currency::parse("1.2"));
        auto& v = *valuation;
        v.Amount = Currency::fromUnits(20);
        v.AmountToLimit = Currency::fromUnits(18);
        v.ChargeToLimit = Currency::fromUnits(4);
        v.TaxRateName = "B";
        v.PaymentForm = "got";
        v.ReimbursementDescription = "R";
        v.Date = tarq::Date{Date(2024, 5, 6)};
        v.QuantityInMedicineList = "1";
        v.Patient = "Jan";
        v.Doctor = "Dr";
        v.Reimburser = "NFZ";
        v.Province = "07";
        v.TaxAmount = Currency::parse("1.5");
        v.Charge = Currency::fromUnits(5);
        v.BasicCharge = Currency::parse("3.2");
        v.Reimbursement = Currency::fromUnits(15);
        v.TaxaLaborum = Currency::fromUnits(2);
        v.Profit = Currency::fromUnits(1);
        staff->CashDesk = "K1";
        staff->Seller = "Ewa";
        staff->Taker = "T";
        staff->Maker = "M";
        staff->Cashier = "Jan";
        prescription->Name = "Rp";
        prescription->Number = "123";
        prescription->Add("R1", "Apap", "500mg", "10 tabl", Currency::fromUnits(2), "op",
                          Currency::fromUnits(10), Currency::fromUnits(20), Currency::fromUnits(12),
                          Currency::fromUnits(8), Currency::fromUnits(16), "B",
                          Currency::parse("1.5"), Currency::fromUnits(5));
    }
    // Clears the recorded payloads as a side effect, so a second call in a row always returns
    // true.
    bool NothingSent() {
        const bool none = printer->Commands().empty();
        printer->payloads.clear();
        return none;
    }

    Ref<ITarqFPMedicine> drug = makeRef<ITarqFPMedicine>();
    Ref<ITarqFPValuation> valuation = makeRef<ITarqFPValuation>();
    Ref<ITarqFPStaff> staff = makeRef<ITarqFPStaff>();
    Ref<ITarqFPPrescription> prescription = makeRef<ITarqFPPrescription>();
};

// Covers open, a sold line, a cancelled line and two forms of close on one receipt.
TEST_F(TalvoAPT, PharmacyReceipt) {
    driver->SectionPut(TextSection::Header, 0, "Apteka");
    ASSERT_TRUE(driver->PharmacyOpenReceipt());
    EXPECT_EQ(LastCommand(), "0;1$sApteka\r");
    ASSERT_TRUE(driver->PharmacyReceiptItem("Apap", "A", Currency::fromUnits(10), 2, "szt",
                                            Currency::fromUnits(20), Currency::parse("3.5"), "R1"));
    EXPECT_EQ(LastCommand(), "1$aApap\r2szt\rR1\rA/10/20/3.5/");
    ASSERT_TRUE(driver->PharmacyReceiptItem("Apap", "A", Currency::fromUnits(10), -1, "szt",
                                            Currency::fromUnits(-10), Currency::parse("3.5"),
                                            "R1"));
    // Quantity -1 goes out as line kind 0 with quantity "1szt", while the value keeps its sign as
    // "-10".
    EXPECT_EQ(LastCommand(), "0$aApap\r1szt\rR1\rA/10/-10/3.5/");
    // The counter reads 3 after the two item calls and is back to 0 once the receipt is closed.
    EXPECT_EQ(driver->ItemLineNumber(), 3);

    auto summary = makeRef<ITarqFPReceiptSummary>();
    summary->Amounts->Add(ofpatCharge, "", Currency::fromUnits(7), "");
    summary->Amounts->Add(ofpatTotal, "", Currency::fromUnits(20), "");
    summary->Amounts->Add(ofpatCash, "", Currency::fromUnits(50), "");
    // Without footer lines the short parameter form.
    ASSERT_TRUE(driver->PharmacyCloseReceipt(summary.get()));
    // Cash 50, total 20 and charge 7 are sent in that order; "00" stands where no cashier text was
    // set.
    EXPECT_EQ(LastCommand(), "1$e00A\r50/20/7/");
    EXPECT_EQ(driver->ItemLineNumber(), 0);
    driver->SectionPut(TextSection::Footer, 0, "Dziekujemy");
    // The padding spaces are dropped, so the close carries "07".
    driver->SectionPut(TextSection::Cashier, 0, " 07 ");
    // Removing the charge, the first amount added, makes its field go out as "0".
    summary->Amounts->Delete(0);
    ASSERT_TRUE(driver->PharmacyCloseReceipt(summary.get()));
    EXPECT_EQ(LastCommand(), "1;0;1$e07\rDziekujemy\r50/20/0/");
}

// Only the gross A, VAT total and cash-on-end amounts are set; every absent amount is sent as a
// zero field.
TEST_F(TalvoAPT, CashReportSignLineAndMissingAmounts) {
    auto report = makeRef<ITarqFPCashReport>();
    report->DateTime1 = tarq::Date{Date(2024, 5, 6, 7, 8)};
    report->DateTime2 = tarq::Date{Date(2024, 5, 7, 20, 30)};
    report->SkipVATBlock = true;
    report->CashDesk = "K1";
    report->Cashier = "Jan";
    report->FirstReceiptNumber = "1";
    report->LastReceiptNumber = "9";
    report->Amounts->Add(ofpatCashOnEnd, "", Currency::fromUnits(50), "");
    report->Amounts->Add(ofpatGrossA, "", Currency::fromUnits(100), "");
    report->Amounts->Add(ofpatVATTotal, "", Currency::fromUnits(23), "");
    // Both dates go out as two-digit year;month;day;hour;minute groups, start first.
    const std::string head = "24;05;06;07;08;24;05;07;20;30;0;1*rK1\rJan\r1\r9\r100/";
    const std::string zero = "0.00/";
    std::string middle;
    for (int i = 0; i < 9; ++i)
        middle += zero;
    // With no advance the sign line is "+" and the field after it is "0.00/".
    ASSERT_TRUE(driver->PharmacyCashReport(report.get()));
    EXPECT_EQ(LastCommand(), head + middle + "23/+\r0.00/0.00/50/");
    // A negative advance switches the sign line to "-" and sends the absolute value 5.5.
    report->Amounts->Add(ofpatAdvance, "", Currency::parse("-5.5"), "");
    ASSERT_TRUE(driver->PharmacyCashReport(report.get()));
    EXPECT_EQ(LastCommand(), head + middle + "23/-\r5.5/0.00/50/");
}

// Runs every action number of both valuation calls and checks the command each one builds.
TEST_F(TalvoAPT, EveryValuationAction) {
    const std::string head = "Apap\rR1\r2op\rT\rM\rEwa\rParacetamol\r0.5g\r1.2/";
    const std::string medicine5 = "R1\rApap\r500mg\r10 tabl\r2op\r10/20/12/8/1.5/16/5/";
    const std::string tail6 = "20/15/0/5/1/2/K1\rEwa\rJan\rDr\rNFZ\r07\r";
    const int profit = ofpfProfit, limitAndRefund = ofpfLimit | ofpfReimbursement;
    const int refundAndProfit = ofpfReimbursement | ofpfProfit;
    auto empty = makeRef<ITarqFPPrescription>();
    // Each case pairs a call with the whole payload it should produce; name labels failures.
    const struct {
        const char* name;
        std::function<bool()> run;
        std::string payload;
    } cases[] = {
        {"0 valuation with skip flags and cut",
         [&] {
             return driver->MedicineValuation(0, drug.get(), valuation.get(), staff.get(),
                                              limitAndRefund, true);
         },
         "1;0;1;1;1;0*wApap\r500mg\r10 tabl\rB\r2op\rK1\rgot\rR1\rR\rEwa\r2024-05-06\r1\rJan\r"
         "Dr\rNFZ\r07\r20/10/1.5/5/8/0/0/3.2/15/"},
        // The KADMETA form sends a print flag, the POSNET form a skip flag.
        {"1 recipe KADMETA",
         [&] {
             return driver->MedicineValuation(1, drug.get(), valuation.get(), staff.get(), profit,
                                              false);
         },
         "1;1@l" + head + "B\r20/1.5/2/5/Jan\rDr\rNFZ\r07\r1/"},
        {"2 recipe POSNET",
         [&] {
             return driver->MedicineValuation(2, drug.get(), valuation.get(), staff.get(), profit,
                                              false);
         },
         "1;1;1;1;0;1;1;1;1*y" + head + "20/1.5/2/5/1/Jan\rDr\rNFZ\r07\r"},
        {"3 clear",
         [&] { return driver->MedicineValuation(3, drug.get(), nullptr, nullptr, 0, 0); },
         "*cApap\r"},
        {"4 clears the list without objects",
         [&] { return driver->MedicineValuation(4, nullptr, nullptr, nullptr, -1, true); }, "*a"},
        {"5 prescription KADMETA",
         [&] {
             return driver->PrescriptionValuation(5, prescription.get(), valuation.get(),
                                                  staff.get(), refundAndProfit);
         },
         "1;1;0;0;1;0@rRp\r123\r" + medicine5 + "20/K1\rEwa\r15/0/5/1/2/Jan\rDr\rNFZ\r07\r18/4/"},
        {"6 prescription POSNET1",
         [&] {
             return driver->PrescriptionValuation(6, prescription.get(), valuation.get(),
                                                  staff.get(), refundAndProfit);
         },
         "1;1;1;0;1;1;1;1;1*xR1\rApap\r500mg\r10 tabl\r2op\r10/20/8/" + tail6},
        {"6 with an empty prescription has no first-medicine line",
         [&] {
             return driver->PrescriptionValuation(6, empty.get(), valuation.get(), staff.get(),
                                                  refundAndProfit);
         },
         "0;1;1;0;1;1;1;1;1*x" + tail6},
        {"7 prescription POSNET2",
         [&] {
             return driver->PrescriptionValuation(7, prescription.get(), valuation.get(),
                                                  staff.get(), ofpfDoctor);
         },
         "1;1;0;1;1*mRp\r123\rR1\rApap\rB\r1.5\r10\r2\r8\r16\r5\r12\r20/"
         "20/18\r4\r15\r5\rJan\rDr\rNFZ\r07\r"},
    };
    // Clearing first keeps a case from being judged on the command left by the one before it.
    for (const auto& c : cases) {
        printer->payloads.clear();
        EXPECT_TRUE(c.run()) << c.name;
        EXPECT_EQ(LastCommand(), c.payload) << c.name;
    }
}

// The take date's time part is not sent: 09:30 leaves only "24;05;06".
TEST_F(TalvoAPT, MedicineOrderWithPharmacyDates) {
    auto order = makeRef<ITarqFPOrder>();
    order->Number = "Z1";
    order->TakeDate = tarq::Date{Date(2024, 5, 6, 9, 30)};
    order->SellDate = tarq::Date{Date(2024, 5, 8)};
    order->Patient = "Pacjent";
    order->Doctor = "Dr";
    order->Advance = Currency::fromUnits(10);
    ASSERT_TRUE(driver->MedicineOrder(order.get(), staff.get(), ofpfAdvance, 2));
    // With ofpfAdvance the flag field is 0 and the advance goes out as "10/"; the last argument
    // lands just before the command letter.
    EXPECT_EQ(LastCommand(), "24;05;06;24;05;08;0;2*kZ1\rJan\rPacjent\rDr\r10/");
    ASSERT_TRUE(driver->MedicineOrder(order.get(), staff.get(), 0, 1));
    // Without flags the field turns to 1; only the header is compared.
    EXPECT_EQ(LastCommand().substr(0, 23), "24;05;06;24;05;08;1;1*k");
}

// Each refused call must fail, leave the expected error and put nothing on the line.
TEST_F(TalvoAPT, BadCallsSendNothing) {
    auto& d = *driver;
    auto order = makeRef<ITarqFPOrder>();
    // A NaN take date is what makes the order call fail with ofpeValueError.
    order->TakeDate = tarq::Date{std::nan("")};
    const struct {
        const char* name;
        std::function<bool()> run;
        int error;
    } cases[] = {
        {"unknown medicine action",
         [&] { return d.MedicineValuation(5, drug.get(), valuation.get(), staff.get(), 0, 0); },
         ofpeNone},
        {"unknown prescription action",
         [&] {
             return d.PrescriptionValuation(2, prescription.get(), valuation.get(), staff.get(), 0);
         },
         ofpeNone},
        {"no drug", [&] { return d.MedicineValuation(3, nullptr, nullptr, nullptr, 0, 0); },
         ofpeParameterError},
        {"no staff",
         [&] { return d.MedicineValuation(0, drug.get(), valuation.get(), nullptr, 0, 0); },
         ofpeParameterError},
        {"no valuation",
         [&] { return d.PrescriptionValuation(6, prescription.get(), nullptr, staff.get(), 0); },
         ofpeParameterError},
        {"no order", [&] { return d.MedicineOrder(nullptr, staff.get(), 0, 1); },
         ofpeParameterError},
        {"order date no number", [&] { return d.MedicineOrder(order.get(), staff.get(), 0, 1); },
         ofpeValueError},
        {"no cash report", [&] { return d.PharmacyCashReport(nullptr); }, ofpeParameterError},
        {"no summary", [&] { return d.PharmacyCloseReceipt(nullptr); }, ofpeParameterError},
    };
    for (const auto& c : cases) {
        // A list-clearing action that succeeds runs first so every case starts from the same
        // driver state.
        ASSERT_TRUE(d.MedicineValuation(4, nullptr, nullptr, nullptr, 0, false));
        printer->payloads.clear();
        EXPECT_FALSE(c.run()) << c.name;
        EXPECT_EQ(d.LastError(), c.error) << c.name;
        EXPECT_TRUE(NothingSent()) << c.name;
    }
}

}  // namespace
}  // namespace tarq
