/*
 * Sends touches and keys through the EventDispatcher and checks who receives them. Nodes placed in
 * a running scene record what they get in a shared trace, so a test can compare both the receivers
 * and their order. A touch is offered from the top down; a node that claims it also gets its moves
 * and its end, and one that swallows it keeps it from those below. Further tests cover the input
 * switch, listeners tied to nodes, and the mapping between window and world points.
 */
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/tests/EngineTest.h"
#include "engine/tests/TestNodes.h"

using namespace engine;
using enginetest::TapNode;

namespace {

class EventDispatcherTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = enginetest::runScene();
    }
    // The rectangle is given in the parent's space: its origin becomes the position and its size
    // the node's size. With no parent given, the node goes straight into the scene.
    TapNode* button(const std::string& name, const Rect& r, Node* parent = nullptr) {
        TapNode* b = TapNode::create(name, r.size, &trace);
        b->setPosition(r.origin);
        (parent ? parent : scene)->addChild(b);
        return b;
    }
    EventDispatcher& events = EventDispatcher::getInstance();
    Scene* scene = nullptr;
    std::vector<std::string> trace;
};

// The point is tested in the node's own space, so scale, rotation and ancestors all count, and the
// edge itself is inside. Rotated 90 clockwise about its corner, the 100 x 40 node covers x 0 to 40
// and y -100 to 0, which contains (20, -50). Under a parent at (200, 100) with scale 0.5 it covers
// 200 to 250 by 100 to 120, which contains (240, 110).
TEST_F(EventDispatcherTest, HitTestThroughWorldTransforms) {
    struct Case {
        const char* what;
        std::function<void(Node* parent, Node* b)> setup;
        Vec2 tap;
        bool hit;
    };
    const Case cases[] = {
        {"inside", nullptr, {50, 20}, true},
        {"on the edge", nullptr, {100, 40}, true},
        {"outside", nullptr, {101, 20}, false},
        {"anchor centre moves the rectangle",
         [](Node*, Node* b) {
             b->setAnchorPoint({0.5f, 0.5f});
         },
         {-40, -10},
         true},
        {"scale grows it", [](Node*, Node* b) { b->setScale(2.f); }, {190, 70}, true},
        {"negative scale mirrors it", [](Node*, Node* b) { b->setScaleX(-1.f); }, {-50, 20}, true},
        {"rotated 90 clockwise", [](Node*, Node* b) { b->setRotation(90.f); }, {20, -50}, true},
        {"rotated away", [](Node*, Node* b) { b->setRotation(90.f); }, {50, 20}, false},
        {"parent offset and scale",
         [](Node* p, Node*) {
             p->setPosition(200, 100);
             p->setScale(0.5f);
         },
         {240, 110},
         true},
        {"hidden", [](Node*, Node* b) { b->setVisible(false); }, {50, 20}, false},
        {"hidden ancestor", [](Node* p, Node*) { p->setVisible(false); }, {50, 20}, false},
        {"disabled",
         [](Node*, Node* b) { static_cast<TapNode*>(b)->enabled = false; },
         {50, 20},
         false},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        scene->addChild(parent);
        TapNode* b = button("b", Rect(0, 0, 100, 40), parent);
        if (c.setup) c.setup(parent, b);
        EXPECT_EQ(testkit::tapAt(c.tap), c.hit) << c.what;
        // Takes this case's button away, as it could otherwise catch the next case's tap and hide
        // a miss.
        parent->removeFromParent();
    }
}

// With equal z the node added last is on top.
TEST_F(EventDispatcherTest, TopMostClaimsAndSwallows) {
    TapNode* below = button("below", Rect(0, 0, 100, 100));
    TapNode* above = button("above", Rect(0, 0, 100, 100));
    EXPECT_TRUE(testkit::tapAt({10, 10}));
    EXPECT_EQ(trace, (std::vector<std::string>{"above began", "above ended"}));

    trace.clear();
    // A claim without swallowing lets the touch go on, so both nodes claim it and both get the
    // end, in the same order as the start.
    above->swallow = false;
    testkit::tapAt({10, 10});
    EXPECT_EQ(trace, (std::vector<std::string>{"above began", "below began", "above ended",
                                               "below ended"}));

    trace.clear();
    above->swallow = true;
    // A node that declines sees only the start, and its swallow flag has no effect without a
    // claim.
    above->claims = false;
    testkit::tapAt({10, 10});
    EXPECT_EQ(trace, (std::vector<std::string>{"above began", "below began", "below ended"}));

    trace.clear();
    above->claims = true;
    below->setLocalZ(5);
    testkit::tapAt({10, 10});
    EXPECT_EQ(trace.front(), "below began") << "local z beats arrival";

    trace.clear();
    // Beats the local z of 5 that the other node still has from the step before.
    above->setGlobalZ(100000.f);
    testkit::tapAt({10, 10});
    EXPECT_EQ(trace.front(), "above began") << "global z beats tree order";
}

