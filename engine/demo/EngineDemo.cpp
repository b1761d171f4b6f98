// A walk through the engine core without the game: a title scene, a fade to
// a home scene, a tap on a button through the real dispatcher, and what each
// step did, printed as log lines.

#include <functional>
#include <string>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace {

using engine::log;

// A button-like touch target: highlighted while the claimed touch is inside,
// "clicked" when it ends inside.
class DemoButton : public engine::Node, public engine::TouchTarget {
public:
    static DemoButton* create(const std::string& name, const engine::Size& size) {
        auto* b = engine::createWithInit<DemoButton>();
        b->setName(name);
        b->setContentSize(size);
        // Anchored at its middle, the button is placed by its centre, as makeHome does with half
        // the window size.
        b->setAnchorPoint({0.5f, 0.5f});
        return b;
    }
    std::function<void(DemoButton*)> onClick;

    engine::TouchTarget* touchTarget() override { return this; }
    engine::Node* touchNode() override { return this; }
    bool hitTest(const engine::Vec2& world) const override {
        // This also decides how a touch ends: a button hidden or taken out of the running scene
        // during the touch counts as left, and onClick does not run.
        if (!isRunning() || !isVisibleInTree()) return false;
        // The point is brought into the button's own space, so the rectangle can start at the
        // origin wherever the button stands.
        return engine::Rect(engine::Vec2(), contentSize()).containsPoint(convertToNodeSpace(world));
    }
    bool onTouchBegan(const engine::Touch& t) override {
        _highlighted = true;
        log("  %s: touch began at (%.0f, %.0f)", name().c_str(), t.location.x, t.location.y);
        // Claiming brings the moves and the end of this touch here; swallowsTouches keeps its
        // default of true, so targets further down are not offered it.
        return true;
    }
    void onTouchMoved(const engine::Touch& t) override { _highlighted = hitTest(t.location); }
    void onTouchEnded(const engine::Touch& t) override {
        // Tested afresh instead of trusting _highlighted, because a touch may end elsewhere
        // without a move reported in between.
        const bool inside = hitTest(t.location);
        _highlighted = false;
        log("  %s: touch %s", name().c_str(), inside ? "ended inside" : "left outside");
        // The handler runs last, after the highlight is cleared, so nothing here uses the button
        // once the handler has changed it.
        if (inside && onClick) onClick(this);
    }
    void onTouchCancelled(const engine::Touch&) override { _highlighted = false; }

private:
    bool _highlighted = false;
};

engine::Scene* makeTitle() {
    engine::Scene* scene = engine::Scene::create();
    scene->setName("Title");
    auto* logo = engine::Node::create();
    logo->setName("logo");
    // Starts invisible so that the fade has something to show. The fade takes 0.5 s and main steps
    // a full second, which leaves time for the callback to log before the scene is replaced.
    logo->setOpacity(0);
    scene->addChild(logo);
    logo->runAction(engine::SequenceAction::create({
        engine::FadeAction::in(0.5f),
        engine::CallbackAction::create([](engine::Node* n) {
            log("  %s faded in (opacity %d)", n->name().c_str(), n->opacity());
        }),
    }));
    return scene;
}

// The button's handler keeps the clicks pointer, so the counter must outlive the scene; main's
// local does, as the director is reset before main returns.
engine::Scene* makeHome(int* clicks) {
    engine::Scene* scene = engine::Scene::create();
    scene->setName("Home");
    const engine::Size win = engine::Director::getInstance().winSize();
    DemoButton* start = DemoButton::create("btnStart", {200, 80});
    start->setPosition(win.width / 2, win.height / 2);
    start->onClick = [clicks](DemoButton* b) {
        ++*clicks;
        log("  %s clicked; it pulses and leaves", b->name().c_str());
        // The pulse lasts 0.06 + 0.06 = 0.12 s and then the button removes itself, well within the
        // 0.5 s that main steps after the tap.
        b->runAction(engine::SequenceAction::create({
            engine::ScaleAction::to(0.06f, 1.3f),
            engine::ScaleAction::to(0.06f, 1.0f),
            engine::RemoveSelfAction::create(),
        }));
    };
    scene->addChild(start, 10);
    // The delay is far shorter than a usual frame, so the timer is due at the first update the
    // scene gets.
    scene->scheduleOnce(
        [](float) { log("  Home: first timer ran during the fade (0.0001 s after entering)"); },
        0.0001f, "first_check");
    return scene;
}

int frames(float seconds) {
    engine::Director& d = engine::Director::getInstance();
    int n = 0;
    // Steps until the time is covered, so a part frame counts as a whole one: at 60 per second 0.5
    // s is 30 frames and 0.51 s is 31. The 1e-6 keeps rounding in the running sum from adding a
    // frame.
    for (double t = 0; t + 1e-6 < seconds; t += d.frameTime(), ++n) d.step();
    return n;
}

void logSceneState() {
    engine::Director& d = engine::Director::getInstance();
    // Needs a running scene, since its name is read without a null check; main calls this after
    // runWithScene.
    log("  running %s, transitioning %s, input %s", d.runningScene()->name().c_str(),
        d.isTransitioning() ? "yes" : "no",
        engine::EventDispatcher::getInstance().isEnabled() ? "on" : "off");
}

}  // namespace

int main() {
    engine::Director& director = engine::Director::getInstance();
    director.createDisplayView("engine demo", engine::ContextAttributes{});
    // Set before any scene is built, because makeHome takes the button's position from the window
    // size.
    director.setDesignResolutionSize({1139, 640}, engine::ResolutionPolicy::NoBorder);
    log("view %.0fx%.0f, visible %.0fx%.0f", director.frameSize().width,
        director.frameSize().height, director.visibleSize().width, director.visibleSize().height);

    log("run the first scene");
    director.runWithScene(makeTitle());
    // The frames run while the arguments are evaluated, so lines logged during the steps come out
    // before this one.
    log("stepped %d frames", frames(1.0f));

    int clicks = 0;
    log("replace with a 0.8 s fade through black");
    director.replaceScene(makeHome(&clicks), 0.8f, engine::Color3B::black());
    logSceneState();
    log("stepped %d frames", frames(0.8f));
    logSceneState();

    engine::Node* button = director.runningScene()->childByName("btnStart");
    // The dispatcher takes window coordinates. The point is kept as a value because the second tap
    // uses it after the button has removed itself.
    const engine::Vec2 at = director.worldToWindow(button->worldBoundingBox().center());
    log("tap btnStart at window (%.0f, %.0f) through the dispatcher", at.x, at.y);
    auto& events = engine::EventDispatcher::getInstance();
    const bool claimed = events.touchBegan(at.x, at.y);
    // No frame passes between began and ended; the end calls onClick directly, so the click count
    // is up to date in the next line.
    events.touchEnded(at.x, at.y);
    log("  claimed %s, clicks %d", claimed ? "yes" : "no", clicks);
    log("stepped %d frames", frames(0.5f));
    log("  Home has %zu children left; a second tap is %s", director.runningScene()->childCount(),
        events.touchBegan(at.x, at.y) ? "claimed" : "not claimed");
    // Ends the second touch, begun inside the log call above, whether or not it was claimed.
    events.touchEnded(at.x, at.y);

    director.end();
    log("end requested: %s; after %llu frames, %.2f s on the virtual clock",
        director.isQuitRequested() ? "yes" : "no", director.frameCount(), director.totalTime());
    director.reset();
    // Exactly one click is success: a tap that missed the button (0) and a second tap that still
    // reached it (2) both give exit code 1.
    return clicks == 1 ? 0 : 1;
}
