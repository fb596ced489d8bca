#pragma once
// The exchange with one printer: it owns the channel and turns a command's payload into what
// the line carries and back, as the model's wire profile says (code page, numbers, frame,
// envelope, payload limit, status polls, confirmation, error table). It sends, confirms a
// command through the status, sets the error mode, re-synchronises after a lost or late answer,
// opens a line that went away again, and reports the outcome as LastError and LastNativeError.
//
// What only the model knows (reading its statuses into the driver's state) it asks through
// TExchangeHooks, which the driver implements.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "comm/status_bits.h"
#include "driverlib/link/printer_channel.h"
#include "driverlib/protocol/envelope_exchange.h"
#include "driverlib/protocol/fp_types.h"
#include "driverlib/protocol/status_reply.h"
#include "driverlib/protocol/wire_profile.h"
#include "platform/clock.h"

namespace tarq {

// What the driver's model reads for the exchange.
class TExchangeHooks {
public:
    // The status poll after a command: true once the printer answered; CommandDone() then
    // tells whether it carried the command out.
    virtual bool ReadCommandStatus() = 0;
    // The full status with the printer's own error number (into LastNativeError).
    virtual bool ReadFullStatus() = 0;
    virtual bool CommandDone() const = 0;
    // Records a command's outcome in the driver's LastCmdOK and status record.
    virtual void SetCommandDone(bool done) = 0;
    // Called once the status has been read again after the line was in doubt; the model sets
    // its own receipt state from it.
    virtual void StatusResynced() {}

protected:
    ~TExchangeHooks() = default;
};

// What the last transfer or command left.
struct TExchangeReport {
    int error = ofpeNone;
    int nativeError = 0;
    // The last command's status said the printer refused it.
    bool refusedByPrinter = false;
    // Commands that failed at the printer or on the line (a refusal, a lost answer, an outcome
    // unknown) since the exchange was made.
    int failedExchanges = 0;
};

// How a command goes out: with its check code, after setting the error mode, confirmed by the
// status (all three by default).
struct TSendForm {
    bool withCheck = true;
    bool setMode = true;
    bool checkStatus = true;
};

// What the status says about a command after it was sent: true done, false not done,
// std::nullopt when it cannot tell.
using TExchangeCheck = std::function<std::optional<bool>()>;

class TExchange {
public:
    TExchange(std::unique_ptr<TPrinterChannel> channel, TExchangeHooks& hooks,
              const TWireProfile& profile = kPlainWire);

    TPrinterChannel& Channel() { return *channel_; }
    const TPrinterChannel& Channel() const { return *channel_; }
    const TWireProfile& Profile() const { return *profile_; }
    void UseProfile(const TWireProfile& profile) { profile_ = &profile; }
    TExchangeReport& Report() { return report_; }

    // The envelope, where the profile allows it.
    void SetEnveloped(bool on) { enveloped_ = on; }
    bool Enveloped() const { return enveloped_; }
    bool UsesEnvelope() const { return enveloped_ && profile_->envelope; }

    // --- Conversion (system code page <-> wire) ---
    std::string TextToPrinter(std::string_view text) const;
    std::string NumberToPrinter(std::string_view text) const;
    std::string LinesToPrinter(std::string_view text) const;
    std::string TextFromPrinter(std::string_view text) const;
    std::string NumberFromPrinter(std::string_view text) const;
    std::string LinesFromPrinter(std::string_view text) const;
    // A multi-line text through LinesToPrinter with a closing CR (empty stays empty).
    std::string TerminatedLines(std::string_view text) const;
    // A date (with hour and minute) as the model writes it.
    std::string WireDate(const DateTime& dt, bool withTime) const;

    // --- Frames ---
    std::string Checksum(std::string_view payload) const;
    std::string BuildFrame(std::string_view payload, bool withCheck) const;
    // The frame or check code a caller asks for by hand; empty without framing.
    std::string Packet(std::string_view data, bool addCheck, bool addFrame) const;

    // --- The model's error numbers ---
    int MapNativeError(int nativeError) const;
    std::string NativeErrorMessage(int nativeError) const;

    // --- The line ---
    // False with ofpePortNotOpen and LastNativeError 0 when the channel is closed; a line that
    // went away and did not come back at once is tried again here.
    bool RequireOpen();
    // The application opened or closed the port itself: the exchange stops reopening it.
    void PortTakenOver() { reopenNeeded_ = false; }
    // Why the port did not open (kept for the message of LastError while it stands).
    const std::string& OpenFailure() const { return openFailure_; }
    void SetOpenFailure(std::string why) { openFailure_ = std::move(why); }
    // Closes and opens the line again after it went away; false (communication error) when it
    // does not open: each later command tries again until it does or the application opens or
    // closes the port itself.
    bool ReopenLine();
    bool PurgeInput();
    // One write or read, in the envelope when it is on; LastError says how it went.
    bool SendRaw(std::string_view bytes);
    bool ReceiveRaw(std::string& bytes, int count, const std::string& terminator);
    // Records a channel failure in LastError (time-out or communication error); the exchange
    // re-synchronises before its next command.
    void SetTransferError();
    // Drops whatever arrives on the line within a short quiet time; returns what it dropped.
    std::string DiscardLateBytes();

    // --- Status polls (profile's statusPoll) ---
    std::optional<wire::EnqStatus> PollEnq();
    std::optional<wire::DleStatus> PollDle();

    // --- Commands ---
    // Asks the printer to report errors through its status; true without an error mode.
    bool SetErrorMode(int mode);
    // Sends a payload framed as the form says and confirms it. `check` (may be empty) is asked
    // after the status poll reported the command carried out (a status that belongs to an
    // earlier frame is caught there) and after the answer was lost and the exchange
    // re-synchronised; it decides the outcome then.
    bool Execute(const std::string& payload, TSendForm form = {}, const TExchangeCheck& check = {});
    // Asks the printer whether the command just sent was executed: the full status where the
    // enveloped variant confirms that way, else the status poll, with the printer's own error
    // fetched on failure.
    bool CheckLastCommand();
    // Marks the last command as failed after the printer refused it.
    void CommandRefused();
    // Marks the line as out of step: late bytes may follow and the driver's state may no longer
    // match the printer's.
    void LineInDoubt() { resyncNeeded_ = true; }
    bool ResyncNeeded() const { return resyncNeeded_; }
    // Brings the exchange back in step with the printer: reopens a line that went away, drops
    // late bytes, reads the status again and lets the model set its state from it. True once
    // the printer answered.
    bool Resync();

private:
    template <class F>
    bool OnLine(F&& transfer);
    bool SendAndCheck(const std::string& frame, bool checkStatus);
    bool EnvelopeOutcome(EnvelopeResult result);
    std::optional<std::uint8_t> PollByte(char poll);
    bool Failed();

    std::unique_ptr<TPrinterChannel> channel_;
    TExchangeHooks& hooks_;
    const TWireProfile* profile_;
    TExchangeReport report_;
    bool enveloped_ = false;
    bool resyncNeeded_ = false;
    bool lineGone_ = false;      // the hub daemon went away under a transfer
    bool reopenNeeded_ = false;  // the line went away and has not been opened again
    std::string openFailure_;
};

}  // namespace tarq
