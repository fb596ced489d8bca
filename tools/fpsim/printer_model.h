#pragma once
// A printer model as the virtual printer plays it: its command table and the native error
// numbers it answers with. Later models are new tables, not new code paths.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/fpsim/command.h"

namespace tarq::fpsim {

class CommandContext;

struct Outcome {
    int error = 0;      // native error number, 0 for success
    std::string reply;  // reply body between ESC "P" and ESC "\"; empty when none
};

enum class CommandKind {
    Query,     // answers with a reply, leaves the last command's status alone
    Setting,   // changes state without printing
    Printing,  // needs paper
};

using CommandHandler = Outcome (*)(CommandContext&, const Command&);

struct CommandRow {
    std::string_view code;
    std::optional<long long> selector;  // the first parameter this row answers, or any
    CommandKind kind;
    bool openText;  // the payload ends in free text, so a check code cannot be told apart
    CommandHandler handler;
};

struct NativeErrors {
    int transmission;    // bad check code
    int invalidParams;   // wrong number of parameters or fields
    int invalidParam;    // a parameter out of range
    int unknownCommand;  // no such command code
    int wrongMode;       // not allowed while a receipt is open
    int paperOut;
    int offline;
};

struct PrinterModel {
    std::string_view name;
    std::size_t rateCount;
    std::span<const CommandRow> commands;
    NativeErrors errors;
    bool mazoviaTexts = true;  // texts travel in Mazovia; false: in the system code page as sent
};

const PrinterModel& druvexPl10();
const PrinterModel& druvexVe10();
const PrinterModel& xt9kRo10();
// The printers the service program talks to, Polish and Macedonian.
const PrinterModel& servicePl();
const PrinterModel& serviceMk();
// The model of the given driver name, or nothing for a name not played yet.
const PrinterModel* findModel(std::string_view name);

}  // namespace tarq::fpsim
