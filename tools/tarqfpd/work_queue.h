#pragma once
// Jobs run one at a time in the order they were handed in; a bounded queue. A job handed in while
// nothing runs or waits runs at once on the thread that hands it in (sparing two thread
// hand-overs); the others wait for the queue's own thread. That thread starts with Start(), not
// with the queue, so that a program may detach from its terminal (fork) after making its queues
// and before any thread exists; until then every job waits for it.
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

namespace tarq::tarqfpd {

template <class Result>
class WorkQueue {
public:
    explicit WorkQueue(std::size_t capacity) : capacity_(capacity) {}
    ~WorkQueue() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void Start() {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable() && !stopping_) thread_ = std::thread([this] { Serve(); });
    }
    std::size_t Waiting() const {
        std::lock_guard lock(mutex_);
        return jobs_.size();
    }
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    struct Ticket {
        std::uint64_t number;
        std::future<Result> result;
    };
    // Where a job handed in while the queue is free runs: at once on the thread that hands it
    // in, or (work of the program's own, whose caller must not wait) on the queue's thread.
    enum class WhenFree { RunHere, RunOnQueueThread };
    // Nothing when the queue is full. When the job ran at once on this thread, the ticket's
    // result is ready on return.
    std::optional<Ticket> Submit(std::function<Result()> job,
                                 WhenFree whenFree = WhenFree::RunHere) {
        std::packaged_task<Result()> task(std::move(job));
        Ticket ticket{0, task.get_future()};
        std::unique_lock lock(mutex_);
        if (jobs_.size() >= capacity_) return std::nullopt;
        ticket.number = ++submitted_;
        if (whenFree == WhenFree::RunOnQueueThread || running_ || !jobs_.empty() ||
            !thread_.joinable() || stopping_) {
            jobs_.emplace_back(ticket.number, std::move(task));
            lock.unlock();
            wake_.notify_one();
            return ticket;
        }
        running_ = true;
        lock.unlock();
        task();
        lock.lock();
        running_ = false;
        // Jobs handed in meanwhile are the queue's thread's, as is its end when stopping.
        const bool wake = !jobs_.empty() || stopping_;
        lock.unlock();
        if (wake) wake_.notify_one();
        return ticket;
    }
    // Takes a job out of the queue, giving its place back; false once it has started (or ran).
    bool Withdraw(std::uint64_t number) {
        std::lock_guard lock(mutex_);
        const auto it = std::find_if(jobs_.begin(), jobs_.end(),
                                     [number](const auto& job) { return job.first == number; });
        if (it == jobs_.end()) return false;
        jobs_.erase(it);
        return true;
    }

private:
    void Serve() {
        for (;;) {
            std::packaged_task<Result()> task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !running_ && (stopping_ || !jobs_.empty()); });
                if (jobs_.empty()) return;  // stopping with nothing left
                task = std::move(jobs_.front().second);
                jobs_.pop_front();
                running_ = true;
            }
            task();
            std::lock_guard lock(mutex_);
            running_ = false;
        }
    }

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::uint64_t, std::packaged_task<Result()>>> jobs_;
    std::uint64_t submitted_ = 0;
    bool running_ = false;  // a job runs, here or on a thread that handed it in
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tarq::tarqfpd
