/*
 * Steps the Director frame by frame and checks the order of work inside a frame, scene changes
 * with and without a fade, view sizes, the stop and restart of the loop, and the end of the
 * program. Scenes made by the fixture hold a node that writes its enter, exit and death to a
 * shared trace, which shows when a scene is really gone. During a fade both scenes are alive, and
 * the outgoing one counts as running until the swap.
 */
#include <chrono>
#include <thread>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/MainThreadQueue.h"
#include "engine/Os.h"
#include "engine/tests/EngineTest.h"
#include "engine/tests/TestNodes.h"

using namespace engine;
using enginetest::TraceNode;

namespace {

class DirectorTest : public EngineTest {
protected:
    Director& director = Director::getInstance();
    std::vector<std::string> trace;
    // A scene whose root records enter, exit and death.
    Scene* scene(const std::string& name) {
        Scene* s = Scene::create();
        s->addChild(TraceNode::create(name, &trace));
        return s;
    }
    // Matches a whole trace line, so "~a" does not match a longer name.
    bool has(const std::string& line) const {
        return std::find(trace.begin(), trace.end(), line) != trace.end();
    }
};

// Pins the order within a frame: posted work, then timers, then actions, then the release of
// removed nodes.
TEST_F(DirectorTest, FramePhasesRunInOrder) {
    Scene* s = scene("first");
    director.runWithScene(s);
    std::vector<std::string> order;
    struct Mortal : Node {
        std::vector<std::string>* order = nullptr;
        ~Mortal() override { order->push_back("pool"); }
    };
    auto* m = createWithInit<Mortal>();
    // The destructor writes through this pointer, so it must be set before the node can die.
    m->order = &order;
    s->addChild(m);
    m->runAction(CallbackAction::create([&](Node* self) {
        order.push_back("action");
        // The action drops the node's last owner, yet "pool" is logged after "action", since the
        // release waits for the end of the frame.
        self->removeFromParent();
    }));
    m->scheduleOnce([&](float) { order.push_back("timer"); }, 0.f, "t");
    MainThreadQueue::getInstance().post([&] {
        order.push_back("queue");
        // Work posted while the queue is being drained waits for the next frame, so a task that
        // keeps posting itself cannot hold up a frame forever.
        MainThreadQueue::getInstance().post([&] { order.push_back("queued while draining"); });
    });
    testkit::advanceFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"queue", "timer", "action", "pool"}));
    testkit::advanceFrames(1);
    EXPECT_EQ(order.back(), "queued while draining");
}

// The fade of 0.8 s is 48 frames. The incoming scene enters at once and its timers run, but the
// outgoing one stays the running scene through frame 47. Frame 48 swaps them, turns input back on,
// and only then does the old scene exit and die.
TEST_F(DirectorTest, FadeKeepsTheOutgoingSceneRunningUntilItsEnd) {
    Scene* first = scene("first");
    director.runWithScene(first);
    EXPECT_EQ(director.runningScene(), first);
    EXPECT_FALSE(director.isTransitioning());
    // Drops "enter first" so that the trace holds only what the change causes.
    trace.clear();

    Scene* second = scene("second");
    // Has no trace, so its own enter does not appear in the lists compared below.
    auto* probe = TraceNode::create("probe", nullptr);
    second->addChild(probe);
    probe->schedule(&TraceNode::tick, 0.f);
    director.replaceScene(second, 0.8f, Color3B::black());
    EXPECT_EQ(trace, (std::vector<std::string>{"enter second"})) << "incoming enters at once";
    EXPECT_TRUE(director.isTransitioning());
    EXPECT_EQ(director.runningScene(), first);
    EXPECT_EQ(director.incomingScene(), second);
    EXPECT_FALSE(EventDispatcher::getInstance().isEnabled());

    testkit::advanceFrames(47);
    EXPECT_EQ(director.runningScene(), first);
    EXPECT_EQ(probe->ticks, 47) << "the incoming scene's timers run during the fade";
    EXPECT_NEAR(director.transitionProgress(), 47.f / 48.f, 1e-4);
    EXPECT_EQ(director.transitionColor(), Color3B::black());

    testkit::advanceFrames(1);
    EXPECT_EQ(director.runningScene(), second);
    EXPECT_FALSE(director.isTransitioning());
    EXPECT_TRUE(EventDispatcher::getInstance().isEnabled());
    EXPECT_EQ(trace, (std::vector<std::string>{"enter second", "exit first", "~first"}));
}

// A length of 0 swaps at once and leaves input on. Replacing a scene in mid-fade first completes
// that fade, so c becomes the running scene before d starts to come in and no scene is skipped or
// left behind.
TEST_F(DirectorTest, ReplaceWithoutFadeAndReplaceDuringAFade) {
    director.runWithScene(scene("a"));
    director.replaceScene(scene("b"), 0.f);
    EXPECT_FALSE(director.isTransitioning());
    EXPECT_TRUE(EventDispatcher::getInstance().isEnabled());
    Scene* c = scene("c");
    director.replaceScene(c);
    testkit::advanceFrames(10);
    Scene* d = scene("d");
    director.replaceScene(d);
    EXPECT_EQ(director.runningScene(), c) << "the fade in progress completed first";
    EXPECT_EQ(director.incomingScene(), d);
    testkit::settle();
    EXPECT_EQ(director.runningScene(), d);
    for (const char* gone : {"~a", "~b", "~c"}) EXPECT_TRUE(has(gone)) << gone;
    EXPECT_FALSE(has("~d"));
    EXPECT_FALSE(has("exit d"));
}

