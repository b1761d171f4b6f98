/*
 * Runs the game frame by frame and feeds it touches, keys and text look-ups on behalf of a script.
 * Frames go through stepFrame(), which waits out HTTP requests in flight, runs one director step
 * and lets the trace poll. waitUntil() repeats that until a condition holds, and the taps use it
 * to wait for their target before touching it. Both limits are measured from the last beginStep(),
 * so a caller has to call that before each script step.
 */
#include "app/RkPlayDriver.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "Classes/framework/RkDialogReconnection.h"
#include "Classes/framework/RkViewWaiting.h"
#include "Classes/tutorial/RkDialogByInduction2.h"
#include "app/RkPlayTrace.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/HttpClient.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace {
// The steady clock has no fixed origin, so only differences between two readings mean anything; a
// change of the system time does not disturb them.
double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A child is tested before its own descendants, and its whole subtree before the next sibling, so
// the first match in that order wins. A hidden child hides everything below it from the search,
// and the starting node itself is not tested.
engine::Node* findVisibleBelow(engine::Node* node, const std::string& name) {
    for (engine::Node* child : node->children()) {
        if (!child->isVisible()) continue;
        if (child->name() == name) return child;
        if (engine::Node* hit = findVisibleBelow(child, name)) return hit;
    }
    return nullptr;
}

// A limit as the errors show it: "20", "0.5".
std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Empty parts are dropped: "/a//b/" gives "a" and "b", while "" and "/" give an empty list, which
// findNode() answers with null.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The last part has no slash after it, so the end of the text stands in for one. For "a/b"
    // start goes 0, 2, 4, and 4 is past the size of 3, which ends the loop.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}
}  // namespace

RkPlayDriver::RkPlayDriver(RkPlayTrace& trace, double wallLimitSeconds, double gameLimitSeconds)
    : _trace(trace), _wallLimit(wallLimitSeconds), _gameLimit(gameLimitSeconds) {
    // Gives the game-time limit a valid start even for frames run before the first script step.
    beginStep();
}

void RkPlayDriver::beginStep() {
    _replyWaited = 0.0;
    _gameStart = engine::Director::getInstance().totalTime();
}

bool RkPlayDriver::ended() const {
    return engine::Director::getInstance().isQuitRequested();
}

// Only time spent in stepFrame() waiting for replies adds to this sum, so slow frames cannot make
// it pass.
bool RkPlayDriver::wallLimitPassed() const {
    return _replyWaited > _wallLimit;
}

// The count runs from the start of the step, not of a single wait: two waits within one step, as
// in RkPlayScript::expect(), share the allowance.
bool RkPlayDriver::gameLimitPassed() const {
    return engine::Director::getInstance().totalTime() - _gameStart > _gameLimit;
}

bool RkPlayDriver::stepFrame() {
    if (ended()) return false;
    if (engine::HttpClient::getInstance().getInFlightCount() > 0) {
        // The start is moved back by what the step has already waited, so the difference is the
        // total over the whole step. With 3 s waited and the clock at 100 it is 97, and at clock
        // 102 the total reads 5.
        const double waitStart = wallSeconds() - _replyWaited;
        while (engine::HttpClient::getInstance().getInFlightCount() > 0) {
            _replyWaited = wallSeconds() - waitStart;
            // No frame has run at this point and the request is still in flight; a further call in
            // the same step gives up again while that lasts.
            if (wallLimitPassed()) return false;
            // A short sleep keeps the wait from spinning a processor core.
            usleep(200);
        }
        // Adds the last sleep, which the reading inside the loop came too early to count.
        _replyWaited = wallSeconds() - waitStart;
    }
    bool stepped = engine::Director::getInstance().step();
    // The trace is polled after every frame, before a caller tests its condition, because
    // conditions such as a reply count are read from the trace.
    _trace.poll();
    // The frame that asks for the quit gives false too, although it has run.
    return stepped && !ended();
}

bool RkPlayDriver::advance(double seconds, std::string& error) {
    // The small tolerance absorbs rounding in the summed frame times, which could otherwise cost
    // one frame more. The game-time limit is not tested here, so "wait 620" runs through even with
    // a limit of 600.
    const double end = engine::Director::getInstance().totalTime() + seconds - 1e-6;
    while (engine::Director::getInstance().totalTime() < end) {
        if (!stepFrame() || wallLimitPassed()) {
            error = ended() ? "the game ended" : "no reply came within the wall-clock limit";
            return false;
        }
    }
    return true;
}

bool RkPlayDriver::reconnectionDialogShown() const {
    const engine::Scene* running = engine::Director::getInstance().runningScene();
    if (!running) return false;
    // Only direct children of the running scene are looked at, and they are recognised by type,
    // not by name.
    for (const engine::Node* child : running->children()) {
        if (dynamic_cast<const RkDialogReconnection*>(child)) return true;
    }
    return false;
}

bool RkPlayDriver::waitUntil(const std::function<bool()>& pred, const std::string& what,
                             std::string& error) {
    for (;;) {
        // Tested before anything else, so a condition that already holds costs no frame and
        // outranks the reconnection dialog.
        if (pred()) return true;
        if (reconnectionDialogShown()) {
            error = what + ": a request got no answer from the server (reconnection dialog)";
            return false;
        }
        if (!stepFrame() || wallLimitPassed() || gameLimitPassed()) {
            // The last frame may have brought about what was waited for even as it ended the game
            // or used up a limit. Waiting for the quit depends on this second look, since
            // stepFrame() gives false on that very frame.
            if (pred()) return true;
            if (ended()) {
                error = what + ": the game ended first";
            } else if (gameLimitPassed()) {
                error = what + ": not within " + seconds(_gameLimit) + " s of game time";
            } else {
                error = what + ": not within " + seconds(_wallLimit) + " s of wall-clock time";
            }
            return false;
        }
    }
}

