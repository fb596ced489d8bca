#pragma once
// A printer model as the virtual printer plays it: its command table, the native error numbers
// it answers with and the layout of its full status. A model is layered over its parent: its own
// rows come first and the parent's answer whatever they leave.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/fpsim/command.h"
#include "tools/fpsim/full_status.h"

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

// Why a command is refused. Handlers name the reason; each model gives it its own number.
enum class Fault {
    Transmission,  // bad check code
    ParamCount,    // wrong number of parameters or fields
    BadParam,      // a parameter out of range
    Date,
    ReportNeeded,  // the sale registers must be cleared by a daily report first
    Offline,
    TaxRateCount,
    BadHeader,
    Refiscalisation,
    HeaderWhenFiscal,
    ExtraText,
    BadName,
    BadQuantity,
    BadTaxLetter,
    BadPrice,
    BadGross,
    NoTransaction,
    Storno,
    LineCount,
    BadTerminal,
    BadPayment,
    BadTotal,
    TotalOverflow,
    CloseUnopened,
    CashOverflow,
    CashBelowZero,  // the drawer paid out what it had: done, but reported
    BadShift,
    BadCashier,
    PaperOut,
    UnknownCommand,  // no such command code
    WrongMode,       // not allowed while a receipt is open
    NotNow,          // not allowed in the printer's present state
    BadAmount,
    DepositMismatch,
    PaymentFormSent,  // no sale items once a payment form is in
    BadDiscount,
    BadReportRange,
    NoReportData,  // nothing recorded in the range asked for
};
inline constexpr std::size_t kFaultCount = static_cast<std::size_t>(Fault::NoReportData) + 1;

struct NativeError {
    Fault fault;
    int number;
};

// What a model's command file supplies. Empty errors or status: the parent's.
struct ModelTables {
    std::span<const CommandRow> commands;
    std::span<const NativeError> errors;
    std::span<const StatusField> status;
    // While off-line, out of paper or faulty the printer keeps the frames it gets, leaves ENQ
    // unanswered and runs them once the state clears; otherwise it refuses them.
    bool holdsFrames = false;
};

// A model as the registry assembles it from its row and its parent's.
struct PrinterModel {
    std::string_view name;
    std::size_t rateCount = 0;
    bool mazoviaTexts = true;          // texts travel in Mazovia; false: in the system code page
    std::vector<CommandRow> commands;  // own rows first, then the parent's, and so on up
    std::span<const StatusField> status;
    std::vector<int> errors;  // native number per Fault, 0 where neither it nor a parent has one
    bool holdsFrames = false;

    int native(Fault fault) const { return errors[static_cast<std::size_t>(fault)]; }
};

}  // namespace tarq::fpsim