// Draw order decides: a child below zero lies under its parent, other children above it. At (75,
// 75) the parent covers "under" and swallows the touch, while "over" reaches only to 50; at (10,
// 10) "over" is on top and takes it.
TEST_F(EventDispatcherTest, ChildrenBelowZeroAreUnderTheirParent) {
    TapNode* parent = button("parent", Rect(0, 0, 100, 100));
    TapNode* under = button("under", Rect(0, 0, 100, 100), parent);
    under->setLocalZ(-1);
    button("over", Rect(0, 0, 50, 50), parent);
    testkit::tapAt({75, 75});
    testkit::tapAt({10, 10});
    EXPECT_EQ(trace, (std::vector<std::string>{"parent began", "parent ended", "over began",
                                               "over ended"}));
}

TEST_F(EventDispatcherTest, ClaimerGetsMovesAndEndWithPositions) {
    TapNode* b = button("b", Rect(0, 0, 100, 100));
    EXPECT_TRUE(events.touchBegan(10, 10));
    EXPECT_TRUE(events.isTouchActive());
    // The point is outside the node, but a claimed touch stays with its claimer until it ends or
    // is cancelled.
    EXPECT_TRUE(events.touchMoved(150, 20));
    EXPECT_EQ(b->lastLocation, Vec2(150, 20));
    EXPECT_TRUE(events.touchCancelled(150, 20));
    EXPECT_FALSE(events.isTouchActive());
    EXPECT_FALSE(events.touchEnded(1, 1)) << "no touch in progress";
    EXPECT_EQ(trace, (std::vector<std::string>{"b began", "b moved", "b cancelled"}));
}

// Listeners and touchable nodes are ranked in one common order, here with the overlay on top
// because of its z.
TEST_F(EventDispatcherTest, ListenersShareTheOrderWithTargets) {
    button("widget", Rect(0, 0, 1139, 640));
    Layer* overlay = Layer::create();
    scene->addChild(overlay, 300000);
    TouchListener* l = TouchListener::create();
    std::vector<std::string> got;
    l->onBegan = [&](const Touch& t) {
        got.push_back("began");
        // The return value is the claim: x = 100 is taken and swallowed, while x = 600 is declined
        // and goes on to the widget.
        return t.location.x < 500;
    };
    l->onEnded = [&](const Touch& t) {
        // Uses the point where the touch began, which is kept for the length of the touch.
        got.push_back("ended " + std::to_string(int(t.startLocation.x)));
    };
    l->setSwallowTouches(true);
    events.addTouchListener(l, overlay);
    testkit::tapAt({100, 100});
    EXPECT_EQ(got, (std::vector<std::string>{"began", "ended 100"}));
    EXPECT_TRUE(trace.empty()) << "the overlay swallowed the touch";
    testkit::tapAt({600, 100});
    EXPECT_EQ(trace, (std::vector<std::string>{"widget began", "widget ended"}));
    overlay->removeFromParent();
    EXPECT_EQ(events.touchListenerCount(), 0u) << "cleanup removes the node's listeners";
}

TEST_F(EventDispatcherTest, TheSwitchGatesTouchesAndKeys) {
    button("b", Rect(0, 0, 100, 100));
    KeyListener* k = KeyListener::create();
    std::vector<std::string> keys;
    k->onReleased = [&](KeyCode c) { keys.push_back("up " + std::to_string(int(c))); };
    events.addKeyListener(k, scene);
    struct Case {
        bool enabled;
        bool touched;
        size_t keys;
    };
    // Off comes first and on second, so the same button and listener are shown to work again once
    // the switch is back.
    for (const Case& c : {Case{false, false, 0u}, Case{true, true, 1u}}) {
        keys.clear();
        events.setEnabled(c.enabled);
        EXPECT_EQ(events.isEnabled(), c.enabled);
        EXPECT_EQ(testkit::tapAt({10, 10}), c.touched);
        events.key(KeyCode::Back, false);
        EXPECT_EQ(keys.size(), c.keys);
    }
    EXPECT_EQ(keys.front(), "up 6");
}

