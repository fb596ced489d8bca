/*
 * Carries out the transfer described by the device's single operation record, either on a worker
 * thread started with the first handed-over transfer or on the caller's own thread. mutex_ guards
 * the record's done flag, the abort state and the descriptor and time-outs handed to the worker.
 * An eventfd joins every poll, so abort or destruction ends a blocked wait at once. A transfer
 * ends in finish, which stores the result, runs the completion and only then marks the record
 * done, the condition waitDone sleeps on. Callers hand a transfer over with start, runHere or
 * writeNow and must not touch the record until it is done.
 */
#include "serial/lumo_comm_wait_thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "serial/line_settings.h"

namespace tarq::serial {

// The outcome of one call: the status, its code and how many bytes moved before it ended.
struct TLumoCommWaitThread::CallResult {
    TLumoCommStatus status = csOk;
    int code = 0;
    std::size_t transferred = 0;
};

TLumoCommWaitThread::TLumoCommWaitThread(TLumoCommOperation& op, Completion onCompleted)
    : op_(op), onCompleted_(std::move(onCompleted)) {
    // Non-blocking, so the draining reads in start and runHere return at once when no abort is
    // pending.
    abortEvent_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (abortEvent_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

TLumoCommWaitThread::~TLumoCommWaitThread() {
    {
        std::lock_guard lock(mutex_);
        // The abort state plus the event write make a transfer blocked in poll end as cancelled,
        // and terminate_ then stops the loop in run.
        terminate_ = true;
        aborted_ = true;
        abortStatus_ = csCancelled;
        abortCode_ = -1;
        const std::uint64_t one = 1;
        (void)!::write(abortEvent_, &one, sizeof one);
    }
    wake_.notify_all();
    // A worker never started is not joinable and needs no join.
    if (thread_.joinable()) thread_.join();
    ::close(abortEvent_);
}

bool TLumoCommWaitThread::writeNow(int fd) {
    // Kept for transfer, which resumes a write from the bytes already sent here.
    written_ = 0;
    if (op_.kind != TLumoCommOperation::kWrite) return false;
    const std::string& data = op_.outData;
    while (written_ < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written_, data.size() - written_);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // full, or failing: the worker waits or reports it
        written_ += static_cast<std::size_t>(n);
    }
    std::string none;
    // An immediate full write finishes here with csOk and never wakes the worker.
    finish(CallResult{}, none);
    return true;
}

void TLumoCommWaitThread::runHere(int fd, PortTimeouts portTimeouts,
                                  std::optional<Clock::time_point> stopAt) {
    {
        // Only an abort since the last transfer left a wake-up to drain: no system call for it
        // on the common path.
        std::lock_guard lock(mutex_);
        if (aborted_) {
            std::uint64_t stale;
            (void)!::read(abortEvent_, &stale, sizeof stale);
            aborted_ = false;
        }
    }
    written_ = 0;
    // Checked in call on every wait, next to the port and record limits.
    stopAt_ = stopAt;
    transfer(fd, portTimeouts);
    stopAt_.reset();
}

void TLumoCommWaitThread::start(int fd, PortTimeouts portTimeouts) {
    {
        std::lock_guard lock(mutex_);
        std::uint64_t stale;
        (void)!::read(abortEvent_, &stale, sizeof stale);
        aborted_ = false;
        fd_ = fd;
        portTimeouts_ = portTimeouts;
        // Clearing done is the worker's wake condition in run, so it is set under the lock before
        // the notify.
        op_.done = false;
    }
    // The worker starts with the first transfer handed over to it.
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_all();
}

bool TLumoCommWaitThread::waitDone(Clock::time_point until) {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wake-ups and a transfer that was already done before the call.
    return done_.wait_until(lock, until, [this] { return op_.done; });
}

void TLumoCommWaitThread::abort(TLumoCommStatus status, int code) {
    std::lock_guard lock(mutex_);
    // The first abort wins. A time-out followed by a cancel key still ends as csTimeout.
    if (op_.done || aborted_) return;
    aborted_ = true;
    abortStatus_ = status;
    abortCode_ = code;
    const std::uint64_t one = 1;
    (void)!::write(abortEvent_, &one, sizeof one);
}

void TLumoCommWaitThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Checked under the lock, so a wake-up that comes before the wait starts is not lost.
        wake_.wait(lock, [this] { return terminate_ || !op_.done; });
        if (terminate_) {
            // A transfer started just before destruction still ends, aborted.
            if (!op_.done) {
                op_.status = csCancelled;
                op_.errorCode = -1;
                op_.done = true;
                done_.notify_all();
            }
            return;
        }
        const int fd = fd_;
        const PortTimeouts portTimeouts = portTimeouts_;
        // Released for the transfer so that abort and waitDone can take the mutex meanwhile.
        lock.unlock();
        transfer(fd, portTimeouts);
        lock.lock();
    }
}

