/*
 * Resolves a printer model's native error numbers through tables that can chain to parent tables.
 * Find scans one table's rows linearly, and the first row with the number wins. Message and Map
 * each walk their own fall-back pointer until a table answers or the chain ends.
 */
#include "driverlib/protocol/native_errors.h"

#include <algorithm>

#include "driverlib/protocol/fp_types.h"
#include "platform/codepage.h"

namespace tarq {

const NativeErrorRow* NativeErrorTable::Find(int native) const {
    const auto it = std::find_if(rows_.begin(), rows_.end(),
                                 [&](const NativeErrorRow& row) { return row.native == native; });
    return it == rows_.end() ? nullptr : &*it;
}

std::string NativeErrorTable::Message(int native) const {
    const char* text = "Unknown error code";
    // Stops at the first table holding the number at all.
    for (const NativeErrorTable* table = this; table; table = table->messageFallback_) {
        if (const NativeErrorRow* row = table->Find(native)) {
            text = row->message;
            break;
        }
    }
    // Row text "Paper out" for number 3 gives "Paper out (3)", converted from UTF-8 to the system
    // code page.
    return utf8ToSystem(text) + " (" + std::to_string(native) + ")";
}

int NativeErrorTable::Map(int native) const {
    for (const NativeErrorTable* table = this; table; table = table->mappingFallback_) {
        const NativeErrorRow* row = table->Find(native);
        // A row with kNoMapping does not end the search; the walk continues to the mapping
        // fall-back.
        if (row && row->error != kNoMapping) return row->error;
    }
    return ofpeUnknownError;
}

}  // namespace tarq