// Switching input off in mid-touch forgets the touch and sends no cancel, so a node may see a
// start with no end. After switching on again, a new tap starts cleanly, hence two starts and one
// end.
TEST_F(EventDispatcherTest, DisabledMidTouchDropsTheRestWithoutCancel) {
    button("b", Rect(0, 0, 100, 100));
    events.touchBegan(10, 10);
    events.setEnabled(false);
    EXPECT_FALSE(events.touchEnded(10, 10));
    events.setEnabled(true);
    testkit::tapAt({10, 10});
    EXPECT_EQ(trace, (std::vector<std::string>{"b began", "b began", "b ended"}));
}

TEST_F(EventDispatcherTest, KeysReachOnlyRunningNodes) {
    Node* off = Node::create();
    // Held by the test because the node has no parent at first; its listener exists but is passed
    // over until the node is in the running scene.
    off->retain();
    KeyListener* k = KeyListener::create();
    int presses = 0;
    k->onPressed = [&](KeyCode c) {
        if (c == KeyCode::Menu) ++presses;
    };
    events.addKeyListener(k, off);
    EXPECT_FALSE(events.key(KeyCode::Menu, true));
    scene->addChild(off);
    EXPECT_TRUE(events.key(KeyCode::Menu, true));
    EXPECT_EQ(presses, 1);
    // Removal with cleanup takes the node's key listener off the dispatcher as well.
    off->removeFromParent(true);
    off->release();
    EXPECT_EQ(events.keyListenerCount(), 0u);
}

// The node is removed while the dispatcher is still calling it. It has to stay readable until the
// callback returns, and after the next frame the spot must no longer take a tap.
TEST_F(EventDispatcherTest, TargetMayRemoveItselfInItsOwnCallback) {
    TapNode* b = button("story", Rect(0, 0, 100, 100));
    bool alive = false;
    b->onEnded = [&] {
        b->removeFromParent(true);
        alive = b->name() == "story";
    };
    testkit::tapAt({10, 10});
    EXPECT_TRUE(alive);
    EXPECT_EQ(scene->childCount(), 0u);
    testkit::advanceFrames(1);
    EXPECT_EQ(testkit::tapAt({10, 10}), false);
}

// Window points are divided by the view scale and then moved by the visible origin, with y running
// the same way in both spaces. A 1280 x 480 frame scales by 1280 / 1139, so 427.1 of the 640
// design units are visible and window (0, 0) lies at world y 106.4.
TEST_F(EventDispatcherTest, WindowPointsFollowTheDesignPolicy) {
    struct Case {
        Size frame;
        Vec2 window;
        Vec2 world;
    };
    const Case cases[] = {
        {{1139, 640}, {100, 200}, {100, 200}},
        {{2278, 1280}, {200, 400}, {100, 200}},
        // Wider than the design: the width fills, the top and bottom are cut.
        {{1280, 480}, {0, 0}, {0, (640.f - 480.f * 1139.f / 1280.f) / 2.f}},
    };
    for (const Case& c : cases) {
        Director::getInstance().setFrameSize(c.frame);
        const Vec2 w = Director::getInstance().windowToWorld(c.window);
        EXPECT_NEAR(w.x, c.world.x, 1e-3);
        EXPECT_NEAR(w.y, c.world.y, 1e-3);
        const Vec2 back = Director::getInstance().worldToWindow(w);
        EXPECT_NEAR(back.x, c.window.x, 1e-3);
    }
    // Aims at a node of only 10 x 10 with the frame at twice the design size, where a point left
    // unscaled would miss it.
    TapNode* b = button("b", Rect(500, 300, 10, 10));
    Director::getInstance().setFrameSize({2278, 1280});
    EXPECT_TRUE(testkit::tap(b));
}

}  // namespace
