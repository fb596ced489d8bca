/*
 * Renders an ITarqFPReceipt as labelled text and describes its members to the automation layer.
 * ReceiptDump collects the text. AsString feeds it one property at a time in a fixed order and
 * picks a writer by the property's kind, and the three nested collections add their own AsString
 * output under a label line. interfaceInfo builds the member table once and returns that same
 * table for every receipt.
 */
#include "driverlib/objects/receipt.h"

#include "driverlib/objects/dump_text.h"

namespace tarq {
namespace {

// The receipt dump: one labelled line per property.
class ReceiptDump {
public:
    // Every labelled writer ends here. "Cash" becomes "Cash:" padded by dump::padded to 27
    // characters, then the value, then CR LF, so the values line up in one column.
    void line(std::string_view label, const std::string& value) {
        text_ += dump::padded(std::string(label) + ":", 27) + value + "\r\n";
    }
    void text(std::string_view label, const std::string& value) {
        line(label, dump::quoted(value));
    }
    // Integers print in plain decimal, so the -1 defaults show as "-1".
    void number(std::string_view label, std::int32_t value) { line(label, std::to_string(value)); }
    void amount(std::string_view label, double value) { line(label, dump::fixed(value, 10, 2)); }
    // Nothing is padded here. The label line ends in CR LF at once and the collection's dump
    // follows unchanged, so its line endings are whatever that dump carries.
    void collection(std::string_view label, const std::string& dump) {
        text_ += std::string(label) + ":\r\n" + dump;
    }
    std::string result() const { return text_; }

private:
    std::string text_;
};

}  // namespace

// Each count line is printed as stored, right before the collection it goes with.
std::string ITarqFPReceipt::AsString() const {
    ReceiptDump d;
    d.number("ReceiptState", ReceiptState);
    d.number("ReceiptType", ReceiptType);
    // The date goes through dump::dateText and is not quoted, unlike the string properties.
    d.line("DateTime", dump::dateText(DateTime));
    d.number("Number", Number);
    d.number("PrintoutNumber", PrintoutNumber);
    d.text("SystemNumber", SystemNumber);
    d.text("CashDesk", CashDesk);
    d.text("Cashier", Cashier);
    d.number("ItemsCount", ItemsCount);
    // Items, Deposits and Payments are const Refs made with the object, so these dereferences
    // reach the collections the receipt was created with.
    d.collection("Items", Items->AsString());
    d.number("DepositsCount", DepositsCount);
    d.collection("Deposits", Deposits->AsString());
    d.number("PaymentsCount", PaymentsCount);
    d.collection("Payments", Payments->AsString());
    d.amount("PaymentValue", PaymentValue);
    d.amount("Total", Total);
    d.number("DiscountCalculationMethod", DiscountCalculationMethod);
    d.number("DiscountType", DiscountType);
    d.text("DiscountName", DiscountName);
    // Discount uses the 18, 8 format that item quantities and percentages use, not the 10, 2
    // amount format.
    d.line("Discount", dump::fixed(Discount, 18, 8));
    d.amount("TotalAfterDiscount", TotalAfterDiscount);
    d.amount("DepositsIn", DepositsIn);
    d.amount("DepositsOut", DepositsOut);
    d.amount("Cash", Cash);
    d.amount("Cards", Cards);
    d.text("FirstCardName", FirstCardName);
    d.amount("Cheques", Cheques);
    d.text("FirstChequeName", FirstChequeName);
    d.amount("Vouchers", Vouchers);
    d.text("FirstVoucherName", FirstVoucherName);
    d.amount("Others", Others);
    d.text("FirstOtherName", FirstOtherName);
    d.amount("Credits", Credits);
    d.text("FirstCreditName", FirstCreditName);
    d.amount("CustomerAccount", CustomerAccount);
    d.text("FirstCustomerAccountName", FirstCustomerAccountName);
    d.amount("Transfers", Transfers);
    d.text("FirstTransferName", FirstTransferName);
    d.amount("Change", Change);
    d.amount("ExchangeRateEUR", ExchangeRateEUR);
    d.amount("CashEUR", CashEUR);
    d.amount("ChangeEUR", ChangeEUR);
    return d.result();
}

// The function-local static is built on the first call and shared by every receipt. It holds
// member pointers, not values, so it serves whichever receipt it is used with.
const InterfaceInfo& ITarqFPReceipt::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPReceipt;
    // The member order here is independent of the dump: Total comes before PaymentValue, the
    // reverse of AsString. The collections go in through get, and AsString through method.
    static const InterfaceInfo table(
        kInterfaceName, kInterfaceId,
        {
            field("ReceiptState", &T::ReceiptState),
            field("ReceiptType", &T::ReceiptType),
            field("DateTime", &T::DateTime),
            field("Number", &T::Number),
            field("PrintoutNumber", &T::PrintoutNumber),
            field("SystemNumber", &T::SystemNumber),
            field("CashDesk", &T::CashDesk),
            field("Cashier", &T::Cashier),
            field("ItemsCount", &T::ItemsCount),
            get("Items", &T::Items),
            field("DepositsCount", &T::DepositsCount),
            get("Deposits", &T::Deposits),
            field("PaymentsCount", &T::PaymentsCount),
            get("Payments", &T::Payments),
            field("Total", &T::Total),
            field("PaymentValue", &T::PaymentValue),
            field("DiscountCalculationMethod", &T::DiscountCalculationMethod),
            field("DiscountType", &T::DiscountType),
            field("DiscountName", &T::DiscountName),
            field("Discount", &T::Discount),
            field("TotalAfterDiscount", &T::TotalAfterDiscount),
            field("DepositsIn", &T::DepositsIn),
            field("DepositsOut", &T::DepositsOut),
            field("Cash", &T::Cash),
            field("Cards", &T::Cards),
            field("FirstCardName", &T::FirstCardName),
            field("Cheques", &T::Cheques),
            field("FirstChequeName", &T::FirstChequeName),
            field("Vouchers", &T::Vouchers),
            field("FirstVoucherName", &T::FirstVoucherName),
            field("Others", &T::Others),
            field("FirstOtherName", &T::FirstOtherName),
            field("Credits", &T::Credits),
            field("FirstCreditName", &T::FirstCreditName),
            field("CustomerAccount", &T::CustomerAccount),
            field("FirstCustomerAccountName", &T::FirstCustomerAccountName),
            field("Transfers", &T::Transfers),
            field("FirstTransferName", &T::FirstTransferName),
            field("Change", &T::Change),
            field("ExchangeRateEUR", &T::ExchangeRateEUR),
            field("CashEUR", &T::CashEUR),
            field("ChangeEUR", &T::ChangeEUR),
            method("AsString", &T::AsString),
        });
    return table;
}

}  // namespace tarq
