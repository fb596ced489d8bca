/*
 * Drives a fiscal printer over one of several link kinds (serial, parallel, TCP, hub) and a second
 * PC2 link, keeping each link's state in a Link. Commands are framed according to ProtocolVersion
 * and either buffered between BeginBatch and EndBatch or written at once through transmit.
 * Protocol 1 then expects an ACK envelope. Replies are gathered by collect, which carries surplus
 * bytes in Link::pending over to the next read. Port and hub failures reset both links and throw
 * EKR270CommError after the view has been told, and the view also gets every frame, message and
 * port-button state.
 */
#include "service/engine/kr270.h"

#include <chrono>
#include <thread>

#include "comm/control_chars.h"
#include "comm/frame_codec.h"
#include "comm/hub_client.h"
#include "comm/hub_link.h"
#include "comm/printer_codepage.h"
#include "comm/serial_link.h"
#include "comm/tcp_link.h"
#include "platform/locale_settings.h"
#include "platform/text.h"
#include "service/engine/engine_text.h"

using tarq::comm::EHubError;
using tarq::comm::HubSettings;
using tarq::comm::PolishCodePage;
using tarq::comm::TByteLink;
using tarq::comm::THubLink;
using tarq::comm::TSerialLink;
using tarq::comm::TTcpLink;
using tarq::comm::convertPolishLetters;
using tarq::comm::engineCharsToText;
using tarq::comm::kHubPortName;
using tarq::serial::LineSettings;
using tarq::serial::csCancelled;
using tarq::serial::csDeviceError;
using tarq::serial::csOk;
using tarq::serial::csTimeout;

