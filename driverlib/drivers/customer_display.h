#pragma once
// Text for the 20-character lines of the customer display behind the printer.
#include <string>
#include <string_view>

#include "platform/currency.h"

namespace tarq {

inline constexpr int kDisplayLineWidth = 20;
inline constexpr int kDisplayScrollWidth = 48;

// Label and amount (two decimals, locale separator) on one line: the amount right-aligned when
// both fit with a blank between them, else the label cut to make room for one blank.
std::string DisplayLine(std::string_view label, Currency amount);

// Display labels, UTF-8 like every text shown to people.
inline constexpr std::string_view kDisplayTotal = "Suma:";
inline constexpr std::string_view kDisplayToPay = "Do zapłaty:";
inline constexpr std::string_view kDisplayChange = "Reszta:";
inline constexpr std::string_view kDisplayDeposit = "Op. zwrotne";

// DisplayLine for one of the labels above, in the system code page the display texts are in.
std::string LabelLine(std::string_view utf8Label, Currency amount);

}  // namespace tarq
