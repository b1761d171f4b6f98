/*
 * Runs actions on nodes of a live scene and checks the values they leave, the frame they end on,
 * and how they behave when stopped or removed from inside their own callbacks. The fixture resets
 * the engine and starts a scene; a test adds nodes, gives them actions and then moves time by
 * stepping frames through testkit, with 60 frames to a second. Nodes write to a trace owned by the
 * fixture, so a test can see a node's death after the pointer to it has gone stale.
 */
#include <functional>

#include "engine/ActionManager.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/tests/EngineTest.h"
#include "engine/tests/TestNodes.h"

using namespace engine;
using enginetest::TraceNode;

namespace {

class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        // The reset has to come first: it clears all scenes, so the scene started next would not
        // survive it in the other order.
        EngineTest::SetUp();
        scene = enginetest::runScene();
    }
    // The scene holds the node after addChild and the test keeps only a plain pointer, so that
    // pointer must not be used once the node has been removed and the frame has ended.
    TraceNode* add(const std::string& name = "n") {
        TraceNode* n = TraceNode::create(name, &trace);
        scene->addChild(n);
        return n;
    }
    Scene* scene = nullptr;
    // TearDown resets the engine while this member still exists, so nodes that die at that point
    // can still write to it.
    std::vector<std::string> trace;
};

