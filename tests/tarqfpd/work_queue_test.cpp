// The printer's work queue: a job handed in while the printer is free runs at once on the
// thread that hands it in; jobs handed in while one runs wait, in order, for the queue's thread.
#include "tools/tarqfpd/work_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using tarq::tarqfpd::WorkQueue;
using namespace std::chrono_literals;

TEST(WorkQueueTest, FreeQueueRunsHereBusyQueueKeepsTheOrder) {
    WorkQueue<int> queue(2);
    const auto here = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<int> order;
    const auto job = [&](int n) {
        return [&, n] {
            std::lock_guard lock(mutex);
            order.push_back(n);
            return n;
        };
    };

    // Before Start() nothing runs (the program may still detach): the job waits, and then runs
    // on the queue's thread.
    WorkQueue<int> unstarted(1);
    auto early = unstarted.Submit([&] { return std::this_thread::get_id() == here ? -1 : 0; });
    ASSERT_TRUE(early);
    EXPECT_EQ(early->result.wait_for(100ms), std::future_status::timeout);
    unstarted.Start();
    EXPECT_EQ(early->result.get(), 0);

    // Free: runs on this thread, done when Submit returns.
    queue.Start();
    auto now = queue.Submit([&] { return std::this_thread::get_id() == here ? 1 : 0; });
    ASSERT_TRUE(now);
    ASSERT_EQ(now->result.wait_for(0s), std::future_status::ready);
    EXPECT_EQ(now->result.get(), 1);

    // Busy: a job runs on another thread; the next two wait in order, a third is refused, and
    // a withdrawn one never runs.
    std::promise<void> started, release;
    std::thread holder([&] {
        queue.Submit([&] {
            started.set_value();
            release.get_future().wait();
            return 0;
        });
    });
    started.get_future().wait();
    auto second = queue.Submit(job(2));
    auto gone = queue.Submit(job(99));
    ASSERT_TRUE(second && gone);
    EXPECT_FALSE(queue.Submit(job(100))) << "full";
    EXPECT_TRUE(queue.Withdraw(gone->number));
    auto third = queue.Submit(job(3));
    ASSERT_TRUE(third);
    release.set_value();
    holder.join();
    EXPECT_EQ(second->result.get(), 2);
    EXPECT_EQ(third->result.get(), 3);
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
}

}  // namespace
