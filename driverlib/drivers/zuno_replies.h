#pragma once
// The "22#s", "23#s" and "99#s" information reply of the ZUNO printers, read whole before any of
// it reaches the printer-information object.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/currency.h"

namespace tarq {

struct PrinterInfoReply {
    int nativeError = 0;
    bool fiscal = false;
    bool receiptOpen = false;
    bool lastReceiptOk = false;
    int ramResets = 0;
    // Automation date of the last record; 0 when the printer sent no valid date.
    double lastRecordDate = 0;
    // Rates A to G in percent; -2 exempt, -1 unused.
    std::array<double, 7> rates{};
    int receiptCount = 0;
    std::array<Currency, 7> totals{};
    Currency lastAmount;   // cash, euro cash or deposits, by the request
    std::string uniqueId;  // printer code page
};

// A reply whose check code does not match: the caller fills nothing.
struct PrinterInfoBadCheck {};
// A framed reply with a matching check code that is not the 26 readable fields.
struct PrinterInfoMalformed {};

using PrinterInfoParse = std::variant<PrinterInfoReply, PrinterInfoBadCheck, PrinterInfoMalformed>;

// One whole frame: ESC "P", body, two-digit check code, ESC "\"; after "#X" 26 fields separated
// by ";" and "/".
PrinterInfoParse ParsePrinterInfoReply(std::string_view reply);

}  // namespace tarq
