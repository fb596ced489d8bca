/*
 * Checks the intrusive reference count behind Ref: copies and moves, detaching to a manual
 * reference, casting between related types, and counting from several threads at once. Tracked
 * reports its lifetime through a counter that the test owns.
 */
#include "platform/automation/ref_counted.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tarq {
namespace {

class Tracked : public RefCounted {
public:
    explicit Tracked(int& alive) : alive_(alive) { ++alive_; }
    ~Tracked() override { --alive_; }

private:
    int& alive_;
};

class Derived : public Tracked {
    using Tracked::Tracked;
};

TEST(RefCountedTest, ObjectLivesWhileReferencedAndDiesWithTheLastReference) {
    int alive = 0;
    {
        Ref<Tracked> a = makeRef<Tracked>(alive);
        EXPECT_EQ(a->refCount(), 1u);
        Ref<Tracked> b = a;
        // Moving leaves b empty and adds no reference, so a and c hold two.
        Ref<Tracked> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(a->refCount(), 2u);
        a.reset();
        EXPECT_EQ(alive, 1);
        // detach hands over c's reference without releasing it, so the object lives until that
        // release returns 0.
        Tracked* raw = c.detach();  // a manual reference, as a C caller holds it
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(raw->release(), 0u);
    }
    EXPECT_EQ(alive, 0);
}

TEST(RefCountedTest, CastsAndCountsAcrossThreads) {
    int alive = 0;
    Ref<Tracked> base = makeRef<Derived>(alive);
    EXPECT_TRUE(refCast<Derived>(base));
    // Fails for an object that is only a Tracked; that temporary is destroyed at once.
    EXPECT_FALSE(refCast<Derived>(makeRef<Tracked>(alive)));

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([base] {
            for (int i = 0; i < 10000; ++i)
                Ref<Tracked> copy = base;
        });
    for (auto& thread : threads)
        thread.join();
    // Every copy made in the threads has been released, which needs the count to change
    // atomically.
    EXPECT_EQ(base->refCount(), 1u);
    // Succeeds on a live object and adds a reference, which the release balances.
    EXPECT_TRUE(base->tryAddRef());
    base->release();
    base.reset();
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace tarq
