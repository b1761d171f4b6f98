#include "engine/AutoreleasePool.h"
#include "engine/Ref.h"

#include <gtest/gtest.h>

namespace {

struct Probe : engine::Ref {
    explicit Probe(int* deaths, bool ok = true) : deaths(deaths), ok(ok) {}
    ~Probe() override { ++*deaths; }
    bool init() { return ok; }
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
