/*
 * Tests timers and per-frame updates by stepping frames by hand and counting what fired. A frame
 * lasts a sixtieth of a second, so 0.1 s is six frames. Most tests schedule on a TraceNode in a
 * running scene, which counts its calls; others use Countdown, a plain Ref, to cover targets that
 * are not nodes. Within a frame, updates run by priority and timers follow in creation order,
 * while work added during the frame waits for the next one. The scheduler does not keep its
 * targets alive; destroying a target detaches its timers.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scheduler.h"
#include "engine/tests/EngineTest.h"
#include "engine/tests/TestNodes.h"

using namespace engine;
using enginetest::TraceNode;

namespace {

class SchedulerTest : public EngineTest {
protected:
    // Nodes are handed its address and record their destruction here, as in "~bar".
    std::vector<std::string> trace;
    // Starts the scene on first use and adds the node to it, because timers of a node that is not
    // running are held.
    TraceNode* addRunning(const std::string& name = "n") {
        if (!scene) scene = enginetest::runScene();
        TraceNode* n = TraceNode::create(name, &trace);
        scene->addChild(n);
        return n;
    }
    Scene* scene = nullptr;
};

// A plain reference-counted object (not a node) with timers of its own.
struct Countdown : Ref {
    bool init() { return true; }
    int fires = 0;
    // Left null unless a test wants the destruction recorded.
    std::vector<std::string>* trace = nullptr;
    ~Countdown() override {
        if (trace) trace->push_back("~countdown");
    }
};

TEST_F(SchedulerTest, FiringCountsOverFrames) {
    struct Case {
        const char* what;
        float interval;
        // Counts the firings after the first: 0 fires once and 2 fires three times.
        unsigned int repeat;
        float delay;
        int frames;
        int fires;
        // Frames are counted from 1. With a delay of 2 s and an interval of 0.1 s, the first
        // firing comes in frame 120 and the second in frame 126.
        int firstFrame;
    };
    const unsigned int forever = Scheduler::kRepeatForever;
    const Case cases[] = {
        {"every frame", 0.f, forever, 0.f, 10, 10, 1},
        {"0.1 s is six frames", 0.1f, forever, 0.f, 60, 10, 6},
        {"0.05 s", 0.05f, forever, 0.f, 60, 20, 3},
        {"1 s", 1.f, forever, 0.f, 121, 2, 60},
        {"short interval fires once per frame", 0.0001f, forever, 0.f, 10, 10, 1},
        {"once after 0.0001 s is the next frame", 0.f, 0, 0.0001f, 10, 1, 1},
        {"once after 0.6 s", 0.f, 0, 0.6f, 100, 1, 36},
        {"once after 0.8 s", 0.f, 0, 0.8f, 100, 1, 48},
        {"repeat 2 gives 3 firings", 0.1f, 2, 0.f, 100, 3, 6},
        {"delay then interval", 0.1f, 999999999u, 2.f, 126, 2, 120},
    };
    for (const Case& c : cases) {
        TraceNode* n = addRunning();
        n->schedule(&TraceNode::tick, c.interval, c.repeat, c.delay);
        int first = 0;
        for (int f = 1; f <= c.frames; ++f) {
            // One frame at a time, so the frame of the first firing can be noted.
            testkit::advanceFrames(1);
            if (first == 0 && n->ticks > 0) first = f;
        }
        EXPECT_EQ(n->ticks, c.fires) << c.what;
        EXPECT_EQ(first, c.firstFrame) << c.what;
        // Takes this case's node out of the scene that the next case goes on using.
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, CallableGetsTimeSinceItsLastFiring) {
    TraceNode* n = addRunning();
    n->schedule(&TraceNode::tick, 0.1f);
    n->schedule(&TraceNode::other, 0.0001f);
    testkit::advanceFrames(12);
    ASSERT_EQ(n->tickDts.size(), 2u);
    // The argument is the time since this timer last fired, about 0.1 s, not the sixtieth of a
    // second of the current frame.
    EXPECT_NEAR(n->tickDts[0], 0.1f, 1e-5);
    EXPECT_NEAR(n->tickDts[1], 0.1f, 1e-5);
    EXPECT_EQ(n->others, 12);
}

TEST_F(SchedulerTest, BigFrameFiresOnceAndCatchesUpOnce) {
    TraceNode* n = addRunning();
    n->schedule(&TraceNode::tick, 0.1f);
    Director::getInstance().step(1.0f);
    EXPECT_EQ(n->ticks, 1);
    EXPECT_NEAR(n->tickDts[0], 1.0f, 1e-5);
    // The carried remainder is capped at one interval: one catch-up firing.
    testkit::advanceFrames(1);
    EXPECT_EQ(n->ticks, 2);
    // The catch-up firing used up the carried 0.1 s and left that frame's own sixtieth. Four more
    // frames make five sixtieths, still short of 0.1 s; the next one makes six.
    testkit::advanceFrames(4);
    EXPECT_EQ(n->ticks, 2);
    testkit::advanceFrames(1);
    EXPECT_EQ(n->ticks, 3);
}

TEST_F(SchedulerTest, ReschedulingReplacesWithoutDuplicate) {
    TraceNode* n = addRunning();
    n->scheduleOnce(&TraceNode::tick, 0.0001f);
    // The same method on the same node replaces the waiting timer, so a single tick follows.
    n->scheduleOnce(&TraceNode::tick, 0.0001f);
    EXPECT_TRUE(n->isScheduled(&TraceNode::tick));
    EXPECT_FALSE(n->isScheduled(&TraceNode::other));
    testkit::advanceFrames(3);
    EXPECT_EQ(n->ticks, 1);
    EXPECT_FALSE(n->isScheduled(&TraceNode::tick));

    // A new interval and a restarted clock.
    n->schedule(&TraceNode::other, 1.f);
    testkit::advanceFrames(30);
    // Thirty frames have already passed. Were they kept, the new 0.5 s interval would be due at
    // once; instead it takes thirty more.
    n->schedule(&TraceNode::other, 0.5f);
    testkit::advanceFrames(29);
    EXPECT_EQ(n->others, 0);
    testkit::advanceFrames(1);
    EXPECT_EQ(n->others, 1);
    // The one-shot tick is gone after firing, and the second schedule of other replaced the first.
    EXPECT_EQ(Scheduler::getInstance().timerCount(), 1u);
}

TEST_F(SchedulerTest, KeyedCallablesReplaceByKey) {
    TraceNode* n = addRunning();
    std::vector<std::string> got;
    n->scheduleOnce([&](float) { got.push_back("first"); }, 0.5f, "open_top");
    // Takes over the key, so "first" does not run although 60 frames go well past its 0.5 s. A
    // different key on the same node stands apart.
    n->scheduleOnce([&](float) { got.push_back("second"); }, 0.1f, "open_top");
    n->scheduleOnce([&](float) { got.push_back("other"); }, 0.1f, "gift");
    testkit::advanceFrames(60);
    EXPECT_EQ(got, (std::vector<std::string>{"second", "other"}));
    n->schedule([&](float) { got.push_back("tick"); }, "loop", 0.f);
    // Removed before a frame has run, so the list of results stays at two.
    n->unschedule("loop");
    testkit::advanceFrames(2);
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(SchedulerTest, WorkScheduledDuringAFrameStartsNextFrame) {
    TraceNode* n = addRunning();
    int inner = 0;
    n->scheduleOnce(
        [&](float) {
            n->schedule([&](float) { ++inner; }, "inner", 0.f);
            n->scheduleUpdate();
        },
        0.f, "outer");
    testkit::advanceFrames(1);
    // Frame 1 runs only the outer callable. The timer and the update it adds both begin in frame
    // 2.
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(n->updates, 0);
    testkit::advanceFrames(1);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(n->updates, 1);
    EXPECT_FLOAT_EQ(n->lastDt, Director::kDefaultFrameTime);
}

TEST_F(SchedulerTest, WorkQueuedForTheMainThreadSchedulesForTheNextFrame) {
    TraceNode* n = addRunning();
    // The queue is drained as part of a frame, and the timer made there waits for the next frame
    // even though its delay is far shorter than one.
    MainThreadQueue::getInstance().post([n] { n->scheduleOnce(&TraceNode::tick, 0.0001f); });
    testkit::advanceFrames(1);
    EXPECT_EQ(n->ticks, 0);
    testkit::advanceFrames(1);
    EXPECT_EQ(n->ticks, 1);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityBeforeTimers) {
    std::vector<std::string> order;
    auto* a = createWithInit<Countdown>();
    auto* b = createWithInit<Countdown>();
    auto& s = Scheduler::getInstance();
    // Scheduled first yet expected last, since updates come before timers. Lower priorities run
    // earlier, so -1 goes before 5.
    s.schedule(a, "t", [&](float) { order.push_back("timer"); }, {});
    s.scheduleUpdate(
        a, 5, [&](float) { order.push_back("late"); }, false, false);
    s.scheduleUpdate(
        b, -1, [&](float) { order.push_back("early"); }, false, false);
    testkit::advanceFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late", "timer"}));
}

TEST_F(SchedulerTest, UnscheduleFromInsideCallbacks) {
    TraceNode* n = addRunning();
    int others = 0;
    n->schedule(
        [&](float) {
            // A timer may remove itself while running, and also one whose turn comes later in the
            // same frame; "next" therefore does not run even once.
            n->unschedule("self");
            n->unschedule("next");
        },
        "self", 0.f);
    n->schedule([&](float) { ++others; }, "next", 0.f);
    testkit::advanceFrames(3);
    EXPECT_EQ(others, 0);
    EXPECT_EQ(Scheduler::getInstance().timerCount(), 0u);
}

TEST_F(SchedulerTest, NonNodeTargetNeverPausesAndMayDieInItsOwnTick) {
    // Held by the single reference from new. This test runs no scene, and the timers fire all the
    // same.
    auto* c = new Countdown();
    c->trace = &trace;
    auto& s = Scheduler::getInstance();
    Scheduler::Options every;
    s.schedule(
        c, "tick",
        [c](float) {
            if (++c->fires == 3) {
                Scheduler::getInstance().unschedule(c, "tick");
                // Drops the last reference inside the object's own callback, so c must not be
                // touched after this. "second" is still scheduled at this point and goes with the
                // object.
                c->release();
            }
        },
        every);
    s.schedule(
        c, "second", [](float) {}, every);
    testkit::advanceFrames(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"~countdown"}));
    EXPECT_EQ(s.timerCount(), 0u) << "the destructor detached the other timer";
}

TEST_F(SchedulerTest, DestroyingATargetDetachesItsTimers) {
    auto* c = new Countdown();
    int fires = 0;
    Scheduler::getInstance().schedule(c, "k", [&](float) { ++fires; }, {});
    testkit::advanceFrames(1);
    delete c;
    testkit::advanceFrames(3);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(Scheduler::getInstance().timerCount(), 0u);
}

TEST_F(SchedulerTest, TimersOfANodeNotRunningAreHeldUntilEntry) {
    addRunning("other");
    TraceNode* n = TraceNode::create("late", &trace);
    // Keeps the node alive through the frames before it has a parent; the matching release comes
    // once the scene holds it.
    n->retain();
    n->schedule(&TraceNode::tick, 0.1f);
    n->scheduleUpdate();
    testkit::advanceFrames(30);
    EXPECT_EQ(n->ticks, 0);
    EXPECT_EQ(n->updates, 0);
    scene->addChild(n);
    n->release();
    // The 30 frames spent waiting do not count, or the 0.1 s timer would be due in the first
    // frame. Updates start with entry too, hence six after six frames.
    testkit::advanceFrames(5);
    EXPECT_EQ(n->ticks, 0) << "elapsed time counts from entry";
    testkit::advanceFrames(1);
    EXPECT_EQ(n->ticks, 1);
    EXPECT_EQ(n->updates, 6);
}

TEST_F(SchedulerTest, NodeRemovingItselfInItsTickLivesToTheEndOfTheFrame) {
    TraceNode* n = addRunning("bar");
    bool aliveAfterRemove = false;
    n->schedule(
        [&](float) {
            n->removeFromParent(true);
            // Reading the name after the removal shows that the node is still alive here. It is
            // destroyed by the end of the frame, which the trace then shows.
            aliveAfterRemove = n->name() == "bar";
        },
        "tick", 0.f);
    testkit::advanceFrames(1);
    EXPECT_TRUE(aliveAfterRemove);
    EXPECT_EQ(trace.back(), "~bar");
    EXPECT_EQ(Scheduler::getInstance().timerCount(), 0u);
}

// Removed timers are swept from the list only now and then; the ones left
// keep their creation order whatever was removed before them, outside a
// frame or during one, and timers made later still come after.
TEST_F(SchedulerTest, TimersKeepTheirOrderThroughRemovalsOutsideAndDuringFrames) {
    auto& s = Scheduler::getInstance();
    Countdown owner;
    std::vector<int> fired;
    const auto add = [&](int id) {
        // The id doubles as the key, so adding an id again replaces its timer.
        s.schedule(&owner, std::to_string(id), [&fired, id](float) { fired.push_back(id); }, {});
    };
    for (int id = 0; id < 12; ++id) add(id);
    testkit::advanceFrames(1);
    // Outside a frame: a few (no sweep), then most of the rest (a sweep).
    for (int id : {1, 4, 7}) s.unschedule(&owner, std::to_string(id));
    fired.clear();
    testkit::advanceFrames(1);
    EXPECT_EQ(fired, (std::vector<int>{0, 2, 3, 5, 6, 8, 9, 10, 11}));
    for (int id : {0, 3, 5, 8, 9, 11}) s.unschedule(&owner, std::to_string(id));
    // During a frame: a timer removes one after it and adds one.
    s.schedule(&owner, "13",
               [&](float) {
                   fired.push_back(13);
                   s.unschedule(&owner, "12");
                   // Without this check 14 would be replaced in every frame before its turn came,
                   // and so would not fire.
                   if (!s.isScheduled(&owner, "14")) add(14);
               },
               {});
    add(12);
    // Timer 2 survived the removals, but adding it again replaces it and moves it to the end,
    // behind 13.
    add(2);
    fired.clear();
    testkit::advanceFrames(1);
    EXPECT_EQ(fired, (std::vector<int>{6, 10, 13, 2}));
    fired.clear();
    testkit::advanceFrames(1);
    EXPECT_EQ(fired, (std::vector<int>{6, 10, 13, 2, 14}));
    EXPECT_EQ(s.timerCount(), 5u);
}

// What a removed timer's callable holds is let go at once outside a frame
// and by the end of the frame during one, though the timer may stay in the
// list until a later sweep.
TEST_F(SchedulerTest, ARemovedTimersCallableIsLetGoWithoutWaitingForASweep) {
    auto& s = Scheduler::getInstance();
    Countdown owner;
    // Other live timers, so that the one removal below is a small share of the list and freeing
    // the callable cannot be put down to a sweep.
    for (int id = 0; id < 8; ++id) s.schedule(&owner, std::to_string(id), [](float) {}, {});
    auto held = std::make_shared<int>(0);
    s.schedule(&owner, "outside", [held](float) {}, {});
    s.unschedule(&owner, "outside");
    EXPECT_EQ(held.use_count(), 1);

    s.schedule(&owner, "inside", [held](float) {}, {});
    long duringPass = 0;
    s.schedule(&owner, "remover",
               [&](float) {
                   // "inside" was created earlier and has already run in this pass. Its callable
                   // still holds the second reference until the frame ends.
                   s.unschedule(&owner, "inside");
                   duringPass = held.use_count();
               },
               {});
    testkit::advanceFrames(1);
    EXPECT_EQ(duringPass, 2) << "kept while the pass runs";
    EXPECT_EQ(held.use_count(), 1);
    // The remaining callables refer to locals that are destroyed before owner, so they are dropped
    // while those still exist.
    s.unscheduleAllForTarget(&owner);
}

}  // namespace
