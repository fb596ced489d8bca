/*
 * Implements the variant list on a std::vector. Reads and deletions take their index through
 * checkedListIndex, Add appends at the end, and each changing call returns true once it has done
 * its work.
 */
#include "driverlib/objects/variant_list.h"

namespace tarq {

Variant ITarqFPVariantList::Items(std::int32_t Index) const {
    return values_[checkedListIndex(Index, values_.size())];
}

bool ITarqFPVariantList::Add(const Variant& Item) {
    values_.push_back(Item);
    return true;
}

// Erasing moves every later element down one place, so after Delete(1) the old element 2 is read
// as Items(1).
bool ITarqFPVariantList::Delete(std::int32_t Index) {
    values_.erase(values_.begin() +
                  static_cast<std::ptrdiff_t>(checkedListIndex(Index, values_.size())));
    return true;
}

bool ITarqFPVariantList::Clear() {
    values_.clear();
    return true;
}

const InterfaceInfo& ITarqFPVariantList::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPVariantList;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         get("Count", &T::Count),
                                         get("Items", &T::Items, {"Index"}),
                                         method("Add", &T::Add, {"Item"}),
                                         method("Delete", &T::Delete, {"Index"}),
                                         method("Clear", &T::Clear),
                                     });
    return table;
}

}  // namespace tarq
