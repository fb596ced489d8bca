#include "driverlib/link/communication.h"

#include <chrono>
#include <thread>

#include "driverlib/link/control_chars.h"
#include "platform/clock.h"
#include "serial/port_names.h"

namespace tarq {
namespace {

TCommunication* g_current = nullptr;

// Pause between refused hub writes (a full queue), so that a retry loop sleeps.
constexpr auto kHubRetryPause = std::chrono::milliseconds(10);

std::uint32_t since(std::uint32_t start) {
    return tickCount() - start;
}

}  // namespace

TCommunication::TCommunication() {
    TLumoCommDevice& d = device_;
    d.SetPortName("COM1");
    d.SetDCBFlags({dcbBinary, dcbOutX, dcbInX});
    d.SetBaudRate(cbr9600);
    d.SetParity(cprNone);
    d.SetStopBits(csb1);
    d.SetDataBits(8);
    d.SetXonChar(17);
    d.SetXoffChar(19);
    d.StatusBarPanel = 1;
    d.BreakInfo = "Transmisja przerwana przez użytkownika...";
    d.AutoInfos = true;
    d.AutoRdInfo = "Odbieranie... ";
    d.AutoWrInfo = "Wysyłanie... ";
    d.RdTimeout = 500;
    d.WrTimeout = 5000;
    d.RdByteTimeout = d.WrByteTimeout = 0;
    d.UseRdTimeouts = d.UseWrTimeouts = true;
    d.CancelShortcut = kEscShortCut;
    d.SyncMode = ctsmNone;
    d.DllMode = true;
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
    if (hubMode_)
        return std::string(kHubPortName) + ";ID=" + std::to_string(hubSettings_.channelId);
    return portName_.empty() ? device_.PortName() : portName_;
}

void TCommunication::trace(const std::string& line) const {
    if (trace_.Enabled()) trace_.TraceLine(line);
}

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
    return "Unknown error...";
}

// ---- open, close, settings -----------------------------------------------------------------

bool TCommunication::IsOpen() const {
    return hubMode_ ? hub_.has_value() : device_.Active();
}

void TCommunication::SetOpen(bool open) {
    if (open == IsOpen()) return;
    if (open)
        OpenCurrent();
    else
        Close();
}

bool TCommunication::OpenCurrent() {
    if (!hubMode_) portName_ = refusedName_.value_or(device_.PortName());
    return Open(portName_);
}

bool TCommunication::Open(const std::string& name) {
    if (name == portName_ && IsOpen()) return true;
    if (!Close()) return false;
    const std::uint32_t start = tickCount();
    portName_ = name;
    hubMode_ = name == kHubPortName;
    refusedName_.reset();
    bool opened = false;
    if (hubMode_) {
        try {
            opened = openHub();
        } catch (...) {
            status_ = csSystemError;
            traceOutcome("Open (" + describePort() + ")", false, start);
            throw;
        }
        status_ = opened ? csOk : csSystemError;
    } else if (parsePortName(name)) {
        // A name the device would refuse must not leave its previous port to be opened.
        try {
            device_.SetPortName(name);
            device_.SetActive(true);
            opened = device_.Active();
        } catch (const ELumoCommError&) {
            opened = false;
        }
        status_ = opened ? csOk : csSystemError;
    } else {
        refusedName_ = name;
        status_ = csSystemError;
    }
    traceOutcome("Open (" + describePort() + ")", opened, start);
    return opened;
}

bool TCommunication::openHub() {
    const auto connect = [this](const TTarqCommHub& hub) {
        const auto link = hub.Connect(hubSettings_.channelId, hubSettings_.channelName,
                                      hubSettings_.master, hubSettings_.linkName);
        if (!link) {
            dropHub();
            return false;
        }
        hub_ = hub;
        link_ = link;
        connected_ = hubSettings_;
        return true;
    };
    // The running hub first; when there is none or it fails, a newly started one, whose
    // failure reaches the caller.
    try {
        return connect(TTarqCommHub::GetRunning());
    } catch (const EHubError&) {
        dropHub();
    }
    return connect(TTarqCommHub::CreateNew());
}

void TCommunication::dropHub() {
    hub_.reset();
    link_.reset();
}

