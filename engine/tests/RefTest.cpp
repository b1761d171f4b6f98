/*
 * Tests the lifetime rules of reference-counted objects: creation through the release pool, failed
 * init, deferred release and direct deletion. Small Ref subclasses add to a counter in the test
 * when destroyed, and draining the pool shows when that happens.
 */
#include "engine/AutoreleasePool.h"
#include "engine/Ref.h"

#include <gtest/gtest.h>

namespace {

struct Probe : engine::Ref {
    explicit Probe(int* deaths, bool ok = true) : deaths(deaths), ok(ok) {}
    ~Probe() override { ++*deaths; }
    bool init() { return ok; }
    // Points at a local of the test, so a pooled object has to be drained before the test returns.
    int* deaths;
    bool ok;
};

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    int deaths = 0;
    Probe* kept = engine::createWithInit<Probe>(&deaths);
    engine::createWithInit<Probe>(&deaths);
    kept->retain();
    EXPECT_EQ(deaths, 0);
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
    // One reference from creation, one from retain(), minus the one the drain dropped.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, FailedInitDeletesAndGivesNull) {
    int deaths = 0;
    EXPECT_EQ(engine::createWithInit<Probe>(&deaths, false), nullptr);
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, StackObjectNeverPooledIsLegal) {
    int deaths = 0;
    { Probe p(&deaths); }
    EXPECT_EQ(deaths, 1);
}

}  // namespace

namespace {

struct Counted : engine::Ref {
    explicit Counted(int* deaths) : deaths(deaths) {}
    ~Counted() override { ++*deaths; }
    bool init() { return true; }
    int* deaths;
};

TEST(Ref, ReleaseDeferredKeepsTheLastReferenceUntilTheDrain) {
    int deaths = 0;
    auto* shared = new Counted(&deaths);
    shared->retain();
    shared->releaseDeferred();
    EXPECT_EQ(shared->getReferenceCount(), 1u);
    EXPECT_FALSE(shared->isInAutoreleasePool()) << "not the last reference: dropped at once";
    // This is the last reference, so it moves to the pool and the object lives until the drain.
    shared->releaseDeferred();
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(shared->isInAutoreleasePool());
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, DirectDeleteOfANeverPooledObjectIsLegal) {
    int deaths = 0;
    auto* owned = new Counted(&deaths);
    delete owned;
    EXPECT_EQ(deaths, 1);
}

#ifndef NDEBUG
TEST(RefDeathTest, DeletingAPooledObjectAbortsInDebug) {
    // Runs the child by starting the test program afresh instead of only forking.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            int deaths = 0;
            delete engine::createWithInit<Counted>(&deaths);
        },
        "still held by the release pool");
}
#endif

}  // namespace
