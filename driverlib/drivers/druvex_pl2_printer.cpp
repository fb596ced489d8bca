/*
 * Adds item discounts and a receipt-level discount to the DRUVEX PL 1.0 driver. ReceiptItem
 * forwards to SendItem, which builds the "$l" sale line inside a lambda so that SendSaleLine
 * supplies the line number. The item is reported through ItemAccepted only after the send
 * succeeds. CloseReceipt sends the discount close and records the paid amount only on success.
 */
#include "driverlib/drivers/druvex_pl2_printer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarq {

namespace {

// Feature numbers returned by SupportedFeatures.
constexpr int kSupportedFeatures[] = {1, 2, 3, 5, 7, 8, 9, 13, 14};

}  // namespace

int TTarqDruvexPL2PrinterDM::ItemDiscountKind(Currency Discount, int DiscountType) {
    // Type 0 gives 2, type 1 gives 1 and any other type gives 0. A negative discount adds 2, so
    // type 0 with -5.00 gives 4.
    const int base = DiscountType == 0 ? 2 : DiscountType == 1 ? 1 : 0;
    return base + (Discount < Currency() ? 2 : 0);
}

bool TTarqDruvexPL2PrinterDM::SendItem(const std::string& Name, const std::string& TaxRate,
                                       Currency Price, double Qtty, const std::string& QttyUnit,
                                       Currency ItemValue, Currency Discount, int DiscountType,
                                       std::optional<int> nameIndex, const std::string* tailText) {
    const auto itemTotal = AmountTimesQuantity(Price, Qtty);
    const bool sale = Qtty > 0;
    const bool discounted = !Discount.isZero();
    auto build = [&](int line) {
        auto command = Command();
        command.Num(sale ? line : 0);
        if (discounted) command.Num(ItemDiscountKind(Discount, DiscountType));
        if (nameIndex) command.Num(*nameIndex);
        command.Code("$l")
            .Text(Name)
            .Number(std::fabs(Qtty), "")
            .Text(QttyUnit)
            .Text(TaxRate, "/")
            .Amount(Price)
            .Amount(sale ? ItemValue : ItemValue.abs());
        if (discounted) command.Amount(Discount.abs());
        if (tailText) command.Text(*tailText);
        // itemTotal is empty when AmountTimesQuantity fails, and that condition is attached to the
        // command as ofpeValueError. ItemAccepted below dereferences itemTotal only after
        // SendSaleLine has succeeded.
        command.Require(itemTotal.has_value(), ofpeValueError).Confirm(ItemSold);
        return command;
    };
    if (!SendSaleLine(sale, build)) return false;
    ItemAccepted(Name, TaxRate, Price, *itemTotal);
    return true;
}

bool TTarqDruvexPL2PrinterDM::ReceiptItem(const std::string& Name, const std::string& TaxRate,
                                          Currency Price, double Qtty, const std::string& QttyUnit,
                                          Currency ItemValue, Currency Discount, int DiscountType) {
    return SendItem(Name, TaxRate, Price, Qtty, QttyUnit, ItemValue, Discount, DiscountType,
                    std::nullopt, nullptr);
}

bool TTarqDruvexPL2PrinterDM::CloseReceipt(Currency TotalSale, Currency Paid, Currency Discount,
                                           int DiscountType) {
    auto command = DiscountClose(TotalSale, Paid, Discount);
    // Only DiscountType 0 is accepted; any other value is attached to the command as
    // ofpeDataError, and FPaidAmount changes only after the close succeeds.
    if (!CloseReceiptWith(command.Require(DiscountType == 0, ofpeDataError))) return false;
    FPaidAmount = Paid;
    ShowCloseTotals(Discount.toDouble());
    return true;
}

std::span<const int> TTarqDruvexPL2PrinterDM::SupportedFeatures() const {
    return kSupportedFeatures;
}

}  // namespace tarq
