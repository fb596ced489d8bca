#pragma once
// How numbers and dates are written on the wire: "." as decimal separator, no thousands
// separator, no trailing zeros; dates as two-digit year, month and day without leading zeros.
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/currency.h"

namespace tarq {

// Quantities and percentages: shortest form up to 15 significant digits, never an exponent
// ("2.5", "3", "0.001"). std::nullopt for NaN or infinity, which no printer can take.
std::optional<std::string> FormatWireDouble(double value);

// Price × quantity rounded to the cent, halves away from zero; std::nullopt when the product
// cannot be held as an amount.
std::optional<Currency> AmountTimesQuantity(Currency price, double quantity);

// The order in which a model writes and sends dates.
enum class DateOrder { YearFirst, DayFirst };

// The full year of a two-digit year on the wire: below 50 in this century, else in the last.
int WireCenturyYear(int twoDigitYear);

// "9;3;7" for 2009-03-07; with the time "9;3;7;14;5". Day first: "7;3;9".
std::string FormatWireDate(const DateTime& dt);
std::string FormatWireDateTime(const DateTime& dt);
std::string FormatWireDateDayFirst(const DateTime& dt);
std::string FormatWireDateTimeDayFirst(const DateTime& dt);
std::string FormatWireDate(const DateTime& dt, DateOrder order, bool withTime);

// Numbers read from the printer ("." as separator, optional sign); std::nullopt for anything
// else, including empty text and trailing garbage.
std::optional<int> ParseWireInt(std::string_view text);
std::optional<double> ParseWireDouble(std::string_view text);

}  // namespace tarq
