/*
 * Runs one frame payload against a model's command rows. Leading digits and semicolons become
 * parameters, the longest known code picks the row, and a trailing check code is removed. The gate
 * may refuse anything but queries before the row's handler runs. finish turns the outcome into
 * reply lines and updates the last error and the display; enqStatus packs the state into the
 * status byte.
 */
#include "tools/fpsim/printer_engine.h"

#include <algorithm>

#include "comm/frame_codec.h"
#include "comm/status_bits.h"

namespace tarq::fpsim {
namespace {

constexpr char kFieldEnds[] = {wire::CR, '/', '\xFF'};

bool onlyParameterCharacters(std::string_view text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == ';')) return false;
    return true;
}

// Empty fields are kept: "1;;3" gives "1", "", "3", and "5;" gives "5", "". An empty text gives no
// parameters at all.
std::vector<std::string> splitParams(std::string_view text) {
    std::vector<std::string> params;
    if (text.empty()) return params;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(';', start)) != std::string_view::npos; start = at + 1)
        params.emplace_back(text.substr(start, at - start));
    params.emplace_back(text.substr(start));
    return params;
}

// The row of the longest code that starts the text and answers the first parameter.
const CommandRow* findLongestRow(const PrinterModel& model, std::string_view fromCode,
                                 std::optional<long long> first, bool& codeKnown) {
    // The longest code that starts the text wins, so a longer code is never read as a shorter one
    // followed by body text. codeKnown tells whether any code matched before the first parameter
    // narrows the rows.
    std::size_t longest = 0;
    for (const auto& row : model.commands)
        if (fromCode.starts_with(row.code)) longest = std::max(longest, row.code.size());
    codeKnown = longest > 0;
    return longest > 0 ? findRow(model.commands, fromCode.substr(0, longest), first) : nullptr;
}

// Removes the check code from the body. False when something follows the last field that is
// not a matching check code.
bool stripCheckCode(std::string_view payload, const CommandRow& row, std::string& body) {
    const bool validCode = wire::hasValidCheckCode(payload);
    if (row.openText) {
        if (validCode && body.size() >= 2) body.resize(body.size() - 2);
        return true;
    }
    const auto lastEnd = body.find_last_of(std::string_view(kFieldEnds, sizeof kFieldEnds));
    // The trailer is what follows the last field end, or the whole body when there is none. Only
    // an empty trailer, or two characters with a valid check code, is accepted, so "12/AB" with a
    // valid code becomes "12/".
    const auto trailer = lastEnd == std::string::npos ? body.size() : body.size() - lastEnd - 1;
    if (trailer == 0) return true;
    if (trailer != 2 || !validCode) return false;
    body.resize(body.size() - 2);
    return true;
}

}  // namespace

PrinterEngine::PrinterEngine(const PrinterModel& model, PaperRoll& roll,
                             PrinterClock::Source clockSource)
    : model_(model), roll_(roll), clock_(std::move(clockSource)), state_(model.rateCount) {}

void PrinterEngine::fiscalise(const std::string& uniqueNumber) {
    state_.fiscal.fiscalised = true;
    state_.fiscal.uniqueNumber = uniqueNumber;
}

Outcome PrinterEngine::run(std::string_view payload, const CommandGate& gate,
                           const CommandRow*& row) {
    const auto native = [this](Fault fault) { return Outcome{model_.native(fault), {}}; };
    auto& log = state_.portLog.entries;
    // The log keeps the last kKept payloads, stamped with the printer clock. Rejected payloads are
    // logged too, since this runs before any check.
    if (log.size() == PortLog::kKept) log.erase(log.begin());
    log.push_back({clock_.now(), std::string(payload)});
    const auto codeAt = findCommandCode(payload);
    if (codeAt == std::string_view::npos) return native(Fault::UnknownCommand);
    const auto paramText = payload.substr(0, codeAt);
    if (!onlyParameterCharacters(paramText)) return native(Fault::BadParam);

    Command command;
    command.params = splitParams(paramText);
    bool codeKnown = false;
    row = findLongestRow(model_, payload.substr(codeAt), command.number(0), codeKnown);
    if (!row) {
        if (!codeKnown) return native(Fault::UnknownCommand);
        // The code is known but no row fits the first parameter. Without parameters this is a
        // count fault; otherwise it is a bad value.
        return native(command.params.empty() ? Fault::ParamCount : Fault::BadParam);
    }
    command.code = std::string(row->code);
    command.body = std::string(payload.substr(codeAt + row->code.size()));
    if (!stripCheckCode(payload, *row, command.body)) return native(Fault::Transmission);

    if (row->kind != CommandKind::Query) {
        // Queries bypass the gate. For other rows a forced error comes first, then offline, and
        // paper out refuses only printing rows.
        if (gate.forcedError) return {*gate.forcedError, {}};
        if (gate.offline) return native(Fault::Offline);
        if (gate.paperOut && row->kind == CommandKind::Printing) return native(Fault::PaperOut);
    }
    CommandContext context{state_, roll_, clock_, model_, row};
    return row->handler(context, command);
}

std::vector<std::string> PrinterEngine::runFrame(std::string_view payload,
                                                 const CommandGate& gate) {
    const CommandRow* row = nullptr;
    const auto outcome = run(payload, gate, row);
    return finish(outcome, row);
}

std::vector<std::string> PrinterEngine::rejectDamaged() {
    return finish({model_.native(Fault::Transmission), {}}, nullptr);
}

std::vector<std::string> PrinterEngine::finish(const Outcome& outcome, const CommandRow* row) {
    const bool query = row && row->kind == CommandKind::Query;
    lastOutcome_ = outcome.error;
    // A successful query leaves lastError alone, so asking for status does not clear an earlier
    // failure. Every other outcome replaces it, including damaged frames that have no row.
    if (!query || outcome.error != 0) state_.status.lastError = outcome.error;
    if (outcome.error != 0 && (state_.status.errorMode == 0 || state_.status.errorMode == 2))
        state_.status.display = "Error " + std::to_string(outcome.error);

    std::vector<std::string> replies;
    // Error modes 2 and up answer every frame with the error number, "#Z" and the row's code, or
    // two spaces when there is no row.
    if (state_.status.errorMode >= 2)
        replies.push_back(std::to_string(outcome.error) + "#Z" +
                          (row ? std::string(row->code) : std::string("  ")));
    // A failure carries no reply text, so in modes 0 and 1 a failed command returns no lines.
    if (outcome.error == 0 && !outcome.reply.empty()) replies.push_back(outcome.reply);
    return replies;
}

unsigned char PrinterEngine::enqStatus() const {
    return wire::encodeEnqStatus({state_.fiscal.fiscalised, state_.status.lastError == 0,
                                  state_.receipt.open.has_value(), state_.receipt.lastOk});
}

}  // namespace tarq::fpsim
