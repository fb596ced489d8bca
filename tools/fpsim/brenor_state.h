#pragma once
// What a BRENOR printer keeps beyond its parent: the last receipt it printed for the "?l" reads,
// its two auxiliary serial ports, its option table and its notification settings.
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/currency.h"

namespace tarq::fpsim {

struct RememberedItem {
    std::string name, code, unit, rate;  // printer code page
    Currency quantity, price, value;
};
struct RememberedDeposit {
    std::string name, unit;
    Currency quantity, value;  // quantity negative for deposits returned
};
struct RememberedPayment {
    int form = 0;
    Currency value;
    std::string name;
};

// The receipt being printed, and the last one printed whole.
struct RememberedReceipt {
    std::vector<RememberedItem> items;
    std::vector<RememberedDeposit> deposits;
    std::vector<RememberedPayment> payments;
    int number = 0;
    DateTime closed{};
    Currency total, paid, change;
    std::string cashier;
};
struct LastReceiptMemory {
    RememberedReceipt printing;
    std::optional<RememberedReceipt> last;
};

// Each port: bytes its device sent, waiting for the host, and bytes the host wrote to it.
struct AuxPort {
    std::deque<char> toHost;
    std::string fromHost;
};
struct AuxPorts {
    std::array<AuxPort, 2> ports;
};

struct OptionMemory {
    std::map<int, int> values;  // option number -> value
};

struct NotificationSettings {
    int mode = 0;
    int lockMode = -1;
};

}  // namespace tarq::fpsim
