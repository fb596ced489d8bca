#include "driverlib/protocol/exchange.h"

#include <algorithm>

#include "comm/frame_codec.h"
#include "comm/hub_client.h"
#include "comm/printer_codepage.h"
#include "driverlib/protocol/text_functions.h"

using tarq::comm::EHubError;
using tarq::comm::mazoviaToWindows1250;
using tarq::comm::windows1250ToMazovia;
using tarq::serial::csDeviceError;
using tarq::serial::csSystemError;
using tarq::serial::csTimeout;

namespace tarq {

namespace {

// How long the line must stay quiet before late bytes count as gone, and how many are dropped
// at most (a printer that never stops talking is not waited for).
constexpr int kQuietMs = 40;
constexpr std::size_t kLateByteLimit = 4096;

// Failures after which the printer may have carried the command out without the exchange
// hearing so.
bool AnswerLost(int error) {
    return error == ofpeCommunicationError || error == ofpeCommunicationTimeout ||
           error == ofpeInvalidCRC || error == ofpeDataError;
}

}  // namespace

TExchange::TExchange(std::unique_ptr<TPrinterChannel> channel, TExchangeHooks& hooks,
                     const TWireProfile& profile)
    : channel_(std::move(channel)), hooks_(hooks), profile_(&profile) {}

// ---------------------------------------------------------------- conversion

std::string TExchange::TextToPrinter(std::string_view text) const {
    return profile_->codePage == WireCodePage::Mazovia ? windows1250ToMazovia(text) : std::string(text);
}
std::string TExchange::NumberToPrinter(std::string_view text) const {
    return profile_->numbers == WireNumbers::DotDecimal ? ToDotDecimal(text) : std::string(text);
}
std::string TExchange::LinesToPrinter(std::string_view text) const {
    if (profile_->lineBreaks == WireLineBreaks::AsGiven) return TextToPrinter(text);
    return TextToPrinter(JoinLinesCR(text));
}
std::string TExchange::TextFromPrinter(std::string_view text) const {
    return profile_->codePage == WireCodePage::Mazovia ? mazoviaToWindows1250(text) : std::string(text);
}
std::string TExchange::NumberFromPrinter(std::string_view text) const {
    return profile_->numbers == WireNumbers::DotDecimal ? FromDotDecimal(text) : std::string(text);
}
std::string TExchange::LinesFromPrinter(std::string_view text) const {
    return TextFromPrinter(text);
}

std::string TExchange::TerminatedLines(std::string_view text) const {
    const std::string lines = LinesToPrinter(text);
    return lines.empty() ? lines : EnsureSuffix(lines, "\r");
}

std::string TExchange::WireDate(const DateTime& dt, bool withTime) const {
    return FormatWireDate(dt, profile_->dateOrder, withTime);
}

// ---------------------------------------------------------------- frames and errors

std::string TExchange::Checksum(std::string_view payload) const {
    if (profile_->framing == WireFraming::None) return {};
    return wire::checkCode(payload);
}

std::string TExchange::BuildFrame(std::string_view payload, bool withCheck) const {
    if (profile_->framing == WireFraming::None) return std::string(payload);
    return wire::buildFrame(payload, withCheck);
}

std::string TExchange::Packet(std::string_view data, bool addCheck, bool addFrame) const {
    if (profile_->framing == WireFraming::None) return {};
    if (addFrame) return BuildFrame(data, addCheck);
    return addCheck ? std::string(data) + Checksum(data) : std::string(data);
}

int TExchange::MapNativeError(int nativeError) const {
    return profile_->nativeErrors ? profile_->nativeErrors().Map(nativeError) : nativeError;
}

std::string TExchange::NativeErrorMessage(int nativeError) const {
    if (profile_->nativeErrors) return profile_->nativeErrors().Message(nativeError);
    return "Error Code = " + std::to_string(nativeError);
}

// ---------------------------------------------------------------- the line

template <class F>
bool TExchange::OnLine(F&& transfer) {
    try {
        return transfer();
    } catch (const EHubError&) {
        // The hub daemon went away: a line failure like a pulled cable, not the caller's.
        lineGone_ = true;
        return false;
    }
}

bool TExchange::RequireOpen() {
    if (channel_->IsOpen()) return true;
    // A line that went away and did not come back at once is tried again by each command.
    if (reopenNeeded_) return ReopenLine();
    report_.error = ofpePortNotOpen;
    report_.nativeError = 0;
    return false;
}

bool TExchange::ReopenLine() {
    lineGone_ = false;
    const std::string port = channel_->GetPortName();
    const bool reopened = OnLine([&] {
        channel_->Close();
        return channel_->Open(port);
    });
    reopenNeeded_ = !reopened;
    if (reopened) {
        openFailure_.clear();
        return true;
    }
    report_.error = ofpeCommunicationError;
    report_.nativeError = 0;
    openFailure_ = channel_->OpenFailure();
    resyncNeeded_ = true;
    return false;
}

bool TExchange::PurgeInput() {
    return OnLine([&] { return channel_->PurgeInput(); });
}

void TExchange::SetTransferError() {
    report_.error = !lineGone_ && channel_->LastStatus() == csTimeout ? ofpeCommunicationTimeout
                                                                      : ofpeCommunicationError;
    resyncNeeded_ = true;
    ++report_.failedExchanges;
}

bool TExchange::EnvelopeOutcome(EnvelopeResult result) {
    switch (result) {
        case EnvelopeResult::Ok:
            report_.error = ofpeNone;
            return true;
        case EnvelopeResult::TransferFailed:
            SetTransferError();
            return false;
        case EnvelopeResult::BadSum:
            report_.error = ofpeInvalidCRC;
            return false;
        case EnvelopeResult::NotAcknowledged:
            break;
    }
    report_.error = ofpeCommunicationError;
    return false;
}

bool TExchange::SendRaw(std::string_view bytes) {
    report_.nativeError = 0;
    if (UsesEnvelope()) return RequireOpen() && EnvelopeOutcome(SendEnveloped(*channel_, bytes));
    if (!channel_->IsOpen()) {
        report_.error = ofpePortNotOpen;
        return false;
    }
    if (!OnLine([&] { return channel_->Write(bytes); })) {
        SetTransferError();
        return false;
    }
    report_.error = ofpeNone;
    return true;
}

bool TExchange::ReceiveRaw(std::string& bytes, int count, const std::string& terminator) {
    report_.nativeError = 0;
    bytes.clear();
    // The envelope's EOT ends the read, whatever terminator the caller had in mind.
    if (UsesEnvelope())
        return RequireOpen() && EnvelopeOutcome(ReceiveEnveloped(*channel_, count, bytes));
    if (!channel_->IsOpen()) {
        report_.error = ofpePortNotOpen;
        return false;
    }
    if (!OnLine([&] { return channel_->Read(bytes, count, terminator); })) {
        SetTransferError();
        return false;
    }
    report_.error = ofpeNone;
    return true;
}

std::string TExchange::DiscardLateBytes() {
    PurgeInput();
    const int timeout = channel_->GetTimeout();
    channel_->SetReadTimeout(std::min(timeout, kQuietMs));
    std::string dropped, byte;
    while (dropped.size() < kLateByteLimit && OnLine([&] { return channel_->Read(byte, 1, {}); }))
        dropped += byte;
    channel_->SetReadTimeout(timeout);
    return dropped;
}

// ---------------------------------------------------------------- status polls

std::optional<std::uint8_t> TExchange::PollByte(char poll) {
    if (profile_->statusPoll == WireStatusPoll::None) {
        report_.error = ofpeFeatureNotSupported;
        return std::nullopt;
    }
    if (!RequireOpen()) return std::nullopt;
    PurgeInput();
    if (!SendRaw(std::string(1, poll))) return std::nullopt;
    std::string reply;
    if (!ReceiveRaw(reply, UsesEnvelope() ? kEnvelopeAnswerLimit : 1, {})) return std::nullopt;
    if (reply.empty()) {
        report_.error = ofpeCommunicationError;
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(reply[0]);
}

namespace {

// The status in a poll's answer byte; a byte without the marker bits is line noise, not a
// status.
template <class Decode>
auto Decoded(std::optional<std::uint8_t> byte, Decode decode, int& error) -> decltype(decode(0)) {
    if (!byte) return std::nullopt;
    const auto status = decode(*byte);
    if (!status) error = ofpeCommunicationError;
    return status;
}

}  // namespace

std::optional<wire::EnqStatus> TExchange::PollEnq() {
    return Decoded(PollByte(wire::ENQ), wire::decodeEnqStatus, report_.error);
}

std::optional<wire::DleStatus> TExchange::PollDle() {
    return Decoded(PollByte(wire::DLE), wire::decodeDleStatus, report_.error);
}

// ---------------------------------------------------------------- commands

bool TExchange::SetErrorMode(int mode) {
    if (profile_->errorModeCode.empty()) return true;
    if (!RequireOpen()) return false;
    return Execute(std::to_string(mode).append(profile_->errorModeCode), {.setMode = false});
}

bool TExchange::Resync() {
    // A line that went away (the device closed, an adapter pulled, the hub daemon restarted)
    // is opened again, once per command, so the printer back on the line needs no restart.
    const auto status = channel_->LastStatus();
    if ((lineGone_ || status == csSystemError || status == csDeviceError) && !ReopenLine())
        return false;
    // A status answer followed by more bytes may itself have been late: ask once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        resyncNeeded_ = false;
        DiscardLateBytes();
        if (!channel_->IsOpen() || !hooks_.ReadCommandStatus()) continue;
        if (!DiscardLateBytes().empty()) continue;
        resyncNeeded_ = false;
        hooks_.StatusResynced();
        return true;
    }
    resyncNeeded_ = true;
    return false;
}

bool TExchange::SendAndCheck(const std::string& frame, bool checkStatus) {
    report_.error = ofpeNone;
    report_.nativeError = 0;
    if (checkStatus) PurgeInput();
    if (!SendRaw(frame)) return false;
    if (!checkStatus) return true;
    return CheckLastCommand();
}

bool TExchange::CheckLastCommand() {
    if (UsesEnvelope() && profile_->envelopedConfirmation == WireConfirmation::FullStatus) {
        // No readable status: the caller finds out what happened to the command.
        if (!hooks_.ReadFullStatus()) return false;
        if (hooks_.CommandDone()) return true;
        report_.error = ofpeCommandError;
        CommandRefused();
        return false;
    }
    if (!hooks_.ReadCommandStatus()) return false;
    if (hooks_.CommandDone()) return true;
    report_.error = ofpeCommandError;
    // The printer's own error replaces the code; a status that names none (or none readable)
    // must not leave the failed command looking like a success.
    hooks_.ReadFullStatus();
    CommandRefused();
    return false;
}

void TExchange::CommandRefused() {
    // The status read after a refusal describes the printer now and may report no error; the
    // refused command still failed, and LastCmdOK, LastError and the status record say so alike.
    report_.refusedByPrinter = true;
    if (report_.error == ofpeNone) report_.error = ofpeCommandError;
    hooks_.SetCommandDone(false);
}

bool TExchange::Failed() {
    ++report_.failedExchanges;
    return false;
}

bool TExchange::Execute(const std::string& payload, TSendForm form, const TExchangeCheck& check) {
    const std::size_t limit = profile_->payloadLimit;
    if (limit != 0 && payload.size() > limit) {
        // The printer would drop the frame whole and the status would still read "done".
        report_.error = ofpeParameterError;
        report_.nativeError = 0;
        return false;
    }
    // A printer that still does not answer gets nothing: the command is not sent.
    if (resyncNeeded_ && !Resync()) return Failed();
    // Setting the error mode does nothing twice: when its answer was lost and the printer
    // answers again, it is set once more rather than failing a command that never went out.
    if (form.setMode && !SetErrorMode(1) &&
        !(AnswerLost(report_.error) && !resyncNeeded_ && SetErrorMode(1)))
        return Failed();
    report_.refusedByPrinter = false;
    if (SendAndCheck(BuildFrame(payload, form.withCheck), form.checkStatus)) {
        if (!check) return true;
        // A check that reads the status again leaves its own codes; the command's stand.
        const bool done = check() != false;
        // "Done" came from a status that does not show this command: its frame was lost.
        report_.error = done ? ofpeNone : ofpeCommunicationError;
        report_.nativeError = 0;
        hooks_.SetCommandDone(done);
        return done || Failed();
    }
    if (!form.checkStatus || report_.refusedByPrinter || !AnswerLost(report_.error))
        return Failed();
    // The answer was lost: the printer may or may not have carried the command out.
    const int lost = report_.error;
    const bool answered = Resync();
    const auto outcome = answered && check ? check() : std::nullopt;
    const bool done = outcome.value_or(false);
    report_.error = done ? ofpeNone : (outcome || !check ? lost : ofpeOutcomeUnknown);
    hooks_.SetCommandDone(done);
    return done || Failed();
}

}  // namespace tarq
