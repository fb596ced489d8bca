/*
 * Entries sit in a vector in registration order and every lookup is a linear, case-insensitive
 * scan through sameName. Create goes through Find, calls the stored factory and stamps the driver
 * with the registered name.
 */
#include "driverlib/protocol/driver_registry.h"

#include <algorithm>

#include "platform/text.h"

namespace tarq {

void TDriverRegistry::Register(std::string name, std::string className, DriverFactory create) {
    // The first registration of a name wins; a later one is dropped silently, even with another
    // class or factory.
    if (Find(name)) return;
    entries_.push_back({std::move(name), std::move(className), create});
}

const DriverEntry* TDriverRegistry::Find(std::string_view name) const {
    const auto it = std::ranges::find_if(
        entries_, [&](const DriverEntry& e) { return sameName(e.name, name); });
    // This pointer into entries_ stays valid only until the next Register, which may reallocate
    // the vector.
    return it == entries_.end() ? nullptr : &*it;
}

std::unique_ptr<TTarqFiscalPrinterDM> TDriverRegistry::Create(std::string_view name) const {
    const DriverEntry* entry = Find(name);
    if (!entry || !entry->create) return nullptr;
    auto driver = entry->create();
    // This gives the registered spelling, not the caller's: Create("druvex pl 1.0") names the
    // driver "DRUVEX PL 1.0".
    if (driver) driver->SetDriverName(entry->name);
    return driver;
}

std::vector<std::string> TDriverRegistry::Entries() const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        out.push_back(e.name + "=" + e.className);
    return out;
}

std::vector<std::string> TDriverRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        out.push_back(e.name);
    return out;
}

}  // namespace tarq
