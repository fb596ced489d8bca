// Whole documents of the models with cashiers, payment forms and deposits: each on its driver,
// over the serial path, against the virtual printer playing the same model.
#include <gtest/gtest.h>

#include "driverlib/drivers/printer_drivers.h"
#include "driverlib/objects/cashier_report.h"
#include "driverlib/objects/fiscal_memory_record.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/receipt_summary.h"
#include "driverlib/objects/variant_list.h"
#include "tests/drivers/printer_line.h"
#include "tests/support/driver_fixtures.h"
#include "tools/fpsim/model_registry.h"

namespace tarq {
namespace {

Currency Cy(const char* text) {
    // Amounts are given as decimal text, so expected values compare exactly with what the printer
    // reports.
    return Currency::parse(text);
}

Ref<ITarqFPVariantList> List(std::initializer_list<const char*> texts) {
    auto list = makeRef<ITarqFPVariantList>();
    for (const char* text : texts)
        list->Add(Variant(text));
    return list;
}

class DocumentOnPrinter;

// One suite parameter: `name` and `model` form the test name, `model` also picks both the virtual
// printer and the driver, and `run` holds the document's calls.
struct Document {
    const char* name;
    const char* model;
    bool fiscal;  // the printer starts fiscalised, so daily reports write fiscal memory
    void (*run)(DocumentOnPrinter&);
};

class DocumentOnPrinter : public ::testing::TestWithParam<Document> {
public:
    // Builds a serial line to a virtual printer of the model, fiscalises it first when asked,
    // creates the driver on the taken channel, opens it and programs three tax rates. Every
    // document therefore starts with its rates set, and that rate change is the first
    // fiscal-memory record read back later.
    DocumentOnPrinter() : line(test::LineKind::Serial, fpsim::model(GetParam().model)) {
        if (GetParam().fiscal)
            line.printer.withPrinter([](fpsim::PrinterEngine& p) { p.fiscalise("ABC12345678"); });
        driver = test::CreateOnChannel(PrinterDrivers(), GetParam().model, line.TakeChannel());
        driver->SetTimeout(500);
        EXPECT_TRUE(driver->Open());
        EXPECT_TRUE(driver->ProgramTaxRatesEx(test::ThreeTaxRates(), nullptr, nullptr)) << Error();
    }

    std::string Error() { return driver->GetLastErrorMessage(); }
    // A copy of the engine's state taken inside withPrinter, so each call sees the state as it is
    // at that moment.
    fpsim::PrinterState Printer() {
        return line.printer.withPrinter([](fpsim::PrinterEngine& p) { return p.state(); });
    }
    bool Printed(const std::string& text) {
        return line.printer.roll().find(text) != std::string::npos;
    }

