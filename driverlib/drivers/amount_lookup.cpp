/*
 * Linear scans that pick a data object's amounts or deposits by their type number. The first-match
 * and last-match lookups differ only in which duplicate wins. The value lookup builds on the first
 * match, and the deposit filter keeps every match.
 */
#include "driverlib/drivers/amount_lookup.h"

namespace tarq {

const ITarqFPAmount* FirstAmount(const ITarqFPAmounts& amounts, int type) {
    for (const auto& amount : amounts.items())
        if (amount->AmountType == type) return amount.get();
    return nullptr;
}

const ITarqFPAmount* LastAmount(const ITarqFPAmounts& amounts, int type) {
    // Each match overwrites the last one, so the final match wins: with types 3, 5, 3 and type 3,
    // the third entry is returned.
    const ITarqFPAmount* last = nullptr;
    for (const auto& amount : amounts.items())
        if (amount->AmountType == type) last = amount.get();
    return last;
}

Currency AmountValue(const ITarqFPAmounts& amounts, int type) {
    const auto* amount = FirstAmount(amounts, type);
    return amount ? amount->Value : Currency();
}

std::vector<const ITarqFPDeposit*> DepositsOf(const ITarqFPDeposits& deposits, int type) {
    std::vector<const ITarqFPDeposit*> out;
    for (const auto& deposit : deposits.items())
        if (deposit->DepositType == type) out.push_back(deposit.get());
    return out;
}

}  // namespace tarq
