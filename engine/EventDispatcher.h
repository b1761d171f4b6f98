#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Touch.h"

namespace engine {

class Node;

// A one-touch listener bound to a node (scene-graph priority: it takes the
// node's place in draw order, beside the widgets). `onBegan` returning true
// claims the touch; the claimer then gets moved, ended or cancelled.
class TouchListener : public Ref {
public:
    static TouchListener* create();
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }
    Node* node() const { return _node; }

private:
    friend class EventDispatcher;
    TouchListener() = default;
    bool _swallow = false;
    Node* _node = nullptr;
};

enum class KeyCode : int {
    None = 0,
    Back = 6,  // also the desktop's escape key
    Menu = 15,
    Enter = 35,
    Space = 59,
};

// Key events for a node; delivered only while that node is running.
class KeyListener : public Ref {
public:
    static KeyListener* create();
    std::function<void(KeyCode)> onPressed;
    std::function<void(KeyCode)> onReleased;
    Node* node() const { return _node; }

private:
    friend class EventDispatcher;
    KeyListener() = default;
    Node* _node = nullptr;
};

// Routes touches and keys. One enable switch gates every listener and
// target: while it is off, events are dropped (nothing is queued and no
// cancel is made up). The injection calls below go through exactly the
// path a platform event takes.
//
// Touches: one at a time. A new touch is offered top-most first to the
// touch targets and touch listeners of the running scene (and, during a
// fade, of the incoming scene, which is on top); see TouchTarget. Window
// points are converted to world coordinates through the design-resolution
// policy (identity when the frame equals the design size).
class EventDispatcher {
public:
    static EventDispatcher& getInstance();
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // The dispatcher retains the listener until it is removed or its node
    // is cleaned up or destroyed.
    void addTouchListener(TouchListener* listener, Node* node);
    void addKeyListener(KeyListener* listener, Node* node);
    void removeTouchListener(TouchListener* listener);
    void removeKeyListener(KeyListener* listener);
    void removeListenersForNode(const Node* node);
    size_t touchListenerCount() const { return _touchListeners.size(); }
    size_t keyListenerCount() const { return _keyListeners.size(); }

    // Injection (window coordinates, origin bottom-left). Began returns
    // whether anything claimed the touch; the others whether the event was
    // delivered to a claimer.
    bool touchBegan(float x, float y);
    bool touchMoved(float x, float y);
    bool touchEnded(float x, float y);
    bool touchCancelled(float x, float y);
    // Returns whether any listener received the key.
    bool key(KeyCode code, bool pressed);

    // Whether a touch is claimed and not yet ended.
    bool isTouchActive() const { return !_claimers.empty(); }

    // Forgets listeners and the current touch; re-enables (test reset).
    void clear();

private:
    struct Claimer {
        Node* node;               // retained
        TouchTarget* target;      // or null for a listener
        TouchListener* listener;  // retained, or null for a target
    };
    struct Candidate {
        Node* node;
        TouchTarget* target;
        TouchListener* listener;
        float globalZ;
    };
    using ListenerIndex = std::unordered_map<const Node*, std::vector<TouchListener*>>;
    void collect(Node* node, const ListenerIndex& listeners, std::vector<Candidate>& out) const;
    bool deliver(TouchPhase phase, const Vec2& world);
    bool offer(const Candidate& c);
    void releaseClaimers();
    template <class L>
    static void addTo(std::vector<L*>& list, L* listener, Node* node, const char* caller);
    template <class L, class Pred>
    static void removeWhere(std::vector<L*>& list, Pred pred);

    bool _enabled = true;
    std::vector<TouchListener*> _touchListeners;
    std::vector<KeyListener*> _keyListeners;
    std::vector<Claimer> _claimers;
    Touch _touch;
};

}  // namespace engine
