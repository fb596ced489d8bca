/*
 * Gives a counter its text dump and member table, and gives the counters collection its Add and
 * two first-match searches, all built on the shared collection base.
 */
#include "driverlib/objects/counter.h"

#include "driverlib/objects/dump_text.h"
#include "driverlib/objects/object_enums.h"

namespace tarq {

std::string ITarqFPCounter::AsString() const {
    // A type that has an entry in kCounterTypeNames prints as that name with the number in
    // brackets, and any other type as the bare number. Info is left out of the text when it is
    // empty.
    std::string text = "CounterType: " + dump::enumText(CounterType, kCounterTypeNames);
    text += ", Value: " + std::to_string(Value);
    if (!Info.empty()) text += ", Info: " + Info;
    return text;
}

const InterfaceInfo& ITarqFPCounter::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPCounter;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("CounterType", &T::CounterType),
                                         field("Value", &T::Value),
                                         field("Info", &T::Info),
                                         method("AsString", &T::AsString),
                                     });
    return table;
}

bool ITarqFPCounters::Add(std::int32_t CounterType, std::int32_t Value, const std::string& Info) {
    // append creates the item through its class identifier and adds it before any field is set. If
    // creation throws, the list is unchanged and no value is stored, so true comes back only after
    // a successful append.
    const Ref<ITarqFPCounter> item = append();
    item->CounterType = CounterType;
    item->Value = Value;
    item->Info = Info;
    return true;
}

Ref<ITarqFPCounter> ITarqFPCounters::FindByInfo(const std::string& Info) const {
    return findFirstWhere(&ITarqFPCounter::Info, Info);
}

// Returns the first item of that type in list order, or null; any later counters of the same type
// are reached only through Items.
Ref<ITarqFPCounter> ITarqFPCounters::FindByType(std::int32_t CounterType) const {
    return findFirstWhere(&ITarqFPCounter::CounterType, CounterType);
}

const InterfaceInfo& ITarqFPCounters::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPCounters;
    // These names and this order are what late-bound callers see, and Add requires all three
    // values because none is optional.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         get("Count", &T::Count),
                                         get("Items", &T::Items, {"i"}),
                                         method("Add", &T::Add, {"CounterType", "Value", "Info"}),
                                         method("Delete", &T::Delete, {"i"}),
                                         method("Clear", &T::Clear),
                                         method("FindByInfo", &T::FindByInfo, {"Info"}),
                                         method("FindByType", &T::FindByType, {"CounterType"}),
                                         method("AsString", &T::AsString),
                                     });
    return table;
}

}  // namespace tarq
