// Whole documents on each driver against the virtual printer playing the same model.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "driverlib/drivers/druvex_ro_printer.h"
#include "driverlib/drivers/druvex_ve_printer.h"
#include "driverlib/drivers/printer_drivers.h"
#include "driverlib/link/comm_trace.h"
#include "platform/codepage.h"
#include "tests/drivers/printer_line.h"
#include "tests/support/driver_fixtures.h"
#include "tools/fpsim/model_registry.h"

namespace tarq {
namespace {

using fpsim::PrinterEngine;
using fpsim::PrinterState;
using test::Date;

Currency Cy(const char* text) {
    return Currency::parse(text);
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct Model {
    std::string driverName;
    const fpsim::PrinterModel* printerModel;
    bool envelopes;
    test::LineKind line;
};

// Every registered driver whose model the virtual printer plays: plain and enveloped over the
// serial path, and plain in memory.
std::vector<Model> PlayedModels() {
    std::vector<Model> models;
    for (const auto& name : PrinterDrivers().Names()) {
        const auto* printer = fpsim::findModel(name);
        if (!printer) continue;
        models.push_back({name, printer, false, test::LineKind::Serial});
        models.push_back({name, printer, true, test::LineKind::Serial});
        models.push_back({name, printer, false, test::LineKind::Memory});
    }
    return models;
}

std::string Name(const ::testing::TestParamInfo<Model>& info) {
    std::string name = info.param.driverName;
    if (info.param.envelopes) name += "_enveloped";
    name += info.param.line == test::LineKind::Serial ? "_serial" : "_memory";
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Shown by the test lists in place of the parameter's bytes.
void PrintTo(const Model& param, std::ostream* os) {
    *os << Name(::testing::TestParamInfo<Model>(param, 0));
}

class DriverOnVirtualPrinter : public ::testing::TestWithParam<Model> {
protected:
    DriverOnVirtualPrinter() : line(GetParam().line, *GetParam().printerModel) {
        driver = test::CreateOnChannel(PrinterDrivers(), GetParam().driverName, line.TakeChannel());
        driver->SetHuginSveda(GetParam().envelopes);
        driver->SetTimeout(300);
        EXPECT_TRUE(driver->Open());
        EXPECT_TRUE(driver->ProgramTaxRatesEx(test::ThreeTaxRates(), nullptr, nullptr)) << Error();
    }

    std::string Error() { return driver->GetLastErrorMessage(); }
    // A model without the plain open opens its sale receipts with OpenReceiptEx.
    bool OpenReceipt() {
        return driver->OpenReceipt() ||
               (driver->LastError() == ofpeFeatureNotSupported && driver->OpenReceiptEx(0, 0, 0));
    }
    PrinterState Printer() {
        return line.printer.withPrinter([](PrinterEngine& p) { return p.state(); });
    }
    // Bread 2 x 2.50 (A), milk 3.20 (B), one bread taken back: A 2.50, B 3.20.
    void SellItems() {
        ASSERT_TRUE(driver->ReceiptItem("Bread", "A", Cy("2.5"), 2, "szt", Cy("5"), {}, 0))
            << Error();
        ASSERT_TRUE(driver->ReceiptItem("Milk", "B", Cy("3.2"), 1, "l", Cy("3.2"), {}, 0))
            << Error();
        ASSERT_TRUE(driver->ReceiptItem("Bread", "A", Cy("2.5"), -1, "szt", Cy("2.5"), {}, 0))
            << Error();
    }

    test::FixedLocale locale;
    test::PrinterLine line;
    std::unique_ptr<TTarqFiscalPrinterDM> driver;
};

TEST_P(DriverOnVirtualPrinter, WholeReceiptAndDailyReport) {
    ASSERT_TRUE(driver->ProgramHeader("SHOP\nMAIN STREET 1", 0, 0)) << Error();
    driver->SectionPut(TextSection::Footer, 0, "Thank you");
    ASSERT_TRUE(OpenReceipt()) << Error();
    EXPECT_TRUE(Printer().receipt.open.has_value());
    SellItems();
    // 10 % off each rate: A 2.25, B 2.88.
    ASSERT_TRUE(driver->CloseReceipt(Cy("5.13"), Cy("10"), Cy("10"), 0)) << Error();
    EXPECT_FALSE(Printer().receipt.open.has_value());

    ASSERT_TRUE(driver->RefreshPrinterInfo()) << Error();
    EXPECT_EQ(driver->PrnSaleTotals().Totals[0], Cy("2.25"));
    EXPECT_EQ(driver->PrnSaleTotals().Totals[1], Cy("2.88"));
    EXPECT_EQ(driver->PrnSaleTotals().TotalCash, Cy("5.13"));
    EXPECT_EQ(driver->PrnTaxRates().TAXRates[0], 23);
    EXPECT_EQ(driver->PrnTaxRates().TAXRatesUsed, 3);
    EXPECT_EQ(driver->ReceiptCount(), 1);
    EXPECT_TRUE(driver->LastCmdOK());

    // The printer keeps counting receipts across the report: the cleared totals tell the day
    // is closed, and the report is printed once.
    ASSERT_TRUE(driver->DailyReport()) << Error();
    ASSERT_TRUE(driver->RefreshPrinterInfo()) << Error();
    EXPECT_EQ(driver->PrnSaleTotals().Totals[0], Currency());
    EXPECT_EQ(driver->ReceiptCount(), 1);
    const std::string roll = line.printer.roll();
    EXPECT_NE(roll.find("Bread"), std::string::npos);
    EXPECT_NE(roll.find("Thank you"), std::string::npos);
    EXPECT_EQ(Occurrences(roll, "RAPORT DOBOWY") - Occurrences(roll, "RAPORT DOBOWY NR"), 1u)
        << roll;
}

// A second open over this driver's own healthy receipt is refused by the printer and changes
// nothing: no item of it is cancelled, however often it is tried.
TEST_P(DriverOnVirtualPrinter, SecondOpenLeavesAHealthyReceiptAsItIs) {
    ASSERT_TRUE(OpenReceipt()) << Error();
    ASSERT_TRUE(driver->ReceiptItem("Bread", "A", Cy("2.5"), 2, "szt", Cy("5"), {}, 0)) << Error();
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(OpenReceipt());
        EXPECT_FALSE(driver->LastCmdOK());
        EXPECT_NE(driver->LastNativeError(), 0);
        EXPECT_TRUE(Printer().receipt.open.has_value());
    }
    ASSERT_TRUE(driver->CloseReceipt(Cy("5"), Cy("5"), {}, 0)) << Error();
    const std::string roll = line.printer.roll();
    EXPECT_EQ(Occurrences(roll, "Bread"), 1u) << roll;
    EXPECT_EQ(Occurrences(roll, "PARAGON ANULOWANY"), 0u) << roll;
}

// A receipt a failed call left open is aborted before the next one opens, and the trace says so.
TEST_P(DriverOnVirtualPrinter, OpenAbortsAReceiptAFailureLeftOpenAndTracesIt) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("tarq-abort-trace-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    driver->SetLogFolderName(folder.string());
    driver->SetLogTransmission(true);
    ASSERT_TRUE(OpenReceipt()) << Error();
    ASSERT_TRUE(driver->ReceiptItem("Bread", "A", Cy("2.5"), 2, "szt", Cy("5"), {}, 0)) << Error();
    // Rate D is not in use: the printer refuses the item.
    EXPECT_FALSE(driver->ReceiptItem("Tea", "D", Cy("1"), 1, "", Cy("1"), {}, 0));
    ASSERT_TRUE(OpenReceipt()) << Error();
    driver->SetLogTransmission(false);
    EXPECT_TRUE(Printer().receipt.open.has_value());
    EXPECT_EQ(Occurrences(line.printer.roll(), "PARAGON ANULOWANY"), 1u) << line.printer.roll();
    std::ifstream file(folder / TCommTrace::FileName());
    std::stringstream trace;
    trace << file.rdbuf();
    std::filesystem::remove_all(folder);
    EXPECT_NE(trace.str().find("AbortReceipt: a receipt a failure left open"), std::string::npos)
        << trace.str();
}

// The version names the model, in its device field or in its version: the line width follows.
TEST_P(DriverOnVirtualPrinter, LineWidthFoundFromTheVersion) {
    std::string device, version;
    if (!driver->ReadVersion(device, version)) {
        EXPECT_EQ(driver->LastError(), ofpeFeatureNotSupported);
        return;
    }
    EXPECT_GT(driver->LineCharCount(), 0) << device << "/" << version;
}

TEST_P(DriverOnVirtualPrinter, ReportsClockAndCash) {
    ASSERT_TRUE(driver->ProgramClock(Date(2024, 3, 7, 12, 30))) << Error();
    double clock = 0;
    ASSERT_TRUE(driver->ReadClock(clock)) << Error();
    const DateTime read = fromAutomationDate(clock);
    EXPECT_EQ((DateTime{read.year, read.month, read.day, read.hour, read.minute}),
              (DateTime{2024, 3, 7, 12, 30}));
    ASSERT_TRUE(driver->CashPaid(Cy("100"), 0)) << Error();
    ASSERT_TRUE(driver->CashBalanceReport()) << Error();
    ASSERT_TRUE(driver->CashierShiftReport("Morning", "Anna")) << Error();
    ASSERT_TRUE(driver->PeriodicalReport(Date(2024, 3, 7), Date(2024, 3, 1), 0)) << Error();
    EXPECT_EQ(Printer().totals.cash, Cy("100"));
}

TEST_P(DriverOnVirtualPrinter, RefusedCommandBringsThePrintersOwnError) {
    ASSERT_TRUE(OpenReceipt()) << Error();
    // Rate D is not in use: the printer refuses the tax letter.
    EXPECT_FALSE(driver->ReceiptItem("Tea", "D", Cy("1"), 1, "", Cy("1"), {}, 0));
    EXPECT_FALSE(driver->LastCmdOK());
    EXPECT_EQ(driver->LastNativeError(), 18);
    // In the model's own language: English for the DRUVEX models, Polish for the later ones.
    const auto message = driver->GetNativeErrorMessage();
    EXPECT_TRUE(message == "Invalid tax rate symbol (18)" ||
                message == utf8ToSystem("Nieprawidłowa stawka PTU towaru (18)"))
        << message;
    // Enveloped DRUVEX printers are checked through the full status, which brings no mapping.
    const bool fullStatusCheck =
        GetParam().envelopes && GetParam().driverName.starts_with("DRUVEX");
    EXPECT_EQ(driver->LastError(), fullStatusCheck ? ofpeCommandError : ofpeDataError);
    EXPECT_TRUE(driver->AbortReceipt()) << Error();
}

TEST_P(DriverOnVirtualPrinter, SilenceAndClosedPort) {
    line.printer.faults().setSilent(true);
    EXPECT_FALSE(driver->DailyReport());
    EXPECT_EQ(driver->LastError(), ofpeCommunicationTimeout);
    line.printer.faults().setSilent(false);

    driver->Close();
    EXPECT_FALSE(driver->DailyReport());
    EXPECT_EQ(driver->GetLastErrorMessage(), "Unknown error code (16)");
}

INSTANTIATE_TEST_SUITE_P(Models, DriverOnVirtualPrinter, ::testing::ValuesIn(PlayedModels()), Name);

// What only one export model does.

class ExportOnVirtualPrinter : public ::testing::Test {
protected:
    test::FixedLocale locale;
};

TEST_F(ExportOnVirtualPrinter, VeReturnReceiptFillsReturnTotals) {
    test::PrinterLine line(test::LineKind::Memory, fpsim::model("DRUVEX VE 1.0"));
    TTarqDruvexVEPrinterDM driver(line.TakeChannel());
    TarqFPTaxRates rates;
    rates.TAXRatesUsed = 2;
    rates.TAXRates = {23, 8};
    ASSERT_TRUE(driver.ProgramTaxRatesEx(rates, nullptr, nullptr));
    driver.SectionPut(TextSection::Header, 0, "SHOP");
    driver.SectionPut(TextSection::Header, 1, "RETURN");
    ASSERT_TRUE(driver.OpenReceiptEx(1, 0, 0)) << driver.GetLastErrorMessage();
    ASSERT_TRUE(driver.ReceiptItem("Cup", "A", Cy("4"), 1, "", Cy("4"), {}, 0));
    ASSERT_TRUE(driver.CloseReceipt(Cy("4"), Cy("4"), {}, 0)) << driver.GetLastErrorMessage();
    ASSERT_TRUE(driver.RefreshPrinterInfo()) << driver.GetLastErrorMessage();
    EXPECT_EQ(driver.PrnReturnTotals().Totals[0], Cy("4"));
    EXPECT_EQ(driver.PrnSaleTotals().Totals[0], Currency());
    ASSERT_TRUE(driver.ProgramIDNo("VE123", 1, 0, ""));
    ASSERT_TRUE(driver.RefreshPrinterInfo());
    EXPECT_EQ(driver.PrinterIDNo(), "VE123");
    EXPECT_NE(line.printer.roll().find("RETURN"), std::string::npos);
}

TEST_F(ExportOnVirtualPrinter, RoClosesWithTwoFootersAndTakesItsNumberBehindText) {
    test::PrinterLine line(test::LineKind::Memory, fpsim::model("XT9k RO 1.0"));
    TTarqDruvexROPrinterDM driver(line.TakeChannel());
    TarqFPTaxRates rates;
    rates.TAXRatesUsed = 1;
    rates.TAXRates = {19};
    ASSERT_TRUE(driver.ProgramTaxRatesEx(rates, nullptr, nullptr));
    driver.SectionPut(TextSection::Footer, 0, "Multumim");
    driver.SectionPut(TextSection::Footer, 1, "La revedere");
    ASSERT_TRUE(driver.OpenReceipt());
    ASSERT_TRUE(driver.ReceiptItem("Paine", "A", Cy("3"), 1, "", Cy("3"), {}, 0));
    ASSERT_TRUE(driver.CloseReceipt(Cy("3"), Cy("5"), {}, 0)) << driver.GetLastErrorMessage();
    EXPECT_NE(line.printer.roll().find("La revedere"), std::string::npos);
    ASSERT_TRUE(driver.ProgramIDNo("RO42", 0, 0, "Fiscal code")) << driver.GetLastErrorMessage();
    ASSERT_TRUE(driver.RefreshPrinterInfo());
    EXPECT_EQ(driver.PrinterIDNo(), "RO42");
}

}  // namespace
}  // namespace tarq
