/*
 * Reads a pharmacy receipt's line cells as numbers and sums them. Fees are signed by each line's
 * quantity. Sales are grouped by eight exact rate letters, and each group is rounded before the
 * sum. recalculate copies the fees total into the payment text.
 */
#include "service/documents/pharmacy_document.h"

#include <array>
#include <string_view>

#include "service/documents/document_numbers.h"

namespace tarq::documents {

namespace {
constexpr std::array<std::string_view, 8> kRates = {"A", "B", "C", "D", "E", "F", "G", "Z"};
}

std::vector<std::string> PharmacyDocument::lineTitles() {
    return {"Nazwa Towaru", "Ilość", "PTU", "Cena", "Opłata", "Recepta"};
}

double PharmacyDocument::quantity(int row) const {
    return readQuantity(lines.cell(row, QuantityColumn));
}

Currency PharmacyDocument::price(int row) const {
    return readPrice(lines.cell(row, PriceColumn));
}

Currency PharmacyDocument::fee(int row) const {
    return readPrice(lines.cell(row, FeeColumn));
}

// Each fee is rounded and made positive first, and a zero or negative quantity subtracts it: fee
// 2.50 with quantity 1 and fee 1.00 with quantity -1 give 1.50.
Currency PharmacyDocument::feesTotal() const {
    Currency total;
    const int end = lines.lineEnd();
    for (int row = 1; row < end; ++row) {
        const Currency value = roundMoney(fee(row).abs());
        if (quantity(row) > 0) {
            total += value;
        } else {
            total -= value;
        }
    }
    return total;
}

Currency PharmacyDocument::salesTotal() const {
    std::array<Currency, kRates.size()> buckets{};
    const int end = lines.lineEnd();
    for (int row = 1; row < end; ++row) {
        const std::string& rate = lines.cell(row, RateColumn);
        for (std::size_t i = 0; i < kRates.size(); ++i) {
            if (rate == kRates[i]) {
                // A line whose value cannot be computed adds 0. A rate cell such as "a" or " A"
                // matches no letter and adds nothing at all.
                buckets[i] += lineValue(quantity(row), price(row)).value_or(Currency{});
            }
        }
    }
    Currency total;
    // Rounding is done once per rate bucket, not once per line, so the total can differ from a sum
    // of rounded lines.
    for (const Currency bucket : buckets)
        total += roundMoney(bucket);
    return total;
}

Currency PharmacyDocument::paymentAmount() const {
    return readPrice(payment);
}

void PharmacyDocument::recalculate() {
    // The payment becomes the fees total alone; sales do not enter it.
    payment = moneyText(feesTotal());
}

}  // namespace tarq::documents
