/*
 * Gives the amount object and its collection their text form and the member tables that expose
 * them by name. AsString builds a comma-separated description, and Add and AddEx append and fill
 * new items. FindFirst and FindNext search the items by AmountType with a remembered position,
 * while FindByName searches by exact Name.
 */
#include "driverlib/objects/amount.h"

#include "driverlib/objects/dump_text.h"
#include "driverlib/objects/object_enums.h"

namespace tarq {

// Index appears only when it is not -1, and Name, CurrencyName and TextInfo only when non-empty.
// AmountType and Value always appear, so a fresh item prints as its type text and value alone.
std::string ITarqFPAmount::AsString() const {
    std::string text = "AmountType: " + dump::enumText(AmountType, kAmountTypeNames);
    if (Index != -1) text += ", Index: " + std::to_string(Index);
    if (!Name.empty()) text += ", Name: " + Name;
    text += ", Value: " + dump::fixed(Value, 10, 2);
    if (!CurrencyName.empty()) text += ", CurrencyName: " + CurrencyName;
    if (!TextInfo.empty()) text += ", TextInfo: " + TextInfo;
    return text;
}

const InterfaceInfo& ITarqFPAmount::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPAmount;
    // Built once on the first call and shared by every instance; the listed parameter names follow
    // each method's argument order.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("Index", &T::Index),
                                         field("AmountType", &T::AmountType),
                                         field("Name", &T::Name),
                                         field("Value", &T::Value),
                                         field("CurrencyName", &T::CurrencyName),
                                         field("TextInfo", &T::TextInfo),
                                         method("AsString", &T::AsString),
                                     });
    return table;
}

bool ITarqFPAmounts::Add(std::int32_t AmountType, const std::string& Name, Currency Value,
                         const std::string& TextInfo) {
    // Add is AddEx with an empty CurrencyName.
    return AddEx(AmountType, Name, Value, "", TextInfo);
}

bool ITarqFPAmounts::AddEx(std::int32_t AmountType, const std::string& Name, Currency Value,
                           const std::string& CurrencyName, const std::string& TextInfo) {
    // AddEx fills five fields but never Index, and it returns true on every path that does not
    // throw.
    const Ref<ITarqFPAmount> item = append();
    item->AmountType = AmountType;
    item->Name = Name;
    item->Value = Value;
    item->CurrencyName = CurrencyName;
    item->TextInfo = TextInfo;
    return true;
}

Ref<ITarqFPAmount> ITarqFPAmounts::FindFirst(std::int32_t AmountType) {
    // FindFirst restarts search_ at the first item with this AmountType, and FindNext continues
    // from the last match. So two searches cannot run interleaved: a second FindFirst moves the
    // one shared position.
    return search_.first(items(), AmountType);
}

Ref<ITarqFPAmount> ITarqFPAmounts::FindNext() {
    return search_.next(items());
}

Ref<ITarqFPAmount> ITarqFPAmounts::FindByName(const std::string& Name) const {
    // Compares Name for equality and gives a null Ref when no item matches.
    return findFirstWhere(&ITarqFPAmount::Name, Name);
}

const InterfaceInfo& ITarqFPAmounts::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPAmounts;
    static const InterfaceInfo table(
        kInterfaceName, kInterfaceId,
        {
            get("Count", &T::Count),
            get("Items", &T::Items, {"i"}),
            method("Add", &T::Add, {"AmountType", "Name", "Value", "TextInfo"}),
            method("AddEx", &T::AddEx, {"AmountType", "Name", "Value", "CurrencyName", "TextInfo"}),
            method("Delete", &T::Delete, {"i"}),
            method("Clear", &T::Clear),
            method("FindFirst", &T::FindFirst, {"AmountType"}),
            method("FindNext", &T::FindNext),
            method("AsString", &T::AsString),
            method("FindByName", &T::FindByName, {"Name"}),
        });
    return table;
}

}  // namespace tarq
