#pragma once
// "DRUVEX PL 2.0": DRUVEX PL 1.0 with item discounts and a cash discount at the receipt close.
#include "driverlib/drivers/druvex_pl_printer.h"

namespace tarq {

class TTarqDruvexPL2PrinterDM : public TTarqDruvexPLPrinterDM {
public:
    using TTarqDruvexPLPrinterDM::TTarqDruvexPLPrinterDM;

    bool ReceiptItem(const std::string& Name, const std::string& TaxRate, Currency Price,
                     double Qtty, const std::string& QttyUnit, Currency ItemValue,
                     Currency Discount, int DiscountType) override;
    bool CloseReceipt(Currency TotalSale, Currency Paid, Currency Discount,
                      int DiscountType) override;
    bool IsSupported(int Feature) override;

protected:
    // Item discount kind: the type gives the base, a negative discount (a surcharge) adds 2.
    static int ItemDiscountKind(Currency Discount, int DiscountType);
    // The sale line of this family: line[;discount kind][;name index], "$l", name, quantity and
    // unit, rate, price, value, [absolute discount], then `tail` (more fields of a later model).
    // A quantity of zero or less cancels: line 0, absolute quantity and value.
    bool SendItem(const std::string& Name, const std::string& TaxRate, Currency Price, double Qtty,
                  const std::string& QttyUnit, Currency ItemValue, Currency Discount,
                  int DiscountType, std::optional<int> nameIndex, const std::string* tailText);
};

}  // namespace tarq
