#pragma once
// The option values last read from or written to a printer of the BRENOR family, shared by every
// driver of that kind in the process. Options count from 0 and read -1 until known. Drivers may
// live on different threads (one control per apartment), so every access takes the lock.
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace tarq {

class TPrinterOptionTable {
public:
    static TPrinterOptionTable& Shared();

    // -1 for an option never read or written.
    int Value(int number) const;
    // Options 0 .. count-1 in one consistent view.
    std::vector<int> Values(int count) const;
    // Stores all pairs (number, value) at once; negative numbers are ignored.
    void Store(const std::vector<std::pair<int, int>>& options);

private:
    mutable std::mutex mutex_;
    std::vector<int> values_;
};

}  // namespace tarq
