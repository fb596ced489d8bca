#pragma once
// Replies of the TALVO printers read whole before anything is stored: the "#v" version and the
// "27#s" fiscal-memory record. Short, cut or garbage replies give std::nullopt, never a record
// that is partly filled.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driverlib/objects/fiscal_memory_record.h"

namespace tarq {

struct VersionReply {
    std::string device;   // printer code page
    std::string version;  // printer code page
};
// ESC "P", "1#R", device, "/", version, ESC "\".
std::optional<VersionReply> ParseVersionReply(std::string_view reply);

struct FiscalMemoryCounter {
    int type;
    int value;
    std::string label;
};
struct FiscalMemoryAmount {
    int type;
    std::string label;
    Currency value;
};
struct FiscalMemoryData {
    FiscalMemoryRecordFields fields;
    std::string currencyName;  // printer code page
    std::vector<FiscalMemoryCounter> counters;
    std::vector<FiscalMemoryAmount> amounts;
};
// The frame ESC "P", code, "#X", fields, ESC "\". A code the table does not know gives
// RecordType 0 and nothing else.
std::optional<FiscalMemoryData> ParseFiscalMemoryReply(std::string_view reply);

}  // namespace tarq
