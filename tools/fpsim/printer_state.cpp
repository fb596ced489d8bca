/*
 * Gives a tax rate its full-status and paper-roll texts and tells whether the daily sale registers
 * are empty.
 */
#include "tools/fpsim/printer_state.h"

namespace tarq::fpsim {

std::string TaxRate::statusText() const {
    switch (kind) {
        case Kind::Unused:
            return "101";
        case Kind::Exempt:
            return "100";
        case Kind::Percent:
            break;
    }
    return percent.toWireText();
}

std::string TaxRate::rollText() const {
    switch (kind) {
        case Kind::Unused:
            return "";
        case Kind::Exempt:
            return "zw.";
        case Kind::Percent:
            break;
    }
    return percent.toText(',') + "%";
}

// True only when every per-rate daily gross is zero and no receipt has been counted; an empty rate
// vector counts as zero.
bool Totals::salesZero() const {
    for (auto total : daily)
        if (!total.isZero()) return false;
    return dailyReceipts == 0;
}

}  // namespace tarq::fpsim
