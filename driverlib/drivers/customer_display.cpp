/*
 * Builds the customer display's 20-character label-and-amount lines, converting the UTF-8 labels
 * to the system code page first.
 */
#include "driverlib/drivers/customer_display.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/locale_settings.h"

namespace tarq {

std::string DisplayLine(std::string_view label, Currency amount) {
    const std::string value = amount.toFixed(2, localeSettings().decimalSeparator);
    // With a five-character amount, room is 14, so "Suma:" is followed by ten blanks and the
    // amount. An amount longer than 19 characters makes room negative, and the line then runs past
    // the width.
    const int room = kDisplayLineWidth - static_cast<int>(value.size()) - 1;
    if (static_cast<int>(label.size()) <= room)
        return std::string(label) +
               std::string(kDisplayLineWidth - label.size() - value.size(), ' ') + value;
    return std::string(label.substr(0, std::max(room, 0))) + " " + value;
}

std::string LabelLine(std::string_view utf8Label, Currency amount) {
    return DisplayLine(utf8ToSystem(utf8Label), amount);
}

}  // namespace tarq
