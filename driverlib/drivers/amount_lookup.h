#pragma once
// Reading the typed amounts and deposits an application hands over in a data object.
#include <vector>

#include "driverlib/objects/amount.h"
#include "driverlib/objects/deposit.h"

namespace tarq {

// The first amount of the type; null when there is none.
const ITarqFPAmount* FirstAmount(const ITarqFPAmounts& amounts, int type);
// The last amount of the type (a later one replaces an earlier one); null when there is none.
const ITarqFPAmount* LastAmount(const ITarqFPAmounts& amounts, int type);
// The value of the first amount of the type, zero without one.
Currency AmountValue(const ITarqFPAmounts& amounts, int type);
// The deposits of one type, in collection order.
std::vector<const ITarqFPDeposit*> DepositsOf(const ITarqFPDeposits& deposits, int type);

}  // namespace tarq
