#pragma once
// What the virtual printer remembers: fiscal mode, programming, the open receipt, the sale
// registers and the fiscal memory.
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/currency.h"
#include "tools/fpsim/receipt.h"

namespace tarq::fpsim {

struct TaxRate {
    enum class Kind { Unused, Exempt, Percent };
    Kind kind = Kind::Unused;
    Currency percent;

    // As the full status reports it: the percentage, 100 for exempt, 101 for unused.
    std::string statusText() const;
    // As the paper roll shows it: "23%", "zw.", or empty for unused.
    std::string rollText() const;
};

struct FiscalRecord {
    DateTime date;
    std::vector<Currency> totals;  // per rate
    int receipts = 0;
};

struct PrinterState {
    bool fiscal = false;
    std::string uniqueNumber;
    std::string header;  // printer code page, lines ended by CR
    std::vector<TaxRate> rates;

    std::optional<Receipt> receipt;
    std::vector<Currency> dailyTotals;  // per rate, cleared by the daily report
    int dailyReceipts = 0;
    std::vector<Currency> dailyReturns;  // per rate, on models with return receipts
    bool returnReceipt = false;          // the open receipt is a return
    std::vector<Currency> shiftTotals;  // per rate, cleared by the shift report
    int shiftReceipts = 0;
    int receiptNumber = 0;  // running number printed on each receipt
    Currency cash;
    std::vector<FiscalRecord> fiscalMemory;
    std::size_t serviceReadCursor = 0;  // next record the service program's reading gets

    int errorMode = 0;
    int lastError = 0;  // native error of the last command
    bool lastReceiptOk = true;
    std::string display;  // operator display, printer code page

    bool salesRegistersZero() const;
};

}  // namespace tarq::fpsim