// Table of start state, action and expected end. The checks use exact equality on floats, so an
// action has to land on its target and not on a sum of small steps. Factories are stored instead
// of actions because each case builds its own for a new node.
TEST_F(ActionTest, EndValuesAreExact) {
    struct Case {
        const char* what;
        std::function<void(Node*)> before;
        std::function<Action*()> make;
        std::function<void(Node*)> check;
    };
    auto at = [](float x, float y) { return [x, y](Node* n) { n->setPosition(x, y); }; };
    const Case cases[] = {
        {"move to", at(3, 7),
         [] {
             return MoveAction::to(0.5f, {100, 50});
         },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(100, 50)); }},
        {"move by", at(10, 10),
         [] {
             return MoveAction::by(0.8f, {0, 40});
         },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(10, 50)); }},
        {"bezier by", at(1, 2),
         [] {
             // The last point is the end offset and the two before it are control points: a start
             // of (1, 2) plus (40, 50) gives (41, 52).
             return BezierMoveAction::by(0.5f, {0, 30}, {40, 80}, {40, 50});
         },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(41, 52)); }},
        {"scale to", [](Node* n) { n->setScale(0.1f); }, [] { return ScaleAction::to(0.6f, 1.f); },
         [](Node* n) { EXPECT_EQ(n->scaleX(), 1.f); }},
        {"scale to x, y", nullptr, [] { return ScaleAction::to(0.3f, 2.f, 1.5f); },
         [](Node* n) {
             EXPECT_EQ(n->scaleX(), 2.f);
             EXPECT_EQ(n->scaleY(), 1.5f);
         }},
        {"rotate to", [](Node* n) { n->setRotation(350.f); },
         [] { return RotateAction::to(0.8f, 10.f); },
         [](Node* n) { EXPECT_EQ(n->rotation(), 10.f); }},
        {"rotate by", nullptr, [] { return RotateAction::by(1.f, 120.f); },
         [](Node* n) { EXPECT_EQ(n->rotation(), 120.f); }},
        {"fade out", [](Node* n) { n->setOpacity(200); }, [] { return FadeAction::out(1.f); },
         [](Node* n) { EXPECT_EQ(n->opacity(), 0); }},
        {"fade in from current", [](Node* n) { n->setOpacity(100); },
         [] { return FadeAction::in(1.f); }, [](Node* n) { EXPECT_EQ(n->opacity(), 255); }},
        {"show", [](Node* n) { n->setVisible(false); }, [] { return VisibilityAction::show(); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"blink restores visibility", nullptr, [] { return BlinkAction::create(1.2f, 8); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"elastic in-out scale", [](Node* n) { n->setScale(0.1f); },
         [] { return EaseAction::elasticInOut(ScaleAction::to(0.6f, 1.f)); },
         [](Node* n) { EXPECT_EQ(n->scaleX(), 1.f); }},
        {"exponential out rotate", nullptr,
         [] { return EaseAction::exponentialOut(RotateAction::to(0.8f, 45.f)); },
         [](Node* n) { EXPECT_EQ(n->rotation(), 45.f); }},
        {"sequence", nullptr,
         [] {
             // The parts run one after the other, 0.5 s and then 0.3 s, so the whole takes 0.8 s.
             return SequenceAction::create(
                 {MoveAction::to(0.5f, {5, 5}), ScaleAction::to(0.3f, 3.f)});
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), Vec2(5, 5));
             EXPECT_EQ(n->scaleX(), 3.f);
         }},
        {"parallel", nullptr,
         [] {
             // The children differ in length, 0.5 s and 0.3 s, and both must still reach their own
             // end value under one shared ease.
             return EaseAction::elasticInOut(ParallelAction::create(
                 {MoveAction::to(0.5f, {8, 9}), ScaleAction::to(0.3f, 0.08f)}));
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), Vec2(8, 9));
             EXPECT_EQ(n->scaleX(), 0.08f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TraceNode* n = add();
        // Cases that pass nullptr have an empty function here, and calling an empty std::function
        // throws.
        if (c.before) c.before(n);
        n->runAction(c.make());
        // 90 frames, which outlasts the longest case, the 1.2 s blink, so no action may be left
        // running afterwards.
        testkit::advanceSeconds(1.5);
        c.check(n);
        EXPECT_EQ(n->numberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

// One second is exactly 60 frames: x is 30 after 30 frames, the action still runs after 59, and
// frame 60 both sets the end value and removes it.
TEST_F(ActionTest, DurationInFramesAndMidValues) {
    TraceNode* n = add();
    n->runAction(MoveAction::to(1.f, {60, 0}));
    testkit::advanceFrames(30);
    EXPECT_NEAR(n->positionX(), 30.f, 1e-3);
    testkit::advanceFrames(29);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    testkit::advanceFrames(1);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    EXPECT_EQ(n->positionX(), 60.f);
}

// Timers run before actions within a frame, so a new action could move at once; it must wait for
// the next frame instead. The move is 6 units in 0.1 s, or 6 frames at 1 unit each: x is 0 after
// the timer's frame, 5 after five more and 6 after the last.
TEST_F(ActionTest, AnActionRunFromATimerTakesItsFirstStepNextFrame) {
    TraceNode* n = add();
    n->scheduleOnce([n](float) { n->runAction(MoveAction::to(0.1f, {6, 0})); }, 0.f, "go");
    testkit::advanceFrames(1);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    EXPECT_EQ(n->positionX(), 0.f);
    testkit::advanceFrames(5);
    EXPECT_NEAR(n->positionX(), 5.f, 1e-3);
    testkit::advanceFrames(1);
    EXPECT_EQ(n->positionX(), 6.f);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// From 350 to 10 the short way is +20 degrees, not -340, so halfway the node stands at 360. The
// value is not wrapped to 0 while the turn is under way.
TEST_F(ActionTest, RotateToTurnsTheShortWay) {
    TraceNode* n = add();
    n->setRotation(350.f);
    n->runAction(RotateAction::to(1.f, 10.f));
    testkit::advanceFrames(30);
    EXPECT_NEAR(n->rotation(), 360.f, 1e-3);
}

TEST_F(ActionTest, EaseCurves) {
    using K = EaseAction::Kind;
    // The plain curve 1 - 2^(-10t) would stop 1/1024 short at t = 1, so the exact check needs the
    // end point to be handled apart. At t = 0.5 it gives 1 - 2^-5, the 1 - 1/32 expected next.
    EXPECT_EQ(EaseAction::apply(K::ExponentialOut, 1.f), 1.f);
    EXPECT_NEAR(EaseAction::apply(K::ExponentialOut, 0.5f), 1.f - 1.f / 32.f, 1e-6);
    EXPECT_EQ(EaseAction::apply(K::ElasticInOut, 0.f), 0.f);
    EXPECT_EQ(EaseAction::apply(K::ElasticInOut, 1.f), 1.f);
    EXPECT_NEAR(EaseAction::apply(K::ElasticInOut, 0.5f), 0.5f, 1e-6);
}

// The wait takes 30 frames. Callbacks have no length, so both run in the frame that ends the wait,
// in list order, and the second form is handed the node the sequence runs on.
TEST_F(ActionTest, CallbacksInARowRunInOrderWithTheirNode) {
    TraceNode* n = add("notice");
    std::vector<std::string> got;
    n->runAction(SequenceAction::create({
        WaitAction::create(0.5f),
        CallbackAction::create([&] { got.push_back("first"); }),
        CallbackAction::create([&](Node* who) { got.push_back("second " + who->name()); }),
    }));
    testkit::advanceFrames(29);
    EXPECT_TRUE(got.empty());
    testkit::advanceFrames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second notice"}));
}

// The callback stops the sequence that is calling it and removes the node. The sequence must then
// skip its remaining steps, and the node must outlive the callback yet be gone when the frame is
// over.
TEST_F(ActionTest, SequenceStoppedAndNodeRemovedFromItsOwnCallback) {
    TraceNode* n = add("notice");
    bool later = false;
    bool alive = false;
    n->runAction(SequenceAction::create({
        VisibilityAction::show(),
        CallbackAction::create([&](Node* self) {
            self->stopAllActions();
            self->removeFromParent(true);
            // Reads the node after its removal, which works only because its release is put off
            // until the end of the frame.
            alive = self->name() == "notice";
        }),
        CallbackAction::create([&] { later = true; }),
    }));
    testkit::advanceFrames(1);
    EXPECT_TRUE(alive);
    EXPECT_FALSE(later);
    EXPECT_EQ(trace.back(), "~notice");
    EXPECT_EQ(ActionManager::getInstance().actionCount(), 0u);
}

TEST_F(ActionTest, ForeverActionReplacedByTagFromItsOwnCallback) {
    TraceNode* n = add("sprite");
    int loops = 0;
    int replacements = 0;
    // The lambda calls itself through this variable, which it captures by reference, so the
    // variable has to outlive every action that may still call it.
    std::function<void()> run;
    run = [&] {
        Action* a = ForeverAction::create(SequenceAction::create({
            WaitAction::create(0.1f),
            CallbackAction::create([&] {
                ++loops;
                // Stops the very loop this callback belongs to. Each loop lives for one pass of
                // 0.1 s; the third stops itself without starting another, so loops ends at 3 and
                // the tag finds nothing.
                n->stopActionByTag(200);
                ++replacements;
                if (replacements < 3) run();
            }),
        }));
        a->setTag(200);
        n->runAction(a);
    };
    run();
    testkit::advanceFrames(60);
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(n->getActionByTag(200), nullptr);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// Time left over at the end of one loop goes into the next: 2.5 s at 120 degrees a second is 300.
// A loop with no length can never use up a frame's time, so it runs once per frame instead of
// spinning, giving 10 calls in 10 frames.
TEST_F(ActionTest, ForeverLoopsCarryTimeAndZeroLengthLoopsOncePerFrame) {
    TraceNode* n = add();
    n->runAction(ForeverAction::create(RotateAction::by(1.f, 120.f)));
    testkit::advanceSeconds(2.5);
    EXPECT_NEAR(n->rotation(), 300.f, 1e-2);
    int calls = 0;
    n->runAction(ForeverAction::create(CallbackAction::create([&] { ++calls; })));
    testkit::advanceFrames(10);
    EXPECT_EQ(calls, 10);
}

// The removal has no length and runs in the same frame that finishes the fade, frame 30, so the
// node is already destroyed when the step returns.
TEST_F(ActionTest, RemoveSelfEndsTheNode) {
    TraceNode* n = add("announce");
    n->runAction(SequenceAction::create({FadeAction::out(0.5f), RemoveSelfAction::create()}));
    testkit::advanceSeconds(0.5);
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_EQ(trace.back(), "~announce");
}

TEST_F(ActionTest, ActionsOfANodeNotRunningAreHeld) {
    TraceNode* n = TraceNode::create("off", &trace);
    // No parent owns the node yet, so the test holds it through the 60 frames; once the scene has
    // it, that hold is released.
    n->retain();
    n->runAction(MoveAction::to(0.5f, {50, 0}));
    testkit::advanceSeconds(1.0);
    EXPECT_EQ(n->positionX(), 0.f);
    scene->addChild(n);
    n->release();
    // The second spent outside the scene did not count: 15 of the move's 30 frames give 25 of 50
    // units.
    testkit::advanceFrames(15);
    EXPECT_NEAR(n->positionX(), 25.f, 1e-3);
}

TEST_F(ActionTest, StopByTagStopOneAndBlinkStopRestores) {
    TraceNode* n = add();
    Action* blink = n->runAction(BlinkAction::create(3.f, 20));
    blink->setTag(201);
    Action* move = n->runAction(MoveAction::by(5.f, {10, 0}));
    EXPECT_EQ(n->getActionByTag(201), blink);
    // A blink lasts 3 s / 20 = 0.15 s, or 9 frames, so the stop falls in the middle of one and has
    // to leave the node visible.
    testkit::advanceFrames(7);
    n->stopActionByTag(201);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    n->stopAction(move);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    EXPECT_EQ(n->runAction(nullptr), nullptr);
    // One null entry makes the whole sequence null, so a broken list cannot run in part.
    EXPECT_EQ(SequenceAction::create({WaitAction::create(1.f), nullptr}), nullptr);
}

// An action keeps a single target. Running it on a second node while the first has it is refused
// and leaves the first target in place.
TEST_F(ActionTest, AnActionRunsOnOneNodeOnly) {
    TraceNode* a = add("a");
    TraceNode* b = add("b");
    Action* move = MoveAction::to(1.f, {9, 9});
    a->runAction(move);
    b->runAction(move);
    EXPECT_EQ(b->numberOfRunningActions(), 0u);
    EXPECT_EQ(move->target(), a);
}

}  // namespace
