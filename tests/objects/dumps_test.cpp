// The AsString dumps against the formats they must keep, with the system's decimal separator.
#include <gtest/gtest.h>

#include "driverlib/objects/amount.h"
#include "driverlib/objects/counter.h"
#include "driverlib/objects/deposit.h"
#include "driverlib/objects/dump_text.h"
#include "driverlib/objects/fiscal_memory_record.h"
#include "driverlib/objects/object_enums.h"
#include "driverlib/objects/plu.h"
#include "driverlib/objects/receipt.h"
#include "platform/clock.h"
#include "platform/locale_settings.h"

namespace tarq {
namespace {

// Converts a calendar DateTime to an automation day count and wraps it in Date. It dereferences
// the optional from toAutomationDate, so every date passed in must be convertible.
Date dateOf(DateTime dt) {
    return Date{*toAutomationDate(dt)};
}

class DumpsTest : public ::testing::Test {
protected:
    // Each test starts from default LocaleSettings, whose point separator the expected texts below
    // rely on. TearDown passes std::nullopt to clear the override again, so a test that installs
    // its own settings does not leak them into later tests.
    void SetUp() override { overrideLocaleSettings(LocaleSettings{}); }
    void TearDown() override { overrideLocaleSettings(std::nullopt); }
};

// A type with no enum name (7) prints as a bare number, while a named type prints as "name
// (value)". QuantityUnit and TextInfo appear only once they are non-empty. Money prints with two
// decimals and Quantity with eight.
TEST_F(DumpsTest, DepositNamesKnownTypesOnlyAndSkipsEmptyOptionalTexts) {
    const auto deposit = makeRef<ITarqFPDeposit>();
    deposit->DepositType = 7;
    deposit->Name = "Bottle";
    deposit->Price = Currency::parse("0.5");
    deposit->Quantity = 2;
    deposit->Value = Currency::fromUnits(1);
    EXPECT_EQ(deposit->AsString(),
              "DepositType: 7, Name: \"Bottle\", Price: 0.50, Quantity: 2.00000000, Value: 1.00");
    // ofpdtDepositIn is a named type, so from here the dump reads "ofpdtDepositIn (0)". The two
    // texts set next are now non-empty and join the line, each in its fixed place.
    deposit->DepositType = ofpdtDepositIn;
    deposit->QuantityUnit = "szt";
    deposit->TextInfo = "returned";
    EXPECT_EQ(deposit->AsString(),
              "DepositType: ofpdtDepositIn (0), Name: \"Bottle\", Price: 0.50, "
              "Quantity: 2.00000000, QuantityUnit: \"szt\", Value: 1.00, TextInfo: \"returned\"");

    // An empty collection dumps as an empty string. Otherwise each element's own dump is followed
    // by CRLF, in insertion order. The output shows that Add's second argument lands in Value, not
    // Price: fromUnits(2) prints as "Value: 2.00" while Price stays 0.00.
    const auto deposits = makeRef<ITarqFPDeposits>();
    EXPECT_EQ(deposits->AsString(), "");
    deposits->Add(ofpdtDepositOut, Currency::fromUnits(2), 1, "", "Crate", "");
    // A default Currency prints as 0.00. Name is always printed, even when empty, as "Name: \"\"",
    // unlike the optional texts.
    deposits->Add(ofpdtDepositIn, Currency(), 1, "", "", "");
    EXPECT_EQ(deposits->AsString(),
              "DepositType: ofpdtDepositOut (1), Name: \"Crate\", Price: 0.00, "
              "Quantity: 1.00000000, Value: 2.00\r\n"
              "DepositType: ofpdtDepositIn (0), Name: \"\", Price: 0.00, "
              "Quantity: 1.00000000, Value: 0.00\r\n");
}

// This test replaces SetUp's settings with a comma separator, and TearDown still clears them. A
// new amount prints only its type (-1) and its value, and the value already uses the comma:
// "0,00".
TEST_F(DumpsTest, AmountAndCounterUseTheSystemDecimalSeparator) {
    LocaleSettings comma;
    comma.decimalSeparator = ',';
    overrideLocaleSettings(comma);
    const auto amount = makeRef<ITarqFPAmount>();
    EXPECT_EQ(amount->AsString(), "AmountType: -1, Value: 0,00");
    amount->AmountType = ofpatCard;
    amount->Index = 2;
    amount->Name = "Visa";
    // 12.5 goes through the comma locale and prints as "12,50". The other fields print without
    // quotes, unlike the deposit's texts.
    amount->Value = Currency::parse("12.5");
    amount->CurrencyName = "EUR";
    amount->TextInfo = "ref 7";
    EXPECT_EQ(amount->AsString(),
              "AmountType: ofpatCard (1), Index: 2, Name: Visa, Value: 12,50, CurrencyName: EUR, "
              "TextInfo: ref 7");
    // 46 has no enum name, so it prints bare. The prefix compared is exactly 26 characters:
    // "AmountType: 46, " (16) plus "Index: 2, " (10).
    amount->AmountType = 46;
    EXPECT_EQ(amount->AsString().substr(0, 26), "AmountType: 46, Index: 2, ");

    const auto counter = makeRef<ITarqFPCounter>();
    counter->CounterType = ofpctLastInvoice;
    counter->Value = 120;
    EXPECT_EQ(counter->AsString(), "CounterType: ofpctLastInvoice (10), Value: 120");
    // 11 is not a named counter type, so it prints bare, and Info appears once it is non-empty.
    counter->CounterType = 11;
    counter->Info = "other";
    EXPECT_EQ(counter->AsString(), "CounterType: 11, Value: 120, Info: other");
}

// precision counts significant digits and decimals counts digits after the point. Take
// "123456789.1234": ten significant digits give 123456789.1, which padded to two decimals is
// "123456789.10". Take "9999999999.996": ten significant digits round it up to 10000000000, which
// prints in exponent form "1.000000000e+10". The value "-0.004" rounds to zero and loses its sign.
TEST_F(DumpsTest, FixedPointRoundsTheDecimalDigitsAlikeForDoublesAndCurrency) {
    // First to the precision's significant digits, then to the decimals, both half away from
    // zero on the decimal text: a double and a currency value of one text print the same.
    const struct {
        const char* value;
        int precision, decimals;
        const char* expected;
        // 0.00000001 needs eight decimals, more than the four a currency value holds, so only the
        // double path is checked for it.
        bool alsoCurrency;  // fits the four decimals of a currency value
    } cases[] = {
        {"0.125", 10, 2, "0.13", true},
        {"2.675", 10, 2, "2.68", true},
        {"1.005", 10, 2, "1.01", true},
        {"-0.005", 10, 2, "-0.01", true},
        {"-0.004", 10, 2, "0.00", true},
        {"123456789.1234", 10, 2, "123456789.10", true},
        {"9999999999.996", 10, 2, "1.000000000e+10", true},
        {"12.5", 18, 8, "12.50000000", true},
        {"0.00000001", 18, 8, "0.00000001", false},
    };
    for (const auto& c : cases) {
        // Labels any failure inside the loop with the input text.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dump::fixed(std::stod(c.value), c.precision, c.decimals), c.expected);
        if (c.alsoCurrency) {
            // The Currency overload must give the same text as the double. Take "1.005": the
            // double holds slightly less than 1.005, yet both paths must print "1.01".
            EXPECT_EQ(dump::fixed(Currency::parse(c.value), c.precision, c.decimals), c.expected);
        }
    }
}

// A new item prints no Index, Name2 or QuantityUnit. DiscountType and DiscountNameIndex print -1,
// and quantities and percentages use eight decimals.
TEST_F(DumpsTest, ReceiptItemStartsWithIndexOnlyWhenItHasOne) {
    const auto item = makeRef<ITarqFPReceiptItem>();
    EXPECT_EQ(item->AsString(),
              "Name: \"\", Code: \"\", Quantity: 0.00000000, TaxRateName: \"\", Price: 0.00, "
              "Amount: 0.00, DiscountType: -1, DiscountNameIndex: -1, Discount: 0.00000000, "
              "DiscountName: \"\", PercenatageDiscount: 0.00000000, AmountAfterDiscount: 0.00");
    // Index, Name2 and QuantityUnit now appear, with Index first. Setting DiscountType to
    // ofpdtPercentage still prints the bare number "0", unlike the named types in the deposit and
    // amount dumps.
    item->Index = 1;
    item->Name = "Milk";
    item->Name2 = "2%";
    item->Code = "590";
    item->Quantity = 1.5;
    item->QuantityUnit = "l";
    item->TaxRateName = "A";
    item->Price = 3.2;
    item->Amount = 4.8;
    item->DiscountType = ofpdtPercentage;
    item->DiscountNameIndex = 2;
    item->Discount = 10;
    item->DiscountName = "Promo";
    item->PercenatageDiscount = 10;
    item->AmountAfterDiscount = 4.32;
    EXPECT_EQ(item->AsString(),
              "Index: 1, Name: \"Milk\", Name2: \"2%\", Code: \"590\", Quantity: 1.50000000, "
              "QuantityUnit: \"l\", TaxRateName: \"A\", Price: 3.20, Amount: 4.80, "
              "DiscountType: 0, DiscountNameIndex: 2, Discount: 10.00000000, "
              "DiscountName: \"Promo\", PercenatageDiscount: 10.00000000, "
              "AmountAfterDiscount: 4.32");
}

// Every property goes on its own CRLF line, and each value starts after a 27-character label
// field. For example, "ReceiptState:" is 13 characters followed by 14 spaces. Enums print as plain
// numbers here.
TEST_F(DumpsTest, FilledReceiptListsEveryPropertyAndItsCollections) {
    const auto receipt = makeRef<ITarqFPReceipt>();
    receipt->ReceiptState = rsClosed;
    receipt->ReceiptType = ofprtSale;
    receipt->DateTime = dateOf({2024, 3, 1, 12, 30, 45});
    receipt->Number = 15;
    receipt->PrintoutNumber = 120;
    receipt->SystemNumber = "ABC123";
    receipt->CashDesk = "K1";
    receipt->Cashier = "Anna";
    receipt->ItemsCount = 1;
    // Add returns the new item's index, which Items(...) turns back into the item.
    const auto item = receipt->Items->Items(receipt->Items->Add());
    item->Name = "Milk";
    item->Quantity = 1;
    item->TaxRateName = "A";
    // The chained assignment sets Price, Amount and AmountAfterDiscount to 4.8 at once.
    item->Price = item->Amount = item->AmountAfterDiscount = 4.8;
    // The counts are printed from these fields, not from the collections. So Deposits prints only
    // its header line, and DepositsCount prints the 0 set here.
    receipt->DepositsCount = 0;
    receipt->PaymentsCount = 1;
    // An empty name is left out of the payment's line, which reads "AmountType: ofpatCash (0),
    // Value: 10.00".
    receipt->Payments->Add(ofpatCash, "", Currency::fromUnits(10), "");
    receipt->Total = 4.8;
    receipt->PaymentValue = 10;
    receipt->DiscountCalculationMethod = 0;
    receipt->DiscountType = ofpdtCash;
    receipt->Discount = 0.5;
    receipt->TotalAfterDiscount = 4.3;
    receipt->Cash = 10;
    receipt->Change = 5.7;
    // 4.3215 prints as 4.32, rounded to two decimals like the money fields.
    receipt->ExchangeRateEUR = 4.3215;
    EXPECT_EQ(receipt->AsString(),
              "ReceiptState:              2\r\n"
              "ReceiptType:               0\r\n"
              "DateTime:                  2024-03-01 12:30:45\r\n"
              "Number:                    15\r\n"
              "PrintoutNumber:            120\r\n"
              "SystemNumber:              \"ABC123\"\r\n"
              "CashDesk:                  \"K1\"\r\n"
              "Cashier:                   \"Anna\"\r\n"
              "ItemsCount:                1\r\n"
              "Items:\r\n"
              "Name: \"Milk\", Code: \"\", Quantity: 1.00000000, TaxRateName: \"A\", Price: 4.80, "
              "Amount: 4.80, DiscountType: -1, DiscountNameIndex: -1, Discount: 0.00000000, "
              "DiscountName: \"\", PercenatageDiscount: 0.00000000, AmountAfterDiscount: 4.80\r\n"
              "DepositsCount:             0\r\n"
              "Deposits:\r\n"
              "PaymentsCount:             1\r\n"
              "Payments:\r\n"
              "AmountType: ofpatCash (0), Value: 10.00\r\n"
              "PaymentValue:              10.00\r\n"
              "Total:                     4.80\r\n"
              "DiscountCalculationMethod: 0\r\n"
              "DiscountType:              1\r\n"
              "DiscountName:              \"\"\r\n"
              "Discount:                  0.50000000\r\n"
              "TotalAfterDiscount:        4.30\r\n"
              "DepositsIn:                0.00\r\n"
              "DepositsOut:               0.00\r\n"
              "Cash:                      10.00\r\n"
              "Cards:                     0.00\r\n"
              "FirstCardName:             \"\"\r\n"
              "Cheques:                   0.00\r\n"
              "FirstChequeName:           \"\"\r\n"
              "Vouchers:                  0.00\r\n"
              "FirstVoucherName:          \"\"\r\n"
              "Others:                    0.00\r\n"
              "FirstOtherName:            \"\"\r\n"
              "Credits:                   0.00\r\n"
              "FirstCreditName:           \"\"\r\n"
              "CustomerAccount:           0.00\r\n"
              "FirstCustomerAccountName:  \"\"\r\n"
              "Transfers:                 0.00\r\n"
              "FirstTransferName:         \"\"\r\n"
              "Change:                    5.70\r\n"
              "ExchangeRateEUR:           4.32\r\n"
              "CashEUR:                   0.00\r\n"
              "ChangeEUR:                 0.00\r\n");
}

// A new record dumps only "RecordType: -1". All fields are filled once below, then each record
// type in the loop must print just the fields it uses. Record types print by name without their
// number.
TEST_F(DumpsTest, FiscalMemoryRecordShowsWhatItsTypeFills) {
    const auto record = makeRef<ITarqFPFiscalMemoryRecord>();
    EXPECT_EQ(record->AsString(), "RecordType: -1\r\n");
    record->DateTime = dateOf({2024, 3, 1, 23, 59, 0});
    // Counters->Add takes type, value and info; the output shows Value 15 and no Info.
    record->Counters->Add(ofpctReceipts, 15, "");
    // Amounts->Add takes type, name, value and text; with an empty name, only type and value
    // print.
    record->Amounts->Add(ofpatGrossA, "", Currency::fromUnits(100), "");
    record->ResetReason = 2;
    record->ResetNumber = 4;
    record->CurrencyName = "EUR";
    record->CurrencyChangeDateTime = dateOf({2024, 1, 1, 0, 0, 0});
    // The currency change rate prints with eight decimals ("4.32150000"), not the two used for
    // money.
    record->CurrencyChangeRate = 4.3215;
    const struct {
        std::int32_t type;
        const char* expected;
    } cases[] = {
        {ofmrtDailyReport,
         "RecordType: ofmrtDailyReport\r\nDateTime: 2024-03-01 23:59:00\r\n"
         "Counters: \r\nCounterType: ofpctReceipts (0), Value: 15\r\n"
         "Amounts: \r\nAmountType: ofpatGrossA (17), Value: 100.00\r\n"},
        {ofmrtInvoicePTUChange,
         "RecordType: ofmrtInvoicePTUChange\r\nDateTime: 2024-03-01 23:59:00\r\n"
         "Amounts: \r\nAmountType: ofpatGrossA (17), Value: 100.00\r\n"},
        {ofmrtRAMReset,
         "RecordType: ofmrtRAMReset\r\nDateTime: 2024-03-01 23:59:00\r\n"
         "ResetReason: 2\r\nResetNumber: 4\r\n"},
        {ofmrtCurrencyChange,
         "RecordType: ofmrtCurrencyChange\r\nDateTime: 2024-03-01 23:59:00\r\n"
         "CurrencyName: EUR\r\nCurrencyChangeDateTime: 2024-01-01 00:00:00\r\n"
         "CurrencyChangeRate: 4.32150000\r\n"},
        {ofmrtEndOfData, "RecordType: ofmrtEndOfData\r\n"},
        {ofmrtSaleInit, "RecordType: ofmrtSaleInit\r\n"},
    };
    for (const auto& c : cases) {
        record->RecordType = c.type;
        // Streaming c.type into the failure message names the record type that failed.
        EXPECT_EQ(record->AsString(), c.expected) << c.type;
    }
}

// Each line is indented by two spaces, and labels are padded to ten characters ("Quantity: " is 9
// + 1). Name2 is never set, so it is left out, while Name3 prints. Sale uses two decimals and
// Quantity eight.
TEST_F(DumpsTest, StoredGoodPrintsIndentedLinesAndOnlyTheNamesItHas) {
    const auto plu = makeRef<ITarqFPPLU>();
    plu->Index = 5;
    plu->Name = "Bread";
    plu->Name3 = "wholemeal";
    plu->Tax = "A";
    plu->Price = 3.5;
    plu->Quantity = 2;
    plu->Sale = 7;
    EXPECT_EQ(plu->AsString(),
              "  Index:    5\r\n"
              "  Name:     Bread\r\n"
              "  Name3:    wholemeal\r\n"
              "  Tax:      A\r\n"
              "  Price:    3.50\r\n"
              "  Quantity: 2.00000000\r\n"
              "  Sale:     7.00\r\n");
}

}  // namespace
}  // namespace tarq
