/*
 * Opens the port path, locks a serial line for this process alone and applies the line settings.
 * Write and Read fill the one shared operation record op_ and pass it to transfer. transfer either
 * runs the transfer on the calling thread (runHere), tries an immediate write (writeNow), or
 * starts the worker and waits in waitForTransfer. waitForTransfer repaints the host, checks the
 * cancel key and enforces the read deadline. complete records the outcome and fires the events,
 * either on the worker through the lambda given to it or on the caller when SyncMode is
 * ctsmVCLThread.
 */
#include "serial/lumo_comm_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "serial/lumo_comm_wait_thread.h"
#include "serial/port_names.h"

namespace tarq::serial {
namespace {

using Clock = std::chrono::steady_clock;

// How often an interactive caller lets the host repaint and looks at the cancel key.
constexpr auto kUiStep = std::chrono::milliseconds(50);
// Bounds a wait that nothing else bounds, without overflowing the clock.
constexpr auto kLongWait = std::chrono::hours(24);

}  // namespace

// Progress text, busy cursor and the closing "OK" of an interactive transfer.
class TLumoCommDevice::ProgressScope {
public:
    // Scoped to one transfer, so the busy cursor is turned off and "OK" is shown on every return
    // from transfer. In DllMode neither end touches the host.
    ProgressScope(TLumoCommDevice& d, const std::string& text) : d_(d) {
        if (d_.DllMode) return;
        if (d_.Ui.showStatus) d_.Ui.showStatus(text, d_.StatusBarPanel);
        if (d_.Ui.setBusyCursor) d_.Ui.setBusyCursor(true);
    }
    ~ProgressScope() {
        if (d_.DllMode) return;
        if (d_.Ui.setBusyCursor) d_.Ui.setBusyCursor(false);
        if (d_.Ui.showStatus) d_.Ui.showStatus("OK", d_.StatusBarPanel);
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    TLumoCommDevice& d_;
};

TLumoCommDevice::TLumoCommDevice() {
    // Back-pointer through which event handlers that get only the record reach the device.
    op_.device = this;
    // The worker keeps a reference to op_ for its whole life and calls complete on whichever
    // thread finishes a transfer.
    worker_ = std::make_unique<TLumoCommWaitThread>(
        op_, [this](TLumoCommOperation& op) { complete(op); });
}

TLumoCommDevice::~TLumoCommDevice() {
    worker_.reset();  // ends a pending transfer, joins the thread
    // Closed only after the worker is joined, so the thread never polls or reads a descriptor that
    // is already closed.
    close();
}

void TLumoCommDevice::SetActive(bool active) {
    // Asking for the state the device is already in does nothing, so a repeated SetActive(true)
    // does not reopen the line.
    if (active == Active()) return;
    if (active)
        open();
    else
        close();
}

std::string TLumoCommDevice::PortPath() const {
    // An explicit path wins; otherwise the name is resolved again on each call, so the next open
    // uses the mapping current at that moment.
    return portPath_.empty() ? resolvePortPath(*parsePortName(portName_)) : portPath_;
}

void TLumoCommDevice::SetPortPath(const std::string& path) {
    if (path == portPath_) return;
    const bool wasActive = Active();
    close();
    portPath_ = path;
    if (wasActive) open();
}

void TLumoCommDevice::open() {
    const std::string path = PortPath();
    // Non-blocking, so reads and writes return EAGAIN instead of sleeping and the worker can wait
    // in poll alongside its abort event. O_NOCTTY keeps the line from becoming the controlling
    // terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // Saved at once, before flock or close can overwrite errno.
    int err = errno;
    // Not shared: a second opener of the same serial line is refused.
    if (fd >= 0 && kind_ == pkSerial && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // flock is advisory, so it refuses only other openers that also take the lock.
        err = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        lastStatus_ = csSystemError;
        lastCommError_ = err;
        // With a handler the failure is reported only through LastStatus and LastCommError.
        // Without one it throws. Either way fd_ stays -1.
        if (OnOpenError) {
            OnOpenError(*this);
            return;
        }
        throw ELumoCommError("Can't open " + portName_ + " port!",
                             path + ": " + std::strerror(err));
    }
    fd_ = fd;
    // The counters start from zero, so the first Read and Write after opening take a fresh
    // snapshot of the port time-outs.
    readsInProgress_ = writesInProgress_ = 0;
    // Runs after fd_ is set because ApplySettings does nothing while inactive. A refusal leaves
    // the port open and goes to setupError.
    ApplySettings();
}

void TLumoCommDevice::close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

void TLumoCommDevice::SetPortName(const std::string& name) {
    const auto port = parsePortName(name);
    if (!port) {
        if (OnSetupError) OnSetupError(*this);
        return;
    }
    // Compared after parsing, so a differently spelled name for the same port neither closes nor
    // reopens it.
    if (port->name == portName_) return;
    const bool wasActive = Active();
    close();
    portName_ = port->name;
    kind_ = port->serial ? pkSerial : pkParallel;
    if (wasActive) open();
}

void TLumoCommDevice::setupError(int code) {
    // Without a handler the status is left untouched as well.
    if (!OnSetupError) return;
    lastStatus_ = csSystemError;
    lastCommError_ = code;
    OnSetupError(*this);
}

void TLumoCommDevice::ApplySettings() {
    // Settings are stored even when they are not applied, so a closed or parallel port gets them
    // at its next open as a serial line.
    if (!Active() || kind_ != pkSerial) return;
    if (const int err = applyLineSettings(fd_, settings_)) setupError(err);
}

template <typename T>
void TLumoCommDevice::setSetting(T LineSettings::*field, T value) {
    // Every setter goes through here, so each change applies the whole LineSettings again, not
    // just the one field.
    settings_.*field = value;
    ApplySettings();
}

void TLumoCommDevice::SetDCBFlags(TLumoDCBFlags f) {
    setSetting(&LineSettings::flags, f);
}
void TLumoCommDevice::SetBaudRate(TLumoCommBaudRate r) {
    setSetting(&LineSettings::baudRate, r);
}
void TLumoCommDevice::SetXonLimit(std::uint16_t v) {
    setSetting(&LineSettings::xonLimit, v);
}
void TLumoCommDevice::SetXoffLimit(std::uint16_t v) {
    setSetting(&LineSettings::xoffLimit, v);
}
void TLumoCommDevice::SetParity(TLumoCommParity p) {
    setSetting(&LineSettings::parity, p);
}
void TLumoCommDevice::SetStopBits(TLumoCommStopBits s) {
    setSetting(&LineSettings::stopBits, s);
}
void TLumoCommDevice::SetXonChar(char c) {
    setSetting(&LineSettings::xonChar, c);
}
void TLumoCommDevice::SetXoffChar(char c) {
    setSetting(&LineSettings::xoffChar, c);
}
void TLumoCommDevice::SetEofChar(char c) {
    setSetting(&LineSettings::eofChar, c);
}
void TLumoCommDevice::SetEvtChar(char c) {
    setSetting(&LineSettings::evtChar, c);
}

void TLumoCommDevice::SetDataBits(TLumoCommDataBits bits) {
    // A refused value changes neither the setting nor LastStatus.
    if (bits < 4 || bits > 8) {
        if (OnSetupError) OnSetupError(*this);
        return;
    }
    setSetting(&LineSettings::dataBits, bits);
}

void TLumoCommDevice::SystemCommSetup() {
    if (!Ui.editLineSettings) return;
    // The dialog edits a copy, so Cancel leaves settings_ as it was. Only rate, parity, stop bits
    // and data bits are taken from it; flags, limits and characters keep their current values.
    LineSettings edited = settings_;
    if (!Ui.editLineSettings(portName_, edited)) return;
    // Values outside the enumerations leave the setting as it was.
    if (edited.baudRate >= cbr110 && edited.baudRate <= cbr256000)
        settings_.baudRate = edited.baudRate;
    if (edited.parity >= cprNone && edited.parity <= cprSpace) settings_.parity = edited.parity;
    if (edited.stopBits >= csb1 && edited.stopBits <= csb2) settings_.stopBits = edited.stopBits;
    if (edited.dataBits >= 4 && edited.dataBits <= 8) settings_.dataBits = edited.dataBits;
    ApplySettings();
}

bool TLumoCommDevice::Write(std::string_view bytes) {
    if (!Active()) return false;
    op_.outData.assign(bytes);  // keeps the capacity of earlier writes
    op_.resultTarget = nullptr;
    op_.count = static_cast<int>(bytes.size());
    op_.terminators.clear();
    // For example, 100 bytes with WrByteTimeout 10 and WrTimeout 5000 give 6000 ms. The value is
    // -1 when write time-outs are off.
    op_.timeout = UseWrTimeouts ? op_.count * WrByteTimeout + WrTimeout : -1;
    // The snapshot is taken only when no write is counted in progress, so a Write begun while
    // another is still counted keeps the first write's port time-outs.
    if (writesInProgress_ == 0)
        writeTimeouts_ = UseWrTimeouts ? PortTimeouts{WrByteTimeout, WrTimeout} : PortTimeouts{};
    ++writesInProgress_;
    return transfer(TLumoCommOperation::kWrite);
}

bool TLumoCommDevice::Read(std::string& buffer, int count, const std::string& terminators) {
    if (!Active() || kind_ != pkSerial) return false;
    count = std::max(count, 0);
    // Pre-sized to count; on completion the worker replaces it with exactly the bytes received.
    buffer.assign(static_cast<std::size_t>(count), '\0');
    op_.outData.clear();
    op_.resultTarget = &buffer;
    op_.count = count;
    op_.terminators = terminators;
    // For example, count 10 with RdByteTimeout 100 and RdTimeout 5000 gives 6000 ms.
    op_.timeout = UseRdTimeouts ? count * RdByteTimeout + RdTimeout : -1;
    if (readsInProgress_ == 0)
        readTimeouts_ = UseRdTimeouts ? PortTimeouts{RdByteTimeout, RdTimeout} : PortTimeouts{};
    ++readsInProgress_;
    return transfer(TLumoCommOperation::kRead);
}

bool TLumoCommDevice::transfer(TLumoCommOperation::Kind kind) {
    const bool reading = kind == TLumoCommOperation::kRead;
    std::string progress = AutoInfos ? (reading ? AutoRdInfo : AutoWrInfo) : TaskInfo;
    if (CancelShortcut != 0)
        progress +=
            AutoInfos ? " (" + shortCutToText(CancelShortcut) + "-STOP)" : " (" + BreakInfo + ")";
    ProgressScope scope(*this, progress);

    op_.kind = kind;
    op_.progressText = progress;
    op_.status = csOk;
    op_.errorCode = 0;
    op_.syncMode = SyncMode;
    bool cancel = false;
    // Completion events run on the worker unless the sync mode names the caller; where none can
    // tell, the caller may move the bytes itself and save the hand-over.
    const bool anyThread = SyncMode == ctsmVCLThread ||
                           (!OnCompleted && !(reading ? OnReadCompleted : OnWriteCompleted));
    // In DllMode only RdTimeout, not the per-byte part, bounds the caller's own read through
    // stopAt.
    if (anyThread && DllMode) {
        // Nothing to do while the transfer runs: the caller does it itself.
        std::optional<Clock::time_point> stopAt;
        if (reading && UseRdTimeouts) stopAt = Clock::now() + std::chrono::milliseconds(RdTimeout);
        worker_->runHere(fd_, reading ? readTimeouts_ : writeTimeouts_, stopAt);
    } else if (!anyThread || !worker_->writeNow(fd_)) {
        worker_->start(fd_, reading ? readTimeouts_ : writeTimeouts_);
        waitForTransfer(cancel);
    }
    // The worker skipped the completion in this mode, so it runs here on the caller, after the
    // transfer has finished.
    if (op_.syncMode == ctsmVCLThread) complete(op_);

    if (op_.status != csOk) {
        // cancel is true only when the user cancelled in waitForTransfer and no handler took it
        // back.
        const TLumoCommBreakEvent& onFailed = reading ? OnReadError : OnWriteError;
        if (onFailed) onFailed(*this, op_, cancel);
        if (OnError) OnError(*this);
        return false;
    }
    return true;
}

void TLumoCommDevice::waitForTransfer(bool& cancel) {
    const bool reading = op_.kind == TLumoCommOperation::kRead;
    const bool readDeadline = reading && UseRdTimeouts;
    // Only RdTimeout is used. With a non-negative per-byte time-out this falls before the worker's
    // own limit of op_.timeout plus 20 ms.
    const auto deadline = Clock::now() + std::chrono::milliseconds(RdTimeout);
    for (;;) {
        const auto now = Clock::now();
        // Interactive callers wake every 50 ms, so a 5000 ms read deadline means about 100 passes
        // of repaint and key check.
        auto until = now + (DllMode ? std::chrono::duration_cast<Clock::duration>(kLongWait)
                                    : std::chrono::duration_cast<Clock::duration>(kUiStep));
        if (readDeadline) until = std::min(until, deadline);
        if (worker_->waitDone(until)) return;

        if (readDeadline && Clock::now() >= deadline) {
            // abort is ignored if the worker has already finished. op_.status then holds the real
            // outcome, and the input flush below is skipped.
            worker_->abort(csTimeout, -1);
            // The abort event wakes the worker's poll, so this returns as soon as the worker has
            // stored the time-out.
            worker_->waitDone(Clock::now() + kLongWait);
            if (op_.status == csTimeout) tcflush(fd_, TCIFLUSH);
            return;
        }
        if (DllMode) continue;
        if (Ui.processPaintEvents) Ui.processPaintEvents();
        // Once cancelled, the key is looked at again only when a handler took the cancel back.
        if (cancel || CancelShortcut == 0 || !Ui.cancelKeyPressed ||
            !Ui.cancelKeyPressed(CancelShortcut))
            continue;
        cancel = true;
        const TLumoCommBreakEvent& onBreak = reading ? OnReadUserBreak : OnWriteUserBreak;
        if (onBreak) onBreak(*this, op_, cancel);
        if (OnUserBreak) OnUserBreak(*this, op_, cancel);
        // A handler that set cancel back to false lets the transfer run on.
        if (!cancel) continue;
        tcflush(fd_, reading ? TCIFLUSH : TCOFLUSH);
        // Reads abort with -1 and writes with ECANCELED. The loop then goes on until waitDone sees
        // the worker finish.
        worker_->abort(csCancelled, reading ? -1 : ECANCELED);
    }
}

void TLumoCommDevice::complete(TLumoCommOperation& op) {
    // Runs on the worker or the caller, but always before the operation is marked done, so Last*
    // are current when Read or Write returns.
    lastStatus_ = op.status;
    lastCommError_ = op.errorCode;
    if (op.kind == TLumoCommOperation::kRead) {
        --readsInProgress_;
        if (OnReadCompleted) OnReadCompleted(*this, op);
    } else {
        --writesInProgress_;
        if (OnWriteCompleted) OnWriteCompleted(*this, op);
    }
    if (OnCompleted) OnCompleted(*this, op);
}

int TLumoCommDevice::InputCount() const {
    if (!Active()) return 0;
    int waiting = 0;
    // A failed query counts as an empty queue.
    if (::ioctl(fd_, FIONREAD, &waiting) != 0) return 0;
    return waiting;
}

int TLumoCommDevice::WaitForInput(int timeoutMs) const {
    // Nothing is ever read from a parallel port, and its driver may report it readable at once.
    if (!Active() || kind_ != pkSerial) return -1;
    pollfd pfd{fd_, POLLIN, 0};
    int ready;
    do {
        // A negative time-out becomes an immediate check, not an endless wait. An interrupted poll
        // starts again with the full time-out.
        ready = ::poll(&pfd, 1, std::max(timeoutMs, 0));
    } while (ready < 0 && errno == EINTR);
    const int waiting = InputCount();
    // Bytes still waiting are reported before a hang-up, so a line that closed after sending can
    // still be read out.
    if (waiting == 0 && ready > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL))) return -1;
    return waiting;
}

void TLumoCommDevice::ResetLine() {
    if (!Active()) return;
    // Both queues are purged before the settings go back on.
    tcflush(fd_, TCIOFLUSH);
    ApplySettings();
    if (kind_ != pkSerial) return;
    (void)::ioctl(fd_, TIOCCBRK);
    // TCION transmits the START character, which wakes a peer that stopped on XOFF.
    tcflow(fd_, TCION);
}

}  // namespace tarq::serial
