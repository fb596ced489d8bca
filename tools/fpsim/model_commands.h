#pragma once
// The tables each model's command file supplies to the model registry.
#include "tools/fpsim/printer_model.h"

namespace tarq::fpsim {

ModelTables druvexPlTables();
ModelTables druvexVeTables();
ModelTables xt9kRoTables();
ModelTables druvexPl2Tables();
ModelTables druvexPl3Tables();
ModelTables talvoPlTables();
ModelTables talvoAptTables();
ModelTables zunoMkTables();
ModelTables brenorPlTables();
ModelTables zunoPlTables();
// The printers the service program talks to: the pharmacy printer with the service rows in front.
ModelTables serviceTables();
ModelTables foskaPlTables();
ModelTables foskaSqTables();

}  // namespace tarq::fpsim
