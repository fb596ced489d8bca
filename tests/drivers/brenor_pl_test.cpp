/*
 * Tests the TTarqDruvexPL7PrinterDM driver against a fake line. The fake printer answers each
 * request payload through a replaceable `answer` callback, so each test scripts the replies and
 * then checks the payloads the driver sent. The tests cover how receipt, item, deposit and
 * payment-form reads parse verified reply frames or reject them. They also check that
 * auxiliary-port reads and writes are split into pieces of 256, how notification, option and item
 * commands are formed, and that the shared option table changes only on an accepted write.
 */
#include "driverlib/drivers/brenor_pl_printer.h"

#include <gtest/gtest.h>

#include <thread>

#include "comm/control_chars.h"
#include "comm/frame_codec.h"
#include "driverlib/drivers/printer_option_table.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/option.h"
#include "tests/support/driver_fixtures.h"

using tarq::comm::EConvertError;
using tarq::comm::controlCharsToText;

namespace tarq {
namespace {

// A reply frame with its check code.
std::string Verified(const std::string& body) {
    // Tests below drop the first two characters of such a frame to lose its ESC "P" start, or
    // change a character near its end to break the check, and expect ofpeInvalidCRC either way.
    return wire::buildFrame(body, true);
}

// Each test gets a TTarqDruvexPL7PrinterDM driver wired to a fake printer by
// test::DriverOnFakeLine; `printer`, `driver`, `line` and LastCommand all come from that base.
class BrenorPL : public ::testing::Test, public test::DriverOnFakeLine<TTarqDruvexPL7PrinterDM> {
protected:
    // Answers `request` with `reply`; other requests get nothing.
    void Answer(std::string request, std::string reply) {
        // The lambda owns moved copies of both strings, so they outlive this call; assigning
        // `answer` replaces any earlier callback, so only the latest pair is answered.
        printer->answer = [request = std::move(request),
                           reply = std::move(reply)](const std::string& payload) {
            // Any other payload, including the same command with another index, gets an empty
            // reply.
            return payload == request ? reply : std::string();
        };
    }
};

// Fields in the order the first test reads them: index 2 before '/', then name, code and "1.5 l"
// each ended by CR. The last of these holds both quantity and unit. Next come tax letter, price
// 3.2, amount 4.8, discount type 0, discount name index 1, discount 0.5 and its name, then
// percentage 10 and amount after discount 4.3.
const std::string kItemFields = "2/Mleko 3,2%\r5900001\r1.5 l\rA/3.2/4.8/0/1/0.5/Promocja\r10/4.3/";

TEST_F(BrenorPL, ReadsOneItemAndThePlacePastTheLast) {
    // Request "1;2?l" asks for item 2, and the reply repeats the "1?l" prefix before the fields.
    Answer("1;2?l", Verified("1?l" + kItemFields));
    auto item = makeRef<ITarqFPReceiptItem>();
    bool empty = true;
    ASSERT_TRUE(driver->ReadLastReceiptItem(2, item.get(), empty));
    EXPECT_FALSE(empty);
    EXPECT_EQ(item->Index, 2);
    EXPECT_EQ(item->Name, "Mleko 3,2%");
    EXPECT_EQ(item->Code, "5900001");
    EXPECT_EQ(item->Quantity, 1.5);
    EXPECT_EQ(item->QuantityUnit, "l");
    EXPECT_EQ(item->TaxRateName, "A");
    EXPECT_EQ(item->Price, 3.2);
    EXPECT_EQ(item->Amount, 4.8);
    EXPECT_EQ(item->DiscountType, 0);
    EXPECT_EQ(item->DiscountNameIndex, 1);
    EXPECT_EQ(item->Discount, 0.5);
    EXPECT_EQ(item->DiscountName, "Promocja");
    EXPECT_EQ(item->PercenatageDiscount, 10);
    EXPECT_EQ(item->AmountAfterDiscount, 4.3);

    // A reply of the bare prefix means there is no item 3: the read still returns true, sets
    // `empty` and writes nothing into the item.
    Answer("1;3?l", Verified("1?l"));
    ASSERT_TRUE(driver->ReadLastReceiptItem(3, item.get(), empty));
    EXPECT_TRUE(empty);
    EXPECT_EQ(item->Name, "Mleko 3,2%");  // left as it was
}

TEST_F(BrenorPL, BadVerifiedRepliesFillNothing) {
    const std::string good = Verified("1?l" + kItemFields);
    std::string wrongCode = good;
    // Swaps between '0' and '1' so the character always differs from what it was.
    wrongCode[wrongCode.size() - 3] = wrongCode[wrongCode.size() - 3] == '0' ? '1' : '0';
    const struct {
        std::string reply;
        int error;
    } cases[] = {
        {wrongCode, ofpeInvalidCRC},
        {good.substr(2), ofpeInvalidCRC},                                    // no ESC "P"
        {Verified("2?l" + kItemFields), ofpeDataError},                      // other prefix
        {Verified("1?l" + kItemFields.substr(0, 30)), ofpeDataError},        // cut short
        {Verified("1?lx/Mleko\r\r1\rA/1/1/0/0/0/\r0/1/"), ofpeDataError},    // index no number
        {Verified("1?l1/Mleko\r\rszt\rA/1/1/0/0/0/\r0/1/"), ofpeDataError},  // no quantity
    };
    // Each case starts from a fresh item, so Index -1 and an empty Name afterwards show that no
    // field was copied from the bad reply.
    for (const auto& c : cases) {
        Answer("1;1?l", c.reply);
        auto item = makeRef<ITarqFPReceiptItem>();
        bool empty = true;
        EXPECT_FALSE(driver->ReadLastReceiptItem(1, item.get(), empty))
            << controlCharsToText(c.reply);
        EXPECT_EQ(driver->LastError(), c.error) << controlCharsToText(c.reply);
        // `empty` starts true and must be cleared even when the read fails.
        EXPECT_FALSE(empty);
        EXPECT_EQ(item->Index, -1);
        EXPECT_EQ(item->Name, "");
    }
}

TEST_F(BrenorPL, SummaryFillsTheReceipt) {
    // Summary request "0;0?l"; the reply carries state, number, date and time, system number,
    // desk, cashier, counts and totals, card names separated by CR, then the EUR rate 4.3 and
    // change 8.75 at the end.
    Answer("0;0?l",
           Verified("0?l1/0/17/2024-03-07 12:30:05\r3/ABC12345678\rKasa 1\rJan\r2/1/2/"
                    "12.5/0/1.25/Rabat\r11.25/0/0.5/0/20/20/0/0/0/0/0/0/0/0/Visa\r\r\r\r\r\r\r"
                    "4.3/8.75/0/"));
    auto receipt = makeRef<ITarqFPReceipt>();
    ASSERT_TRUE(driver->ReadLastReceiptSummary(receipt.get()));
    EXPECT_EQ(receipt->ReceiptState, 1);
    EXPECT_EQ(receipt->Number, 17);
    // The 5 seconds are added as 5/86400 of a day, because `days` counts whole days with time as a
    // fraction.
    EXPECT_EQ(receipt->DateTime.days, test::Date(2024, 3, 7, 12, 30) + 5.0 / 86400);
    EXPECT_EQ(receipt->SystemNumber, "ABC12345678");
    EXPECT_EQ(receipt->CashDesk, "Kasa 1");
    EXPECT_EQ(receipt->Cashier, "Jan");
    EXPECT_EQ(receipt->ItemsCount, 2);
    EXPECT_EQ(receipt->Total, 12.5);
    EXPECT_EQ(receipt->DiscountName, "Rabat");
    EXPECT_EQ(receipt->DepositsIn, 0.5);
    EXPECT_EQ(receipt->Cash, 20);
    EXPECT_EQ(receipt->FirstCardName, "Visa");
    EXPECT_EQ(receipt->ExchangeRateEUR, 4.3);
    EXPECT_EQ(receipt->Change, 8.75);

    std::string payment, discount, desk, cashier, number;
    // The same summary, read again as text: payment "20" is the cash field, discount "1.25" is
    // taken as written, and number "17" is the receipt number.
    ASSERT_TRUE(driver->EFTReadLastReceiptData(payment, discount, desk, cashier, number));
    EXPECT_EQ(payment, "20");
    EXPECT_EQ(discount, "1.25");
    EXPECT_EQ(desk, "Kasa 1");
    EXPECT_EQ(number, "17");
}

TEST_F(BrenorPL, PaymentFormCodes) {
    const struct {
        const char* code;
        int type;
        const char* currency;
    } cases[] = {{"4", ofpatOther, "PLN"},
                 {"6", ofpatCustomerAccount, "PLN"},
                 {"7", ofpatTransfer, "PLN"},
                 {"8", ofpatCash, "EUR"}};
    for (const auto& c : cases) {
        // The form code sits in the second slash field; of these cases only code 8 is expected to
        // give EUR.
        Answer("3;1?l", Verified(std::string("3?l1/") + c.code + "/12.5/Forma\r"));
        auto amount = makeRef<ITarqFPAmount>();
        bool empty = true;
        ASSERT_TRUE(driver->ReadLastReceiptPaymentForm(1, amount.get(), empty)) << c.code;
        EXPECT_EQ(amount->AmountType, c.type);
        EXPECT_EQ(amount->CurrencyName, c.currency);
        EXPECT_EQ(amount->Value, Currency::parse("12.5"));
        EXPECT_EQ(amount->Name, "Forma");
    }
    // Code 9 is outside the cases above: the read must fail and leave AmountType at -1.
    Answer("3;1?l", Verified("3?l1/9/12.5/Forma\r"));
    auto amount = makeRef<ITarqFPAmount>();
    bool empty = false;
    EXPECT_FALSE(driver->ReadLastReceiptPaymentForm(1, amount.get(), empty));
    EXPECT_EQ(amount->AmountType, -1);
}

TEST_F(BrenorPL, DepositTypeFollowsTheQuantitySign) {
    // Deposits are asked for as "2;1?l", "2;2?l" and so on; the bare "2?l" answer for item 3 ends
    // the list at two records.
    printer->answer = [](const std::string& payload) {
        // "2 szt" splits into quantity 2 and unit "szt"; "-1" has no unit and leaves the unit
        // empty.
        if (payload == "2;1?l") return Verified("2?l1/Butelka\r2 szt\r0.5/1/");
        if (payload == "2;2?l") return Verified("2?l2/Skrzynka\r-1\r5/5/");
        return Verified("2?l");
    };
    auto receipt = makeRef<ITarqFPReceipt>();
    ASSERT_TRUE(driver->ReadLastReceiptDeposits(receipt.get()));
    ASSERT_EQ(receipt->Deposits->Count(), 2);
    // A positive quantity gives DepositIn, and the negative quantity of the second record gives
    // DepositOut.
    EXPECT_EQ(receipt->Deposits->Items(0)->DepositType, ofpdtDepositIn);
    EXPECT_EQ(receipt->Deposits->Items(0)->QuantityUnit, "szt");
    EXPECT_EQ(receipt->Deposits->Items(1)->DepositType, ofpdtDepositOut);
    EXPECT_EQ(receipt->Deposits->Items(1)->QuantityUnit, "");
    EXPECT_EQ(receipt->Deposits->Items(1)->Quantity, -1);
}

TEST_F(BrenorPL, AReadThatFailsHalfWayChangesNothing) {
    const struct {
        const char* broken;  // the request answered with garbage
        bool (TTarqDruvexPL7PrinterDM::*read)(ITarqFPReceipt*);
    } cases[] = {
        {"1;2?l", &TTarqDruvexPL7PrinterDM::ReadLastReceiptItems},
        // Items read whole, deposits broken: the items are not stored either.
        {"2;1?l", &TTarqDruvexPL7PrinterDM::ReadLastReceipt},
    };
    for (const auto& c : cases) {
        // Item 1 parses; the broken request gets a frame not built by Verified, with a wrong
        // prefix; every other request gets a bare prefix that ends its list.
        printer->answer = [&c](const std::string& payload) {
            if (payload == "1;1?l") return Verified("1?l" + kItemFields);
            if (payload == c.broken) return std::string("\x1bP1?l2/broken\x1b\\");
            // Echoing the first character gives each list its own end marker: for example "3;1?l"
            // is answered with "3?l".
            return Verified(payload.substr(0, 1) + "?l");
        };
        auto receipt = makeRef<ITarqFPReceipt>();
        // A record already stored that a failed read must keep, with no items added to it.
        receipt->Items->Add();
        receipt->Items->Items(0)->Name = "Kept";
        // Called through a member pointer, so both read methods go through the same checks.
        EXPECT_FALSE(((*driver).*c.read)(receipt.get())) << c.broken;
        ASSERT_EQ(receipt->Items->Count(), 1) << c.broken;
        EXPECT_EQ(receipt->Items->Items(0)->Name, "Kept");
    }
}

TEST_F(BrenorPL, ACollectionReadLeavesExactlyThePrintersRecords) {
    printer->answer = [](const std::string& payload) {
        if (payload == "1;1?l") return Verified("1?l" + kItemFields);
        if (payload == "3;1?l") return Verified("3?l1/1/12.5/Karta\r");
        return Verified(payload.substr(0, 1) + "?l");
    };
    auto receipt = makeRef<ITarqFPReceipt>();
    // Three stale items and payments: a successful read must replace them, not append to them.
    for (int i = 0; i < 3; ++i) {
        receipt->Items->Add();
        receipt->Payments->Add(ofpatCash, "Old", Currency::fromUnits(1), "");
    }
    // A second pass reads over the first pass's result and must still leave exactly one record of
    // each kind.
    for (int read = 0; read < 2; ++read) {
        ASSERT_TRUE(driver->ReadLastReceiptItems(receipt.get())) << read;
        ASSERT_TRUE(driver->ReadLastReceiptPaymentForms(receipt.get())) << read;
        ASSERT_EQ(receipt->Items->Count(), 1) << read;
        EXPECT_EQ(receipt->Items->Items(0)->Name, "Mleko 3,2%");
        ASSERT_EQ(receipt->Payments->Count(), 1) << read;
        EXPECT_EQ(receipt->Payments->Items(0)->Name, "Karta");
    }
}

TEST_F(BrenorPL, AuxiliaryReadAsksInPiecesOf256) {
    printer->answer = [](const std::string& payload) {
        // The fake printer takes the byte count after "^x" and returns two hex characters per
        // byte.
        const auto at = payload.find("^x");
        const int count = std::stoi(payload.substr(at + 2));
        return Verified("2; 1;2^x" + std::to_string(count) + "/" +
                        std::string(2 * static_cast<std::size_t>(count), 'A') + "\r");
    };
    std::string data;
    // The 600 bytes are asked for as 256, 256 and 88. The replies add up to 1200 hex characters,
    // while `length` still holds the byte count, 600.
    int length = 600;
    ASSERT_TRUE(driver->AUXPortRead(1, data, length));
    EXPECT_EQ(printer->Commands(),
              (std::vector<std::string>{"2;1;2^x256/", "2;1;2^x256/", "2;1;2^x88/"}));
    EXPECT_EQ(length, 600);
    EXPECT_EQ(data, std::string(1200, 'A'));
}

TEST_F(BrenorPL, AuxiliaryReadEndsWhenThePortHasLess) {
    // Only 2 bytes come back for 256 asked, so the read stops after one command and sets `length`
    // to 2.
    Answer("2;0;2^x256/", Verified("2; 0;2^x2/0D0A\r"));
    std::string data;
    int length = 1000;
    ASSERT_TRUE(driver->AUXPortRead(0, data, length));
    EXPECT_EQ(printer->Commands().size(), 1u);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(data, "0D0A");
}

TEST_F(BrenorPL, AuxiliaryWriteGoesInPiecesAndRefusesBadHex) {
    // 1200 hex characters are 600 bytes, sent as 256, 256 and 88 bytes, carried by 512, 512 and
    // 176 hex characters.
    const std::string data(1200, 'F');
    ASSERT_TRUE(driver->AUXPortWrite(2, data));
    EXPECT_EQ(printer->Commands(),
              (std::vector<std::string>{"3;2;1^x256/" + std::string(512, 'F'),
                                        "3;2;1^x256/" + std::string(512, 'F'),
                                        "3;2;1^x88/" + std::string(176, 'F')}));
    printer->payloads.clear();
    // A non-hex character throws EConvertError before anything is sent; the message names the
    // character by its code.
    try {
        driver->AUXPortWrite(2, "0A0g");
        FAIL() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Invalid hex char (#103)");
    }
    // An odd number of hex digits throws as well, and nothing has been sent by then.
    EXPECT_THROW(driver->AUXPortWrite(2, "0A0"), EConvertError);
    EXPECT_TRUE(printer->payloads.empty());
    // Empty data succeeds without sending a command.
    EXPECT_TRUE(driver->AUXPortWrite(2, ""));
    EXPECT_TRUE(printer->payloads.empty());
}

TEST_F(BrenorPL, AuxiliarySetupWritesSpeedAndFlowOptions) {
    const struct {
        const char* config;
        const char* payload;
    } cases[] = {
        {"Speed=9600;FlowControl=XON", "2^c13\r3\r17\r0\r"},
        {"flowcontrol=Hardware|speed=115200", "2^c13\r7\r17\r1\r"},
        {"", "2^c13\r3\r17\r2\r"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(driver->AUXPortSetup(1, c.config)) << c.config;
        EXPECT_EQ(LastCommand(), c.payload) << c.config;
    }
    printer->payloads.clear();
    // Port 4 is refused as a parameter error before any command goes out.
    EXPECT_FALSE(driver->AUXPortSetup(4, "Speed=9600"));
    EXPECT_EQ(driver->LastError(), ofpeParameterError);
    EXPECT_TRUE(printer->Commands().empty());
}

TEST_F(BrenorPL, AuxiliaryQueriesAndLineState) {
    Answer("1;1;0^x", Verified("1;1;0^x37/"));
    int length = 0;
    ASSERT_TRUE(driver->AUXPortReadQueueLength(1, 0, length));
    EXPECT_EQ(length, 37);
    Answer("1;1^m", Verified("1;1^m1/"));
    int state = 0;
    ASSERT_TRUE(driver->AUXPortGetLineState(1, 2, state));
    EXPECT_EQ(state, 1);
    ASSERT_TRUE(driver->AUXPortSetLineState(1, 2, 1));
    EXPECT_EQ(LastCommand(), "0;1^m2/0/");
    ASSERT_TRUE(driver->AUXPortSetLineState(1, 2, 0));
    EXPECT_EQ(LastCommand(), "0;1^m0/2/");
    ASSERT_TRUE(driver->AUXPortReset(1, 1));
    EXPECT_EQ(LastCommand(), "0;1;1^x");
}

TEST_F(BrenorPL, NotificationModeLeavesOutAnUnsetLockMode) {
    // A lock mode of -1 leaves its field out of the payload, while 0 is written.
    ASSERT_TRUE(driver->SetPC2NotificationMode(1, 16, -1));
    EXPECT_EQ(printer->payloads.back(), "1^e16/");
    ASSERT_TRUE(driver->SetPC2NotificationMode(1, 16, 0));
    EXPECT_EQ(printer->payloads.back(), "1^e16/0/");
    // No error mode and no status request around it.
    EXPECT_EQ(printer->payloads.size(), 2u);
}

TEST_F(BrenorPL, NotificationInfoAndFlags) {
    // A lock mode field that is not a number, here "x", reads back as -1.
    Answer("9^e0/0/", Verified("9^e16/x/"));
    int mode = 0, lockMode = 0;
    ASSERT_TRUE(driver->ReadPC2NotificationInfo(mode, lockMode));
    EXPECT_EQ(mode, 16);
    EXPECT_EQ(lockMode, -1);

    int flags = -1;
    ASSERT_TRUE(driver->GetPC2NotificationFlags(flags));  // nothing waits
    EXPECT_EQ(flags, 0);
    // Byte 0x01 waiting on the line is expected to read as flag 16; byte 0x18 makes the call fail.
    line->Answer("\x01");
    ASSERT_TRUE(driver->GetPC2NotificationFlags(flags));
    EXPECT_EQ(flags, 16);
    line->Answer("\x18");
    EXPECT_FALSE(driver->GetPC2NotificationFlags(flags));
}

TEST_F(BrenorPL, WaitEndsOnPowerOffOrTimesOut) {
    // Byte 0x18 ends the first wait with success and `powerOff` set. The second wait finds nothing
    // on the line, fails with a timeout and clears `powerOff`.
    line->Answer("\x18");
    bool powerOff = false;
    ASSERT_TRUE(driver->WaitForPC2Notification(20, 1000, powerOff));
    EXPECT_TRUE(powerOff);
    EXPECT_FALSE(driver->WaitForPC2Notification(10, 30, powerOff));
    EXPECT_FALSE(powerOff);
    EXPECT_EQ(driver->LastError(), ofpeCommunicationTimeout);
}

TEST_F(BrenorPL, OptionsAreSharedByEveryDriverOfTheKind) {
    // The reply lists 3 index/value pairs out of order, (0,1), (2,5), (1,0), and they are expected
    // back ordered by index.
    Answer("^c", Verified("^c3\r0\r1\r2\r5\r1\r0\r"));
    auto options = makeRef<ITarqFPOptions>();
    // A stale entry the read must drop, leaving exactly three options.
    options->Add();
    ASSERT_TRUE(driver->ReadOptions(options.get()));
    ASSERT_EQ(options->Count(), 3);
    EXPECT_EQ(options->Items(0)->Value, 1);
    EXPECT_EQ(options->Items(1)->Value, 0);
    EXPECT_EQ(options->Items(2)->Value, 5);
    EXPECT_EQ(options->Items(2)->Index(), 2);

    options->Items(1)->Value = 7;
    ASSERT_TRUE(driver->WriteOptions(options.get()));
    // The write sends the count, then index/value pairs in index order: 0→1, 1→7, 2→5.
    EXPECT_EQ(LastCommand(), "3^c0\r1\r1\r7\r2\r5\r");
    EXPECT_EQ(TPrinterOptionTable::Shared().Value(1), 7);

    // A refused write leaves the table as it was.
    printer->refuse = [](const std::string& payload) { return payload.find("^c") != payload.npos; };
    options->Items(1)->Value = 9;
    EXPECT_FALSE(driver->WriteOptions(options.get()));
    EXPECT_EQ(TPrinterOptionTable::Shared().Value(1), 7);

    auto unnumbered = makeRef<ITarqFPOptions>();
    // An option added with no index cannot be written, so the write fails with a parameter error.
    unnumbered->Add();
    EXPECT_FALSE(driver->WriteOptions(unnumbered.get()));
    EXPECT_EQ(driver->LastError(), ofpeParameterError);
}

TEST(PrinterOptionTable, TwoThreadsSeeWholeStores) {
    TPrinterOptionTable table;
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i)
            table.Store({{40, i}, {41, i}});
    });
    bool torn = false;
    for (int i = 0; i < 2000; ++i) {
        // Values takes a snapshot; a store seen halfway would leave entries 40 and 41 unequal.
        const auto values = table.Values(42);
        torn = torn || values[40] != values[41];
    }
    writer.join();
    EXPECT_FALSE(torn);
    EXPECT_EQ(table.Value(41), 1999);
    // Index -1, never stored, reads as -1.
    EXPECT_EQ(table.Value(-1), -1);
}

TEST_F(BrenorPL, ReceiptItemFromAnObject) {
    ASSERT_TRUE(driver->OpenReceipt());
    auto item = makeRef<ITarqFPReceiptItem>();
    item->Name = "Chleb";
    item->Quantity = 2;
    item->QuantityUnit = "szt";
    item->TaxRateName = "B";
    item->Price = 3.5;
    item->Amount = 7;
    ASSERT_TRUE(driver->PrintReceiptItem(item.get()));
    // A plain item goes out as a "$l" command with quantity and unit joined, and the item line
    // counter moves on to 2.
    EXPECT_EQ(LastCommand(), "1$lChleb\r2szt\rB/3.5/7/");
    EXPECT_EQ(driver->ItemLineNumber(), 2);

    item->Code = "590123";
    item->Discount = -0.5;
    item->DiscountType = 1;
    item->DiscountNameIndex = 3;
    item->DiscountName = "Doplata";
    ASSERT_TRUE(driver->PrintReceiptItem(item.get()));
    // A code and a discount switch the command to the "^l" form with leading parameters; the
    // discount -0.5 is sent as 0.5, followed by its name.
    EXPECT_EQ(LastCommand(), "2;3;3^lChleb\r590123\r2szt\rB/3.5/7/0.5/Doplata\r");

    item->DiscountNameIndex = -1;
    item->Quantity = -1;
    item->Amount = -3.5;
    ASSERT_TRUE(driver->PrintReceiptItem(item.get()));
    // Quantity -1 and amount -3.5 go out as 1 and 3.5 with 0 as the first parameter; a
    // DiscountNameIndex of -1 leaves the discount name out.
    EXPECT_EQ(LastCommand(), "0;3^lChleb\r590123\r1szt\rB/3.5/3.5/0.5/");

    printer->payloads.clear();
    item->Price = std::numeric_limits<double>::infinity();
    // An infinite price fails as a value error before any command is sent.
    EXPECT_FALSE(driver->PrintReceiptItem(item.get()));
    EXPECT_EQ(driver->LastError(), ofpeValueError);
    EXPECT_TRUE(printer->Commands().empty());
}

TEST_F(BrenorPL, DisplayParameterIsAHundredAndTheLine) {
    ASSERT_TRUE(driver->DisplayTextEx(0, "Suma", 1, false));
    EXPECT_EQ(LastCommand().substr(0, 5), "101$d");
}

}  // namespace
}  // namespace tarq
