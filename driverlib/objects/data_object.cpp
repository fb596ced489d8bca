/*
 * Implements the error-source name and the index check used by every collection.
 */
#include "driverlib/objects/data_object.h"

#include <stdexcept>

namespace tarq {

std::string DataObject::errorSource() const {
    return std::string(kTypeLibraryName) + "." + interfaceInfo().name().substr(1);
}

std::size_t checkedListIndex(std::int32_t index, std::size_t count) {
    // Index 3 with a count of 3 fails with "List index out of bounds (3)", and on an empty list
    // every index fails.
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return static_cast<std::size_t>(index);
}

}  // namespace tarq