template <typename F>
auto TCommunication::hubCall(F&& call) -> decltype(call()) {
    try {
        return call();
    } catch (const EHubError&) {
        const TTarqCommHub fresh = TTarqCommHub::GetRunning();
        hub_ = fresh;
        if (link_) link_ = TTarqCommLink(fresh.Session(), link_->ChannelId(), link_->IsMaster());
        return call();
    }
}

bool TCommunication::Close() {
    if (!IsOpen()) return true;
    const std::uint32_t start = tickCount();
    bool closed;
    if (hubMode_) {
        closed = closeHub();
    } else {
        device_.SetActive(false);
        closed = !device_.Active();
    }
    if (closed) buffer_.clear();
    traceOutcome("Close (" + describePort() + ")", closed, start);
    return closed;
}

bool TCommunication::closeHub() {
    try {
        hubCall([this] {
            const int count = hub_->GetChannelCount();
            for (int i = 0; i < count; ++i) {
                const TTarqCommChannel channel = hub_->GetChannel(i);
                if (channel.GetChannelID() != connected_.channelId) continue;
                hub_->Disconnect(connected_.master ? channel.GetMasterLink()
                                                   : channel.GetSlaveLink());
                dropHub();
                return;
            }
        });
    } catch (const EHubError&) {
        // The hub has gone, and with it everything this channel held there.
        dropHub();
    }
    return true;
}

bool TCommunication::Reset() {
    const std::uint32_t start = tickCount();
    buffer_.clear();
    if (IsOpen()) {
        if (hubMode_)
            hubCall([this] { link_->Reset(); });
        else
            device_.ResetLine();
    }
    traceOutcome("Reset (" + describePort() + ")", true, start);
    return true;
}

bool TCommunication::Setup(const std::string& config) {
    const std::uint32_t start = tickCount();
    trace(TCommTrace::TimeStamp() + "Setup (" + describePort() + "): " + config);
    hubMode_ = configValue(config, "PortName") == kHubPortName;
    if (hubMode_) {
        portName_ = kHubPortName;
        hubSettings_ = parseHubSettings(config);
        refusedName_.reset();
    } else {
        applySerialSettings(device_, config);
        if (const auto name = configValue(config, "PortName"))
            refusedName_ = parsePortName(*name) ? std::nullopt : name;
    }
    trace(std::string(TCommTrace::kIndent) +
          "Result: OK (TickCount = " + std::to_string(since(start)) + ")");
    return true;
}

bool TCommunication::SetupDialog() {
    bool ok = true;
    if (!hubMode_) {
        try {
            device_.SystemCommSetup();
        } catch (const std::exception&) {
            ok = false;
        }
    }
    trace(TCommTrace::TimeStamp() + "Setup (" + describePort() + ")");
    trace(std::string(TCommTrace::kIndent) + (ok ? "Result: OK" : "Result: Error"));
    return ok;
}

void TCommunication::SetPortName(const std::string& name) {
    if (name == portName_) return;
    if (IsOpen()) {
        // Lets the printer settle before the line is opened again.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Open(name);
        return;
    }
    portName_ = name;
    hubMode_ = name == kHubPortName;
    refusedName_.reset();
    if (hubMode_) return;
    if (parsePortName(name))
        device_.SetPortName(name);
    else
        refusedName_ = name;
}

int TCommunication::GetTimeout() const {
    return hubMode_ ? hubSettings_.timeout : device_.RdTimeout;
}

void TCommunication::SetReadTimeout(int ms) {
    if (hubMode_)
        hubSettings_.timeout = ms;
    else
        device_.RdTimeout = ms;
}

void TCommunication::SetWriteTimeout(int ms) {
    if (!hubMode_) device_.WrTimeout = ms;
}

// ---- transfers -----------------------------------------------------------------------------

bool TCommunication::Write(std::string_view bytes) {
    if (!IsOpen()) return false;
    if (bytes.empty()) return true;
    const std::uint32_t start = tickCount();
    bool written;
    if (hubMode_) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(hubSettings_.timeout);
        while (!(written = hubCall([&] { return link_->WriteString(bytes); })) &&
               std::chrono::steady_clock::now() <= deadline)
            std::this_thread::sleep_for(kHubRetryPause);
        status_ = written ? csOk : csTimeout;
    } else {
        written = device_.Write(std::string(bytes));
        status_ = written ? csOk : device_.LastStatus();
    }
    traceOutcome(
        "Write (" + describePort() + "): Buffer = " + ControlCharsToText(std::string(bytes)),
        written, start);
    return written;
}

