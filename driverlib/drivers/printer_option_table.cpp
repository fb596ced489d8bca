/*
 * Keeps one process-wide table of integer option values indexed by option number. The table grows
 * on demand and is padded with -1, and every read and write holds the one mutex.
 */
#include "driverlib/drivers/printer_option_table.h"

namespace tarq {

TPrinterOptionTable& TPrinterOptionTable::Shared() {
    static TPrinterOptionTable table;
    return table;
}

int TPrinterOptionTable::Value(int number) const {
    std::lock_guard lock(mutex_);
    // Negative numbers and numbers never stored both read -1.
    if (number < 0 || static_cast<std::size_t>(number) >= values_.size()) return -1;
    return values_[static_cast<std::size_t>(number)];
}

std::vector<int> TPrinterOptionTable::Values(int count) const {
    std::lock_guard lock(mutex_);
    // A negative count gives an empty vector; entries beyond the stored table read -1.
    std::vector<int> out(static_cast<std::size_t>(std::max(count, 0)), -1);
    for (std::size_t i = 0; i < out.size() && i < values_.size(); ++i)
        out[i] = values_[i];
    return out;
}

void TPrinterOptionTable::Store(const std::vector<std::pair<int, int>>& options) {
    std::lock_guard lock(mutex_);
    for (const auto& [number, value] : options) {
        if (number < 0) continue;
        const auto at = static_cast<std::size_t>(number);
        // Storing option 5 into an empty table grows it to six entries, with options 0 to 4
        // reading -1.
        if (at >= values_.size()) values_.resize(at + 1, -1);
        values_[at] = value;
    }
}

}  // namespace tarq
