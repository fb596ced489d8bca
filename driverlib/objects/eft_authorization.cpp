/*
 * Implements the three authorization objects. A range table turns the status code into text, and
 * the status object keeps an ordered list of extra texts that callers fill, count, read by index
 * and clear. Each class answers interfaceInfo with one function-local static table that names its
 * members and their parameters. That table is built on the first call and then shared by every
 * instance of the class. The request and finalization objects register fields only, so they are
 * plain data holders with no methods.
 */
#include "driverlib/objects/eft_authorization.h"

namespace tarq {
namespace {

// One entry covers the inclusive range first to last, so a single code is written with first equal
// to last.
struct StateText {
    std::int32_t first, last;
    std::string_view text;
};

// Searched front to back and the first matching range wins, so ranges must not overlap. Example:
// code 45 falls in 40 to 49 and gives "Connection attempt", while codes 3, 55 or -1 match nothing.
constexpr StateText kStateTexts[] = {
    {0, 0, "Transaction not initialized"},
    {1, 1, "Transaction initialized"},
    {2, 2, "Transaction sent to terminal"},
    {10, 10, "Card read"},
    {20, 20, "Amount accepted"},
    {30, 30, "PIN entered"},
    {40, 49, "Connection attempt"},
    {50, 50, "Data sent to center"},
    {60, 60, "Voice authorization"},
    {70, 70, "Signature verification"},
    {99, 99, "Error"},
    {100, 100, "End of transaction"},
};

}  // namespace

std::string ITarqFPEFTAuthorizationStatus::StateDescription() const {
    // A linear scan over twelve entries; order only matters if ranges are ever made to overlap.
    for (const auto& s : kStateTexts)
        if (StateCode >= s.first && StateCode <= s.last) return std::string(s.text);
    // Reached for every code in the gaps between ranges, including negative codes and anything
    // above 100.
    return "Undefined authorization state";
}

std::string ITarqFPEFTAuthorizationStatus::AdditionalData(std::int32_t Index) const {
    // Bounds are left to checkedListIndex, which is given the current size along with the caller's
    // index; its result indexes the vector directly.
    return additionalData_[checkedListIndex(Index, additionalData_.size())];
}

std::int32_t ITarqFPEFTAuthorizationStatus::AdditionalDataCount() const {
    // Narrowed to the interface's 32-bit type; the list would need more than INT32_MAX entries for
    // this to lose the value.
    return static_cast<std::int32_t>(additionalData_.size());
}

bool ITarqFPEFTAuthorizationStatus::ClearAdditionalData() {
    // Always returns true, because clearing an empty list is no error.
    additionalData_.clear();
    return true;
}

bool ITarqFPEFTAuthorizationStatus::AddAdditionalData(const std::string& Data) {
    // Appends in call order, so the first text added is index 0. Empty strings and duplicates are
    // kept as separate entries.
    additionalData_.push_back(Data);
    return true;
}

const InterfaceInfo& ITarqFPEFTAuthorizationStatus::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPEFTAuthorizationStatus;
    // The three readers are registered with get and the two list changers with method; {"Index"}
    // and {"Data"} name their single parameters.
    static const InterfaceInfo table(
        kInterfaceName, kInterfaceId,
        {
            field("StateCode", &T::StateCode),
            field("ErrorCode", &T::ErrorCode),
            get("StateDescription", &T::StateDescription),
            get("AdditionalData", &T::AdditionalData, {"Index"}),
            get("AdditionalDataCount", &T::AdditionalDataCount),
            method("ClearAdditionalData", &T::ClearAdditionalData),
            method("AddAdditionalData", &T::AddAdditionalData, {"Data"}),
        });
    return table;
}

const InterfaceInfo& ITarqFPEFTAuthorization::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPEFTAuthorization;
    // Every request and result value is a public data member, so the table holds fields only.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("POSId", &T::POSId),
                                         field("POSOperatorID", &T::POSOperatorID),
                                         field("POSDocRefNo", &T::POSDocRefNo),
                                         field("POSCustId", &T::POSCustId),
                                         field("POSTransTime", &T::POSTransTime),
                                         field("TransMode", &T::TransMode),
                                         field("Amount", &T::Amount),
                                         field("CurrencyCode", &T::CurrencyCode),
                                         field("TerminalId", &T::TerminalId),
                                         field("TransRefNo", &T::TransRefNo),
                                         field("ErrorCode", &T::ErrorCode),
                                         field("CardType", &T::CardType),
                                         field("CardNumber", &T::CardNumber),
                                         field("Message", &T::Message),
                                         field("TransactionErrorCode", &T::TransactionErrorCode),
                                         field("TransactionStatus", &T::TransactionStatus),
                                         field("TransactionAttrs", &T::TransactionAttrs),
                                     });
    return table;
}

const InterfaceInfo& ITarqFPEFTFinalization::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPEFTFinalization;
    // Five fields whose names also appear on the request, registered the same way.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("POSId", &T::POSId),
                                         field("TerminalId", &T::TerminalId),
                                         field("TransRefNo", &T::TransRefNo),
                                         field("ErrorCode", &T::ErrorCode),
                                         field("Message", &T::Message),
                                     });
    return table;
}

}  // namespace tarq