void TLumoCommWaitThread::transfer(int fd, PortTimeouts portTimeouts) {
    // The caller does not touch the operation until it is done, so it is read here unlocked.
    const int limitMs = op_.timeout >= 0 ? op_.timeout + 20 : kNoTimeoutLimitMs;
    // Evaluated per call, so in a terminator read every byte gets a fresh limit.
    const auto limitFrom = [&] { return Clock::now() + std::chrono::milliseconds(limitMs); };

    CallResult r;
    std::string result;
    if (op_.kind == TLumoCommOperation::kWrite) {
        std::string& data = op_.outData;
        const std::size_t from = std::min(written_, data.size());
        r = call(fd, false, data.data() + from, data.size() - from, portTimeouts, limitFrom());
    } else if (op_.terminators.empty()) {
        result.resize(static_cast<std::size_t>(std::max(op_.count, 0)));
        r = call(fd, true, result.data(), result.size(), portTimeouts, limitFrom());
        // Shrunk to the bytes actually read, so a short read hands over only those.
        result.resize(r.transferred);
    } else {
        // One byte per call, so that nothing after the terminator is taken from the line.
        while (result.size() < static_cast<std::size_t>(std::max(op_.count, 0))) {
            char byte = 0;
            r = call(fd, true, &byte, 1, portTimeouts, limitFrom());
            if (r.status != csOk) break;
            result += byte;
            // Searches for the whole terminator string, so with "\r\n" the read stops only once
            // both bytes have arrived in that order.
            if (result.find(op_.terminators) != std::string::npos) break;
        }
    }
    finish(r, result);
    // Called only after finish has set done, so woken waiters see the completed record.
    done_.notify_all();
}

// Stores the outcome and runs the completion; the operation is done on return.
void TLumoCommWaitThread::finish(const CallResult& r, std::string& result) {
    {
        std::lock_guard lock(mutex_);
        // The result is moved into the caller's buffer under the lock. The completion runs outside
        // it, so a handler can call back into the thread.
        if (op_.kind == TLumoCommOperation::kRead && op_.resultTarget)
            *op_.resultTarget = std::move(result);
        op_.status = r.status;
        op_.errorCode = r.code;
    }
    if (op_.syncMode != ctsmVCLThread && onCompleted_) onCompleted_(op_);
    std::lock_guard lock(mutex_);
    // Set last, so waitDone returns only after the completion has run.
    op_.done = true;
}

TLumoCommWaitThread::CallResult TLumoCommWaitThread::call(int fd, bool reading, char* data,
                                                          std::size_t n, PortTimeouts portTimeouts,
                                                          Clock::time_point limit) {
    // Taken once the line cannot move everything at once; a transfer done at once has no
    // port time-out to explain.
    std::optional<LineErrorCounts> errorsBefore;
    const auto start = Clock::now();
    std::optional<Clock::time_point> portDeadline;
    // For example, 10 bytes with multiplier 100 and constant 5000 give a port deadline 6000 ms
    // after start. Both zero leave only the record limit.
    if (portTimeouts.multiplier != 0 || portTimeouts.constant != 0)
        portDeadline =
            start + std::chrono::milliseconds(static_cast<long long>(n) * portTimeouts.multiplier +
                                              portTimeouts.constant);
    const int queue = reading ? TCIFLUSH : TCOFLUSH;

    CallResult r;
    bool hungUp = false;
    while (r.transferred < n) {
        const ssize_t got = reading ? ::read(fd, data + r.transferred, n - r.transferred)
                                    : ::write(fd, data + r.transferred, n - r.transferred);
        if (got > 0) {
            r.transferred += static_cast<std::size_t>(got);
            continue;
        }
        // A zero return counts as EIO. For a read it means the line is gone.
        const int err = got == 0 ? EIO : errno;
        if (got < 0 && err == EINTR) continue;
        if ((got == 0 && reading) || (err != EAGAIN && err != EINTR) || hungUp) {
            // The line is gone (adapter unplugged, peer closed) or failed.
            tcflush(fd, queue);
            // EAGAIN reaches this line only after poll reported a hang-up, so it is returned as
            // EIO.
            return {csSystemError, err == EAGAIN ? EIO : err, r.transferred};
        }

        if (!errorsBefore) errorsBefore = readLineErrorCounts(fd);
        const auto now = Clock::now();
        if (stopAt_ && now >= *stopAt_) {
            tcflush(fd, queue);
            return {csTimeout, -1, r.transferred};
        }
        Clock::time_point deadline = limit;
        if (portDeadline && *portDeadline < deadline) deadline = *portDeadline;
        if (now >= deadline) {
            // The port deadline came first. The bytes moved so far are kept and the queue is not
            // flushed.
            if (portDeadline && *portDeadline <= deadline) {
                // The port's own time-out: a short transfer, a device error when the line
                // counted errors meanwhile.
                const int flags = lineErrorFlags(*errorsBefore, readLineErrorCounts(fd));
                return flags ? CallResult{csDeviceError, flags, r.transferred}
                             : CallResult{csTimeout, -1, r.transferred};
            }
            tcflush(fd, queue);
            // The record limit reports no bytes, so an exact-count read hands over an empty
            // buffer.
            return {csTimeout, -1, 0};
        }
        pollfd fds[2] = {{fd, static_cast<short>(reading ? POLLIN : POLLOUT), 0},
                         {abortEvent_, POLLIN, 0}};
        const auto wakeAt = stopAt_ ? std::min(deadline, *stopAt_) : deadline;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - now).count();
        // Rounded up, so poll never wakes just before the deadline, and capped to fit poll's int
        // argument.
        const int ready = ::poll(fds, 2, static_cast<int>(std::min<long long>(wait, 1 << 30)));
        if (ready < 0 && errno != EINTR) return {csSystemError, errno, r.transferred};
        if (fds[1].revents & POLLIN) {
            std::lock_guard lock(mutex_);
            return {abortStatus_, abortCode_, r.transferred};
        }
        // The flag makes the next EAGAIN an error instead of another wait.
        hungUp = (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) &&
                 !(fds[0].revents & (reading ? POLLIN : POLLOUT));
    }
    return r;
}

}  // namespace tarq::serial
