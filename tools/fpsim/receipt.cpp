/*
 * Does the receipt money arithmetic, widening to 128 bits and rounding to whole cents with halves
 * away from zero. A receipt keeps its lines, how much of each sale can still be voided, and the
 * gross per tax rate; discounts are worked out as per-rate copies of that gross.
 */
#include "tools/fpsim/receipt.h"

namespace tarq::fpsim {
namespace {

// Divides and rounds to whole cents (raw units of 100), halves away from zero.
Currency roundedToCent(__int128 numerator, __int128 denominator) {
    // For example, a quotient of 12345 raw rounds to (12345+50)/100*100 = 12300, and -12350 rounds
    // through its magnitude to -12400. The denominator is assumed positive.
    const __int128 cents = denominator * 100;
    const bool negative = numerator < 0;
    __int128 magnitude = negative ? -numerator : numerator;
    __int128 rounded = (magnitude + cents / 2) / cents * 100;
    return Currency::fromRaw(static_cast<std::int64_t>(negative ? -rounded : rounded));
}

}  // namespace

Currency lineValue(Currency price, Currency quantity) {
    // Raw price times raw quantity carries the scale twice, so one factor of kScale is divided
    // out.
    return roundedToCent(static_cast<__int128>(price.raw()) * quantity.raw(), Currency::kScale);
}

Currency percentOf(Currency amount, Currency percent) {
    return roundedToCent(static_cast<__int128>(amount.raw()) * percent.raw(),
                         100 * Currency::kScale);
}

// Gross times p/(100+p): 123,00 at 23% gives 23,00.
Currency taxIncluded(Currency gross, Currency percent) {
    return roundedToCent(static_cast<__int128>(gross.raw()) * percent.raw(),
                         (Currency::fromUnits(100) + percent).raw());
}

Receipt::Receipt(int announcedLines, std::size_t rateCount)
    : announced_(announcedLines), perRate_(rateCount) {}

int Receipt::saleCount() const {
    int count = 0;
    for (const auto& line : lines_)
        count += line.isVoid ? 0 : 1;
    return count;
}

void Receipt::sell(const ReceiptLine& line) {
    lines_.push_back(line);
    remaining_.push_back(line.quantity);
    perRate_[line.rate] += line.value;
    ++nextLine_;
}

// Takes from the first non-void sale that matches and has enough quantity left; a void is never
// split across sales. The void line's remaining quantity is zero, so it can never be voided
// itself.
bool Receipt::voidSale(const ReceiptLine& line) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto& sale = lines_[i];
        if (sale.isVoid || sale.name != line.name || sale.rate != line.rate ||
            sale.price != line.price || remaining_[i] < line.quantity)
            continue;
        remaining_[i] -= line.quantity;
        lines_.push_back(line);
        remaining_.push_back(Currency{});
        perRate_[line.rate] -= line.value;
        ++nextLine_;
        return true;
    }
    return false;
}

std::vector<Currency> Receipt::afterDiscount(Currency percent) const {
    std::vector<Currency> result = perRate_;
    for (auto& amount : result)
        amount -= percentOf(amount, percent);
    return result;
}

std::vector<Currency> Receipt::afterAmountOff(Currency amount) const {
    std::vector<Currency> result = perRate_;
    const Currency whole = sum(perRate_);
    if (whole.isZero()) return result;
    Currency left = amount;
    std::size_t last = result.size();
    // Rates with zero gross take no share. For example, three rates of 1,00 with 1,00 off each
    // take 0,33, and the last one also absorbs the leftover 0,01.
    for (std::size_t r = 0; r < result.size(); ++r) {
        if (result[r].isZero()) continue;
        const Currency share =
            roundedToCent(static_cast<__int128>(result[r].raw()) * amount.raw(), whole.raw());
        result[r] -= share;
        left -= share;
        last = r;
    }
    if (last < result.size()) result[last] -= left;
    return result;
}

Currency Receipt::sum(const std::vector<Currency>& amounts) {
    Currency total;
    for (auto amount : amounts)
        total += amount;
    return total;
}

}  // namespace tarq::fpsim