bool TCommunication::Read(std::string& out, int count, const std::string& terminator) {
    if (!IsOpen()) return false;
    if (terminator.empty() && count == 0) {
        out.clear();
        return true;
    }
    const std::uint32_t start = tickCount();
    const auto begin = std::chrono::steady_clock::now();
    const auto timeout = std::chrono::milliseconds(std::max(GetTimeout(), 0));
    bool taken = false;
    status_ = csOk;
    for (;;) {
        const bool needInput = terminator.empty()
                                   ? buffer_.size() < static_cast<std::size_t>(std::max(count, 0))
                                   : buffer_.find(terminator) == std::string::npos;
        if (needInput) fetchInput();
        if (status_ != csOk) break;
        if ((taken = takeFromBuffer(out, count, terminator))) break;
        const auto elapsed = std::chrono::steady_clock::now() - begin;
        if (elapsed > timeout) {
            status_ = csTimeout;
            break;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(timeout - elapsed).count();
        if (!waitForInput(static_cast<int>(left) + 1)) break;
    }
    if (trace_.Enabled()) {
        trace(TCommTrace::TimeStamp() + "Read (" + describePort() +
              "): Count = " + std::to_string(count));
        const std::string indent = TCommTrace::kIndent;
        if (taken)
            trace(indent + "Result: OK, Buffer = " + ControlCharsToText(out) +
                  " (TickCount = " + std::to_string(since(start)) + ")");
        else
            trace(indent + "Result: Error, LastErrorMessage = " + LastTransferError());
    }
    return taken;
}

void TCommunication::fetchInput() {
    if (hubMode_) {
        std::string bytes;
        if (hubCall([&] { return link_->ReadText(bytes, -1); })) buffer_ += bytes;
        return;
    }
    const int waiting = device_.InputCount();
    if (waiting <= 0) return;
    std::string bytes;
    if (device_.Read(bytes, waiting))
        buffer_ += bytes;
    else
        status_ = device_.LastStatus();  // a line failure ends the read at once
}

bool TCommunication::waitForInput(int ms) {
    if (hubMode_) {
        hubCall([&] { return link_->WaitForInput(ms); });
        return true;
    }
    if (device_.WaitForInput(ms) >= 0) return true;
    status_ = csSystemError;  // the line has gone
    return false;
}

bool TCommunication::takeFromBuffer(std::string& out, int count, const std::string& terminator) {
    if (!terminator.empty()) {
        const auto at = buffer_.find(terminator);
        if (at == std::string::npos) return false;
        out = buffer_.substr(0, at + 1);
        buffer_.erase(0, at + 1);
        return true;
    }
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    if (buffer_.size() < n) return false;
    out = buffer_.substr(0, n);
    buffer_.erase(0, n);
    return true;
}

bool TCommunication::PurgeInput() {
    if (hubMode_) {
        if (!link_) return false;
        return hubCall([this] {
            // The count of this link's own side: a slave's stale bytes must go too.
            const TTarqCommChannel channel = link_->GetLinkChannel();
            const int waiting =
                connected_.master ? channel.GetMasterCount() : channel.GetSlaveCount();
            std::string dropped;
            return link_->ReadText(dropped, waiting);
        });
    }
    const int waiting = device_.InputCount();
    if (waiting <= 0) return true;
    std::string dropped;
    return device_.Read(dropped, waiting);
}

int TCommunication::InputQueueLength() {
    if (!IsOpen()) return 0;
    const std::uint32_t start = tickCount();
    int waiting = 0;
    if (hubMode_) {
        try {
            waiting = hubCall([this] {
                const TTarqCommChannel channel = link_->GetLinkChannel();
                return connected_.master ? channel.GetMasterCount() : channel.GetSlaveCount();
            });
        } catch (const EHubError&) {
            waiting = 0;
        }
    } else {
        waiting = device_.InputCount();
    }
    const int length = waiting + static_cast<int>(buffer_.size());
    trace(TCommTrace::TimeStamp() + "InputQueueLength (" + describePort() +
          ") = " + std::to_string(length) + " (TickCount = " + std::to_string(since(start)) + ")");
    return length;
}

}  // namespace tarq
