#pragma once

#include <functional>
#include <string>

#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"

class RkPlayTrace;
namespace engine {
class Node;
namespace ui {
class TextField;
}
}  // namespace engine

// Plays the running game as a player would: frames on the director's
// virtual clock as fast as they go, taps through the real input
// dispatcher, text typed into fields, the back and menu keys.
//
// HTTP replies come back in real time, so while a request is in flight no
// frame is stepped: the game time then does not depend on how fast the
// server answers. The time one step spends waiting for replies is bounded
// by a wall-clock limit; frames that run do not count against it, so a
// long battle on a slow machine is not cut short. Each wait for something
// to happen is also bounded by a game-time limit (so a wait for what never
// comes ends even while frames run fast).
class RkPlayDriver {
public:
    RkPlayDriver(RkPlayTrace& trace, double wallLimitSeconds, double gameLimitSeconds);

    // The start of a script step: both limits count from here.
    void beginStep();

    // One frame, after any reply in flight has landed (or the wall limit
    // has passed); false once the game has ended or the limit passed.
    bool stepFrame();
    // Frames until `seconds` of game time have passed.
    bool advance(double seconds, std::string& error);
    // Frames until pred holds; error tells what did not happen. A request
    // that got no answer (the reconnection dialog is up) ends the wait at
    // once, since nothing in a script answers it.
    bool waitUntil(const std::function<bool()>& pred, const std::string& what, std::string& error);

    // A visible node by path: names joined by "/", each found depth-first
    // below the one before ("header_3/imgHeader"); the incoming scene is
    // searched before the running one.
    engine::Node* findNode(const std::string& path) const;
    // Input reaches the game: no fade, no touch lock, no waiting indicator.
    bool inputReady() const;

    bool tap(const std::string& path, std::string& error) { return tap(path, nullptr, error); }
    // With a point: that point of the node's own space; on a scroll view a
    // point of its inner container (the battle map), scrolled into view.
    bool tap(const std::string& path, const engine::Vec2* point, std::string& error);
    // Waits until a tutorial pointer has zoomed in on its target, then taps
    // the middle of the window it leaves open, so the pointer passes the
    // touch on to the target.
    bool tapPointer(std::string& error);
    // Waits for a visible text field by path; null (with error) when none
    // shows in time.
    engine::ui::TextField* waitForTextField(const std::string& path, std::string& error);
    // True when the node at path is a text field that hides what it holds
    // (the password): its text never goes into the trace or an error.
    bool hidesText(const std::string& path) const;
    void pressBack();
    void pressMenu();
    // The text a node shows (texts, fields, button titles); empty when none.
    std::string textOf(const std::string& path) const;

    bool ended() const;
    bool wallLimitPassed() const;
    bool gameLimitPassed() const;
    double wallLimitSeconds() const { return _wallLimit; }

private:
    bool reconnectionDialogShown() const;
    // What follows a tap: an error when nothing claimed it, else one frame.
    bool afterTap(const std::string& what, bool claimed, std::string& error);
    void pressKey(engine::KeyCode code);

    RkPlayTrace& _trace;
    double _wallLimit;
    double _gameLimit;
    // Wall-clock seconds the current step has waited for replies, and the
    // game time it started at.
    double _replyWaited = 0.0;
    double _gameStart = 0.0;
};
