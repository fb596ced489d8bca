/*
 * Runs every printer transfer through one of three byte links, chosen by port name, and keeps
 * unread reply bytes in buffer_ between calls. Open, Setup and SetPortName decide which link link_
 * points at. Read and TakeWaiting wait on that link, add what arrives to buffer_ and hand out
 * whole replies from it. Open, Write, Read and TakeWaiting set status_ for LastStatus. When
 * tracing is on, each operation writes a timestamped line and an indented result line. A
 * file-level pointer records the most recently constructed channel for Current().
 */
#include "driverlib/link/communication.h"

#include <chrono>
#include <thread>

#include "comm/control_chars.h"
#include "platform/clock.h"

using tarq::comm::TByteLink;
using tarq::comm::configValue;
using tarq::comm::controlCharsToText;
using tarq::comm::isTcpPortName;
using tarq::comm::kHubPortName;
using tarq::serial::csCancelled;
using tarq::serial::csDeviceError;
using tarq::serial::csOk;
using tarq::serial::csSystemError;
using tarq::serial::csTimeout;

namespace tarq {
namespace {

// Set by each constructor and cleared only by the destructor of the channel it points to, so
// destroying an older channel leaves it alone.
TCommunication* g_current = nullptr;

// Unsigned difference taken in 32 bits, so a tick counter that wraps between start and now still
// gives the elapsed ticks.
std::uint32_t since(std::uint32_t start) {
    return tickCount() - start;
}

}  // namespace

TCommunication::TCommunication() {
    g_current = this;
}

TCommunication::~TCommunication() {
    if (g_current == this) g_current = nullptr;
    try {
        Close();  // traced like any close
    } catch (...) {
        // A trace failure must not escape a destructor; the port is closed before tracing.
    }
}

TCommunication* TCommunication::Current() {
    return g_current;
}

// ---- tracing -------------------------------------------------------------------------------

std::string TCommunication::describePort() const {
    return link_->Describe(portName_);
}

void TCommunication::trace(const std::string& line) const {
    if (trace_.Enabled()) trace_.TraceLine(line);
}

// Writes nothing when tracing is off. Otherwise the result line shows either okDetail plus the
// ticks since start, or the LastTransferError text. So callers set status_ before calling with ok
// false.
void TCommunication::traceOutcome(const std::string& firstLine, bool ok, std::uint32_t start,
                                  const std::string& okDetail) const {
    if (!trace_.Enabled()) return;
    trace(TCommTrace::TimeStamp() + firstLine);
    const std::string indent = TCommTrace::kIndent;
    if (ok)
        trace(indent + "Result: OK" + okDetail + " (TickCount = " + std::to_string(since(start)) +
              ")");
    else
        trace(indent + "Result: Error, LastErrorMessage = " + LastTransferError());
}

std::string TCommunication::LastTransferError() const {
    switch (status_) {
        case csOk:
            return {};
        case csCancelled:
            return "User break...";
        case csTimeout:
            return "Timeout...";
        case csSystemError:
            return "System error...";
        case csDeviceError:
            return "Device error...";
    }
    // Reached only for a status value outside the five listed ones.
    return "Unknown error...";
}

// ---- open, close, settings -----------------------------------------------------------------

TByteLink& TCommunication::linkFor(const std::string& portName) {
    if (portName == kHubPortName) return hub_;
    if (isTcpPortName(portName)) return tcp_;
    return serial_;
}

bool TCommunication::IsOpen() const {
    return link_->IsOpen();
}

void TCommunication::SetOpen(bool open) {
    // Does nothing when the port is already in the requested state, so a repeated SetOpen(true)
    // does not reopen.
    if (open == IsOpen()) return;
    if (open)
        OpenCurrent();
    else
        Close();
}

bool TCommunication::OpenCurrent() {
    // The link's own port name is what gets opened, so a name set on the link earlier through
    // SetPortName or Configure wins over the stored one.
    portName_ = link_->PortName();
    return Open(portName_);
}

bool TCommunication::Open(const std::string& name) {
    // Reopening the same open port is a no-op. Any other name first closes the current link, and a
    // failed close returns false with link_ and portName_ unchanged.
    if (name == portName_ && IsOpen()) return true;
    if (!Close()) return false;
    const std::uint32_t start = tickCount();
    portName_ = name;
    link_ = &linkFor(name);
    bool opened = false;
    try {
        opened = link_->Open(name);
    } catch (...) {
        // status_ and the trace are set before rethrowing, so a caller that catches the exception
        // still sees csSystemError.
        status_ = csSystemError;
        traceOutcome("Open (" + describePort() + ")", false, start);
        throw;
    }
    status_ = opened ? csOk : csSystemError;
    traceOutcome("Open (" + describePort() + ")", opened, start);
    return opened;
}

bool TCommunication::Close() {
    if (!IsOpen()) return true;
    const std::uint32_t start = tickCount();
    const bool closed = link_->Close();
    // Buffered bytes belong to the closed line; they are dropped only when the close succeeded.
    if (closed) buffer_.clear();
    traceOutcome("Close (" + describePort() + ")", closed, start);
    return closed;
}

bool TCommunication::Reset() {
    const std::uint32_t start = tickCount();
    // The buffer is emptied even when the port is closed, and the result is always traced as OK.
    buffer_.clear();
    if (IsOpen()) link_->Reset();
    traceOutcome("Reset (" + describePort() + ")", true, start);
    return true;
}

bool TCommunication::Setup(const std::string& config) {
    const std::uint32_t start = tickCount();
    trace(TCommTrace::TimeStamp() + "Setup (" + describePort() + "): " + config);
    // A network printer is named by its port name or by the keys Host and TcpPort; a string
    // that names no port keeps a network port and gives it its times.
    auto name = configValue(config, "PortName");
    // Port choice, in order: PortName, then "TCP:" when only Host is given, then the current TCP
    // name when the link is already TCP, else the empty name. Example: a string with Host but no
    // PortName selects tcp_.
    if (!name && configValue(config, "Host")) name = "TCP:";
    if (!name && link_ == &tcp_) name = portName_;
    link_ = &linkFor(name.value_or(""));
    // The hub link is named by the hub word, whatever name the string gave.
    if (HubMode()) portName_ = kHubPortName;
    link_->Configure(config);
    // Read back after Configure, so portName_ matches the name the TCP link holds after taking the
    // string's keys.
    if (link_ == &tcp_) portName_ = tcp_.PortName();
    trace(std::string(TCommTrace::kIndent) +
          "Result: OK (TickCount = " + std::to_string(since(start)) + ")");
    return true;
}

bool TCommunication::SetupDialog() {
    const bool ok = link_->SetupDialog();
    trace(TCommTrace::TimeStamp() + "Setup (" + describePort() + ")");
    trace(std::string(TCommTrace::kIndent) + (ok ? "Result: OK" : "Result: Error"));
    return ok;
}

void TCommunication::SetPortName(const std::string& name) {
    if (name == portName_) return;
    if (IsOpen()) {
        // Lets the printer settle before the line is opened again.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // When open, the change goes through Open, which closes and reopens; its result is ignored
        // here and it may throw.
        Open(name);
        return;
    }
    // While closed, only the name and link are recorded; the port opens later through Open or
    // SetOpen.
    portName_ = name;
    link_ = &linkFor(name);
    link_->SetPortName(name);
}

int TCommunication::GetTimeout() const {
    return link_->ReadTimeout();
}

void TCommunication::SetReadTimeout(int ms) {
    link_->SetReadTimeout(ms);
}

void TCommunication::SetWriteTimeout(int ms) {
    link_->SetWriteTimeout(ms);
}

// ---- transfers -----------------------------------------------------------------------------

bool TCommunication::Write(std::string_view bytes) {
    // A closed port fails without touching status_; an empty write succeeds without reaching the
    // link or the trace.
    if (!IsOpen()) return false;
    if (bytes.empty()) return true;
    const std::uint32_t start = tickCount();
    const bool written = link_->Write(bytes);
    status_ = written ? csOk : link_->LastStatus();
    if (trace_.Enabled())
        traceOutcome(
            "Write (" + describePort() + "): Buffer = " + controlCharsToText(std::string(bytes)),
            written, start);
    return written;
}

bool TCommunication::Read(std::string& out, int count, const std::string& terminator) {
    if (!IsOpen()) return false;
    // A zero count with no terminator asks for nothing: it returns true at once, with no wait and
    // no trace.
    if (terminator.empty() && count == 0) {
        out.clear();
        return true;
    }
    const std::uint32_t start = tickCount();
    const auto begin = std::chrono::steady_clock::now();
    // A negative time-out counts as zero.
    const auto timeout = std::chrono::milliseconds(std::max(GetTimeout(), 0));
    bool taken = false;
    status_ = csOk;
    // Waiting comes before fetching: it returns at once when input is there, and a fetch that
    // finds nothing would cost the hub a request for nothing.
    bool fetched = false;
    for (;;) {
        // Buffered bytes are tried first, so a reply already fetched earlier returns without
        // waiting.
        if ((taken = takeFromBuffer(out, count, terminator))) break;
        const auto elapsed = std::chrono::steady_clock::now() - begin;
        // The deadline is checked only after one fetch, so even a zero time-out waits 1 ms and
        // fetches once, then times out on the next pass if the reply is still incomplete.
        if (fetched && elapsed > timeout) {
            status_ = csTimeout;
            break;
        }
        const auto left = std::max<std::int64_t>(
            std::chrono::ceil<std::chrono::milliseconds>(timeout - elapsed).count(), 0);
        // The wait is the remaining time rounded up, plus 1 ms. With a 1000 ms time-out and 999.2
        // ms gone, ceil(0.8) gives 1 and it waits 2 ms, so a wait that runs out leaves elapsed
        // past the deadline for the strict test above.
        if (!waitForInput(static_cast<int>(left) + 1)) break;
        fetchInput();
        fetched = true;
        // A failed fetch ends the read with the link's status.
        if (status_ != csOk) break;
    }
    if (trace_.Enabled()) {
        // Count is logged as passed, even for a terminator read.
        trace(TCommTrace::TimeStamp() + "Read (" + describePort() +
              "): Count = " + std::to_string(count));
        const std::string indent = TCommTrace::kIndent;
        if (taken)
            trace(indent + "Result: OK, Buffer = " + controlCharsToText(out) +
                  " (TickCount = " + std::to_string(since(start)) + ")");
        else
            trace(indent + "Result: Error, LastErrorMessage = " + LastTransferError());
    }
    return taken;
}

void TCommunication::fetchInput() {
    // ReadAvailable is handed buffer_ itself; on failure status_ takes the link's status, which
    // the read loops check.
    if (!link_->ReadAvailable(buffer_)) status_ = link_->LastStatus();
}

bool TCommunication::waitForInput(int ms) {
    if (link_->WaitForInput(ms)) return true;
    status_ = csSystemError;  // the line has gone
    return false;
}

// Example: buffer "ab\r\ncd" with terminator "\r\n" gives out "ab\r\n" and leaves "cd". With count
// 5 and three bytes it returns false and leaves out and the buffer untouched. A negative count
// counts as 0 and takes an empty string.
bool TCommunication::takeFromBuffer(std::string& out, int count, const std::string& terminator) {
    std::size_t n;
    if (!terminator.empty()) {
        const auto at = buffer_.find(terminator);
        if (at == std::string::npos) return false;
        n = at + terminator.size();
    } else {
        n = static_cast<std::size_t>(std::max(count, 0));
        if (buffer_.size() < n) return false;
    }
    out.assign(buffer_, 0, n);
    buffer_.erase(0, n);
    return true;
}

bool TCommunication::TakeWaiting(std::string& out, int ms) {
    out.clear();
    if (!IsOpen()) return false;
    const std::uint32_t start = tickCount();
    status_ = csOk;
    // Bytes an earlier read left in the buffer count as waiting: no sleep then.
    if (buffer_.empty() && waitForInput(std::max(ms, 0))) fetchInput();
    const bool ok = status_ == csOk;
    // The swap hands out every buffered byte and leaves buffer_ holding out's cleared contents, so
    // nothing stays for the next Read.
    if (ok) out.swap(buffer_);
    // Successful polls that bring no bytes are not traced.
    if (trace_.Enabled() && (!ok || !out.empty()))
        traceOutcome("TakeWaiting (" + describePort() + "): Buffer = " + controlCharsToText(out),
                     ok, start);
    return ok;
}

bool TCommunication::PurgeInput() {
    // Only the link is purged; bytes already in buffer_ stay for the next Read.
    return link_->Purge();
}

int TCommunication::InputQueueLength() {
    if (!IsOpen()) return 0;
    const std::uint32_t start = tickCount();
    // Counts both the bytes the link reports and those already buffered here.
    const int length = link_->InputCount() + static_cast<int>(buffer_.size());
    trace(TCommTrace::TimeStamp() + "InputQueueLength (" + describePort() +
          ") = " + std::to_string(length) + " (TickCount = " + std::to_string(since(start)) + ")");
    return length;
}

}  // namespace tarq