// The watcher records the running scene once per frame. Index 46 is frame 47 and still sees the
// old scene; index 47 is frame 48, where the swap has already happened when timers run. A node
// added to the old scene after the change began is destroyed along with it.
TEST_F(DirectorTest, TheSwapComesBeforeTimersAndNodesAddedToTheOldSceneDieWithIt) {
    Scene* first = scene("first");
    director.runWithScene(first);
    Scene* second = scene("second");
    std::vector<Scene*> seen;
    second->schedule([&](float) { seen.push_back(director.runningScene()); }, "watch", 0.f);
    director.replaceScene(second);
    first->addChild(TraceNode::create("notice", &trace));
    testkit::advanceFrames(48);
    ASSERT_EQ(seen.size(), 48u);
    EXPECT_EQ(seen[46], first);
    EXPECT_EQ(seen[47], second) << "the fade ends before the timers of its last frame";
    EXPECT_TRUE(has("~notice"));
}

TEST_F(DirectorTest, TouchesDuringAFadeGoToTheIncomingSceneFirst) {
    std::vector<std::string> taps;
    Scene* first = Scene::create();
    director.runWithScene(first);
    first->addChild(enginetest::TapNode::create("old", {1139, 640}, &taps));
    Scene* second = Scene::create();
    auto* fresh = enginetest::TapNode::create("new", {100, 100}, &taps);
    second->addChild(fresh);
    director.replaceScene(second);
    // The change switched input off; it is turned on by hand to see how touches are shared while
    // both scenes are present.
    EventDispatcher::getInstance().setEnabled(true);
    // This point lies in both nodes and the incoming one takes it. The next lies outside its 100
    // by 100 area and falls through to the old scene.
    testkit::tapAt({50, 50});
    testkit::tapAt({500, 500});
    EXPECT_EQ(taps, (std::vector<std::string>{"new began", "new ended", "old began", "old ended"}));
}

TEST_F(DirectorTest, KeyListenersOfBothScenesAreLiveDuringAFade) {
    Scene* first = scene("first");
    director.runWithScene(first);
    std::vector<std::string> got;
    auto listen = [&](Scene* s, const std::string& who) {
        KeyListener* k = KeyListener::create();
        // The name is captured by value because the parameter is gone when the key arrives, while
        // the result list outlives the listeners' use of it.
        k->onReleased = [&got, who](KeyCode) { got.push_back(who); };
        // The listener is tied to the scene, so it goes away when that scene does.
        EventDispatcher::getInstance().addKeyListener(k, s);
    };
    listen(first, "first");
    Scene* second = scene("second");
    listen(second, "second");
    director.replaceScene(second);
    EXPECT_FALSE(EventDispatcher::getInstance().key(KeyCode::Back, false)) << "fade disabled input";
    // The game re-applies its own lock every frame; with none held input is live.
    EventDispatcher::getInstance().setEnabled(true);
    EventDispatcher::getInstance().key(KeyCode::Back, false);
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
    testkit::settle();
    got.clear();
    EventDispatcher::getInstance().key(KeyCode::Back, false);
    EXPECT_EQ(got, (std::vector<std::string>{"second"})) << "the old listener died with its scene";
}

// NoBorder scales by the larger of the two ratios, so the design fills the frame and the excess is
// cut equally on both sides. For 1024 x 768 the ratios are 0.899 and 1.2: the visible width is
// 1024 / 1.2 = 853.3 and the origin x is (1139 - 853.3) / 2 = 142.8. For 2000 x 640 the width
// decides and the height is cut to 364.5.
TEST_F(DirectorTest, SizesUnderTheNoBorderPolicy) {
    struct Case {
        Size frame;
        Size visible;
        Vec2 origin;
    };
    const Case cases[] = {
        {{1139, 640}, {1139, 640}, {0, 0}},
        {{2278, 1280}, {1139, 640}, {0, 0}},
        {{1024, 768}, {1024.f / 1.2f, 640}, {(1139.f - 1024.f / 1.2f) / 2.f, 0}},
        {{2000, 640},
         {1139, 640.f * 1139.f / 2000.f},
         {0, (640.f - 640.f * 1139.f / 2000.f) / 2.f}},
    };
    for (const Case& c : cases) {
        director.setFrameSize(c.frame);
        director.setDesignResolutionSize({1139, 640}, ResolutionPolicy::NoBorder);
        EXPECT_EQ(director.frameSize(), c.frame);
        EXPECT_EQ(director.winSize(), Size(1139, 640));
        EXPECT_NEAR(director.visibleSize().width, c.visible.width, 1e-2);
        EXPECT_NEAR(director.visibleSize().height, c.visible.height, 1e-2);
        EXPECT_NEAR(director.visibleOrigin().x, c.origin.x, 1e-2);
        EXPECT_NEAR(director.visibleOrigin().y, c.origin.y, 1e-2);
    }
    // A size with a zero side is ignored, so the frame keeps the last size from the table.
    director.setFrameSize({0, 10});
    EXPECT_EQ(director.frameSize(), Size(2000, 640));
}

