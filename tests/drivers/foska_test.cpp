/*
 * Tests the FOSKA drivers on a fake line that answers each request payload with scripted reply
 * frames, plus parsing tests for electronic copy packets and identification file lines that need
 * no driver. Verified and Packet build reply frames with a correct check code, and Answer maps
 * each payload the driver sends to a queue of replies. Each repeat of a payload takes the next
 * reply from its queue. Tests check either the commands the driver sent, through
 * printer->Commands() and LastCommand(), or what the driver made of the replies.
 */
#include <gtest/gtest.h>

#include <map>

#include "comm/ecopy_codec.h"
#include "comm/frame_codec.h"
#include "driverlib/drivers/foska_replies.h"
#include "driverlib/drivers/foska_sq_printer.h"
#include "driverlib/objects/amount.h"
#include "driverlib/objects/fiscal_memory_record.h"
#include "driverlib/objects/invoice_parameters.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/plu.h"
#include "driverlib/objects/receipt_item.h"
#include "driverlib/objects/sd_id_file.h"
#include "driverlib/objects/variant_list.h"
#include "tests/support/driver_fixtures.h"

namespace tarq {
namespace {

using test::Date;
using test::DriverOnFakeLine;

// A reply frame carrying its own check code.
std::string Verified(const std::string& body) {
    // The frame is ESC 'P', the body, the body's check code, then ESC '\'. Any change to the body
    // without a new check code makes the frame fail its check.
    return "\x1bP" + body + wire::checkCode(body) + "\x1b\\";
}

// The body is "@EP" index "/" status "/" file CR, then encoding "/" length "/" data CR. The length
// counts the data as sent. For example, "410A42" has length 6.
std::string Packet(int index, int status, const std::string& file, const std::string& encoding,
                   const std::string& data) {
    return Verified("@EP" + std::to_string(index) + "/" + std::to_string(status) + "/" + file +
                    "\r" + encoding + "/" + std::to_string(data.size()) + "/" + data + "\r");
}

// this-> is needed on the DriverOnFakeLine members because that base depends on the template
// parameter.
template <class D>
class OnFakeLine : public ::testing::Test, public DriverOnFakeLine<D> {
protected:
    // Replies by payload; each payload answered from its queue in turn.
    void Answer(std::map<std::string, std::vector<std::string>> replies) {
        replies_ = std::move(replies);
        this->printer->answer = [this](const std::string& payload) {
            // A payload with no entry gets an empty queue from operator[] and an empty answer. The
            // same happens once its queue runs out.
            auto& queue = replies_[payload];
            if (queue.empty()) return std::string();
            auto reply = queue.front();
            // Removing the front means the next identical request gets the next scripted reply.
            queue.erase(queue.begin());
            return reply;
        };
    }
    std::map<std::string, std::vector<std::string>> replies_;
};
using FoskaPL = OnFakeLine<TTarqDruvexPL8PrinterDM>;
using FoskaSQ = OnFakeLine<TTarqDruvexSQPrinterDM>;

TEST(ECopyPacket, EncodingsAndDamage) {
    const struct {
        std::string reply;
        std::optional<std::string> data;
    } cases[] = {
        // A lone escape byte at the end stays as it is.
        {Packet(0, 0, "a.txt", "1", "ab\x86"), std::string("ab\x86")},
        {Packet(0, 0, "a.txt", "1",
                "a\x86\x2A"
                "b"),
         std::string("a\nb")},
        {Packet(0, 0, "a.txt", "", "plain"), std::string("plain")},
        {Packet(0, 0, "a.txt", "2", "410A42"), std::string("A\nB")},
        {Packet(0, 0, "a.txt", "2", "41G"), std::nullopt},
        {Packet(0, 0, "a.txt", "3", "41"), std::nullopt},
        {Packet(0, 0, "a.txt", "1", "x").replace(4, 1, "7"), std::nullopt},  // check code
        {"\x1bP@EP0/0/a.txt\r1/1/x\r", std::nullopt},                        // cut
        {Verified("@EP0/0/a.txt"), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto packet = ParseECopyPacket(c.reply);
        // Presence is compared first, so *c.data is read only when both sides hold a value.
        ASSERT_EQ(packet.has_value(), c.data.has_value()) << c.reply;
        if (packet) {
            EXPECT_EQ(packet->data, *c.data);
        }
    }
    // What the virtual printer encodes, the driver decodes, in both encodings.
    std::string every;
    // All 256 byte values, so every byte has to survive both encodings.
    for (int b = 0; b < 256; ++b)
        every.push_back(static_cast<char>(b));
    for (int encoding : {1, 2}) {
        const auto sent = wire::encodeECopyData(encoding, every);
        // The encoded data must hold no CR, ESC or backslash. These are the bytes that delimit
        // fields and frames.
        EXPECT_EQ(sent.find_first_of(std::string("\r\x1b\\", 3)), std::string::npos);
        EXPECT_EQ(wire::decodeECopyData(encoding, sent), every);
    }
}

TEST_F(FoskaPL, FileReadByPacketsJoinsLinesAcrossPackets) {
    // The first request names the file. Every later request sends the same payload
    // "@EP1//\r\r\r/", so its queue hands out packets 1 and 2 in turn. Packet 0 ends in "sec", and
    // packet 1's hex "6F6E640D0A" is "ond\r\n", so the two join into "second" across packets.
    // Packet 2 has status 1, which marks the last packet, and its "last" becomes a line without a
    // line break.
    Answer({{"@EP0/5/\rlog.txt\rlog.txt\r1/", {Packet(0, 0, "log.txt", "1", "first\x86-\x86*sec")}},
            {"@EP1//\r\r\r/",
             {Packet(1, 0, "log.txt", "2", "6F6E640D0A"), Packet(2, 1, "log.txt", "1", "last")}}});
    auto lines = makeRef<ITarqFPVariantList>();
    ASSERT_TRUE(driver->SDReadFile("log.txt", lines.get())) << driver->GetLastErrorMessage();
    ASSERT_EQ(lines->Count(), 3);
    EXPECT_EQ(lines->Items(0).toString(), "first");
    EXPECT_EQ(lines->Items(1).toString(), "second");
    EXPECT_EQ(lines->Items(2).toString(), "last");
    EXPECT_TRUE(driver->SDEndOfFile());
    // End of file and end of data are separate flags: reading the whole file sets only the first.
    EXPECT_FALSE(driver->SDEndOfData());
    std::string name;
    int index = -1;
    EXPECT_TRUE(driver->SDFileName(name));
    EXPECT_EQ(name, "log.txt");
    EXPECT_TRUE(driver->SDPacketIndex(index));
    EXPECT_EQ(index, 2);
}

TEST_F(FoskaPL, FileReadStopsWhenThePrinterRepeatsAPacket) {
    // The next-packet request gets packet 0 again. The driver gives up with a data error instead
    // of asking forever.
    Answer({{"@EP0/5/\rlog.txt\rlog.txt\r1/", {Packet(0, 0, "log.txt", "1", "a")}},
            {"@EP1//\r\r\r/", {Packet(0, 0, "log.txt", "1", "a")}}});
    auto lines = makeRef<ITarqFPVariantList>();
    EXPECT_FALSE(driver->SDReadFile("log.txt", lines.get()));
    EXPECT_EQ(driver->LastError(), ofpeDataError);
}

TEST(IDFile, LinesSetTheirProperties) {
    auto file = makeRef<ITarqFPSDIDFile>();
    // Covers a value with spaces around it, which is trimmed, and a date without a time, which is
    // taken. A date that cannot exist gives kNoDate. A "SUMY" line with only one value sets the
    // printer total only, and the report total stays Currency(). An unknown key is ignored. A
    // number not in the file stays -1.
    ParseIDFile({"Plik: id.txt", "Rozmiar linii: 40", "Nr unikatowy:  ABC123 ",
                 "Plik utworzono: 07-03-2024 12:30", "Data otwarcia: 07-03-2024",
                 "Data raportu od: 99-99-2024 10:00", "Nr raportu do: 17", "SUMY B: 12.50 13.5",
                 "SUMY AFV: 1.01", "Nieznana: 5", "Rozmiar nagłówka pliku: 512"},
                *file);
    EXPECT_EQ(file->FileName, "id.txt");
    EXPECT_EQ(file->PrintoutLineCharCount, 40);
    EXPECT_EQ(file->DeviceUniqueID, "ABC123");
    EXPECT_EQ(file->FileCreationTime.days, Date(2024, 3, 7, 12, 30));
    EXPECT_EQ(file->StorageMediumOpenTime.days, Date(2024, 3, 7));
    EXPECT_EQ(file->FirstReportDate.days, ITarqFPSDIDFile::kNoDate);
    EXPECT_EQ(file->LastReportNumber, 17);
    EXPECT_EQ(file->FirstReportNumber, -1);
    EXPECT_EQ(file->FileHeaderSize, 512);
    EXPECT_EQ(file->Totals->FindByName("Printer Total B")->Value, Currency::parse("12.5"));
    EXPECT_EQ(file->Totals->FindByName("Report Total B")->Value, Currency::parse("13.5"));
    EXPECT_EQ(file->Totals->FindByName("Printer Invoice Total A")->Value, Currency::parse("1.01"));
    EXPECT_EQ(file->Totals->FindByName("Report Invoice Total A")->Value, Currency());
}

TEST_F(FoskaPL, InvoiceOpenLeavesOutTrailingEmptyLines) {
    auto open = makeRef<ITarqFPInvoiceOpenParameters>();
    open->PrintFlags = ipfOriginalAndCopyOnSingleDoc | ipfUseInvoiceFormat2 | ipfSignatureFields |
                       ipfBuyerInfoAndName | ipfSellerInfo;
    open->AdditionalCopyCount = 1;
    open->InvoiceNumber = "FV 1/2024";
    open->BuyerData->Add(Variant("Firma"));
    open->BuyerData->Add(Variant("ul. Długa 1"));
    open->BuyerTaxPayerID = "123-456-78-90";
    open->PaymentTimeLimit = "14 dni";
    open->BuyerName = "Jan";
    open->SaleDate = tarq::Date{Date(2024, 3, 7)};
    open->SummaryFlags = isfSkipAmountInWords;
    ASSERT_TRUE(driver->InvoiceOpen(open.get()));
    // The first command carries the flags, then the buyer fields up to BuyerName. The "\r\r" is an
    // empty field between the payment limit and the name. The letter ł goes out as the printer's
    // code page byte. The second command carries the sale date as 24;3;7 and repeats the fields
    // from the payment limit onward.
    EXPECT_EQ(
        printer->Commands(),
        (std::vector<std::string>{
            "0;2;1;1;0;2;1;0;0;0$hFV 1/2024\rFirma\rul. D\x92uga 1\r123-456-78-90\r14 dni\r\rJan\r",
            "1;1;0;0;24;3;7;1@c14 dni\r\rJan\r"}));
    EXPECT_EQ(driver->InvoiceLineNumber(), 1);

    // A sale date the second command cannot carry stops the invoice before anything is sent.
    printer->payloads.clear();
    // A day count of 0 is refused before the first command, so no half-opened invoice reaches the
    // printer.
    open->SaleDate = tarq::Date{0};
    EXPECT_FALSE(driver->InvoiceOpen(open.get()));
    EXPECT_EQ(driver->LastError(), ofpeValueError);
    EXPECT_TRUE(printer->Commands().empty());
}

TEST_F(FoskaPL, InvoiceItemsAndClose) {
    auto item = makeRef<ITarqFPInvoiceItem>();
    item->Name = "Chleb";
    item->Quantity = 2;
    item->QuantityUnit = "szt";
    item->TaxRate = "A";
    item->Price = 2.5;
    item->Value = 5;
    auto open = makeRef<ITarqFPInvoiceOpenParameters>();
    open->SaleDate = tarq::Date{Date(2024, 3, 7)};
    ASSERT_TRUE(driver->InvoiceOpen(open.get()));
    ASSERT_TRUE(driver->InvoicePrintItem(item.get()));
    // Quantity and unit share one field ("2szt"), followed by tax rate, price and value, each
    // ended by "/".
    EXPECT_EQ(LastCommand(), "1;0;0;0$lChleb\r2szt\rA/2.5/5/");
    item->Description = "razowy";
    item->Quantity = -1;
    ASSERT_TRUE(driver->InvoicePrintItem(item.get()));
    // With a description it goes after the amounts and the last header field becomes 1. The
    // quantity -1 goes out as "1", and the first header field becomes 0.
    EXPECT_EQ(LastCommand(), "0;0;0;1$lChleb\r1szt\rA/2.5/5/razowy\r");

    auto close = makeRef<ITarqFPInvoiceCloseParameters>();
    close->Cashier = "Anna";
    close->Total = 10;
    close->Cash = 20;
    for (const char* line : {"a", "b", "c", "d", "e"})
        close->FooterLines->Add(Variant(line));
    ASSERT_TRUE(driver->InvoiceClose(close.get()));
    // Only the first three footer lines are sent, with 3 in the header. Cash comes before the
    // total: "20/10/".
    EXPECT_EQ(LastCommand(), "1;0;3$eAnna\ra\rb\rc\r20/10/");
    EXPECT_EQ(driver->InvoiceLineNumber(), 0);
    ASSERT_TRUE(driver->InvoiceCancel());
    EXPECT_EQ(LastCommand(), "0$e");
}

TEST_F(FoskaPL, FlaggedPrintoutLineAndFiscalMemoryRanges) {
    auto args = makeRef<ITarqFPVariantList>();
    args->Add(Variant("x"));
    const char* expected[] = {"5;7$wx\r", "5;7;1$wx\r", "5;7;0;1$wx\r", "5;7;1;1$wx\r"};
    // The two flag bits become trailing header fields, and unset trailing ones are left out. 1
    // gives ";1", 2 gives ";0;1" and 3 gives ";1;1".
    for (int flags = 0; flags < 4; ++flags) {
        ASSERT_TRUE(driver->NonFiscalPrintoutItemEx(5, 7, flags, args.get()));
        EXPECT_EQ(LastCommand(), expected[flags]) << flags;
    }
    auto record = makeRef<ITarqFPFiscalMemoryRecord>();
    printer->payloads.clear();
    // A read by date sends "53" with the date and time fields. A read by number sends "63" with
    // the number. Each is followed by "27#s". Only the commands are checked, not the record.
    driver->FMReadFirst(record.get(), 2, Variant(tarq::Date{Date(2024, 3, 7, 12, 30)}));
    driver->FMReadFirst(record.get(), 3, Variant(12));
    EXPECT_EQ(printer->Commands(),
              (std::vector<std::string>{"53;24;3;7;12;30;0#s", "27#s", "63#s12/", "27#s"}));
}

TEST_F(FoskaPL, TransactionInformationChecksItsEcho) {
    const std::string amounts = "100/10/20/30/40/0/0/0/";
    // Three replies to the same request. The first is correct. The second echoes "100;0" instead
    // of the request's "100;1". The third has "00" where the check code belongs.
    Answer({{"100;1#s",
             {Verified("100;1;2#X" + amounts), Verified("100;0;2#X" + amounts),
              "\x1bP100;1;2#X" + amounts + "00\x1b\\"}}});
    auto list = makeRef<ITarqFPAmounts>();
    // The old entry must be gone after a good read: the list is rebuilt with the eight reply
    // amounts.
    list->Add(1, "old", Currency(), {});
    int state = -1;
    ASSERT_TRUE(driver->ReadTransactionInfo(1, state, list.get()));
    EXPECT_EQ(state, 2);
    ASSERT_EQ(list->Count(), 8);
    EXPECT_EQ(list->Items(0)->Name, "Net total");
    EXPECT_EQ(list->Items(2)->Name, "Net total B");
    EXPECT_EQ(list->Items(2)->Value, Currency::parse("20"));
    EXPECT_EQ(list->Items(2)->AmountType, ofpatTotal);

    // A wrong echo is a device error and a bad check code is a data error. Both leave the list as
    // the good read built it.
    EXPECT_FALSE(driver->ReadTransactionInfo(1, state, list.get()));
    EXPECT_EQ(driver->LastError(), ofpeDeviceError);
    EXPECT_FALSE(driver->ReadTransactionInfo(1, state, list.get()));  // wrong check code
    EXPECT_EQ(driver->LastError(), ofpeDataError);
    EXPECT_EQ(list->Count(), 8);
}

TEST_F(FoskaPL, DocumentAndInvoiceItemInformation) {
    // "17/1/" gives document number 17 and the zero flag set by the 1.
    Answer({{"50#s", {Verified("50#X17/1/")}}, {"200;1;3#s", {Verified("200#X12.5/")}}});
    int number = 0;
    bool zero = false;
    ASSERT_TRUE(driver->ReadDocumentInfo(number, zero));
    EXPECT_EQ(number, 17);
    EXPECT_TRUE(zero);
    double amount = 0;
    ASSERT_TRUE(driver->ReadInvoiceItemInfo(1, 3, amount));
    EXPECT_EQ(amount, 12.5);
    ASSERT_TRUE(driver->SelectTotalsToRead(2));
    EXPECT_EQ(LastCommand(), "243;2$r");
}

// Only the BRENOR model numbers its display lines; the FOSKA models send the family's "2$d".
TEST_F(FoskaPL, DisplayTextGoesOutAsTheFamilySendsIt) {
    ASSERT_TRUE(driver->DisplayTextEx(0, "Suma", 2, false));
    EXPECT_EQ(LastCommand(), "2$dSuma");
}

TEST_F(FoskaSQ, DisplayTextGoesOutAsTheFamilySendsIt) {
    ASSERT_TRUE(driver->DisplayTextEx(0, "Suma", 2, false));
    EXPECT_EQ(LastCommand(), "2$dSuma");
}

// The flag value passed in becomes the six header fields shown. 5 and 16 give different patterns.
TEST_F(FoskaSQ, PrintoutFlagsAndFixedItemLine) {
    ASSERT_TRUE(driver->SQPrintNFPrintoutLine("Tekst", 5));
    EXPECT_EQ(LastCommand(), "1;1;0;1;0;0$kWTekst\r");
    ASSERT_TRUE(driver->SQOpenNFPrintout("Tytul", 16));
    EXPECT_EQ(LastCommand(), "0;0;0;0;0;1$kWTytul\r");

    auto item = makeRef<ITarqFPReceiptItem>();
    item->Index = 12;
    item->Name = "Mleko";
    item->Name3 = "UHT";
    item->Quantity = 2;
    item->QuantityUnit = "l";
    item->TaxRateName = "B";
    item->Price = 3.2;
    item->Amount = 6.4;
    ASSERT_TRUE(driver->OpenReceipt());
    // Printing the same item twice sends the same command both times, so nothing counted between
    // items changes it.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(driver->PrintReceiptItem(item.get()));
        EXPECT_EQ(LastCommand(), "255$l12\rMleko\rUHT\r2l\rB/3.2/6.4/");
    }
    // A discount adds ";1" to the header and its amount after the other amounts.
    item->Discount = 0.5;
    item->DiscountType = 1;
    ASSERT_TRUE(driver->PrintReceiptItem(item.get()));
    EXPECT_EQ(LastCommand(), "255;1$l12\rMleko\rUHT\r2l\rB/3.2/6.4/0.5/");
}

TEST_F(FoskaSQ, PluDatabaseReadsUntilAnEmptyName) {
    // The first read sends the range. Each next read sends only "1$kG", so its queue hands out
    // records in turn. A record with index 0 and an empty name ends the data. The CR-separated
    // name fills Name, Name2 and Name3, and the record's last field is Sale.
    Answer({{"0$kG1/10/", {Verified("$kP1/Chleb\rrazowy\r/A/2.5/3/7.5/")}},
            {"1$kG", {Verified("$kP2/Mleko\r/B/3.2/"), Verified("$kP0/\r/A/0/")}},
            {"$kI0/0/", {Verified("$kI1000/2/2/")}}});
    auto plu = makeRef<ITarqFPPLU>();
    ASSERT_TRUE(driver->PLUReadFirst(1, 10, plu.get()));
    EXPECT_EQ(plu->Name, "Chleb");
    EXPECT_EQ(plu->Name2, "razowy");
    EXPECT_EQ(plu->Name3, "");
    EXPECT_EQ(plu->Sale, 7.5);
    EXPECT_FALSE(driver->PLUEndOfData());
    ASSERT_TRUE(driver->PLUReadNext(plu.get()));
    EXPECT_EQ(plu->Index, 2);
    // The second record stops after its price, so Quantity is 0.
    EXPECT_EQ(plu->Quantity, 0.0);
    EXPECT_FALSE(driver->PLUEndOfData());
    ASSERT_TRUE(driver->PLUReadNext(plu.get()));
    EXPECT_TRUE(driver->PLUEndOfData());

    int total = 0, current = 0, precision = 0;
    ASSERT_TRUE(driver->ReadPLUDBInfo(total, current, precision));
    EXPECT_EQ((std::vector<int>{total, current, precision}), (std::vector<int>{1000, 2, 2}));

    plu->Index = 3;
    plu->Name = "Ser żółty";
    plu->Tax = "B";
    plu->Price = 19.99;
    ASSERT_TRUE(driver->PLUInsert(plu.get()));
    // Empty second and third names still go out as separate CR-ended fields. The Polish letters go
    // out as code page bytes.
    EXPECT_EQ(LastCommand(), "$kP3/Ser \xa7\xa2\x92ty\r\r\rB/19.99/");
    ASSERT_TRUE(driver->PLUDelete(3, 4));
    EXPECT_EQ(LastCommand(), "$kD3/4/");
}

TEST_F(FoskaSQ, RefreshReadsTheWholeUniqueNumber) {
    // No Answer call here, so the unique number comes from the fake printer's own reply, and all
    // of it must be kept.
    ASSERT_TRUE(driver->RefreshPrinterInfo());
    EXPECT_EQ(driver->PrinterIDNo(), "UNIQ123");
}

}  // namespace
}  // namespace tarq
