#pragma once
// Every model the virtual printer plays, by the driver name that speaks to it.
#include <span>
#include <string_view>

#include "tools/fpsim/printer_model.h"

namespace tarq::fpsim {

// In registration order; the first is the default model.
std::span<const PrinterModel> models();
// The model of the given driver name, or nothing for a name not played yet.
const PrinterModel* findModel(std::string_view name);
// The model of a name that must be known; throws std::out_of_range otherwise.
const PrinterModel& model(std::string_view name);

}  // namespace tarq::fpsim