    // Declared before `line` and `driver`, so it is built first and destroyed last.
    test::FixedLocale locale;
    test::PrinterLine line;
    std::unique_ptr<TTarqFiscalPrinterDM> driver;
};

// Item discounts of 0.50 and 10 % and 10 % off at the close: A 3.15, B 4.86.
void DiscountedReceipt(DocumentOnPrinter& t) {
    auto& d = *t.driver;
    ASSERT_TRUE(d.OpenReceipt()) << t.Error();
    // Chleb 4.00 less 0.50 (type 1) is 3.50; Mleko 6.00 less 10 (type 0) is 5.40; with 10 % off at
    // the close these become 3.15 and 4.86, paid 8.01.
    ASSERT_TRUE(d.ReceiptItem("Chleb", "A", Cy("4"), 1, "szt", Cy("4"), Cy("0.5"), 1)) << t.Error();
    ASSERT_TRUE(d.ReceiptItem("Mleko", "B", Cy("3"), 2, "l", Cy("6"), Cy("10"), 0)) << t.Error();
    ASSERT_TRUE(d.CloseReceipt(Cy("8.01"), Cy("10"), Cy("10"), 0)) << t.Error();
    ASSERT_TRUE(d.RefreshPrinterInfo()) << t.Error();
    EXPECT_EQ(d.PrnSaleTotals().Totals[0], Cy("3.15"));
    EXPECT_EQ(d.PrnSaleTotals().Totals[1], Cy("4.86"));
    EXPECT_EQ(d.PrnSaleTotals().TotalCash, Cy("8.01"));
    EXPECT_TRUE(t.Printed("RABAT 10%"));
}

// A logged-in cashier sells beer with a bottle deposit, is paid in cash, by card and voucher,
// reports the shift and logs out.
void CashierReceiptWithForms(DocumentOnPrinter& t) {
    auto& d = *t.driver;
    ASSERT_TRUE(d.CashierLogIn("Anna", "Kasa 1")) << t.Error();
    ASSERT_TRUE(d.OpenReceipt()) << t.Error();
    // Beer 2 × 5 = 10, plus a deposit of 2 × 0.5 = 1; paid 5 in cash, 4 by card and 2 by voucher.
    ASSERT_TRUE(d.ReceiptItem("Piwo", "A", Cy("5"), 2, "szt", Cy("10"), {}, 0)) << t.Error();
    ASSERT_TRUE(d.DepositItem(ofpdtDepositIn, "Butelka", Cy("0.5"), 2, "szt", Cy("1")))
        << t.Error();
    auto summary = makeRef<ITarqFPReceiptSummary>();
    summary->Amounts->Add(ofpatTotal, "", Cy("10"), "");
    summary->Amounts->Add(ofpatCash, "", Cy("5"), "");
    summary->Amounts->Add(ofpatCard, "Visa", Cy("4"), "");
    summary->Amounts->Add(ofpatVoucher, "Bon", Cy("2"), "");
    ASSERT_TRUE(d.CloseReceiptEx2(summary.get())) << t.Error();
    // Only the cash payment is added to the printer's cash total.
    EXPECT_EQ(t.Printer().totals.cash, Cy("5"));
    EXPECT_EQ(t.Printer().totals.daily[0], Cy("10"));
    EXPECT_TRUE(t.Printed("Visa"));

    auto report = makeRef<ITarqFPCashierReport>();
    report->Shift = "Ranna";
    report->Amounts->Add(ofpatCash, "", Cy("5"), "");
    report->Amounts->Add(ofpatCard, "Visa", Cy("4"), "");
    report->Amounts->Add(ofpatVoucher, "Bon", Cy("2"), "");
    report->ReceiptCount = 1;
    ASSERT_TRUE(d.CashierShiftReportEx(report.get())) << t.Error();
    EXPECT_TRUE(t.Printed("Ranna"));
    // The shift report leaves the shift receipt count back at 0.
    EXPECT_EQ(t.Printer().totals.shiftReceipts, 0);
    ASSERT_TRUE(d.CashierLogOut()) << t.Error();
    EXPECT_TRUE(t.Printer().login.cashier.empty());
}

// A named item discount, 10 % off the subtotal, a bottle deposit taken and a crate returned,
// then cash, card and voucher with change: A 8.10, B 3.60, due 11.70 + 1 - 3.
void TransactionWithFormsAndDeposits(DocumentOnPrinter& t) {
    auto& d = *t.driver;
    ASSERT_TRUE(d.OpenReceipt()) << t.Error();
    ASSERT_TRUE(
        d.ReceiptItemEx2("Ser", "A", Cy("10"), 1, "szt", Cy("10"), Cy("1"), 1, 0, "Promocja"))
        << t.Error();
    ASSERT_TRUE(d.ReceiptItem("Sok", "B", Cy("4"), 1, "szt", Cy("4"), {}, 0)) << t.Error();
    ASSERT_TRUE(d.SetSubtotalDiscount(13, 0, 10, 0, "")) << t.Error();
    ASSERT_TRUE(d.DepositItem(ofpdtDepositIn, "Butelka", Cy("0.5"), 2, "szt", Cy("1")))
        << t.Error();
    auto summary = makeRef<ITarqFPReceiptSummary>();
    summary->Amounts->Add(ofpatTotal, "", Cy("11.7"), "");
    summary->Amounts->Add(ofpatCash, "", Cy("5"), "");
    summary->Amounts->Add(ofpatCard, "Visa", Cy("5"), "");
    summary->Amounts->Add(ofpatVoucher, "Bon", Cy("2"), "");
    summary->Amounts->Add(ofpatRest, "", Cy("2.3"), "");
    summary->Deposits->Add(ofpdtDepositOut, Cy("3"), 1, "szt", "Skrzynka", "");
    // Change that does not add up is refused and the receipt stays open.
    summary->Amounts->Items(4)->Value = Cy("2");
    EXPECT_FALSE(d.CloseReceiptEx2(summary.get()));
    EXPECT_EQ(d.LastNativeError(), 26);
    EXPECT_TRUE(t.Printer().receipt.open.has_value());
    summary->Amounts->Items(4)->Value = Cy("2.3");
    // The change is set back to 2.30, the figure that adds up, and the same summary now closes the
    // receipt.
    ASSERT_TRUE(d.CloseReceiptEx2(summary.get())) << t.Error();

    const auto printer = t.Printer();
    EXPECT_EQ(printer.totals.daily[0], Cy("8.1"));
    EXPECT_EQ(printer.totals.daily[1], Cy("3.6"));
    // The 5 in cash less the 2.30 change leaves 2.70 in the cash total.
    EXPECT_EQ(printer.totals.cash, Cy("2.7"));
    for (const char* text : {"Promocja", "RABAT", "Visa", "Bon", "KAUCJA Skrzynka", "RESZTA"})
        EXPECT_TRUE(t.Printed(text)) << text;
}

// The application names another cashier for one cash payment; the printer prints that one.
void ShiftWithLoginOverride(DocumentOnPrinter& t) {
    auto& d = *t.driver;
    ASSERT_TRUE(d.CashierLogIn("Anna", "K1")) << t.Error();
    // The override applies to the next document only: the cash payment prints Ewa, and
    // RestoreLoginInfo brings Anna back.
    ASSERT_TRUE(d.ChangeLoginInfo("Ewa", "K1"));
    ASSERT_TRUE(d.CashPaid(Cy("50"), 0)) << t.Error();
    EXPECT_TRUE(t.Printed("KASJER Ewa"));
    ASSERT_TRUE(d.RestoreLoginInfo());
    ASSERT_TRUE(d.CashPaid(Cy("20"), 1)) << t.Error();
    // A second argument of 0 then 1 gives 50 − 20 = 30 in the cash total.
    EXPECT_EQ(t.Printer().totals.cash, Cy("30"));

    auto report = makeRef<ITarqFPCashierReport>();
    report->Shift = "Popoludnie";
    report->Amounts->Add(ofpatCash, "", Cy("30"), "");
    report->Amounts->Add(ofpatCard, "Visa", Cy("0"), "");
    report->Deposits->Add(ofpdtDepositIn, Cy("1"), 1, "", "Butelka", "");
    ASSERT_TRUE(d.CashierShiftReportEx(report.get())) << t.Error();
    EXPECT_TRUE(t.Printed("Popoludnie"));
    ASSERT_TRUE(d.CashierLogOut()) << t.Error();
}

void NonFiscalPrintout(DocumentOnPrinter& t) {
    auto& d = *t.driver;
    ASSERT_TRUE(d.OpenNonFiscalPrintout(7, 1)) << t.Error();
    // While the non-fiscal printout is open, the printer refuses a receipt.
    EXPECT_FALSE(d.OpenReceipt());
    ASSERT_TRUE(d.NonFiscalPrintoutItem(7, 3, List({"Zamowienie", "12"}).get())) << t.Error();
    ASSERT_TRUE(d.CloseNonFiscalPrintout(7, Variant("SN-1"), List({"a", "b", "c", "d"}).get()))
        << t.Error();
    EXPECT_TRUE(t.Printed("Zamowienie 12"));
    EXPECT_TRUE(t.Printed("SN-1"));
    EXPECT_FALSE(t.Printer().nonFiscal.open.has_value());
    // Nothing is open now: the printer refuses a line.
    EXPECT_FALSE(d.NonFiscalPrintoutItem(7, 3, List({"x"}).get()));
    EXPECT_EQ(d.LastNativeError(), 82);
}

// The rate change of the fixture, a receipt, a cancelled one and the daily report, read back
// from the first record to the end of data.
void DailyReportReadBack(DocumentOnPrinter& t) {
    auto& d = *t.driver;
    ASSERT_TRUE(d.OpenReceipt()) << t.Error();
    ASSERT_TRUE(d.ReceiptItem("Kawa", "A", Cy("5"), 1, "szt", Cy("5"), {}, 0)) << t.Error();
    ASSERT_TRUE(d.CloseReceipt(Cy("5"), Cy("5"), {}, 0)) << t.Error();
    ASSERT_TRUE(d.OpenReceipt()) << t.Error();
    ASSERT_TRUE(d.ReceiptItem("Herbata", "B", Cy("2"), 1, "szt", Cy("2"), {}, 0)) << t.Error();
    ASSERT_TRUE(d.AbortReceipt()) << t.Error();
    ASSERT_TRUE(d.DailyReport()) << t.Error();

    auto record = makeRef<ITarqFPFiscalMemoryRecord>();
    // Mode 1 with Variant(1) starts at record number 1; the later call with mode 0 starts at a
    // date.
    ASSERT_TRUE(d.FMReadFirst(record.get(), 1, Variant(1))) << t.Error();
    EXPECT_EQ(record->RecordType, ofmrtPTUChange);
    ASSERT_GE(record->Amounts->Count(), 1);
    EXPECT_EQ(record->Amounts->Items(0)->Value, Cy("23"));
    ASSERT_TRUE(d.FMReadNext(record.get())) << t.Error();
    EXPECT_EQ(record->RecordType, ofmrtDailyReport);
    EXPECT_EQ(record->ReceiptCount, 1);
    EXPECT_EQ(record->CancelledReceiptCount, 1);
    // The cancelled Herbata receipt of 2 comes first, before the rate totals.
    EXPECT_EQ(record->Amounts->Items(0)->Value, Cy("2"));  // cancelled total
    EXPECT_EQ(record->Amounts->Items(1)->Value, Cy("5"));  // receipts total A
    EXPECT_FALSE(d.FMEndOfData());
    // A read past the daily report sets end of data.
    ASSERT_TRUE(d.FMReadNext(record.get())) << t.Error();
    EXPECT_TRUE(d.FMEndOfData());

    // By date: the day's first record again.
    ASSERT_TRUE(d.FMReadFirst(record.get(), 0, Variant(Date{test::Date(2024, 3, 7)}))) << t.Error();
    EXPECT_EQ(record->RecordType, ofmrtPTUChange);
}

// The discounted receipt runs on three models and every other document on one; only the last
// document starts fiscalised.
const Document kDocuments[] = {
    {"ItemAndCloseDiscounts", "DRUVEX PL 2.0", false, DiscountedReceipt},
    {"ItemAndCloseDiscounts", "DRUVEX PL 3.0", false, DiscountedReceipt},
    {"ItemAndCloseDiscounts", "TALVO PL 1.0", false, DiscountedReceipt},
    {"CashierReceiptWithForms", "DRUVEX PL 3.0", false, CashierReceiptWithForms},
    {"TransactionWithFormsAndDeposits", "TALVO PL 1.0", false, TransactionWithFormsAndDeposits},
    {"ShiftWithLoginOverride", "TALVO PL 1.0", false, ShiftWithLoginOverride},
    {"NonFiscalPrintout", "TALVO PL 1.0", false, NonFiscalPrintout},
    {"DailyReportReadBack", "TALVO PL 1.0", true, DailyReportReadBack},
};

TEST_P(DocumentOnPrinter, PrintsWhole) {
    GetParam().run(*this);
}

std::string Name(const ::testing::TestParamInfo<Document>& info) {
    // Joins name and model and turns every non-alphanumeric character into '_', since gtest
    // accepts only such parameter names: "DRUVEX PL 2.0" becomes
    // "ItemAndCloseDiscounts_DRUVEX_PL_2_0".
    std::string name = std::string(info.param.name) + "_" + info.param.model;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Shown by the test lists in place of the parameter's bytes.
void PrintTo(const Document& param, std::ostream* os) {
    *os << Name(::testing::TestParamInfo<Document>(param, 0));
}

// Each entry of kDocuments becomes one test of PrintsWhole, named by Name.
INSTANTIATE_TEST_SUITE_P(Models, DocumentOnPrinter, ::testing::ValuesIn(kDocuments), Name);

}  // namespace
}  // namespace tarq
