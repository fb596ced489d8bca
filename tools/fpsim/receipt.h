#pragma once
// The receipt being printed: its lines, voids and gross value per tax rate.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/currency.h"

namespace tarq::fpsim {

// Price × quantity, rounded to the cent with halves away from zero.
Currency lineValue(Currency price, Currency quantity);
// `percent` % of `amount`, rounded the same way.
Currency percentOf(Currency amount, Currency percent);
// The tax contained in a gross amount at the given rate, rounded the same way.
Currency taxIncluded(Currency gross, Currency percent);

struct ReceiptLine {
    std::string name;  // printer code page
    std::string unit;
    Currency quantity;
    Currency price;
    Currency value;
    std::size_t rate = 0;  // index of the tax letter: A = 0
    bool isVoid = false;
};

class Receipt {
public:
    Receipt(int announcedLines, std::size_t rateCount);

    int nextLineNumber() const { return nextLine_; }
    int announcedLines() const { return announced_; }
    const std::vector<ReceiptLine>& lines() const { return lines_; }
    const std::vector<Currency>& perRate() const { return perRate_; }
    int saleCount() const;

    void sell(const ReceiptLine& line);
    // Takes back part of an earlier sale with the same name, rate and price; false when no such
    // sale has the quantity left.
    bool voidSale(const ReceiptLine& line);

    // Gross per rate after a percentage discount (negative percent: surcharge), each rate
    // reduced by its own share rounded to the cent.
    std::vector<Currency> afterDiscount(Currency percent) const;
    // Gross per rate after an amount off the whole (negative: added), shared by the rates in
    // proportion, the last rate with sales taking what rounding leaves.
    std::vector<Currency> afterAmountOff(Currency amount) const;
    // A discount or surcharge on the receipt so far, on one rate.
    void adjust(std::size_t rate, Currency delta) { perRate_[rate] += delta; }
    static Currency sum(const std::vector<Currency>& amounts);

private:
    int announced_;
    int nextLine_ = 1;
    std::vector<ReceiptLine> lines_;
    std::vector<Currency> remaining_;  // quantity of each sale line not yet voided
    std::vector<Currency> perRate_;
};

}  // namespace tarq::fpsim
