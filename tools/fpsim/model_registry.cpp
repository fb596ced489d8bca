/*
 * Builds every emulated model once, on first use, from the rows of kModels. Each row is assembled
 * on top of its already built parent, so a model inherits whatever its own tables leave out. The
 * built list keeps kModels order: models returns it whole, findModel searches it by exact name,
 * and model throws when that search finds nothing.
 */
#include "tools/fpsim/model_registry.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/fpsim/model_commands.h"

namespace tarq::fpsim {
namespace {

enum class Texts { Mazovia, SystemCodePage };

struct ModelRow {
    std::string_view name;
    std::string_view parent;  // empty: none
    ModelTables (*tables)();
    std::size_t rateCount;  // 0: the parent's
    Texts texts;
};

// A model comes after its parent. A new model is a row here and a command file supplying its
// tables: its own rows, and native numbers or a status layout where they differ from its parent's.
// clang-format off
constexpr ModelRow kModels[] = {
    // name            parent           tables          rates  texts
    {"DRUVEX PL 1.0",  "",              druvexPlTables, 6,     Texts::Mazovia},
    {"DRUVEX VE 1.0",  "DRUVEX PL 1.0", druvexVeTables, 0,     Texts::SystemCodePage},
    {"XT9k RO 1.0",    "DRUVEX PL 1.0", xt9kRoTables,   0,     Texts::SystemCodePage},
    {"DRUVEX PL 2.0",  "DRUVEX PL 1.0", druvexPl2Tables, 0,    Texts::Mazovia},
    {"DRUVEX PL 3.0",  "DRUVEX PL 2.0", druvexPl3Tables, 0,    Texts::Mazovia},
    {"TALVO PL 1.0",   "DRUVEX PL 3.0", talvoPlTables,  7,     Texts::Mazovia},
    {"TALVO PL APT",   "TALVO PL 1.0",  talvoAptTables, 0,     Texts::Mazovia},
    {"SERVICE PL",     "TALVO PL APT",  serviceTables,  0,     Texts::Mazovia},
    {"SERVICE MK",     "TALVO PL APT",  serviceTables,  0,     Texts::SystemCodePage},
    {"ZUNO MKI 1.0",   "TALVO PL 1.0",  zunoMkTables,   0,     Texts::Mazovia},
    {"ZUNO PL 2.0",    "TALVO PL APT",  zunoPlTables,   0,     Texts::Mazovia},
    {"BRENOR PL 1.0",  "ZUNO PL 2.0",   brenorPlTables, 0,     Texts::Mazovia},
    {"FOSKA E PL 1.0", "BRENOR PL 1.0", foskaPlTables, 0,     Texts::Mazovia},
    {"FOSKA E SQ 1.0", "FOSKA E PL 1.0", foskaSqTables, 0,     Texts::Mazovia},
};
// clang-format on

PrinterModel assemble(const ModelRow& row, const PrinterModel* parent) {
    const auto tables = row.tables();
    PrinterModel model;
    model.name = row.name;
    // A root with rateCount 0 ends with 0. Example: TALVO PL APT lists 0 and so takes 7 from TALVO
    // PL 1.0, while DRUVEX VE 1.0 takes 6 from DRUVEX PL 1.0.
    model.rateCount = row.rateCount != 0 ? row.rateCount : parent ? parent->rateCount : 0;
    model.mazoviaTexts = row.texts == Texts::Mazovia;
    // The model's own rows are placed ahead of the parent's, which already carry every ancestor's
    // rows.
    model.commands.assign(tables.commands.begin(), tables.commands.end());
    model.status = tables.status;
    model.holdsFrames = tables.holdsFrames;
    model.errors.assign(kFaultCount, 0);
    if (parent) {
        model.commands.insert(model.commands.end(), parent->commands.begin(),
                              parent->commands.end());
        // An empty status layout inherits the parent's. holdsFrames is set when the model or any
        // ancestor sets it.
        if (model.status.empty()) model.status = parent->status;
        model.holdsFrames = model.holdsFrames || parent->holdsFrames;
        // Error numbers start as the parent's table, or as all zeros without a parent; the loop
        // below then replaces only the faults this model's table lists.
        model.errors = parent->errors;
    }
    for (const auto& error : tables.errors)
        model.errors[static_cast<std::size_t>(error.fault)] = error.number;
    return model;
}

const std::vector<PrinterModel>& registry() {
    // The list is a function-local static built by the lambda on the first call. If the lambda
    // throws, the static stays uninitialised and the next call tries again.
    static const std::vector<PrinterModel> all = [] {
        std::vector<PrinterModel> built;
        for (const auto& row : kModels) {
            const PrinterModel* parent = nullptr;
            for (const auto& earlier : built)
                if (earlier.name == row.parent) parent = &earlier;
            // Only rows built earlier are searched, so a parent listed below its child is reported
            // with the child's name.
            if (!row.parent.empty() && !parent)
                throw std::logic_error("fpsim model " + std::string(row.name) +
                                       " is listed before its parent");
            built.push_back(assemble(row, parent));
        }
        return built;
    }();
    return all;
}

}  // namespace

std::span<const PrinterModel> models() {
    return registry();
}

const PrinterModel* findModel(std::string_view name) {
    for (const auto& model : registry())
        if (model.name == name) return &model;
    return nullptr;
}

const PrinterModel& model(std::string_view name) {
    if (const auto* found = findModel(name)) return *found;
    throw std::out_of_range("fpsim plays no model named " + std::string(name));
}

}  // namespace tarq::fpsim
