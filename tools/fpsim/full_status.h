#pragma once
// The full status reply ("#s") written from a model's field list, so a model that reports more
// (or less) lists its fields instead of editing another model's reply.
#include <span>
#include <string>
#include <string_view>

namespace tarq::fpsim {

struct PrinterState;

enum class StatusItem {
    Text,  // nothing but the text after it
    LastError,
    Fiscal,          // 0 or 1
    ReceiptOpen,     // 0 or 1
    LastReceiptOk,   // 0 or 1
    ReceiptNumber,   // receipts closed so far, as a running count: no report resets it
    LastRecordDate,  // yy;m;d of the last fiscal record, 0;0;0 before the first
    TaxRates,        // one per rate
    DailyTotals,     // one per rate
    DailyReturns,    // one per rate
    Cash,
    EuroCash,     // the euro drawer, on models that keep one
    ForeignCash,  // cash taken in other currencies, on models that take them
    Deposits,     // deposits of the open receipt, taken less returned
    UniqueNumber,
};

// An item followed by its separator; items with one value per rate put it after each.
struct StatusField {
    StatusItem item;
    std::string_view after;
};

std::string writeFullStatus(std::span<const StatusField> layout, const PrinterState& state);

}  // namespace tarq::fpsim