engine::Node* RkPlayDriver::findNode(const std::string& path) const {
    const std::vector<std::string> parts = splitPath(path);
    if (parts.empty()) return nullptr;
    engine::Director& director = engine::Director::getInstance();
    // During a scene change both scenes may hold a node of the same name, and the incoming one
    // wins. The scene's own name is not part of the path.
    for (engine::Scene* scene : {director.incomingScene(), director.runningScene()}) {
        if (!scene) continue;
        engine::Node* node = scene;
        for (const std::string& part : parts) {
            // There is no going back: if the first visible "a" has no "b" below it, "a/b" fails in
            // this scene even when a second "a" has one.
            node = findVisibleBelow(node, part);
            if (!node) break;
        }
        if (node) return node;
    }
    return nullptr;
}

bool RkPlayDriver::inputReady() const {
    return engine::EventDispatcher::getInstance().isEnabled() &&
           !engine::Director::getInstance().isTransitioning() && !RkViewWaiting::isWaiting();
}

bool RkPlayDriver::tap(const std::string& path, const engine::Vec2* point, std::string& error) {
    engine::Node* node = nullptr;
    auto found = [&] {
        // Looked up afresh on each check, and no frame runs between the check that succeeds and
        // the touch, so the pointer still belongs to the tree when it is used.
        node = findNode(path);
        return node && inputReady();
    };
    if (!waitUntil(found, "tap " + path, error)) {
        // Without this addition the error means the node was there but input was not ready.
        if (!findNode(path)) error += " (no visible node of that name)";
        return false;
    }
    bool claimed = false;
    // Without a point the test kit chooses where to touch. On a scroll view the point belongs to
    // the inner container, and on other nodes it is converted from the node's own space to world
    // space.
    if (!point) {
        claimed = engine::testkit::tap(node);
    } else if (auto* view = dynamic_cast<engine::ui::ScrollView*>(node)) {
        claimed = engine::testkit::tapAtMapPoint(view, view->innerContainer(), *point);
    } else {
        claimed = engine::testkit::tapAt(node->convertToWorldSpace(*point));
    }
    return afterTap("tap " + path, claimed, error);
}

// A tap that quits the game counts as a success: stepFrame() gives false then, but ended() is
// true.
bool RkPlayDriver::afterTap(const std::string& what, bool claimed, std::string& error) {
    if (!claimed) {
        error = what + ": nothing took the touch";
        return false;
    }
    // A request the tap started counts against the same limit as the wait
    // for the node, so the step ends once that limit has passed.
    if (!stepFrame() && !ended()) {
        error = what + ": no reply came within " + seconds(_wallLimit) + " s of wall-clock time";
        return false;
    }
    return true;
}

bool RkPlayDriver::tapPointer(std::string& error) {
    RkDialogByInduction2* pointer = nullptr;
    auto zoomedIn = [&] {
        pointer = RkDialogByInduction2::getCurrInduction2();
        // A pointer that is already closing does not count, so a second tap-pointer right after
        // the first is not spent on one that is on its way out.
        return pointer && pointer->isZoomedIn() && !pointer->isClosing() && inputReady();
    };
    if (!waitUntil(zoomedIn, "wait for a tutorial pointer", error)) return false;
    return afterTap("tap-pointer", engine::testkit::tapAt(pointer->getTargetRect().center()),
                    error);
}

engine::ui::TextField* RkPlayDriver::waitForTextField(const std::string& path, std::string& error) {
    engine::ui::TextField* field = nullptr;
    auto found = [&] {
        // A node of that name which is not a text field keeps the wait going until a limit passes.
        // Input need not be ready, as the caller sets the text on the field directly.
        field = dynamic_cast<engine::ui::TextField*>(findNode(path));
        return field != nullptr;
    };
    if (!waitUntil(found, "type into " + path, error)) {
        error += " (no visible text field of that name)";
        return nullptr;
    }
    return field;
}

// Also false when no node is found, so a caller must make sure the node is there before it takes
// false as leave to show the text.
bool RkPlayDriver::hidesText(const std::string& path) const {
    auto* field = dynamic_cast<engine::ui::TextField*>(findNode(path));
    return field && field->isPasswordEnabled();
}

// Press and release go out together, then one frame lets the game react. Readiness of input is not
// checked here; the caller has to wait for it first.
void RkPlayDriver::pressKey(engine::KeyCode key) {
    engine::EventDispatcher::getInstance().key(key, true);
    engine::EventDispatcher::getInstance().key(key, false);
    stepFrame();
}

void RkPlayDriver::pressBack() {
    pressKey(engine::KeyCode::Back);
}

void RkPlayDriver::pressMenu() {
    pressKey(engine::KeyCode::Menu);
}

std::string RkPlayDriver::textOf(const std::string& path) const {
    engine::Node* node = findNode(path);
    // A missing node comes through the casts as null and ends in the empty string, so the result
    // alone does not tell it from a node with empty text.
    if (auto* text = dynamic_cast<engine::ui::Text*>(node)) return text->getString();
    if (auto* bitmap = dynamic_cast<engine::ui::BitmapText*>(node)) return bitmap->getString();
    if (auto* field = dynamic_cast<engine::ui::TextField*>(node)) return field->getString();
    if (auto* button = dynamic_cast<engine::ui::Button*>(node)) return button->titleText();
    return std::string();
}
