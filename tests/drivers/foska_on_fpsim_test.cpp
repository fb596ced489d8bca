// The FOSKA drivers through the real serial path against the virtual printer playing them: the
// electronic copy read back from a folder standing for the card, an invoice on the roll and the
// article database.
#include <gtest/gtest.h>

#include "driverlib/drivers/foska_sq_printer.h"
#include "driverlib/drivers/printer_drivers.h"
#include "driverlib/objects/invoice_parameters.h"
#include "driverlib/objects/plu.h"
#include "driverlib/objects/sd_id_file.h"
#include "driverlib/objects/variant_list.h"
#include "platform/codepage.h"
#include "tests/drivers/printer_line.h"
#include "tests/support/driver_fixtures.h"
#include "tests/support/temp_file_fixture.h"
#include "tools/fpsim/model_registry.h"

namespace tarq {
namespace {

using test::Date;

// Each test gets a "FOSKA E SQ 1.0" driver, opened over a serial line to a virtual printer of the
// same model. That printer serves its electronic copy from the fixture's temporary folder.
class FoskaOnVirtualPrinter : public test::TempFileTest {
protected:
    void SetUp() override {
        // Sets up dir_, which the next line hands to the printer as its card folder. WriteCardFile
        // writes into the same folder, so what a test writes there is what the driver reads back.
        MakeFolderFor("id.txt");
        line.printer.withPrinter([&](fpsim::PrinterEngine& p) { p.state().ecopy.folder = dir_; });
        // The registry returns the base driver type. If it built anything other than the SQ
        // driver, the dynamic_cast yields null and the assertion below stops the test.
        auto created =
            test::CreateOnChannel(PrinterDrivers(), "FOSKA E SQ 1.0", line.TakeChannel());
        driver.reset(dynamic_cast<TTarqDruvexSQPrinterDM*>(created.release()));
        ASSERT_TRUE(driver);
        driver->SetTimeout(500);
        ASSERT_TRUE(driver->Open());
    }
    // Binary mode keeps "\r\n" and bytes above 0x7F exactly as given. The temporary stream closes
    // at the end of the statement, so the file is complete before the driver reads it.
    void WriteCardFile(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // Used as the extra message on assertions, so a failing driver call shows its own error text.
    std::string Error() { return driver->GetLastErrorMessage(); }

    test::FixedLocale locale;
    // Declared before driver, so it is built first and destroyed last: the driver always goes away
    // while its line and printer still exist.
    test::PrinterLine line{test::LineKind::Serial, fpsim::model("FOSKA E SQ 1.0")};
    std::unique_ptr<TTarqDruvexSQPrinterDM> driver;
};

TEST_F(FoskaOnVirtualPrinter, WholeFileReadBackEqualsTheFileServed) {
    // Lines with the bytes the encodings must carry: the escape byte, "\", ESC and a Polish letter.
    std::string file;
    // Each of the 120 lines carries the escape byte 0x86, a backslash, ESC and 0xB9. The 0 to 6
    // stars from i % 7 make the line lengths differ.
    for (int i = 0; i < 120; ++i)
        file +=
            "Linia " + std::to_string(i) + " \x86 \\ \x1b \xb9 " + std::string(i % 7, '*') + "\r\n";
    // The last line has no "\r\n", so the file does not end in a line break.
    file += "bez końca";
    WriteCardFile("dzien.txt", file);
    auto lines = makeRef<ITarqFPVariantList>();
    ASSERT_TRUE(driver->SDReadFile("dzien.txt", lines.get())) << Error();
    std::string back;
    // Each value read back is converted from UTF-8 to the system code page and given "\r\n". The
    // resize then drops the final pair, because the original file has none at its end.
    for (const auto& value : lines->values())
        back += utf8ToSystem(value.toString()) + "\r\n";
    back.resize(back.size() - 2);
    EXPECT_EQ(back, file);
    EXPECT_TRUE(driver->SDEndOfFile());
    int packets = 0;
    // The index is that of the last packet read (three packets give 2 in the fake-line test), so a
    // value above 2 means at least four packets.
    driver->SDPacketIndex(packets);
    EXPECT_GT(packets, 2);  // several packets, in both encodings

    // A name that would leave the card folder is refused.
    EXPECT_FALSE(driver->SDReadFile("../id.txt", lines.get()));
}

// Every key the identification file knows, each with a distinct value, so a key mapped to the
// wrong property shows up as a mismatch.
TEST_F(FoskaOnVirtualPrinter, IdentificationFileSetsEveryProperty) {
    const std::string id =
        "Plik: id.txt\nZawartość pliku: identyfikacja\nWersja pliku: 1.2\n"
        "Typ urządzenia: drukarka\nRozmiar linii: 40\nUrządzenie: FOSKA E 2.01\n"
        "Nr unikatowy: ABC12345678\nWersja Kopii E: 3\nNośnik Kopii E: SD\n"
        "Plik utworzono: 01-02-2024 10:20\nEtykieta karty: KARTA1\n"
        "Data otwarcia: 02-02-2024 08:00\nData raportu od: 03-02-2024 21:00\n"
        "Data raportu do: 04-02-2024 21:01\nNr raportu od: 1\nNr raportu do: 2\n"
        "Data wydruku od: 05-02-2024 09:00\nData wydruku do: 06-02-2024 09:01\n"
        "Nr wydruku od: 3\nNr wydruku do: 4\nData paragon od: 07-02-2024 10:00\n"
        "Data paragon do: 08-02-2024 10:01\nNr paragon od: 5\nNr paragon do: 6\n"
        "Data faktury od: 09-02-2024 11:00\nData faktury do: 10-02-2024 11:01\n"
        "Nr faktury od: 7\nNr faktury do: 8\nSUMY A: 10.50 10.5\nSUMY GFV: 1 2\n"
        "Data zamknięcia nośnika: 11-02-2024 12:00\nRozmiar nagłówka pliku: 256\n";
    // The keys hold Polish letters, so the file goes onto the card in the system code page, as the
    // printer would write it.
    WriteCardFile("id.txt", utf8ToSystem(id));
    auto file = makeRef<ITarqFPSDIDFile>();
    ASSERT_TRUE(driver->SDReadIDFile(file.get())) << Error();
    const auto& f = *file;
    // Properties are compared in groups of the same type, so one failure shows every field of the
    // group at once.
    EXPECT_EQ((std::vector<std::string>{f.FileName, f.FileContents, f.FileVersion, f.DeviceType,
                                        f.DeviceVersion, f.DeviceUniqueID, f.ECopyVersion,
                                        f.ECopyStorageMedium, f.CardLabel}),
              (std::vector<std::string>{"id.txt", "identyfikacja", "1.2", "drukarka",
                                        "FOSKA E 2.01", "ABC12345678", "3", "SD", "KARTA1"}));
    EXPECT_EQ((std::vector<int>{f.PrintoutLineCharCount, f.FirstReportNumber, f.LastReportNumber,
                                f.FirstPrintoutNumber, f.LastPrintoutNumber, f.FirstReceiptNumber,
                                f.LastReceiptNumber, f.FirstInvoiceNumber, f.LastInvoiceNumber,
                                f.FileHeaderSize}),
              (std::vector<int>{40, 1, 2, 3, 4, 5, 6, 7, 8, 256}));
    // Times are compared as the day counts test::Date produces, with the time of day included.
    EXPECT_EQ((std::vector<double>{
                  f.FileCreationTime.days, f.StorageMediumOpenTime.days, f.FirstReportDate.days,
                  f.LastReportDate.days, f.FirstPrintoutDate.days, f.LastPrintoutDate.days,
                  f.FirstReceiptDate.days, f.LastReceiptDate.days, f.FirstInvoiceDate.days,
                  f.LastInvoiceDate.days, f.StorageMediumCloseTime.days}),
              (std::vector<double>{
                  Date(2024, 2, 1, 10, 20), Date(2024, 2, 2, 8, 0), Date(2024, 2, 3, 21, 0),
                  Date(2024, 2, 4, 21, 1), Date(2024, 2, 5, 9, 0), Date(2024, 2, 6, 9, 1),
                  Date(2024, 2, 7, 10, 0), Date(2024, 2, 8, 10, 1), Date(2024, 2, 9, 11, 0),
                  Date(2024, 2, 10, 11, 1), Date(2024, 2, 11, 12, 0)}));
    // "SUMY A: 10.50 10.5" gives the printer total first and the report total second. 10.50 and
    // 10.5 parse to the same currency, and "SUMY GFV: 1 2" fills the two G invoice totals the same
    // way.
    EXPECT_EQ(f.Totals->FindByName("Printer Total A")->Value, Currency::parse("10.5"));
    EXPECT_EQ(f.Totals->FindByName("Report Total A")->Value, Currency::parse("10.5"));
    EXPECT_EQ(f.Totals->FindByName("Printer Invoice Total G")->Value, Currency::parse("1"));
    EXPECT_EQ(f.Totals->FindByName("Report Invoice Total G")->Value, Currency::parse("2"));
}

TEST_F(FoskaOnVirtualPrinter, WholeInvoiceOnTheRoll) {
    auto open = makeRef<ITarqFPInvoiceOpenParameters>();
    open->InvoiceNumber = "FV 7/2024";
    open->BuyerData->Add(Variant("Hurtownia Zbożowa"));
    open->BuyerTaxPayerID = "1234567890";
    open->PaymentForm = "gotówka";
    // The sale date is built from the day count test::Date produces for 2024-03-07.
    open->SaleDate = tarq::Date{Date(2024, 3, 7)};
    ASSERT_TRUE(driver->InvoiceOpen(open.get())) << Error();
    auto item = makeRef<ITarqFPInvoiceItem>();
    item->Name = "Mąka";
    item->Description = "typ 650";
    item->Quantity = 2;
    item->QuantityUnit = "kg";
    item->TaxRate = "A";
    item->Price = 3.5;
    item->Value = 7;
    ASSERT_TRUE(driver->InvoicePrintItem(item.get())) << Error();
    // InvoiceOpen leaves the line number at 1 (see the fake-line invoice test), so one item moves
    // it to 2.
    EXPECT_EQ(driver->InvoiceLineNumber(), 2);
    auto close = makeRef<ITarqFPInvoiceCloseParameters>();
    close->Cashier = "Anna";
    // The total matches the single item's value of 7. Cash of 10 is above it.
    close->Total = 7;
    close->Cash = 10;
    close->FooterLines->Add(Variant("Dziękujemy"));
    ASSERT_TRUE(driver->InvoiceClose(close.get())) << Error();
    const std::string roll = line.printer.roll();
    // Each text is searched for on its own, so only presence on the roll is checked, not order.
    // The sale date line shows the format the printer prints.
    for (const char* text : {"FAKTURA VAT FV 7/2024", "Hurtownia Zbożowa", "gotówka", "Mąka",
                             "typ 650", "Data sprzedaży: 2024-03-07", "Dziękujemy", "Anna"})
        EXPECT_NE(roll.find(text), std::string::npos) << text << "\n" << roll;
}

TEST_F(FoskaOnVirtualPrinter, ArticlesInsertedReadBackAndDeleted) {
    // Indexes 3, 5 and 9 leave gaps, so the read-back shows that empty indexes are skipped.
    const struct {
        int index;
        const char* name;
        const char* tax;
        double price;
    } articles[] = {{3, "Chleb żytni", "A", 4.2}, {5, "Mleko", "B", 3.1}, {9, "Ser", "A", 19.99}};
    // One PLU object is reused: every field an insert needs is set again on each pass.
    auto plu = makeRef<ITarqFPPLU>();
    for (const auto& a : articles) {
        plu->Index = a.index;
        plu->Name = a.name;
        plu->Tax = a.tax;
        plu->Price = a.price;
        ASSERT_TRUE(driver->PLUInsert(plu.get())) << Error();
    }
    // Reads the range 1 to 100 until PLUEndOfData. The read that sets end of data adds nothing, so
    // the list holds only stored articles. Prices are not compared.
    const auto readAll = [&] {
        std::vector<std::string> read;
        EXPECT_TRUE(driver->PLUReadFirst(1, 100, plu.get())) << Error();
        while (!driver->PLUEndOfData()) {
            read.push_back(std::to_string(plu->Index) + " " + plu->Name + " " + plu->Tax);
            EXPECT_TRUE(driver->PLUReadNext(plu.get())) << Error();
        }
        return read;
    };
    EXPECT_EQ(readAll(), (std::vector<std::string>{"3 Chleb żytni A", "5 Mleko B", "9 Ser A"}));
    // Deletes the range 4 to 5. There is no article at 4, so only "Mleko" at 5 goes.
    ASSERT_TRUE(driver->PLUDelete(4, 5)) << Error();
    EXPECT_EQ(readAll(), (std::vector<std::string>{"3 Chleb żytni A", "9 Ser A"}));
    int total = 0, current = 0, precision = 0;
    // current counts the stored articles: three inserted minus one deleted gives 2.
    ASSERT_TRUE(driver->ReadPLUDBInfo(total, current, precision)) << Error();
    EXPECT_EQ(current, 2);
    ASSERT_TRUE(driver->PLUPrint(1, 100)) << Error();
    EXPECT_NE(line.printer.roll().find("Chleb żytni"), std::string::npos);
}

}  // namespace
}  // namespace tarq
