#pragma once
// Driver names -> driver classes. Entries keep their registration order, which is the order
// the control offers the drivers in.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "driverlib/protocol/fiscal_printer_dm.h"

namespace tarq {

using DriverFactory = std::unique_ptr<TTarqFiscalPrinterDM> (*)();

struct DriverEntry {
    std::string name;       // "DRUVEX PL 1.0"
    std::string className;  // "TTarqDruvexPLPrinterDM"
    DriverFactory create = nullptr;
};

class TDriverRegistry {
public:
    // A second entry under a name already known (in any letter case) is ignored.
    void Register(std::string name, std::string className, DriverFactory create);
    // Looks the name up ignoring letter case; nullptr when unknown.
    const DriverEntry* Find(std::string_view name) const;
    // Creates the driver registered under `name`, or nothing.
    std::unique_ptr<TTarqFiscalPrinterDM> Create(std::string_view name) const;
    // "name=class" per entry, in registration order.
    std::vector<std::string> Entries() const;
    std::vector<std::string> Names() const;

private:
    std::vector<DriverEntry> entries_;
};

}  // namespace tarq
