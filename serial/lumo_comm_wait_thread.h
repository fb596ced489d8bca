#pragma once
// The worker that performs every transfer of one device. The caller fills the operation, calls
// start() and sleeps in waitDone(); the worker sleeps in poll() until bytes move, the time-out
// passes or the caller aborts. The operation's done flag is the hand-off: the caller clears it in
// start(), only the worker sets it. writeNow() and runHere() do a transfer on the caller's thread
// while the worker sleeps (the flag stays set).
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "serial/lumo_comm_types.h"

namespace tarq::serial {

class TLumoCommWaitThread {
public:
    using Clock = std::chrono::steady_clock;
    using Completion = std::function<void(TLumoCommOperation&)>;

    // The wait limit of a transfer that has no time-out of its own.
    static constexpr int kNoTimeoutLimitMs = 60000;

    TLumoCommWaitThread(TLumoCommOperation& op, Completion onCompleted);
    ~TLumoCommWaitThread();
    TLumoCommWaitThread(const TLumoCommWaitThread&) = delete;
    TLumoCommWaitThread& operator=(const TLumoCommWaitThread&) = delete;

    // Writes what the line takes at once on the calling thread, completing the operation when
    // that was all of it: a write that needs no wait costs no hand-over to the worker. False
    // leaves the rest to start().
    bool writeNow(int fd);
    // Does the whole transfer on the calling thread, for a caller that would only sleep until the
    // worker is done: no hand-over either way. A read still pending at `stopAt` ends as an abort
    // with csTimeout would end it, its input flushed.
    void runHere(int fd, PortTimeouts portTimeouts, std::optional<Clock::time_point> stopAt);
    // Starts the transfer described by the operation on `fd`.
    void start(int fd, PortTimeouts portTimeouts);
    // Sleeps until the operation is done or `until` has come; true when done.
    bool waitDone(Clock::time_point until);
    // Ends a pending transfer with this status and code; nothing when none is pending.
    void abort(TLumoCommStatus status, int code);

private:
    struct CallResult;
    void run();
    void transfer(int fd, PortTimeouts portTimeouts);
    void finish(const CallResult& r, std::string& result);
    CallResult call(int fd, bool reading, char* data, std::size_t n, PortTimeouts portTimeouts,
                    Clock::time_point limit);

    TLumoCommOperation& op_;
    Completion onCompleted_;
    std::mutex mutex_;
    std::condition_variable wake_;  // worker: a transfer was started, or terminate
    std::condition_variable done_;  // caller: the operation is done
    int fd_ = -1;
    PortTimeouts portTimeouts_;
    std::size_t written_ = 0;                  // bytes of the write writeNow() sent already
    std::optional<Clock::time_point> stopAt_;  // runHere()'s end of a read
    bool terminate_ = false;
    bool aborted_ = false;
    TLumoCommStatus abortStatus_ = csCancelled;
    int abortCode_ = -1;
    int abortEvent_ = -1;  // eventfd that wakes the worker's poll
    std::thread thread_;
};

}  // namespace tarq::serial