TEST_F(DirectorTest, ViewAttributesAreRecorded) {
    EXPECT_EQ(director.displayView(), nullptr);
    ContextAttributes a;
    a.depth = 24;
    a.stencil = 8;
    DisplayView* v = director.createDisplayView("rkgame", a);
    ASSERT_EQ(director.displayView(), v);
    EXPECT_EQ(v->name, "rkgame");
    EXPECT_EQ(v->frameSize, Size(1139, 640));
    // The test never set red, so 8 is the default; stencil is the value passed in.
    EXPECT_EQ(director.contextAttributes().red, 8);
    EXPECT_EQ(director.contextAttributes().stencil, 8);
    DisplayView made{"device", {2278, 1280}, {}};
    director.setDisplayView(made);
    EXPECT_EQ(director.displayView()->name, "device");
    EXPECT_EQ(director.frameSize(), Size(2278, 1280));
    // The frame is twice the design in both directions, so nothing is cut and the visible size
    // stays that of the design.
    EXPECT_EQ(director.visibleSize(), Size(1139, 640));
}

// Logs each notice and itself stops the loop on going to the background and starts it on return.
struct App : AppHandler {
    std::vector<std::string> calls;
    bool onLaunch() override {
        calls.push_back("launch");
        return true;
    }
    void onEnterBackground() override {
        calls.push_back("background");
        Director::getInstance().stopLoop();
    }
    void onEnterForeground() override {
        calls.push_back("foreground");
        Director::getInstance().startLoop();
    }
};

// While stopped, a step returns false, the clock and frame count stand still and posted work stays
// queued. The first step after the return has a delta of 0, so timers and actions never see the
// time spent away, and the second has the normal frame time again.
TEST_F(DirectorTest, BackgroundStopsTimeForegroundRestartsWithZeroDt) {
    App app;
    EXPECT_FALSE(director.launch()) << "no handler yet";
    director.setAppHandler(&app);
    EXPECT_TRUE(director.launch());
    director.runWithScene(scene("s"));
    testkit::advanceFrames(3);
    const double before = os::elapsed();
    int queued = 0;
    director.enterBackground();
    MainThreadQueue::getInstance().post([&] { ++queued; });
    EXPECT_FALSE(director.step());
    testkit::advanceFrames(10);
    EXPECT_EQ(os::elapsed(), before);
    EXPECT_EQ(director.frameCount(), 3u);
    EXPECT_EQ(queued, 0) << "completions wait for the restart";
    director.enterForeground();
    EXPECT_TRUE(director.step());
    EXPECT_EQ(director.lastDelta(), 0.f);
    EXPECT_EQ(queued, 1);
    director.step();
    EXPECT_FLOAT_EQ(director.lastDelta(), Director::kDefaultFrameTime);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "foreground"}));
}

// Ending discards the queue instead of running it: the posted task is never called, yet nothing is
// left pending.
TEST_F(DirectorTest, EndOfProgramIsAFlagAndLaterStepsDoNothing) {
    director.runWithScene(scene("s"));
    int queued = 0;
    MainThreadQueue::getInstance().post([&] { ++queued; });
    director.end();
    EXPECT_TRUE(director.isQuitRequested());
    EXPECT_FALSE(director.step());
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(MainThreadQueue::getInstance().pending(), 0u);
}

TEST_F(DirectorTest, EndOfProgramDropsRequestsUnderWay) {
    bool answered = false;
    auto* request = new HttpRequest();
    // Nothing listens on port 1, so the worker fails at once and posts.
    request->setUrl("http://127.0.0.1:1/send.do");
    // Must stay false: an answer that comes back after the end may not reach a callback whose
    // captured objects could be gone.
    request->setCallback([&](HttpClient*, HttpResponse*) { answered = true; });
    HttpClient::getInstance().send(request);
    request->release();
    director.end();
    // Waits at most 100 x 5 ms, so a stuck request cannot hang the test; the pause after it gives
    // a late post time to arrive.
    for (int i = 0; i < 100 && HttpClient::getInstance().getInFlightCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Drained by hand because steps do nothing after the end, so a wrongly queued answer would
    // otherwise go unseen.
    MainThreadQueue::getInstance().drain();
    EXPECT_FALSE(answered);
}

// The clock moves with stepped frames, not real time: 2.5 s is 150 frames, and whole seconds are
// cut, not rounded, so 1000 becomes 1002.
TEST_F(DirectorTest, TheGameClockFollowsTheFrames) {
    os::setNow(1000);
    testkit::advanceSeconds(2.5);
    EXPECT_EQ(os::now(), 1002);
    EXPECT_NEAR(director.totalTime(), 2.5, 1e-4);
    EXPECT_EQ(director.frameCount(), 150u);
}

}  // namespace
