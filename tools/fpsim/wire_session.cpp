/*
 * Turns the host's byte stream into units and answers each one. feed() appends to input_, first
 * runs any frames held while the printer was stopped, then lets takeUnit() take one unit at a time
 * from the front. Noise is dropped, bare control bytes and plain frames are answered at once,
 * envelope replies wait in pending_ for the host's ACK, and taxi frames get replies in their own
 * framing. arrive() counts every request and draws its targeted fault into replyFault_, which
 * send() then applies to the answer. A HangUp or Restart fault takes the line down, and input is
 * ignored until lineUp().
 */
#include "tools/fpsim/wire_session.h"

#include "comm/frame_codec.h"
#include "comm/status_bits.h"

namespace tarq::fpsim {

namespace {

using namespace tarq::wire;

constexpr std::size_t kMaxUnit = 64 * 1024;  // an unfinished unit longer than this is noise
constexpr int kResends = 2;                  // the host reads an envelope three times at most

// Only these bytes can begin a unit; a run of any other bytes is noise that lasts until the next
// of these.
bool startsUnit(char c) {
    return c == SOH || c == STX || c == ESC || c == ENQ || c == DLE || c == BEL;
}

// The comparison is on the unsigned value, so bytes from 0x80 up also count as text, and CR is
// allowed among them.
bool isPlainText(char c) {
    return static_cast<unsigned char>(c) >= 0x20 || c == CR;
}

// True when the unfinished unit at the start of `input` can no longer become one: an envelope
// whose fixed prefix breaks, a RAVELIN TAXI frame interrupted by a control byte, a command frame
// that a new ESC "P" restarts. Its start byte was line noise, and waiting for the unit's end
// would leave every request behind it unanswered.
bool falseStart(std::string_view input) {
    // Only the bytes already received are checked; a prefix shorter than kEnvelopePrefixLength
    // that fits so far returns false and waits for more.
    if (input[0] == SOH) {
        // SOH, printable header, STX, FS, printable sequence field.
        const auto prefix = input.substr(0, kEnvelopePrefixLength);
        const std::size_t stxAt = 1 + kEnvelopeHeader.size();
        for (std::size_t i = 1; i < prefix.size(); ++i) {
            const auto c = static_cast<unsigned char>(prefix[i]);
            // For a 4-byte header, index 5 must be STX, index 6 FS, and every other index
            // printable ASCII from 0x20 to 0x7E.
            const bool fits = i == stxAt       ? c == STX
                              : i == stxAt + 1 ? c == FS
                                               : c >= 0x20 && c < 0x7F;
            if (!fits) return true;
        }
        return false;
    }
    if (input[0] == STX) {
        for (char c : input.substr(1)) {
            if (c == ETX) return false;
            if (!isPlainText(c)) return true;
        }
        return false;
    }
    // The search starts at 2 to skip the frame's own ESC "P". For ESC "P" "a" ESC "P" "b" ESC "\",
    // the restart at 3 comes before the terminator at 6, so the first frame is noise. With no
    // terminator yet, find returns npos, so any restart counts.
    if (input[0] == ESC && input.size() > 2) {
        const auto restart = input.find("\x1bP", 2);
        return restart != std::string_view::npos && restart < input.find("\x1b\\", 2);
    }
    return false;
}

bool isControlPoll(std::string_view data) {
    return data.size() == 1 && (data[0] == ENQ || data[0] == DLE || data[0] == BEL);
}

// An envelope gets its second-to-last byte set to '0' or '1', whichever it was not. A single
// status byte has bit 0x20 flipped. Anything else has the low bit of its middle byte flipped; for
// 5 bytes that is index 2.
std::string damaged(std::string bytes, bool envelope) {
    if (bytes.empty()) return bytes;
    if (envelope && bytes.size() >= kEnvelopeOverhead) {
        char& digit = bytes[bytes.size() - 2];  // last sum digit
        digit = digit == '0' ? '1' : '0';
    } else if (bytes.size() == 1) {
        bytes[0] = static_cast<char>(bytes[0] ^ 0x20);  // status byte loses a fixed bit
    } else {
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
    }
    return bytes;
}

// Replies in this variant are the reply frame with ETX in place of ESC "\".
std::string taxiReply(const std::string& body) {
    return std::string{STX, ESC, 'P'} + body + ETX;
}

}  // namespace

WireSession::WireSession(PrinterEngine& printer, Faults& faults, FrameLog& log, Sleeper sleep)
    : printer_(printer), faults_(faults), log_(log), sleep_(std::move(sleep)) {}

std::string WireSession::feed(std::string_view bytes) {
    std::string out;
    // Silence also throws away any partial unit, while a line that is down keeps input_, which
    // goLineDown already cleared.
    if (faults_.silent()) {
        if (!bytes.empty()) log_.received(bytes);
        log_.note("(silent: ignored)");
        input_.clear();
        return out;
    }
    if (lineDown_) {
        if (!bytes.empty()) log_.received(bytes);
        log_.note("(line down: ignored)");
        return out;
    }
    input_ += bytes;
    // Held frames run before new units so their answers come out in the order the requests
    // arrived.
    runHeld(out);
    // Stops at an incomplete unit; after a line-ending fault, the rest of the input is discarded
    // by goLineDown().
    while (!input_.empty() && takeUnit(out)) {
        if (endsLine()) {
            goLineDown();
            break;
        }
    }
    // A held-back answer goes out only ahead of some later output, never on its own.
    if (!late_.empty() && !out.empty()) {
        out.insert(0, late_);
        late_.clear();
    }
    // Only what is still unparsed is measured here, which is at most one incomplete unit.
    if (input_.size() > kMaxUnit) {
        log_.received(input_);
        log_.note("(unfinished unit too long: dropped)");
        input_.clear();
    }
    return out;
}

// Handles the unit at the start of the input; false when it is not complete yet.
bool WireSession::takeUnit(std::string& out) {
    const char first = input_[0];
    // ESC followed by anything but "P" is noise, while a lone ESC waits for its next byte.
    if (!startsUnit(first) || (first == ESC && input_.size() >= 2 && input_[1] != 'P') ||
        falseStart(input_)) {
        // The span starts at 1 so the first byte is always dropped, even a start byte that
        // falseStart rejected, which keeps the loop moving. For example, "xyz" then ENQ drops 3
        // bytes.
        std::size_t noise = 1;
        while (noise < input_.size() && !startsUnit(input_[noise]))
            ++noise;
        log_.received(std::string_view(input_).substr(0, noise));
        log_.note("(noise: dropped)");
        input_.erase(0, noise);
        return true;
    }
    if (first == ENQ || first == DLE || first == BEL) {
        log_.received(input_.substr(0, 1));
        input_.erase(0, 1);
        onControlByte(first, Variant::Plain, out);
        return true;
    }
    std::size_t end = 0;
    std::string unit;
    if (first == SOH) {
        auto env = findEnvelope(input_);
        if (!env) return false;
        end = env->end;
        log_.received(std::string_view(input_).substr(0, end));
        unit = std::move(env->data);
        const bool sumOk = env->sumOk;
        input_.erase(0, end);
        onEnvelope(sumOk, unit, out);
        return true;
    }
    if (first == STX) {
        auto frame = findTaxiFrame(input_);
        if (!frame) return false;
        log_.received(std::string_view(input_).substr(0, frame->end));
        input_.erase(0, frame->end);
        onTaxiFrame(frame->checkOk, frame->payload, out);
        return true;
    }
    auto frame = findFrame(input_);  // ESC "P"
    if (!frame) return false;
    // The body is copied before the erase below, so the payload no longer depends on input_.
    unit = std::string(frame->body);
    log_.received(std::string_view(input_).substr(0, frame->end));
    input_.erase(0, frame->end);
    onFrame(unit, Variant::Plain, out);
    return true;
}

bool WireSession::arrive(std::string_view request) {
    requests_.emplace_back(request);
    // Requests are numbered from 1: the first request taken asks for the fault aimed at number 1.
    replyFault_ = faults_.takeTarget(static_cast<int>(requests_.size()));
    if (replyFault_ != Faults::Target::DropRequest) return true;
    replyFault_.reset();
    log_.note("(fault: request lost)");
    return false;
}

bool WireSession::endsLine() const {
    return replyFault_ == Faults::Target::HangUp || replyFault_ == Faults::Target::Restart;
}

void WireSession::goLineDown() {
    input_.clear();
    // Restart discards late_ and pending_, while a hang-up keeps them for after lineUp().
    if (replyFault_ == Faults::Target::Restart) {
        // Off and on: the state is the printer's memory; what was on the wire is gone.
        late_.clear();
        pending_.clear();
        log_.note("(fault: printer off and on)");
    } else {
        log_.note("(fault: line hung up)");
    }
    replyFault_.reset();
    lineDown_ = true;
}

void WireSession::onControlByte(char byte, Variant variant, std::string& out) {
    // BEL is only logged; it is not counted as a request and gets no answer.
    if (byte == BEL) {
        log_.note("(beep)");
        return;
    }
    if (!arrive(std::string(1, byte))) return;
    // While the printer holds frames, ENQ goes unanswered, but DLE is still answered from the
    // fault flags.
    if (byte == ENQ && holding()) {
        log_.note("(stopped: status poll unanswered)");
        return;
    }
    const auto status = byte == ENQ ? printer_.enqStatus()
                                    : wire::encodeDleStatus({!faults_.offline(), faults_.paperOut(),
                                                             faults_.mechanismError()});
    reply(std::string(1, static_cast<char>(status)), variant, out);
}

std::vector<std::string> WireSession::execute(std::string_view payload) {
    // The delay comes before the command runs, so the host sees a slow printer.
    if (auto delay = faults_.delay(); delay.count() > 0) sleep_(delay);
    CommandGate gate{faults_.offline(), faults_.paperOut(), faults_.takeNativeError()};
    auto replies = printer_.runFrame(payload, gate);
    if (printer_.lastOutcome() != 0)
        log_.note("(refused: " + std::to_string(printer_.lastOutcome()) + ")");
    return replies;
}

bool WireSession::holding() const {
    return printer_.model().holdsFrames && faults_.stopped();
}

bool WireSession::keep(std::string_view payload, Variant variant) {
    if (!holding()) return false;
    held_.push_back({std::string(payload), variant});
    log_.note("(stopped: frame held)");
    return true;
}

void WireSession::runHeld(std::string& out) {
    // The held frames are moved out, and held_ is cleared so it is known to be empty.
    if (held_.empty() || holding()) return;
    auto frames = std::move(held_);
    held_.clear();
    log_.note("(state cleared: running the frames held)");
    for (const auto& frame : frames)
        for (auto& body : execute(frame.payload))
            reply(frame.variant == Variant::Taxi ? taxiReply(body) : buildFrame(body, false),
                  frame.variant, out);
}

void WireSession::onFrame(std::string_view payload, Variant variant, std::string& out) {
    if (!arrive(payload)) return;
    // Envelopes get their NAK fault at the envelope level in onEnvelope. A plain frame that is
    // NAKed here has already been counted by arrive().
    if (variant != Variant::Envelope && faults_.takeNak()) {
        send(std::string(1, NAK), out, false);
        return;
    }
    if (keep(payload, variant)) return;
    for (auto& body : execute(payload))
        reply(buildFrame(body, false), variant, out);
}

void WireSession::onTaxiFrame(bool checkOk, std::string_view payload, std::string& out) {
    // A damaged taxi frame is not counted; it gets only the engine's rejection replies. The NAK
    // fault is taken before arrive(), so a NAKed taxi frame is not counted either.
    auto replies = checkOk ? std::vector<std::string>{} : printer_.rejectDamaged();
    if (!checkOk) {
        for (auto& body : replies)
            reply(taxiReply(body), Variant::Taxi, out);
        return;
    }
    if (faults_.takeNak()) {
        send(std::string(1, NAK), out, false);
        return;
    }
    if (!arrive(payload)) return;
    if (keep(payload, Variant::Taxi)) return;
    for (auto& body : execute(payload))
        reply(taxiReply(body), Variant::Taxi, out);
}

void WireSession::onEnvelope(bool sumOk, std::string_view data, std::string& out) {
    // A one-byte ACK or NAK is the host acknowledging the printer's last reply, not a request.
    const bool acknowledgement = data.size() == 1 && (data[0] == ACK || data[0] == NAK);
    if (acknowledgement) {
        if (!sumOk || pending_.empty()) return;
        // resendsLeft_ starts at 2: the first two NAKs resend the head, and a third falls through
        // and drops it as if acknowledged.
        if (data[0] == NAK && resendsLeft_-- > 0) {
            sendPendingHead(out);
            return;
        }
        pending_.pop_front();
        resendsLeft_ = kResends;
        if (!pending_.empty()) sendPendingHead(out);
        return;
    }
    pending_.clear();  // the host has moved on to a new request
    resendsLeft_ = kResends;
    // A bad sum or an injected NAK answers with a NAK envelope, and the request is never counted.
    if (!sumOk || faults_.takeNak()) {
        send(nakEnvelope(), out, false);
        return;
    }
    // The ACK envelope is sent as a non-reply, so reply faults never touch it, and it goes out
    // ahead of the answer.
    send(ackEnvelope(), out, false);
    if (isControlPoll(data)) {
        onControlByte(data[0], Variant::Envelope, out);
    } else if (auto frame = findFrame(data)) {
        onFrame(frame->body, Variant::Envelope, out);
    } else {
        log_.note("(envelope without a command)");
    }
}

void WireSession::reply(std::string data, Variant variant, std::string& out) {
    if (variant != Variant::Envelope) {
        send(std::move(data), out, true);
        return;
    }
    pending_.push_back(std::move(data));
    // Only the head goes out. A second queued reply is sent when the first one is acknowledged.
    if (pending_.size() == 1) sendPendingHead(out);
}

void WireSession::sendPendingHead(std::string& out) {
    send(wrapEnvelope(pending_.front()), out, true);
}

void WireSession::send(std::string bytes, std::string& out, bool isReply) {
    // Faults apply in a fixed order: corruption, then cutting, then loss or delay. An envelope is
    // damaged after wrapping, so a resend wraps the clean data again.
    if (isReply && faults_.takeCorrupt()) {
        const bool envelope = bytes.size() >= kEnvelopeOverhead && bytes[0] == SOH;
        bytes = damaged(std::move(bytes), envelope);
        log_.note("(fault: reply corrupted)");
    }
    if (isReply && faults_.takeCut()) {
        // Halving rounds down: 9 bytes become 4, and a 1-byte reply becomes empty and is sent as
        // nothing.
        bytes.resize(bytes.size() / 2);
        log_.note("(fault: reply cut short)");
    }
    if (bytes.empty()) return;
    // A request that ends the line loses its answer, as if the line went away before the printer
    // replied.
    if (isReply && (replyFault_ == Faults::Target::DropReply || endsLine())) {
        log_.note("(fault: reply lost)");
        return;
    }
    if (isReply && replyFault_ == Faults::Target::LateReply) {
        log_.note("(fault: reply held back)");
        late_ += bytes;
        return;
    }
    log_.sent(bytes);
    out += bytes;
}

}  // namespace tarq::fpsim
