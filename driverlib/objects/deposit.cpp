/*
 * Gives a deposit line its text dump and member table, and gives the deposits collection an Add
 * plus a FindFirst/FindNext search by deposit type. The search keeps its type and position in the
 * collection's search_ member, so FindNext continues from the last match of the latest FindFirst.
 */
#include "driverlib/objects/deposit.h"

#include "driverlib/objects/dump_text.h"
#include "driverlib/objects/object_enums.h"

namespace tarq {

std::string ITarqFPDeposit::AsString() const {
    std::string text = "DepositType: " + dump::enumText(DepositType, kDepositTypeNames);
    text += ", Name: " + dump::quoted(Name);
    // Price and Value round to 10 significant digits and then 2 decimals, Quantity to 18 and 8.
    // For example, a Value of 0.125 prints as 0 then the system separator then 13.
    text += ", Price: " + dump::fixed(Price, 10, 2);
    text += ", Quantity: " + dump::fixed(Quantity, 18, 8);
    if (!QuantityUnit.empty()) text += ", QuantityUnit: " + dump::quoted(QuantityUnit);
    text += ", Value: " + dump::fixed(Value, 10, 2);
    if (!TextInfo.empty()) text += ", TextInfo: " + dump::quoted(TextInfo);
    return text;
}

const InterfaceInfo& ITarqFPDeposit::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPDeposit;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("Index", &T::Index),
                                         field("DepositType", &T::DepositType),
                                         field("Name", &T::Name),
                                         field("Price", &T::Price),
                                         field("Quantity", &T::Quantity),
                                         field("QuantityUnit", &T::QuantityUnit),
                                         field("Value", &T::Value),
                                         field("TextInfo", &T::TextInfo),
                                         get("AsString", &T::AsString),
                                     });
    return table;
}

bool ITarqFPDeposits::Add(std::int32_t DepositType, Currency Value, double Quantity,
                          const std::string& QuantityUnit, const std::string& Name,
                          const std::string& TextInfo) {
    // Price and Index are not parameters, so they keep the values the new item was created with.
    // Quantity defaults to 1.0 only for late-bound callers, through the table's optional argument.
    const Ref<ITarqFPDeposit> item = append();
    item->DepositType = DepositType;
    item->Value = Value;
    item->Quantity = Quantity;
    item->QuantityUnit = QuantityUnit;
    item->Name = Name;
    item->TextInfo = TextInfo;
    return true;
}

Ref<ITarqFPDeposit> ITarqFPDeposits::FindFirst(std::int32_t DepositType) {
    // Stores the type and restarts from index 0. With types 1, 2, 1, FindFirst(1) gives item 0,
    // FindNext gives item 2 and then null.
    return search_.first(items(), DepositType);
}

Ref<ITarqFPDeposit> ITarqFPDeposits::FindNext() {
    return search_.next(items());
}

const InterfaceInfo& ITarqFPDeposits::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPDeposits;
    // Late-bound callers must give DepositType and Value; an omitted Quantity becomes 1.0, and the
    // omitted texts become empty.
    static const InterfaceInfo table(
        kInterfaceName, kInterfaceId,
        {
            get("Count", &T::Count),
            get("Items", &T::Items, {"i"}),
            get("AsString", &T::AsString),
            method("Add", &T::Add,
                   {"DepositType", "Value", opt("Quantity", 1.0), opt("QuantityUnit", ""),
                    opt("Name", ""), opt("TextInfo", "")}),
            method("Delete", &T::Delete, {"i"}),
            method("Clear", &T::Clear),
            method("FindFirst", &T::FindFirst, {"DepositType"}),
            method("FindNext", &T::FindNext),
        });
    return table;
}

}  // namespace tarq
