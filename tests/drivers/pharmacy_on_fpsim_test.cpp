// Whole documents of the pharmacy and Macedonian models over the serial path against the virtual
// printer playing the same model.
#include <gtest/gtest.h>

#include "driverlib/drivers/printer_drivers.h"
#include "driverlib/objects/amount.h"
#include "driverlib/objects/cash_report.h"
#include "driverlib/objects/eft_authorization.h"
#include "driverlib/objects/medicine.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/pharmacy_printout.h"
#include "driverlib/objects/receipt_summary.h"
#include "tests/drivers/printer_line.h"
#include "tests/support/driver_fixtures.h"
#include "tools/fpsim/model_registry.h"

namespace tarq {
namespace {

using test::Date;

// Every amount in these tests is written as decimal text and parsed here, so a value like "3.5"
// reads exactly as it is meant.
Currency Cy(const char* text) {
    return Currency::parse(text);
}

// Each test gets a fresh virtual printer of one model on a serial line, a driver of the same model
// opened over that line, and three tax rates already programmed. Tests therefore start from an
// open driver and a printer with rates set.
class OnVirtualPrinter : public ::testing::Test {
protected:
    // The members are built in declaration order, so line exists before driver takes its channel.
    // Moving driver above line would hand the driver an empty channel.
    explicit OnVirtualPrinter(const char* model)
        : line(test::LineKind::Serial, fpsim::model(model)),
          driver(test::CreateOnChannel(PrinterDrivers(), model, line.TakeChannel())) {
        driver->SetTimeout(300);
        EXPECT_TRUE(driver->Open());
        TarqFPTaxRates rates;
        rates.TAXRatesUsed = 3;
        // Only the first three slots are used: 23, 8 and 0 for letters A, B and C. The other seven
        // slots hold -1, matching TAXRatesUsed = 3.
        rates.TAXRates = {23, 8, 0, -1, -1, -1, -1, -1, -1, -1};
        // A setup failure is recorded but does not stop the constructor, so the test body still
        // runs and its own checks show what follows.
        EXPECT_TRUE(driver->ProgramTaxRatesEx(rates, nullptr, nullptr)) << Error();
    }
    std::string Error() { return driver->GetLastErrorMessage(); }
    // Each call takes the printer's state anew under withPrinter, so a check always sees the state
    // after the driver's latest command.
    fpsim::PrinterState Printer() {
        return line.printer.withPrinter([](fpsim::PrinterEngine& p) { return p.state(); });
    }
    // Builds a receipt summary from pairs of amount type and value text. Each amount is added with
    // an empty name and an empty currency name.
    Ref<ITarqFPReceiptSummary> Summary(std::initializer_list<std::pair<int, const char*>> amounts) {
        auto summary = makeRef<ITarqFPReceiptSummary>();
        for (const auto& [type, value] : amounts)
            summary->Amounts->Add(type, "", Cy(value), "");
        return summary;
    }
    // Searches the whole paper roll as one string, so a match can come from any document printed
    // earlier in the same test.
    bool Printed(const std::string& text) {
        return line.printer.roll().find(text) != std::string::npos;
    }

