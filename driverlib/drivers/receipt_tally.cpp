/*
 * Sums item values per tax letter and computes the receipt total, optionally after a percentage
 * discount. Currency overflow is caught and dropped, so the display always has some value to show.
 */
#include "driverlib/drivers/receipt_tally.h"

#include <cctype>

#include "driverlib/protocol/wire_format.h"

namespace tarq {

int ReceiptTally::SlotOf(std::string_view taxRate) {
    if (taxRate.empty()) return kNoLetter;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(taxRate[0])));
    // The letter is upper-cased first. A to G take slots 0 to 6 and Z takes slot 7; any other
    // first character gives -1, which Add ignores.
    if (letter >= 'A' && letter <= 'G') return letter - 'A';
    if (letter == 'Z') return 7;
    return -1;
}

void ReceiptTally::Add(std::string_view taxRate, Currency value) {
    const int slot = SlotOf(taxRate);
    if (slot < 0) return;
    try {
        sums_[slot] += value;
    } catch (const CurrencyError&) {
        // Display arithmetic only: an absurd receipt keeps its last shown total.
    }
}

Currency ReceiptTally::Total() const {
    return TotalAfterDiscount(0);
}

Currency ReceiptTally::TotalAfterDiscount(double percent) const {
    Currency total;
    try {
        for (int slot = 0; slot < kNoLetter; ++slot) {
            // Each lettered slot loses its own share: with 10 percent, a slot of 10.00 gives a cut
            // of 1.00 and adds 9.00. A cut that cannot be computed counts as zero.
            const Currency cut =
                AmountTimesQuantity(sums_[slot], percent / 100.0).value_or(Currency());
            total += sums_[slot] - cut;
        }
        // The slot for an empty tax letter is added without any discount.
        total += sums_[kNoLetter];
    } catch (const CurrencyError&) {
    }
    // If the arithmetic throws, the total summed up to that point is returned.
    return total;
}

}  // namespace tarq
