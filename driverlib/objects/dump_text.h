#pragma once
// Pieces of the AsString dumps: numbers with the system's decimal separator, quoted texts,
// enumeration values with their names, dates.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/automation/variant.h"
#include "platform/currency.h"

namespace tarq::dump {

// Fixed-point text of a value first rounded to `precision` significant digits, then to `decimals`
// decimals, both half away from zero on the decimal digits (0.125 gives "0.13" as a double and as
// a currency value); values with more integer digits than the precision come out in scientific
// form.
std::string fixed(double value, int precision, int decimals);
std::string fixed(Currency value, int precision, int decimals);

// The text with blanks appended up to `width` characters (labels of the multi-line dumps).
std::string padded(std::string text, std::size_t width);

// The text between double quotes.
std::string quoted(std::string_view text);

// "ofpatCash (0)" for a value with a name, else the plain number.
std::string enumText(std::int32_t value, std::span<const std::string_view> names);

// "yyyy-mm-dd hh:nn:ss".
std::string dateText(Date date);

}  // namespace tarq::dump
