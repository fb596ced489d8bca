#pragma once
// Running per-rate value of the open receipt, kept only for the customer display: the printer
// keeps the fiscal totals itself.
#include <array>
#include <string_view>

#include "platform/currency.h"

namespace tarq {

class ReceiptTally {
public:
    void Clear() { sums_.fill(Currency()); }
    // Adds an item's value under its tax letter (first character of the tax rate text).
    void Add(std::string_view taxRate, Currency value);
    Currency Total() const;
    // Total with a percentage discount taken from each lettered rate separately (rounded to
    // the cent); items without a tax letter are not discounted.
    Currency TotalAfterDiscount(double percent) const;

private:
    // Slots A, B, C, D, E, F, G, Z and one for an empty tax letter.
    static constexpr int kNoLetter = 8;
    static int SlotOf(std::string_view taxRate);
    std::array<Currency, 9> sums_{};
};

}  // namespace tarq
