/*
 * Builds the full status reply by walking a model's layout in order: each field writes its value
 * from the printer state, then its separator. Items with one value per rate write the separator
 * after each value themselves and skip the shared one. Amounts are written in their wire form, and
 * flags are written as 1 or 0.
 */
#include "tools/fpsim/full_status.h"

#include <vector>

#include "tools/fpsim/printer_state.h"

namespace tarq::fpsim {
namespace {

std::string flag(bool on) {
    return on ? "1" : "0";
}

void eachAmount(std::string& out, const std::vector<Currency>& amounts, std::string_view after) {
    for (auto amount : amounts)
        (out += amount.toWireText()) += after;
}

}  // namespace

std::string writeFullStatus(std::span<const StatusField> layout, const PrinterState& s) {
    std::string out;
    for (const auto& field : layout) {
        switch (field.item) {
            case StatusItem::Text:
                break;
            case StatusItem::LastError:
                out += std::to_string(s.status.lastError);
                break;
            case StatusItem::Fiscal:
                out += flag(s.fiscal.fiscalised);
                break;
            case StatusItem::ReceiptOpen:
                out += flag(s.receipt.open.has_value());
                break;
            case StatusItem::LastReceiptOk:
                out += flag(s.receipt.lastOk);
                break;
            case StatusItem::ReceiptNumber:
                out += std::to_string(s.receipt.number);
                break;
            case StatusItem::LastRecordDate:
                if (const auto* date = s.fiscal.lastRecordDate())
                    out += std::to_string(date->year % 100) + ';' + std::to_string(date->month) +
                           ';' + std::to_string(date->day);
                else
                    out += "0;0;0";
                break;
            case StatusItem::TaxRates:
                for (const auto& rate : s.programming.rates)
                    (out += rate.statusText()) += field.after;
                // This is continue rather than break, because the loop has already put the
                // separator after each rate, and the shared separator must not be added again.
                // With no rates, this field writes nothing.
                continue;
            case StatusItem::DailyTotals:
                eachAmount(out, s.totals.daily, field.after);
                // The same holds for the daily totals: one separator per value, and none added
                // after the loop.
                continue;
            case StatusItem::DailyReturns:
                eachAmount(out, s.totals.dailyReturns, field.after);
                continue;
            case StatusItem::Cash:
                out += s.totals.cash.toWireText();
                break;
            case StatusItem::EuroCash:
                out += s.euro.cash.toWireText();
                break;
            case StatusItem::ForeignCash:
                out += s.exchange.cash.toWireText();
                break;
            case StatusItem::Deposits:
                // Deposits are written net of returns: 10.00 taken and 4.00 returned give 6.00.
                out += (s.transaction.depositsTaken - s.transaction.depositsReturned).toWireText();
                break;
            case StatusItem::UniqueNumber:
                out += s.fiscal.uniqueNumber;
                break;
        }
        out += field.after;
    }
    return out;
}

}  // namespace tarq::fpsim
