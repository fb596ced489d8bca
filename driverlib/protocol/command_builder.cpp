/*
 * Builds a printer command payload piece by piece and sends it through the exchange. Parameter
 * calls share a flag so that ';' falls between neighbours; Code clears it, and field calls append
 * converted text plus their terminator. A failed check marks the command refused without breaking
 * the chain. Send then checks the channel, then the refusal, and only then hands the payload and
 * the three send switches to TExchange::Execute.
 */
#include "driverlib/protocol/command_builder.h"

#include <cmath>
#include <cstdio>

#include "comm/frame_codec.h"
#include "driverlib/protocol/exchange.h"
#include "driverlib/protocol/text_functions.h"
#include "driverlib/protocol/wire_format.h"
#include "platform/codepage.h"

namespace tarq {

TCommand& TCommand::Param(std::string_view text) {
    // Num(1).Num(5).Code("$e") gives "1;5$e". A Param after Code gets no leading ';' because Code
    // cleared the flag.
    if (inParameters_) payload_ += ';';
    payload_ += text;
    inParameters_ = true;
    return *this;
}

TCommand& TCommand::Num(long long n) {
    return Param(std::to_string(n));
}

TCommand& TCommand::LineCount(std::string_view text) {
    // Counts CRs in the same TerminatedLines conversion that Lines appends, so the number matches
    // the lines that field carries.
    return Num(CountChar(exchange_.TerminatedLines(text), '\r'));
}

TCommand& TCommand::LineCount(std::span<const std::string> texts) {
    for (const auto& text : texts)
        LineCount(text);
    return *this;
}

TCommand& TCommand::Date(double days, bool withTime) {
    // For a date that is not a finite number nothing is appended, and the returned builder lets
    // the chain go on.
    if (!std::isfinite(days)) return Require(false, ofpeValueError);
    return Param(exchange_.WireDate(fromAutomationDate(days), withTime));
}

TCommand& TCommand::Code(std::string_view code) {
    payload_ += code;
    inParameters_ = false;
    return *this;
}

bool TCommand::IsPlain(std::string_view text, bool multiLine) {
    return text.find(wire::ESC) == std::string_view::npos &&
           (multiLine || text.find_first_of("\r\n") == std::string_view::npos);
}

bool TCommand::Plain(std::string_view text, bool multiLine) {
    const bool plain = IsPlain(text, multiLine);
    Require(plain, ofpeTextError);
    return plain;
}

TCommand& TCommand::Text(std::string_view text, std::string_view end) {
    // A refused text is dropped, but its end is still appended; a refused payload is never sent.
    if (Plain(text, false)) payload_ += exchange_.TextToPrinter(text);
    payload_ += end;
    return *this;
}

TCommand& TCommand::ObjectText(std::string_view utf8, std::string_view end) {
    // Texts inside data objects are UTF-8 while drivers work in the system code page.
    return Text(utf8ToSystem(utf8), end);
}

TCommand& TCommand::Lines(std::string_view text) {
    if (Plain(text, true)) payload_ += exchange_.TerminatedLines(text);
    return *this;
}

TCommand& TCommand::Lines(std::span<const std::string> texts) {
    for (const auto& text : texts)
        Lines(text);
    return *this;
}

TCommand& TCommand::JoinedLines(std::string_view text) {
    if (Plain(text, true)) payload_ += exchange_.LinesToPrinter(text);
    return *this;
}

TCommand& TCommand::FreeText(std::string_view text) {
    if (Plain(text, true)) payload_ += exchange_.TextToPrinter(text);
    return *this;
}

TCommand& TCommand::Int(long long n, std::string_view end) {
    payload_ += std::to_string(n);
    payload_ += end;
    return *this;
}

TCommand& TCommand::Amount(Currency value, std::string_view end) {
    payload_ += exchange_.NumberToPrinter(value.toWireText());
    payload_ += end;
    return *this;
}

TCommand& TCommand::Number(double value, std::string_view end) {
    const auto text = FormatWireDouble(value);
    if (!text) return Require(false, ofpeValueError);
    payload_ += exchange_.NumberToPrinter(*text);
    payload_ += end;
    return *this;
}

TCommand& TCommand::Decimal(double value, int places, bool trimmed, std::string_view end) {
    // A magnitude of 1e15 or more, a NaN or an infinity is refused before any formatting.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15) return Require(false, ofpeValueError);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    std::string text = buffer;
    // Trimming examples: 12.5 with places 3 gives "12.500", then "12.5"; 3 gives "3.000", "3.",
    // then "3"; -0.001 with places 2 gives "-0.00", "-0", then an empty field.
    if (trimmed) {
        // The '.' check keeps places 0 from turning "120" into "12".
        if (text.find('.') != std::string::npos) {
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.') text.pop_back();
        }
        if (text == "0" || text == "-0") text.clear();
    }
    payload_ += exchange_.NumberToPrinter(text);
    payload_ += end;
    return *this;
}

TCommand& TCommand::Fixed(double value, int places, std::string_view end) {
    return Decimal(value, places, false, end);
}

TCommand& TCommand::UpTo(double value, int places, std::string_view end) {
    return Decimal(value, places, true, end);
}

TCommand& TCommand::Texts(std::span<const std::string> lines) {
    for (const auto& line : lines)
        Text(line);
    return *this;
}

TCommand& TCommand::Raw(std::string_view bytes) {
    payload_ += bytes;
    return *this;
}

TCommand& TCommand::Refuse(bool condition) {
    // Refuse leaves refusal_ untouched. If it comes first, a later Require's error is ignored and
    // LastError stays as it was.
    if (condition && !refused_) refused_ = true;
    return *this;
}

TCommand& TCommand::Require(bool ok, int error) {
    // Only the first refusal counts, so its error survives later failures.
    if (!ok && !refused_) {
        refused_ = true;
        refusal_ = error;
    }
    return *this;
}

TCommand& TCommand::NoCheckCode() {
    withCheck_ = false;
    return *this;
}
TCommand& TCommand::NoErrorMode() {
    setMode_ = false;
    return *this;
}
TCommand& TCommand::NoStatusCheck() {
    checkStatus_ = false;
    return *this;
}
TCommand& TCommand::Bare() {
    return NoCheckCode().NoErrorMode().NoStatusCheck();
}

TCommand& TCommand::Confirm(TOutcomeCheck check) {
    check_ = std::move(check);
    return *this;
}

bool TCommand::Send() {
    return SendWith([this](const std::string& payload) {
        TExchangeCheck check;
        // The check is wrapped only when Confirm set one; otherwise Execute gets an empty check.
        // The wrapper passes check_ the driver given at construction.
        if (check_) check = [this] { return check_(subject_); };
        return exchange_.Execute(payload, {withCheck_, setMode_, checkStatus_}, check);
    });
}

bool TCommand::SendWith(const std::function<bool(const std::string&)>& send) {
    // The channel is checked before the refusal, so a closed channel is what gets reported even
    // for a refused command.
    if (!exchange_.RequireOpen()) return false;
    if (refused_) {
        if (refusal_ != -1) exchange_.Report().error = refusal_;
        return false;
    }
    return send(payload_);
}

}  // namespace tarq
