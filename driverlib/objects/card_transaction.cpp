/*
 * Supplies the name-to-member table for the card transaction object: ten fields, from
 * TerminalNumber to CardTransactionType, and no methods, in the order listed.
 */
#include "driverlib/objects/card_transaction.h"

namespace tarq {

// The table is a function-local static, built on first use and returned by reference for every
// instance, so its entries cannot differ between objects.
const InterfaceInfo& ITarqFPCardTransaction::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPCardTransaction;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("TerminalNumber", &T::TerminalNumber),
                                         field("ReceiptNumber", &T::ReceiptNumber),
                                         field("Customer", &T::Customer),
                                         field("CardName", &T::CardName),
                                         field("CardNumber", &T::CardNumber),
                                         field("CardExpMonth", &T::CardExpMonth),
                                         field("CardExpYear", &T::CardExpYear),
                                         field("AuthorizationCode", &T::AuthorizationCode),
                                         field("Amount", &T::Amount),
                                         field("CardTransactionType", &T::CardTransactionType),
                                     });
    return table;
}

}  // namespace tarq
