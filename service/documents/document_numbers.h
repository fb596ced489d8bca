#pragma once
// How the document windows read numbers out of their cells, and how they round money. Cells are
// free text typed by a technician: whatever does not read as a number counts as 0, never as an
// error. Money is exact fixed point (four decimals); only quantities are floating point.
#include <optional>
#include <string>
#include <string_view>

#include "platform/currency.h"

namespace tarq::documents {

// Trimmed; trailing characters that are not digits dropped ("2 szt." reads 2); "." and the
// locale's separator both accepted; exponents allowed. Empty, unparsable or not finite: 0.
double readQuantity(std::string_view cell);
// Unit prices, fees and payment amounts: "." or the locale's separator; unparsable: nullopt.
// Amounts beyond 10^12 do not read either, so that no sum of a document can overflow.
std::optional<Currency> tryReadPrice(std::string_view cell);
Currency readPrice(std::string_view cell);  // unparsable: 0
// Only the locale's separator: the global discount field, whose text the closing sends as typed.
std::optional<Currency> tryReadLocaleAmount(std::string_view cell);

// Half away from zero to whole cents.
Currency roundMoney(Currency value);
// The same for a floating-point product, nudged by 1e-8 so that binary error does not decide the
// cent; nullopt when the value is beyond any amount a document can hold.
std::optional<Currency> roundMoney(double value);
// round(quantity × price); nullopt when out of range.
std::optional<Currency> lineValue(double quantity, Currency price);

// Percentage discount arithmetic, chosen by the engine's `DiscountCalculation`:
// 0 subtracts the rounded discount: value − round(value × p / 100);
// 1 scales the value: round((1 − p / 100) × value).
// nullopt when the result leaves the amount range (an absurd percentage).
std::optional<Currency> applyPercentDiscount(Currency value, Currency percent, int calculation);

// Macedonian totals go to halves: fraction below .25 down, from .75 up, between to .5.
Currency roundToHalves(Currency total);

// Two decimals with the locale's separator, as amounts are shown and handed to the engine.
std::string moneyText(Currency value, int decimals = 2);

// A whole number as StrToInt reads it (optional sign, digits, nothing else); nullopt otherwise.
std::optional<long> readWholeNumber(std::string_view text);

std::string_view trimmed(std::string_view text);

}  // namespace tarq::documents