    test::FixedLocale locale;
    test::PrinterLine line;
    std::unique_ptr<TTarqFiscalPrinterDM> driver;
};

class TalvoAptOnVirtualPrinter : public OnVirtualPrinter {
protected:
    TalvoAptOnVirtualPrinter() : OnVirtualPrinter("TALVO PL APT") {}
};

class ZunoMkiOnVirtualPrinter : public OnVirtualPrinter {
protected:
    ZunoMkiOnVirtualPrinter() : OnVirtualPrinter("ZUNO MKI 1.0") {}
};

TEST_F(TalvoAptOnVirtualPrinter, ReceiptValuationsOrderAndCashReport) {
    driver->SectionPut(TextSection::Header, 0, "APTEKA");
    ASSERT_TRUE(driver->PharmacyOpenReceipt()) << Error();
    ASSERT_TRUE(
        driver->PharmacyReceiptItem("Apap", "B", Cy("10"), 2, "op", Cy("20"), Cy("3.5"), "R1"))
        << Error();
    ASSERT_TRUE(
        driver->PharmacyReceiptItem("Witamina C", "A", Cy("5"), 1, "op", Cy("5"), Cy("5"), ""))
        << Error();
    ASSERT_TRUE(driver->PharmacyCloseReceipt(
        Summary({{ofpatCash, "30"}, {ofpatTotal, "25"}, {ofpatCharge, "12"}}).get()))
        << Error();
    EXPECT_FALSE(Printer().receipt.open.has_value());
    // Rate B sits at index 1. Only Apap (2 × 10) is on B, so the day's B total is 20. Witamina C
    // goes to A at index 0.
    EXPECT_EQ(Printer().totals.daily[1], Cy("20"));
    EXPECT_TRUE(Printed("RECEPTA R1"));
    EXPECT_TRUE(Printed("ODPŁATNOŚĆ RAZEM"));

    auto drug = makeRef<ITarqFPMedicine>();
    drug->Name = "Apap";
    drug->Quantity = Cy("2");
    drug->QuantityUnit = "op";
    drug->Ingredients->Add("Paracetamol", Cy("0.5"), "g", Cy("1.2"));
    auto valuation = makeRef<ITarqFPValuation>();
    valuation->Date = tarq::Date{Date(2024, 5, 6)};
    valuation->Patient = "Jan Kowalski";
    auto staff = makeRef<ITarqFPStaff>();
    staff->Cashier = "Ewa";
    auto prescription = makeRef<ITarqFPPrescription>();
    prescription->Add("R1", "Apap", "500mg", "10 tabl", Cy("2"), "op", Cy("10"), Cy("20"), Cy("12"),
                      Cy("8"), Cy("16"), "B", Cy("1.5"), Cy("5"));
    // Actions 0 to 4 are all sent with the same medicine, valuation and staff. The action number
    // goes into the failure message, so a failing one can be told apart.
    for (int action = 0; action <= 4; ++action)
        EXPECT_TRUE(driver->MedicineValuation(action, drug.get(), valuation.get(), staff.get(),
                                              ofpfProfit, true))
            << action << " " << Error();
    // Actions 5 to 7 go through prescription valuation instead, with the patient flag.
    for (int action = 5; action <= 7; ++action)
        EXPECT_TRUE(driver->PrescriptionValuation(action, prescription.get(), valuation.get(),
                                                  staff.get(), ofpfPatient))
            << action << " " << Error();
    EXPECT_TRUE(Printed("Jan Kowalski"));
    EXPECT_TRUE(Printed("WYCENA RECEPTY"));
    // The list was cleared: the medicine valued is no longer on it.
    EXPECT_FALSE(driver->MedicineValuation(3, drug.get(), nullptr, nullptr, 0, false));

    auto order = makeRef<ITarqFPOrder>();
    order->Number = "Z/1";
    order->TakeDate = tarq::Date{Date(2024, 5, 6)};
    order->SellDate = tarq::Date{Date(2024, 5, 8)};
    order->Advance = Cy("10");
    // The order carries an advance of 10 and a sell date two days after its take date.
    ASSERT_TRUE(driver->MedicineOrder(order.get(), staff.get(), ofpfAdvance, 1)) << Error();
    EXPECT_TRUE(Printed("ZAMÓWIENIE LEKU"));

    auto report = makeRef<ITarqFPCashReport>();
    report->DateTime1 = tarq::Date{Date(2024, 5, 6, 8, 0)};
    report->DateTime2 = tarq::Date{Date(2024, 5, 6, 20, 0)};
    report->Cashier = "Ewa";
    report->Amounts->Add(ofpatGrossB, "", Cy("20"), "");
    // The report covers 8:00 to 20:00 of one day. Its gross B amount of 20 matches the B total of
    // the receipt above.
    ASSERT_TRUE(driver->PharmacyCashReport(report.get())) << Error();
    EXPECT_TRUE(Printed("RAPORT KASOWY APTEKI"));
}

TEST_F(ZunoMkiOnVirtualPrinter, ReceiptInTwoCurrenciesAndAReturn) {
    ASSERT_TRUE(driver->ProgramIDNo("MK123", 0, 0, "Firma DOO")) << Error();
    // The rate is read back as a value, and an unprogrammed currency must fail with a nonzero
    // native error from the printer.
    ASSERT_TRUE(driver->ProgramExchangeRate("EUR", Cy("61.5"))) << Error();
    Currency rate;
    ASSERT_TRUE(driver->ReadExchangeRate("EUR", rate)) << Error();
    EXPECT_EQ(rate, Cy("61.5"));
    EXPECT_FALSE(driver->ReadExchangeRate("USD", rate));
    EXPECT_NE(driver->LastNativeError(), 0);

    ASSERT_TRUE(driver->OpenReceiptEx(ofprtSale, 0, 0)) << Error();
    ASSERT_TRUE(driver->ReceiptItem("Leb", "A", Cy("100"), 2, "", Cy("200"), {}, 0)) << Error();
    auto open = makeRef<ITarqFPAmount>();
    ASSERT_TRUE(driver->ReadOpenReceiptAmount(open.get())) << Error();
    EXPECT_EQ(open->Value, Cy("200"));
    auto euros = makeRef<ITarqFPAmount>();
    euros->AmountType = ofpatCashInOtherCurrency;
    euros->Name = "Evra";
    euros->Value = Cy("2");
    euros->CurrencyName = "EUR";
    ASSERT_TRUE(driver->PaymentItemEx(euros.get())) << Error();
    // 2 EUR at 61.5 leave 77 to pay in denars.
    ASSERT_TRUE(driver->CloseReceiptEx2(Summary({{ofpatCash, "77"}, {ofpatTotal, "200"}}).get()))
        << Error();

    // The footer is set before the return receipt opens, so "Vrateno" must appear on the roll.
    driver->SectionPut(TextSection::Footer, 0, "Vrateno");
    ASSERT_TRUE(driver->OpenReceiptEx(ofprtReturn, 0, 0)) << Error();
    ASSERT_TRUE(driver->ReceiptItem("Leb", "A", Cy("100"), 1, "", Cy("100"), {}, 0)) << Error();
    ASSERT_TRUE(driver->CloseReceiptEx2(Summary({{ofpatCash, "100"}, {ofpatTotal, "100"}}).get()))
        << Error();
    // One Leb at 100 on rate A is returned, so returns at index 0 come to 100.
    EXPECT_EQ(Printer().totals.dailyReturns[0], Cy("100"));

    ASSERT_TRUE(driver->RefreshPrinterInfo()) << Error();
    // The A total stays 200 after the return: the return is counted under daily returns, not taken
    // off sales.
    EXPECT_EQ(driver->PrnSaleTotals().Totals[0], Cy("200"));
    EXPECT_EQ(driver->PrnSaleTotals().TotalCash, Cy("100"));
    // Three rates are still in use, from the fixture's programming.
    EXPECT_EQ(driver->PrnTaxRates().TAXRatesUsed, 3);
    EXPECT_EQ(driver->PrinterIDNo(), "MK123");
    auto state = makeRef<ITarqFPEFTAuthorizationStatus>();
    ASSERT_TRUE(driver->ReadEFTAuthorizationStatus(state.get())) << Error();
    EXPECT_EQ(state->StateCode, 0);
    EXPECT_TRUE(Printed("ZWROT"));
    EXPECT_TRUE(Printed("EUR"));
    EXPECT_TRUE(Printed("Vrateno"));
}

TEST_F(ZunoMkiOnVirtualPrinter, SevenRatesProgrammedAndTheStatusReadBackWhole) {
    // The rates as the control's ProgramTaxRates(18, 5, 7, -1, -1, -1, -2) hands them on.
    TarqFPTaxRates rates;
    rates.TAXRatesUsed = 10;
    // Ten slots are handed on, but the checks below expect the printer to keep seven. Slot 6,
    // holding 100, must come out as an exempt rate.
    rates.TAXRates = {18, 5, 7, 101, 101, 101, 100, 101, 101, 101};
    ASSERT_TRUE(driver->ProgramTaxRatesEx(rates, nullptr, nullptr)) << Error();
    const auto programmed = Printer().programming.rates;
    ASSERT_EQ(programmed.size(), 7u);
    EXPECT_EQ(programmed[0].percent, Cy("18"));
    EXPECT_EQ(programmed[6].kind, fpsim::TaxRate::Kind::Exempt);

    ASSERT_TRUE(driver->ProgramIDNo("MK7", 0, 0, "")) << Error();
    ASSERT_TRUE(driver->ProgramExchangeRate("EUR", Cy("61.5"))) << Error();
    ASSERT_TRUE(driver->OpenReceiptEx(ofprtSale, 0, 0)) << Error();
    ASSERT_TRUE(driver->ReceiptItem("Leb", "A", Cy("100"), 1, "", Cy("100"), {}, 0)) << Error();
    // Lek is on G, the seventh letter, so its 40 is expected in total index 6. Leb's 100 goes to
    // index 0.
    ASSERT_TRUE(driver->ReceiptItem("Lek", "G", Cy("40"), 1, "", Cy("40"), {}, 0)) << Error();
    auto euros = makeRef<ITarqFPAmount>();
    euros->AmountType = ofpatCashInOtherCurrency;
    euros->Value = Cy("2");
    euros->CurrencyName = "EUR";
    ASSERT_TRUE(driver->PaymentItemEx(euros.get())) << Error();
    // The receipt total is 140. 2 EUR at 61.5 cover 123, which leaves 17 to pay in cash.
    ASSERT_TRUE(driver->CloseReceiptEx2(Summary({{ofpatCash, "17"}, {ofpatTotal, "140"}}).get()))
        << Error();

    ASSERT_TRUE(driver->RefreshPrinterInfo()) << Error();
    EXPECT_EQ(driver->PrnTaxRates().TAXRatesUsed, 7);
    EXPECT_EQ(driver->PrnTaxRates().TAXRates[0], 18);
    EXPECT_EQ(driver->PrnTaxRates().TAXRates[6], kTaxRateExempt);
    EXPECT_EQ(driver->PrnSaleTotals().Totals[0], Cy("100"));
    EXPECT_EQ(driver->PrnSaleTotals().Totals[6], Cy("40"));
    // The driver's cash total is compared with the printer's own figure rather than a fixed
    // number.
    EXPECT_EQ(driver->PrnSaleTotals().TotalCash, Printer().totals.cash);
    const auto status = driver->PrnStatus();
    EXPECT_EQ(status.IDNo, "MK7");
    // Only one sale receipt has been issued since the fixture opened the driver.
    EXPECT_EQ(status.ReceiptCount, 1);
    EXPECT_TRUE(status.LastCmdOK);
    // The printer keeps the foreign cash as 2 euros, not as its value in denars.
    EXPECT_EQ(Printer().exchange.cash, Cy("2"));
}

}  // namespace
}  // namespace tarq