namespace tarq::engine {

using Clock = std::chrono::steady_clock;

struct TKR270::Link {
    // Set only on the PC2 link; showPortTools skips such a link, so only the printer link drives
    // the main window's buttons.
    bool pc2 = false;
    std::string name = kNoPort;
    PortKind kind = PortKind::None;
    // Owns the open link; null means closed, which PortOpen and noPort test.
    std::unique_ptr<TByteLink> line;
    // Bytes that came after the end of the last reply; the next read starts with them.
    std::string pending;
};

namespace {

// The longest a wait sleeps before it looks for the technician's break request.
constexpr int kBreakSlice = 250;

// One bit of the serial device's last comm-error code paired with the text portFailure appends
// when it is set.
struct PortBit {
    int mask;
    const char* text;
};
// Several bits can be set at once: a code of 0x6 adds both the overrun and the parity line.
constexpr PortBit kPortErrorBits[] = {
    {0x1, "\r\nReceive Queue overflow (1)"},
    {0x2, "\r\nReceive Overrun Error (2)"},
    {0x4, "\r\nReceive Parity Error (4)"},
    {0x8, "\r\nReceive Framing error (8)"},
    {0x10, "\r\nBreak Detected (16)"},
    {0x100, "\r\nTX Queue is full (256)"},
    {0x200, "\r\nLPTx Timeout (512)"},
    {0x400, "\r\nLPTx I/O Error (1024)"},
    {0x800, "\r\nLPTx Device not selected (2048)"},
    {0x1000, "\r\nLPTx Out-Of-Paper (4096)"},
    {0x8000, "\r\nRequested mode unsupported (32768)"},
};
// Indexed by the transfer status value; portFailure maps any status outside 0..4 to index 3.
constexpr const char* kStatusNames[] = {"None", "UserBreak", "Timeout", "System", "Device"};

// Only a serial link has a device error code; every other kind reports 0.
int deviceErrorCode(TByteLink* line) {
    if (auto* serial = dynamic_cast<TSerialLink*>(line)) return serial->Device().LastCommError();
    return 0;
}

// Builds the semicolon-separated key=value string that THubLink::Configure receives, with the
// master flag written as 1 or 0.
std::string hubConfig(const HubSettings& s) {
    return "HubChannelID=" + std::to_string(s.channelId) + ";HubChannelName=" + s.channelName +
           ";HubLinkName=" + s.linkName + ";ConnectToHubAsMaster=" + (s.master ? "1" : "0") +
           ";Timeout=" + std::to_string(s.timeout);
}

}  // namespace

// ProtocolVersion is set before the ports are selected because a hub port's channel is derived
// from it in SelectPort. A port that fails to open here is reported through the view during
// construction.
TKR270::TKR270(IEngineView& view, const EngineSettings& settings)
    : view_(view), printer_(std::make_unique<Link>()), pc2_(std::make_unique<Link>()) {
    pc2_->pc2 = true;
    SelectPrinterVersion(settings.printerVersion);
    ProtocolVersion = settings.protocolVersion;
    CharacterSet = settings.characterSet;
    SelectPort(settings.port, false);
    SelectPort(settings.pc2Port, true);
}

// Closes PC2, then the printer; anything thrown is dropped because a destructor must not throw.
TKR270::~TKR270() {
    try {
        ClosePort(true);
        ClosePort(false);
    } catch (...) {
        // Closing at exit has no one left to tell.
    }
}

// The port names are those last selected successfully, or the no-port name; a port that failed to
// open is not returned.
EngineSettings TKR270::CurrentSettings() const {
    return {printerVersion_, ProtocolVersion, CharacterSet, printer_->name, pc2_->name};
}

TKR270::Link& TKR270::link(bool pc2) {
    return pc2 ? *pc2_ : *printer_;
}
const TKR270::Link& TKR270::link(bool pc2) const {
    return pc2 ? *pc2_ : *printer_;
}
const std::string& TKR270::PortName(bool pc2) const {
    return link(pc2).name;
}
bool TKR270::PortOpen(bool pc2) const {
    return link(pc2).line != nullptr;
}
bool TKR270::PortOnHub(bool pc2) const {
    return link(pc2).kind == PortKind::Hub;
}
// Only the printer link is checked, since SelectPort never gives the PC2 link the parallel kind.
bool TKR270::PortIsParallel() const {
    return printer_->kind == PortKind::Parallel;
}

void TKR270::SelectPrinterVersion(int version) {
    // Any value but 1 selects 0.
    printerVersion_ = version == 1 ? 1 : 0;
}

// Returns true, after telling the user to choose a port, when the link has no kind or is not open;
// callers stop there.
bool TKR270::noPort(const Link& l) {
    if (l.kind != PortKind::None && l.line) return false;
    view_.message("Wybierz port", MessageKind::Error);
    return true;
}

void TKR270::showPortTools(const Link& l, bool open) {
    if (l.pc2) return;
    PortToolState s;
    s.open = open;
    const bool hub = l.kind == PortKind::Hub;
    if (open) {
        s.openHint = hub ? sys("Połączenie z ") + l.name + sys(" jest otwarte")
                         : "Port " + l.name + sys(" jest otwarty");
        s.closeHint =
            hub ? sys("Zamknięcie połączenia z ") + l.name : sys("Zamknięcie portu ") + l.name;
        s.resetEnabled = true;
        // The fourth character picks the COM menu item: "COM3" checks item 3, and "COM7" leaves
        // all items unchecked.
        if (l.kind == PortKind::Serial && l.name.size() >= 4 && l.name[3] >= '1' &&
            l.name[3] <= '6')
            s.checkedComItem = l.name[3] - '0';
    } else {
        s.openHint = "Otwarcie portu " + l.name;
        s.closeHint = "Port " + l.name + sys(" jest zamknięty");
    }
    view_.portTools(s);
}

// The current link is closed first, so even a failed switch leaves the old port closed until the
// recovery below reopens it. Name, kind and line are committed only after a successful open.
void TKR270::SelectPort(const std::string& requested, bool pc2) {
    Link& l = link(pc2);
    // An empty request means no port.
    const std::string name = requested.empty() ? kNoPort : requested;
    const bool wasOpen = l.line != nullptr;
    ClosePort(pc2);
    const std::string oldName = l.name;
    auto kind = portKindOf(name);
    if (pc2 && kind == PortKind::Parallel) kind = PortKind::Serial;  // PC2 is never parallel
    // No port: recorded as closed; ClosePort above has already shown closed buttons.
    if (kind == PortKind::None) {
        l.name = name;
        l.kind = kind;
        l.line.reset();
        return;
    }
    std::unique_ptr<TByteLink> line;
    bool opened = false;
    if (kind == PortKind::Hub) {
        auto hub = std::make_unique<THubLink>();
        // The hub channel depends on ProtocolVersion, so changing the protocol affects only hub
        // ports selected afterwards.
        hub->Configure(hubConfig(hubChannelFor(name, ProtocolVersion)));
        line = std::move(hub);
        // Only the hub's Open is guarded; an exception there counts as a failed open.
        try {
            opened = line->Open(kHubPortName);
        } catch (const std::exception&) {
            opened = false;
        }
    } else if (kind == PortKind::Network) {
        line = std::make_unique<TTcpLink>();
        opened = line->Open(name);
    } else {
        auto serial = std::make_unique<TSerialLink>();
        // Lets the serial device ask the view for line settings; a view without a dialog makes
        // this return false.
        serial->Device().Ui.editLineSettings = [this](const std::string& port,
                                                      LineSettings& settings) {
            return view_.editLineSettings(port, settings);
        };
        line = std::move(serial);
        opened = line->Open(name);
    }
    if (!opened) {
        view_.message(sys("Nie można otworzyć portu ") + name + sys(". Zmień port !"),
                      MessageKind::Error);
        // The previous name stays in force, opened again when it was open (a port that could
        // not be opened before is not tried, and reported, once more).
        if (wasOpen && oldName != name) SelectPort(oldName, pc2);
        return;
    }
    l.name = name;
    l.kind = kind;
    l.line = std::move(line);
    // Bytes left over from an earlier link must not be taken as the start of this link's replies.
    l.pending.clear();
    showPortTools(l, true);
}

// Also works on a closed link, where only the leftover bytes are dropped and the closed buttons
// shown.
void TKR270::ClosePort(bool pc2) {
    Link& l = link(pc2);
    if (l.line) l.line->Close();
    l.line.reset();
    l.pending.clear();
    showPortTools(l, false);
}

// Closes and reopens the printer link under its current name; with no port selected it only
// closes.
void TKR270::ReopenPort() {
    SelectPort(printer_->name, false);
}

// Acts on both links. Leftover bytes are dropped even on a closed link; a hub link is reset, and
// any other open link has its pending data purged.
void TKR270::ResetPorts() {
    for (Link* l : {printer_.get(), pc2_.get()}) {
        l->pending.clear();
        if (!l->line) continue;
        try {
            if (l->kind == PortKind::Hub)
                l->line->Reset();
            else
                l->line->Purge();
        } catch (const EHubError&) {
            // A hub that has gone shows at the next transfer.
        }
    }
}

// Returns true only when the link's own setup dialog does; a hub link returns false without a
// message.
bool TKR270::ShowPortSettings(bool pc2) {
    Link& l = link(pc2);
    if (l.kind == PortKind::Hub) return false;
    // Nothing to set: say why rather than do nothing.
    if (l.kind == PortKind::Parallel) {
        view_.message("Port " + l.name + sys(" równoległy nie ma ustawień linii."),
                      MessageKind::Information);
        return false;
    }
    if (!l.line) {
        view_.message(l.kind == PortKind::None ? sys("Wybierz port")
                                               : "Port " + l.name + sys(" nie jest otwarty."),
                      MessageKind::Information);
        return false;
    }
    return l.line->SetupDialog();
}

// Each text must be wholly a positive integer: "1500" gives 1500, while "1500x", "-5" or "abc"
// give the fallback. The reply timeout goes back to the standard one.
void TKR270::SetHubTimeouts(const std::string& standard, const std::string& test) {
    auto number = [](const std::string& text, int fallback) {
        try {
            std::size_t used = 0;
            const int v = std::stoi(text, &used);
            return used == text.size() && v > 0 ? v : fallback;
        } catch (const std::exception&) {
            return fallback;
        }
    };
    StandardTimeout = number(standard, 10000);
    TestTimeout = number(test, 60000);
    ReplyTimeout = StandardTimeout;
}

// The text is taken as Windows-1250 and converted to the printer's Polish code page; Macedonian
// mode and character set 0 pass it through unchanged.
std::string TKR270::ConvertForPrinter(const std::string& text) const {
    if (Macedonian()) return text;
    switch (CharacterSet) {
        case 1:
            return convertPolishLetters(text, PolishCodePage::Windows1250, PolishCodePage::Cp852);
        case 2:
            return convertPolishLetters(text, PolishCodePage::Windows1250,
                                        PolishCodePage::Iso8859_2);
        case 3:
            return convertPolishLetters(text, PolishCodePage::Windows1250, PolishCodePage::Mazovia);
        default:
            return text;
    }
}

// Swaps the locale's decimal separator for a point, e.g. "12,50" becomes "12.50" where the
// separator is a comma.
std::string TKR270::AmountForPrinter(const std::string& amount) const {
    if (!DecimalPointReplacement) return amount;
    const char sep = localeSettings().decimalSeparator;
    std::string out = amount;
    for (char& c : out)
        if (c == sep) c = '.';
    return out;
}

// Protocol 1 ends replies with EOT and protocol 2 with ETX; any other protocol ends them with a
// backslash.
std::string TKR270::Terminator() const {
    switch (ProtocolVersion) {
        case 1:
            return std::string(1, wire::EOT);
        case 2:
            return std::string(1, wire::ETX);
        default:
            return "\\";
    }
}

// ---- sending ----

bool TKR270::SendCommand(const std::string& text, int flags, bool pc2) {
    // The port check runs even while batching, so a batch cannot be built without an open port.
    if (noPort(link(pc2))) return false;
    // The framing is the wire::Framing enumerator whose value equals ProtocolVersion.
    const auto framing = static_cast<wire::Framing>(ProtocolVersion);
    const std::string framed = wire::frameCommand(framing, text, (flags & sfCheckCode) != 0,
                                                  (flags & sfFrame) != 0, (flags & sfNoCr) == 0);
    // While batching nothing is sent yet, so false is returned and EndBatch sends the collected
    // frames.
    if (batching_) {
        OutBuffer += framed;
        return false;
    }
    OutBuffer = framed;
    return WriteOutBuffer(pc2);
}

// The frame is shown before the write, so it is on screen even when the write fails.
bool TKR270::transmit(const std::string& bytes, bool pc2) {
    Link& l = link(pc2);
    if (noPort(l)) return false;
    view_.sentFrame(engineCharsToText(bytes));
    try {
        l.line->Write(bytes);
    } catch (const EHubError&) {
        hubFailure();
    }
    return checkTransfer(l);
}

// SuppressSend returns false without changing lastWriteOK_.
bool TKR270::WriteOutBuffer(bool pc2) {
    if (SuppressSend) return false;
    lastWriteOK_ = transmit(OutBuffer, pc2);
    if (!lastWriteOK_) return false;
    // Copied so the log and the frame count use the bytes actually written, whatever later calls
    // do to OutBuffer.
    const std::string sent = OutBuffer;
    // A parallel link cannot be read: its result is its write.
    const bool readable = link(pc2).kind != PortKind::Parallel;
    // A missing ACK is only reported; the write still counts as done.
    if (ProtocolVersion == 1 && readable) {
        const std::string ack = readAck(pc2);
        const auto env = wire::findEnvelope(ack);
        if (!env || !env->isAck())
            view_.message(sys("Drukarka nie odesłała <ACK>") + "(" + engineCharsToText(ack) + ")",
                          MessageKind::Error);
    }
    // Timing is measured only for the printer link.
    if (!pc2) measureExecutionTime();
    if (LogToErrorDialog) view_.appendSequence(engineCharsToText(sent));
    // One error report is read per command frame sent: a batch of three commands makes three
    // reads.
    if (AutoErrorReply && !pc2 && readable) return readErrorReports(commandFrames(sent));
    return lastWriteOK_;
}

// Counts the frame-start markers, STX for protocol 2 and ESC P otherwise. Two ESC P frames back to
// back give 2; each search resumes one byte past the last hit.
int TKR270::commandFrames(const std::string& bytes) const {
    const std::string start = ProtocolVersion == 2 ? std::string(1, wire::STX) : "\x1bP";
    int count = 0;
    for (auto at = bytes.find(start); at != std::string::npos; at = bytes.find(start, at + 1))
        ++count;
    return count;
}

// Every report is read, even after a refusal, so later replies are not left waiting on the line.
// Returns true only if all were accepted. If the second and third commands fail with 5 and 7,
// LastErrorCode ends as 5.
bool TKR270::readErrorReports(int count) {
    bool done = true;
    int firstRefusal = 0;
    for (int i = 0; i < count; ++i) {
        if (ReadErrorReply()) continue;
        if (done) firstRefusal = LastErrorCode;
        done = false;
    }
    // The code of the first command refused is the one a caller asks about.
    if (!done) LastErrorCode = firstRefusal;
    return done;
}

// Up to 256 bytes ending in EOT; a timeout is not reported as an error.
std::string TKR270::readAck(bool pc2) {
    return ReadReply(std::string(1, wire::EOT), 256, pc2, false);
}

// A cancelled transfer resets the links and returns false, and a timeout throws. Every other
// status goes to portFailure, which always throws, so no value follows it.
bool TKR270::checkTransfer(Link& l) {
    switch (l.line->LastStatus()) {
        case csOk:
            return true;
        case csCancelled:
            ResetPorts();
            return false;
        case csTimeout:
            ResetPorts();
            throw EKR270CommError(sys("Przekroczony został maksymalny czas transferu danych."));
        default:
            portFailure(l);
    }
}

// The status and device code are taken before ResetPorts touches the links. The user sees a
// message box first, then the exception carries the detail.
void TKR270::portFailure(Link& l) {
    const auto status = l.line->LastStatus();
    const int code = deviceErrorCode(l.line.get());
    ResetPorts();
    const int kind = status >= 0 && status <= 4 ? status : 3;
    view_.message(sys("Wystąpił błąd podczas komunikacji przez port szeregowy.") + " (" +
                      kStatusNames[kind] + ": " + std::to_string(code) + ")",
                  MessageKind::Error);
    std::string detail;
    // A device error lists each set bit from kPortErrorBits; any other status shows the code as a
    // system error number.
    if (status == csDeviceError) {
        detail = sys("Wykryto błąd portu: ");
        for (const auto& bit : kPortErrorBits)
            if (code & bit.mask) detail += bit.text;
    } else {
        detail = sys("System zgłosił błąd nr ") + std::to_string(code);
    }
    throw EKR270CommError(sys("Komunikacja została przerwana.") + "\r\n" + detail);
}

void TKR270::hubFailure() {
    ResetPorts();
    throw EKR270CommError(sys("Komunikacja została przerwana."));
}

// ---- reading ----

bool TKR270::collect(Link& l, std::string& reply, const std::string& terminator,
                     std::size_t maxLength, int timeoutMs) {
    // With an empty or single-NUL terminator only the length ends a reply. Reading starts with the
    // bytes left from the last reply, and any bytes past the end are kept for the next one. With
    // EOT as terminator, "AB<EOT>CD" yields "AB<EOT>" and keeps "CD". On timeout the partial bytes
    // are returned with false.
    const bool exact = terminator.empty() || terminator == std::string(1, '\0');
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string got = std::move(l.pending);
    // A moved-from string has unspecified contents, so it is emptied explicitly.
    l.pending.clear();
    // A break request made before this read started is dropped.
    breakRequested_ = false;
    for (;;) {
        std::size_t end = std::string::npos;
        if (!exact) {
            const auto at = got.find(terminator);
            if (at != std::string::npos) end = at + terminator.size();
        }
        // A terminator found past maxLength is ignored and the reply is cut at maxLength.
        if (end == std::string::npos && got.size() >= maxLength) end = maxLength;
        if (end != std::string::npos) {
            end = std::min(end, maxLength);
            reply = got.substr(0, end);
            l.pending = got.substr(end);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            reply = std::move(got);
            return false;
        }
        if (breakRequested_.exchange(false)) {
            if (view_.message(sys("Czy rzeczywiście chcesz przerwać transmisję?"),
                              MessageKind::Question)) {
                ResetPorts();
                throw EKR270CommError(sys("Komunikacja została przerwana przez użytkownika."));
            }
        }
        bool read = false;
        try {
            // Each wait lasts at most kBreakSlice, so a break request is noticed within that time.
            // A wait or read that reports false is handled as a port failure.
            read = l.line->WaitForInput(static_cast<int>(std::min<long long>(left, kBreakSlice))) &&
                   l.line->ReadAvailable(got);
        } catch (const EHubError&) {
            hubFailure();
        }
        if (!read) portFailure(l);
    }
}

// lastReadComplete_ is cleared first, so every early return reports an incomplete read. maxLength
// of zero or less returns an empty reply.
std::string TKR270::ReadReply(const std::string& terminator, int maxLength, bool pc2,
                              bool reportTimeout) {
    Link& l = link(pc2);
    std::string reply;
    lastReadComplete_ = false;
    if (noPort(l)) return reply;
    if (l.kind == PortKind::Parallel)
        throw EKR270CommError(
            sys("Odczyt przez port równoległy jest niemożliwy! \r\nZmień port "
                "lub nie używaj instrukcji odczytu!"));
    if (maxLength <= 0) return reply;
    if (ProtocolVersion == 1) {
        readEnvelopeReply(l, reply, maxLength, pc2, reportTimeout);
        return reply;
    }
    view_.hourglass(true);
    const bool complete =
        collect(l, reply, terminator, static_cast<std::size_t>(maxLength), ReplyTimeout);
    view_.hourglass(false);
    view_.receivedFrame(engineCharsToText(reply));
    lastReadComplete_ = complete;
    if (!complete && reportTimeout) {
        // On a hub a timeout is only shown and the partial reply returned; other links reset and
        // throw.
        if (l.kind == PortKind::Hub) {
            view_.message(sys("Przekroczony został limit czasu oczekiwania na odpowiedź..."),
                          MessageKind::Error);
        } else {
            ResetPorts();
            throw EKR270CommError(sys("Przekroczony został maksymalny czas transferu danych."));
        }
    }
    return reply;
}

// Tries up to three times. With no envelope in the reply, the raw reply is returned. Bytes before
// the envelope are dropped. A good sum is answered with ACK, unless the envelope is itself an
// acknowledgement. A bad sum is reported and answered with NAK, then the read is repeated. After
// three bad sums the last reply is returned.
void TKR270::readEnvelopeReply(Link& l, std::string& reply, int maxLength, bool pc2,
                               bool reportTimeout) {
    const std::string eot(1, wire::EOT);
    for (int tries = 3; tries > 0; --tries) {
        view_.hourglass(true);
        const bool complete =
            collect(l, reply, eot, static_cast<std::size_t>(maxLength), ReplyTimeout);
        view_.hourglass(false);
        view_.receivedFrame(engineCharsToText(reply));
        lastReadComplete_ = complete;
        if (!complete && reportTimeout) {
            ResetPorts();
            throw EKR270CommError(sys("Przekroczony został maksymalny czas transferu danych."));
        }
        const auto env = wire::findEnvelope(reply);
        if (!env) return;
        reply.erase(0, env->begin);
        if (env->sumOk) {
            // Acknowledged straight away: it is not an operation, so neither shown nor logged.
            if (!env->isAcknowledgement()) l.line->Write(wire::ackEnvelope());
            return;
        }
        view_.message(sys("Drukarka odesłała złą sumę CRC = ") + env->receivedSum + "!\r\n" +
                          sys("Obliczona suma CRC = ") + env->computedSum,
                      MessageKind::Error);
        if (env->isAcknowledgement()) return;
        l.line->Write(wire::nakEnvelope());
        (void)pc2;
    }
}

// ReplyTimeout is swapped for this read only; swallowing every exception makes sure the restore
// below is reached.
std::string TKR270::ReadWithTimeout(const std::string& terminator, int maxLength, int timeoutMs,
                                    bool pc2) {
    const int saved = ReplyTimeout;
    ReplyTimeout = timeoutMs;
    std::string reply;
    try {
        reply = ReadReply(terminator, maxLength, pc2, false);
    } catch (const std::exception&) {
        // Swallowed: the caller only wants what came in time.
    }
    ReplyTimeout = saved;
    return reply;
}

// Returns 0 whenever there is no answer; queryAnswered_ tells a real 0 byte apart from none.
// Protocol 1 wraps the byte in an envelope, waits for ACK, then takes the first data byte of the
// answer envelope. Other protocols read exactly one raw byte.
unsigned char TKR270::SendControlByte(unsigned char code) {
    const std::string byte(1, static_cast<char>(code));
    queryAnswered_ = false;
    if (ProtocolVersion == 1) {
        if (!transmit(wire::wrapEnvelope(byte), false)) return 0;
        const std::string ack = readAck(false);
        const auto env = wire::findEnvelope(ack);
        if (!env || !env->isAck()) {
            view_.message(sys("Drukarka nie odesłała <ACK>") + "(" + engineCharsToText(ack) + ")",
                          MessageKind::Error);
            return 0;
        }
        const auto answer =
            wire::findEnvelope(ReadReply(std::string(1, wire::EOT), 256, false, false));
        queryAnswered_ = answer && !answer->data.empty();
        return queryAnswered_ ? static_cast<unsigned char>(answer->data[0]) : 0;
    }
    if (!transmit(byte, false)) return 0;
    const std::string reply = ReadReply({}, 1, false, false);
    queryAnswered_ = !reply.empty();
    return reply.empty() ? 0 : static_cast<unsigned char>(reply[0]);
}

// Fire and forget: the transfer result is ignored.
void TKR270::SendBell() {
    transmit(std::string(1, wire::BEL), false);
}

void TKR270::measureExecutionTime() {
    // timeMeasureBusy_ stops re-entry through the query's own sends, and Release clears it even
    // when the query throws.
    if (AutoErrorReply || timeMeasureBusy_ || !view_.timeViewVisible()) return;
    timeMeasureBusy_ = true;
    struct Release {
        bool& busy;
        ~Release() { busy = false; }
    } release{timeMeasureBusy_};
    view_.executionTime("Czas wykonania: ...");
    const auto start = Clock::now();
    switch (TimeMeasureMode) {
        case 1:
            SendControlByte(wire::ENQ);
            break;
        case 2:
            SendControlByte(wire::DLE);
            break;
        case 3: {
            CashInfoSwitches sw;
            sw.secondVariant = true;
            sw.secondCurrency = Macedonian();
            ReadCashInfo(sw);
            break;
        }
        default:
            // An unknown mode leaves the "..." text on screen.
            return;
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    view_.executionTime("Czas wykonania: " + std::to_string(ms) + " ms");
}

// ---- batches, raw sequences, the error log ----

void TKR270::BeginBatch() {
    // Batching applies only without CheckAfterDocument and outside protocol 1; otherwise commands
    // still go one by one, though the buffer and the logged sequences are cleared either way.
    if (!CheckAfterDocument && ProtocolVersion != 1) batching_ = true;
    OutBuffer.clear();
    view_.clearSequences();
}

bool TKR270::EndBatch() {
    // Not batching means nothing was collected, so there is nothing to send.
    if (!batching_) return false;
    batching_ = false;
    return WriteOutBuffer(false);
}

void TKR270::CancelBatch() {
    // The collected frames stay in OutBuffer until the next unbatched SendCommand replaces them.
    batching_ = false;
}

void TKR270::StartErrorLog() {
    LogToErrorDialog = true;
}

void TKR270::StopErrorLog() {
    LogToErrorDialog = false;
    view_.clearProgress();
}

bool TKR270::SendSequence(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("\x1b\\", start)) != std::string::npos; start = at + 2)
        pieces.push_back(text.substr(start, at + 2 - start));
    if (start < text.size()) pieces.push_back(text.substr(start));
    std::string joined;
    for (auto& piece : pieces) {
        if (CharacterSet == 1 || CharacterSet == 2) {
            piece = convertPolishLetters(
                piece, PolishCodePage::Mazovia,
                CharacterSet == 1 ? PolishCodePage::Cp852 : PolishCodePage::Iso8859_2);
            std::string body;
            // CR LF becomes a lone CR: "a\r\nb" gives "a\rb".
            for (std::size_t i = 0; i < piece.size(); ++i)
                if (!(piece[i] == '\r' && i + 1 < piece.size() && piece[i + 1] == '\n'))
                    body += piece[i];
                else
                    body += '\r', ++i;
            if (body.starts_with("\x1bP")) body.erase(0, 2);
            if (body.ends_with("\x1b\\")) body.resize(body.size() - 2);
            // After the ESC markers are stripped, a body longer than two characters loses its last
            // two before buildFrame rebuilds the frame.
            if (body.size() > 2) body.resize(body.size() - 2);
            piece = wire::buildFrame(body, true);
        }
        joined += piece;
    }
    return SendCommand(joined, 0, false);
}

}  // namespace tarq::engine
