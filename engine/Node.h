#pragma once

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"

namespace engine {

class Action;
class TouchTarget;

// A node of the scene graph. A parent owns its children (one reference
// each); children are kept sorted by local z, then by order of arrival.
// A z change only marks the parent; its children are sorted once, stably,
// when they are next read (a walk, a hit test, a lookup, an insertion), so a
// frame in which many siblings change z sorts them once.
// Only a running node (one inside the running scene tree) ticks its timers
// and actions; a node that is not running holds them until it enters.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // Every form ends in addChildInternal, and removal and lookup go through
    // virtual hooks too, so a node that keeps its children in an inner node
    // (a scroll view) redirects them also when it is reached as a Node*.
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, int tag);
    void addChild(Node* child, int localZ, const std::string& name);
    // Removing with cleanup stops the subtree's actions, timers and
    // listeners for good; without cleanup they are paused and resume when
    // the node is added again. The parent's reference goes to the release
    // pool, so a removed node lives until the end of the frame.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* parent() const { return _parent; }
    // The children as stored (for a scroll view: its inner container).
    const std::vector<Node*>& children() const {
        sortChildren();
        return _children;
    }
    size_t childCount() const { return _children.size(); }
    // Direct children only; the first match in child order.
    virtual Node* childByTag(int tag) const;
    virtual Node* childByName(const std::string& name) const;
    // Moves among the siblings (at their next read); the order of arrival
    // is kept.
    void setLocalZ(int z);
    int localZ() const { return _localZ; }
    // Draw order and touch priority ahead of tree order (higher is on top).
    void setGlobalZ(float z) { _globalZ = z; }
    float globalZ() const { return _globalZ; }
    // Order of arrival among siblings (set by addChild).
    unsigned long long arrival() const { return _arrival; }

    void setTag(int tag) { _tag = tag; }
    int tag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& name() const { return _name; }

    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    const Vec2& position() const { return _position; }
    float positionX() const { return _position.x; }
    float positionY() const { return _position.y; }
    // Normalised 0..1 of the content size.
    void setAnchorPoint(const Vec2& anchor) { _anchor = anchor; }
    const Vec2& anchorPoint() const { return _anchor; }
    Vec2 anchorPointInPoints() const {
        return {_anchor.x * _contentSize.width, _anchor.y * _contentSize.height};
    }
    // When set, the position places the node's bottom-left corner; the
    // anchor still pivots scale and rotation.
    void setIgnoreAnchorPointForPosition(bool ignore) { _ignoreAnchor = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchor; }
    virtual void setContentSize(const Size& size) { _contentSize = size; }
    const Size& contentSize() const { return _contentSize; }
    void setScale(float s) {
        _scaleX = s;
        _scaleY = s;
    }
    void setScale(float sx, float sy) {
        _scaleX = sx;
        _scaleY = sy;
    }
    void setScaleX(float s) { _scaleX = s; }
    void setScaleY(float s) { _scaleY = s; }
    // The x scale when both agree; callers that mirror read scaleX/scaleY.
    float scale() const { return _scaleX; }
    float scaleX() const { return _scaleX; }
    float scaleY() const { return _scaleY; }
    // Degrees, clockwise positive.
    void setRotation(float degrees);
    float rotation() const { return _rotation; }

    // Parent space <- node space.
    Affine2D nodeToParentTransform() const;
    // World (scene) space <- node space.
    Affine2D nodeToWorldTransform() const;
    Affine2D worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // The content rectangle mapped into the parent's space.
    Rect boundingBox() const;
    // The content rectangle mapped into world space.
    Rect worldBoundingBox() const;

    void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    // Visible itself and up the whole ancestor chain.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t opacity() const { return _opacity; }
    // Own opacity times the parent's displayed opacity when the parent
    // cascades its opacity to its children.
    uint8_t displayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& color() const { return _color; }
    Color3B displayedColor() const;
    void setCascadeColorEnabled(bool on) { _cascadeColor = on; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // A raw pointer slot, not owned.
    void setUserData(void* data) { _userData = data; }
    void* userData() const { return _userData; }
    // A retained object slot, released when replaced or when the node dies.
    void setUserObject(Ref* object);
    Ref* userObject() const { return _userObject; }

    // Overrides must call the base. Entering marks the node running and
    // resumes its timers and actions before its children enter; exiting
    // lets the children exit first, then pauses the node.
    virtual void onEnter();
    virtual void onExit();
    // Stops actions, timers and listeners of this node and its subtree.
    // Overrides must call the base.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // Per-frame hook, called once per frame after scheduleUpdate().
    virtual void update(float dt);

    // Widgets and other touch-aware nodes return themselves here so the
    // event dispatcher offers them touches in reverse draw order.
    virtual TouchTarget* touchTarget() { return nullptr; }

    // Starts the action at once (it captures its start values now) and
    // returns it; it takes its first step in the frame after this one.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // Member-function timers, keyed by the method: scheduling the same
    // method again replaces interval, repeat and delay (no duplicate).
    // `repeat` r gives r + 1 firings; an interval of one frame or less fires
    // once per frame with the elapsed time.
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0.f,
                  unsigned int repeat = Scheduler::kRepeatForever, float delay = 0.f) {
        T* self = static_cast<T*>(this);
        schedule([self, method](float dt) { (self->*method)(dt); }, memberKey(method), interval,
                 repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        schedule(method, 0.f, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unschedule(memberKey(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return isScheduled(memberKey(method));
    }
    // Callables, keyed by a name of the caller's choosing.
    void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0.f,
                  unsigned int repeat = Scheduler::kRepeatForever, float delay = 0.f);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    // Every timer and the update of this node.
    void unscheduleAllCallbacks();

protected:
    // The child passed the checks (not null, no parent, not an ancestor)
    // and carries the tag and name asked for; the base stores it here.
    virtual void addChildInternal(Node* child, int localZ);
    // Any non-null node; the base removes it when it is a child of this one.
    virtual void removeChildInternal(Node* child, bool cleanup);
    virtual void removeAllChildrenInternal(bool cleanup);

    // Called when a node's local transform inputs are non-finite, so that a
    // game fault shows in the log instead of as a vanished node.
    void warnIfNotFinite(const char* what) const;

private:
    template <class M>
    static std::string memberKey(M method) {
        // Member-function pointers have no order or hash; their bytes are a
        // stable identity. The leading byte keeps them apart from names.
        std::string key(1 + sizeof(M), '\x01');
        std::memcpy(&key[1], &method, sizeof(M));
        return key;
    }
    // Logs and refuses null, a node with a parent and an ancestor.
    bool acceptsChild(const Node* child) const;
    void insertChild(Node* child, int localZ);
    // Brings the children into (z, arrival) order after z changes.
    void sortChildren() const;
    void detachChild(Node* child, bool cleanup);
    void pauseOwnWork();
    void resumeOwnWork();

    Node* _parent = nullptr;
    // Sorted lazily: mutable so that reading the children can sort them.
    mutable std::vector<Node*> _children;
    mutable bool _childrenUnsorted = false;
    int _localZ = 0;
    float _globalZ = 0.f;
    unsigned long long _arrival = 0;
    int _tag = kInvalidTag;
    std::string _name;

    Vec2 _position;
    Vec2 _anchor;
    bool _ignoreAnchor = false;
    Size _contentSize;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    float _rotation = 0.f;

    bool _visible = true;
    uint8_t _opacity = 255;
    bool _cascadeOpacity = false;
    Color3B _color;
    bool _cascadeColor = false;

    void* _userData = nullptr;
    Ref* _userObject = nullptr;
    bool _running = false;
};

}  // namespace engine
