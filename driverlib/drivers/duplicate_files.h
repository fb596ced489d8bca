#pragma once
// Where the duplicates of the last payment-terminal, loyalty, PRP and reconciliation printouts
// live: the current folder, or the folder named by TARQ_DATA_DIR when that is set.
#include <string>
#include <string_view>

namespace tarq {

inline constexpr std::string_view kEFTReceiptFile = "FP.DAT";
inline constexpr std::string_view kLOYReceiptFile = "LS.DAT";
inline constexpr std::string_view kPRPReceiptFile = "PR.DAT";
inline constexpr std::string_view kReconciliationFile = "RR.DAT";

// The path of a duplicate file by its name.
std::string DuplicateFilePath(std::string_view name);

}  // namespace tarq
