/*
 * Binds listeners to nodes and routes touches and keys to them. touchBegan() collects candidates
 * from the shown scenes in draw order and offers the touch from the topmost down; those that claim
 * it are kept in _claimers, and deliver() sends the later phases only to them until the touch ends
 * or is cancelled. Keys have no claiming and go to each listener whose node is running. Call-backs
 * may remove nodes and listeners, so dispatch works on copies and gives its references back
 * through the pool.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

// The pool owns the new listener, so it must be added to a node or retained before the next drain
// to live on.
TouchListener* TouchListener::create() {
    return autoreleased(new TouchListener());
}

KeyListener* KeyListener::create() {
    return autoreleased(new KeyListener());
}

EventDispatcher& EventDispatcher::getInstance() {
    // Never destroyed: nodes dying during static destruction still detach.
    static EventDispatcher* instance = new EventDispatcher();
    return *instance;
}

// A listener serves one node at a time; the list holds a reference.
template <class L>
void EventDispatcher::addTo(std::vector<L*>& list, L* listener, Node* node, const char* caller) {
    if (!listener || !node) {
        log("%s: missing listener or node; ignored", caller);
        return;
    }
    // The node pointer doubles as the bound flag. removeWhere() sets it back to null, after which
    // the listener can be added again.
    if (listener->_node) {
        log("%s: the listener is already bound to a node; ignored", caller);
        return;
    }
    listener->retain();
    // The node is not retained, so its listeners have to be removed before it is destroyed.
    listener->_node = node;
    list.push_back(listener);
}

void EventDispatcher::addTouchListener(TouchListener* listener, Node* node) {
    addTo(_touchListeners, listener, node, "addTouchListener");
}

void EventDispatcher::addKeyListener(KeyListener* listener, Node* node) {
    addTo(_keyListeners, listener, node, "addKeyListener");
}

// Removal may happen from inside the listener's own call-back, which holds
// a reference of its own; the list's reference goes to the pool.
template <class L, class Pred>
void EventDispatcher::removeWhere(std::vector<L*>& list, Pred pred) {
    std::vector<L*> gone;
    // A partition keeps the removed pointers intact at the back, where std::remove_if would leave
    // unspecified values; they are still needed for the release. The remaining listeners keep
    // their order.
    auto keep = std::stable_partition(list.begin(), list.end(), [&](L* l) { return !pred(l); });
    gone.assign(keep, list.end());
    list.erase(keep, list.end());
    for (L* l : gone) {
        // The null node tells a dispatch already in progress that this listener is gone; offer(),
        // deliver() and key() check for it.
        l->_node = nullptr;
        l->releaseDeferred();
    }
}

void EventDispatcher::removeTouchListener(TouchListener* listener) {
    removeWhere(_touchListeners, [listener](TouchListener* l) { return l == listener; });
}

void EventDispatcher::removeKeyListener(KeyListener* listener) {
    removeWhere(_keyListeners, [listener](KeyListener* l) { return l == listener; });
}

void EventDispatcher::removeListenersForNode(const Node* node) {
    if (_touchListeners.empty() && _keyListeners.empty()) return;
    removeWhere(_touchListeners, [node](TouchListener* l) { return l->_node == node; });
    removeWhere(_keyListeners, [node](KeyListener* l) { return l->_node == node; });
}

void EventDispatcher::collect(Node* node, const ListenerIndex& listeners,
                              std::vector<Candidate>& out) const {
    // Hidden subtrees take no touches; draw order is children below zero,
    // the node, then the other children.
    if (!node->isVisible()) return;
    const auto& children = node->children();
    size_t i = 0;
    // Stops at the first child that is not below zero, so it relies on the children being sorted
    // by local z. With z of -2, -1, 0 and 3, the first two come before the node and the others
    // after it.
    for (; i < children.size() && children[i]->localZ() < 0; ++i) {
        collect(children[i], listeners, out);
    }
    // The target goes in before the node's listeners. As offers run backwards, the listeners are
    // asked first, the one added last leading.
    if (TouchTarget* target = node->touchTarget()) {
        out.push_back({node, target, nullptr, node->globalZ()});
    }
    if (!listeners.empty()) {
        auto it = listeners.find(node);
        if (it != listeners.end()) {
            for (TouchListener* l : it->second) {
                out.push_back({node, nullptr, l, node->globalZ()});
            }
        }
    }
    for (; i < children.size(); ++i) collect(children[i], listeners, out);
}

// Returns true only if the touch was claimed and is swallowed, which ends the offering. A claim
// without swallowing is stored, but the candidates below are still asked.
bool EventDispatcher::offer(const Candidate& c) {
    // Earlier call-backs may have removed this node or listener.
    if (!c.node->isRunning()) return false;
    // Comparing with the candidate's node also catches a listener that was removed and then bound
    // to another node.
    if (c.listener && (c.listener->_node != c.node || !c.listener->onBegan)) return false;
    if (c.target && !c.target->hitTest(_touch.location)) return false;
    c.node->retain();
    if (c.listener) c.listener->retain();
    const bool claimed = c.target ? c.target->onTouchBegan(_touch) : c.listener->onBegan(_touch);
    if (claimed) {
        // The references taken above now belong to _claimers and are given back by
        // releaseClaimers().
        _claimers.push_back({c.node, c.target, c.listener});
        return c.target ? c.target->swallowsTouches() : c.listener->isSwallowTouches();
    }
    c.node->releaseDeferred();
    if (c.listener) c.listener->releaseDeferred();
    return false;
}

bool EventDispatcher::touchBegan(float x, float y) {
    if (!_enabled) return false;
    // A new touch drops the claimers of an earlier one that never ended; they get no cancel call.
    releaseClaimers();
    const Vec2 world = Director::getInstance().windowToWorld(Vec2(x, y));
    _touch = Touch{world, world, world};

    ListenerIndex index;
    // Grouping by node once lets collect() look listeners up instead of scanning the whole list at
    // each node.
    for (TouchListener* l : _touchListeners) index[l->_node].push_back(l);
    std::vector<Candidate> candidates;
    Director& director = Director::getInstance();
    // During a fade the incoming scene is drawn above the outgoing one.
    if (Scene* running = director.runningScene()) collect(running, index, candidates);
    if (Scene* incoming = director.incomingScene()) collect(incoming, index, candidates);
    // Global z outranks tree order, and the stable sort keeps draw order among equals. Nodes drawn
    // as A, B, C with global z 1, 0, 0 sort to B, C, A and are offered the touch as A, C, B.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.globalZ < b.globalZ; });

    // Listeners stay alive for the whole offer even if one removes another.
    std::vector<RefPtr<TouchListener>> keep;
    for (const Candidate& c : candidates) {
        if (c.listener) keep.emplace_back(c.listener);
    }
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (offer(*it)) break;
    }
    return !_claimers.empty();
}

bool EventDispatcher::deliver(TouchPhase phase, const Vec2& world) {
    if (!_enabled || _claimers.empty()) return false;
    _touch.previousLocation = _touch.location;
    _touch.location = world;
    // A call-back may begin a new touch or clear the dispatcher, which empties _claimers. The
    // copied pointers stay valid because those references are only dropped when the pool drains.
    const std::vector<Claimer> claimers = _claimers;
    bool delivered = false;
    for (const Claimer& c : claimers) {
        if (!c.node->isRunning()) continue;
        if (c.target) {
            delivered = true;
            switch (phase) {
                case TouchPhase::Moved:
                    c.target->onTouchMoved(_touch);
                    break;
                case TouchPhase::Ended:
                    c.target->onTouchEnded(_touch);
                    break;
                case TouchPhase::Cancelled:
                    c.target->onTouchCancelled(_touch);
                    break;
                case TouchPhase::Began:
                    break;
            }
            continue;
        }
        // The listener was removed or bound elsewhere after it claimed the touch.
        if (c.listener->_node != c.node) continue;
        const std::function<void(const Touch&)>* fn = nullptr;
        switch (phase) {
            case TouchPhase::Moved:
                fn = &c.listener->onMoved;
                break;
            case TouchPhase::Ended:
                fn = &c.listener->onEnded;
                break;
            case TouchPhase::Cancelled:
                fn = &c.listener->onCancelled;
                break;
            case TouchPhase::Began:
                break;
        }
        // A claimer counts as reached even if it has no call-back for this phase.
        delivered = true;
        if (fn && *fn) (*fn)(_touch);
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) releaseClaimers();
    return delivered;
}

bool EventDispatcher::touchMoved(float x, float y) {
    return deliver(TouchPhase::Moved, Director::getInstance().windowToWorld(Vec2(x, y)));
}

bool EventDispatcher::touchEnded(float x, float y) {
    return deliver(TouchPhase::Ended, Director::getInstance().windowToWorld(Vec2(x, y)));
}

bool EventDispatcher::touchCancelled(float x, float y) {
    return deliver(TouchPhase::Cancelled, Director::getInstance().windowToWorld(Vec2(x, y)));
}

void EventDispatcher::releaseClaimers() {
    std::vector<Claimer> claimers;
    // The member is emptied before any reference is given back, so the same claim cannot be
    // released twice.
    claimers.swap(_claimers);
    for (const Claimer& c : claimers) {
        c.node->releaseDeferred();
        if (c.listener) c.listener->releaseDeferred();
    }
}

bool EventDispatcher::key(KeyCode code, bool pressed) {
    if (!_enabled) return false;
    // Holding a reference to each listener lets call-backs add or remove listeners freely; one
    // added now waits for the next key event.
    std::vector<RefPtr<KeyListener>> listeners;
    for (KeyListener* l : _keyListeners) listeners.emplace_back(l);
    bool delivered = false;
    for (const auto& l : listeners) {
        Node* node = l->_node;
        // Removed meanwhile, or bound to a node that is not in a running tree.
        if (!node || !node->isRunning()) continue;
        const auto& fn = pressed ? l->onPressed : l->onReleased;
        delivered = true;
        if (!fn) continue;
        // The call-back may remove its own node, which has to outlive the call.
        node->retain();
        fn(code);
        node->releaseDeferred();
    }
    return delivered;
}

void EventDispatcher::clear() {
    releaseClaimers();
    removeWhere(_touchListeners, [](TouchListener*) { return true; });
    removeWhere(_keyListeners, [](KeyListener*) { return true; });
    // A reset in mid-fade drops the transition that would have enabled input again, so it is done
    // here.
    _enabled = true;
}

}  // namespace engine
