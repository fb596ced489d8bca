#pragma once
// The registry of every printer driver the library offers, in the order the control lists them.
#include "driverlib/protocol/driver_registry.h"

namespace tarq {

const TDriverRegistry& PrinterDrivers();

}  // namespace tarq
