/*
 * Keeps one node's place in the scene tree and the state that flows along it. World transforms,
 * displayed opacity and colour are worked out on demand by walking up the parents, while entering,
 * exiting and cleanup are passed down to the children. Timers, actions and listeners live in the
 * Scheduler, ActionManager and EventDispatcher singletons, keyed by the node; this code forwards
 * to them and pauses or resumes them as _running changes. Hooks can change the tree in the middle
 * of a walk, so the walks use a copied list and check each child's parent again.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"

namespace engine {

namespace {
// One counter for all parents, so no two insertions share a number; siblings may have gaps between
// theirs.
unsigned long long g_arrival = 0;

// Z decides first: (z 0, arrival 7) comes before (z 1, arrival 3). Arrival only breaks ties, so
// (0, 3) comes before (0, 7).
bool childBefore(const Node* a, const Node* b) {
    if (a->localZ() != b->localZ()) return a->localZ() < b->localZ();
    return a->arrival() < b->arrival();
}

// Children may add or remove siblings from their enter and exit hooks; a
// copy keeps the walk valid (removed nodes stay alive until the pool drains).
std::vector<Node*> snapshot(const std::vector<Node*>& v) {
    return v;
}
}  // namespace

Node* Node::create() {
    return createWithInit<Node>();
}

Node::Node() = default;

Node::~Node() {
    ActionManager::getInstance().removeAllActionsFromTarget(this);
    EventDispatcher::getInstance().removeListenersForNode(this);
    if (_userObject) _userObject->release();
    // Children go after the derived destructor bodies have run, in child
    // order, so a fault in that order stays visible to the address checker.
    sortChildren();
    // The list is emptied before the first release, so code run by a child's destructor never
    // meets a half-released list. The parent pointer is cleared because a child that others still
    // hold outlives this node.
    std::vector<Node*> children;
    children.swap(_children);
    for (Node* child : children) {
        child->_parent = nullptr;
        child->release();
    }
}

void Node::addChild(Node* child) {
    // The null test is needed here because the z is read before acceptsChild can refuse the child.
    addChild(child, child ? child->_localZ : 0);
}

void Node::addChild(Node* child, int localZ, int tag) {
    if (!acceptsChild(child)) return;
    // Written only after the checks, so a refused child keeps its old tag.
    child->_tag = tag;
    addChildInternal(child, localZ);
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    if (!acceptsChild(child)) return;
    child->_name = name;
    addChildInternal(child, localZ);
}

void Node::addChild(Node* child, int localZ) {
    if (acceptsChild(child)) addChildInternal(child, localZ);
}

bool Node::acceptsChild(const Node* child) const {
    if (!child) {
        log("addChild: null child ignored (parent '%s')", _name.c_str());
        return false;
    }
    if (child->_parent) {
        log("addChild: node '%s' already has a parent; ignored", child->_name.c_str());
        return false;
    }
    // The walk starts at this node, so adding a node to itself is refused too. A cycle would make
    // the upward walks, such as nodeToWorldTransform, run forever.
    for (const Node* p = this; p; p = p->_parent) {
        if (p == child) {
            log("addChild: node '%s' cannot be added below itself; ignored", child->_name.c_str());
            return false;
        }
    }
    return true;
}

void Node::addChildInternal(Node* child, int localZ) {
    // This is the parent's reference, given back by detachChild or the destructor. onEnter comes
    // last so that the hook finds the child linked and in its place; under a parent that is not
    // running, the child enters later with the parent.
    child->retain();
    child->_parent = this;
    insertChild(child, localZ);
    if (_running) child->onEnter();
}

void Node::insertChild(Node* child, int localZ) {
    // The binary search needs a sorted list, so pending z changes are settled first. The child's
    // own z and arrival must also be set before the search, which compares them. With siblings at
    // z 0, 0, 1, a new child of z 0 lands at index 2.
    sortChildren();
    child->_localZ = localZ;
    child->_arrival = ++g_arrival;
    // Arrival grows, so the new child goes after every sibling of equal z.
    auto at = std::upper_bound(_children.begin(), _children.end(), child, childBefore);
    _children.insert(at, child);
}

void Node::setLocalZ(int z) {
    // Without a parent there is no order to disturb; addChild without a z picks this value up
    // later.
    if (!_parent) {
        _localZ = z;
        return;
    }
    if (z == _localZ) return;
    _localZ = z;
    _parent->_childrenUnsorted = true;
}

void Node::sortChildren() const {
    if (!_childrenUnsorted) return;
    _childrenUnsorted = false;
    // Arrivals are unique, so (z, arrival) is a total order: the result is
    // the one that re-inserting each changed child would give.
    std::stable_sort(_children.begin(), _children.end(), childBefore);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The hooks run while the child is still linked, so they can reach its parent. The position is
    // looked up only afterwards, since an iterator taken earlier would be invalid once a hook adds
    // or removes siblings.
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    auto it = std::find(_children.begin(), _children.end(), child);
    // The exit hook may already have taken the child away.
    if (it == _children.end()) return;
    _children.erase(it);
    child->_parent = nullptr;
    child->releaseDeferred();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child) removeChildInternal(child, cleanup);
}

void Node::removeChildInternal(Node* child, bool cleanup) {
    if (child->_parent == this) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Only the first match is removed. A missing tag is logged, while removeChildByName passes
    // over a missing name silently.
    if (Node* child = childByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        log("removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = childByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    removeAllChildrenInternal(cleanup);
}

void Node::removeAllChildrenInternal(bool cleanup) {
    // The parent check skips a child that an earlier child's hook has already removed or moved.
    // Children added by a hook during the walk are not in the copy and stay.
    for (Node* child : snapshot(children())) {
        if (child->_parent == this) detachChild(child, cleanup);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

Node* Node::childByTag(int tag) const {
    for (Node* child : children()) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::childByName(const std::string& name) const {
    for (Node* child : children()) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

void Node::setPosition(const Vec2& p) {
    // A non-finite value is stored all the same; the check only logs it.
    _position = p;
    if (!p.isFinite()) warnIfNotFinite("position");
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    if (!std::isfinite(degrees)) warnIfNotFinite("rotation");
}

void Node::warnIfNotFinite(const char* what) const {
    log("node '%s': non-finite %s", _name.c_str(), what);
}

Affine2D Node::nodeToParentTransform() const {
    // T(position [+ anchor when ignored]) * R(clockwise) * S * T(-anchor)
    Affine2D m = _rotation != 0.f ? Affine2D::rotationClockwise(_rotation) : Affine2D::identity();
    // Scaling the columns of the rotation applies the scale before the rotation.
    m.a *= _scaleX;
    m.b *= _scaleX;
    m.c *= _scaleY;
    m.d *= _scaleY;
    const Vec2 ap = anchorPointInPoints();
    const Vec2 base = _ignoreAnchor ? _position + ap : _position;
    // The translation is chosen so that the anchor lands on base. Size 100x50, anchor (0.5, 0.5),
    // position (200, 100) and scale 2 give ap (50, 25) and a translation of (100, 50), which takes
    // the anchor to (200, 100). With _ignoreAnchor and no scale or rotation the two anchor terms
    // cancel, leaving the position itself.
    m.tx = base.x - (m.a * ap.x + m.c * ap.y);
    m.ty = base.y - (m.b * ap.x + m.d * ap.y);
    return m;
}

Affine2D Node::nodeToWorldTransform() const {
    Affine2D m = nodeToParentTransform();
    // Each parent multiplies on the left, so a point passes through the nearest parent first and
    // the root last. Nothing is cached: every call walks the whole chain.
    for (const Node* p = _parent; p; p = p->_parent) m = p->nodeToParentTransform() * m;
    return m;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return worldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(Vec2(), _contentSize));
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect(Rect(Vec2(), _contentSize));
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->_parent) {
        if (!n->_visible) return false;
    }
    return true;
}

uint8_t Node::displayedOpacity() const {
    // The flag is read on the parent, and the recursion ends at the first parent that does not
    // cascade. Division rounds down: 128 under a displayed 128 gives 16384 / 255 = 64, and 255
    // leaves the other factor unchanged.
    if (!_parent || !_parent->_cascadeOpacity) return _opacity;
    return static_cast<uint8_t>(static_cast<unsigned>(_opacity) * _parent->displayedOpacity() /
                                255u);
}

Color3B Node::displayedColor() const {
    if (!_parent || !_parent->_cascadeColor) return _color;
    const Color3B p = _parent->displayedColor();
    auto mix = [](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(static_cast<unsigned>(a) * b / 255u);
    };
    return {mix(_color.r, p.r), mix(_color.g, p.g), mix(_color.b, p.b)};
}

void Node::setUserObject(Ref* object) {
    if (object == _userObject) return;
    // Retaining before releasing keeps the new object alive even if the old one held its only
    // other reference. The slot is switched before the release, so a destructor run by it sees the
    // new object.
    if (object) object->retain();
    Ref* old = _userObject;
    _userObject = object;
    if (old) old->release();
}

void Node::onEnter() {
    // Set before the walk, so a child added by a hook meanwhile is entered at once by
    // addChildInternal; the _running test below keeps any child from entering twice.
    _running = true;
    resumeOwnWork();
    for (Node* child : snapshot(children())) {
        if (child->_parent == this && !child->_running) child->onEnter();
    }
}

void Node::onExit() {
    for (Node* child : snapshot(children())) {
        if (child->_parent == this && child->_running) child->onExit();
    }
    pauseOwnWork();
    // Cleared last, so the exit hooks of the children still find this node running.
    _running = false;
}

// Drops the work of the subtree but leaves _running and the tree links as they are; detachChild
// calls it after onExit.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    EventDispatcher::getInstance().removeListenersForNode(this);
    for (Node* child : snapshot(children())) {
        if (child->_parent == this) child->cleanup();
    }
}

void Node::update(float) {}

void Node::pauseOwnWork() {
    Scheduler::getInstance().pauseTarget(this);
    ActionManager::getInstance().pauseTarget(this);
}

void Node::resumeOwnWork() {
    Scheduler::getInstance().resumeTarget(this);
    ActionManager::getInstance().resumeTarget(this);
}

Action* Node::runAction(Action* action) {
    if (!action) {
        log("runAction: null action ignored (node '%s')", _name.c_str());
        return nullptr;
    }
    // The last argument is true while the node is not running, so the action waits for
    // resumeOwnWork in onEnter.
    ActionManager::getInstance().addAction(action, this, !_running);
    return action;
}

void Node::stopAction(Action* action) {
    // An action that runs on another node is left alone.
    if (action && action->target() == this) ActionManager::getInstance().removeAction(action);
}

void Node::stopAllActions() {
    ActionManager::getInstance().removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag) {
    ActionManager::getInstance().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    ActionManager::getInstance().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return ActionManager::getInstance().getActionByTag(tag, this);
}

size_t Node::numberOfRunningActions() const {
    return ActionManager::getInstance().numberOfRunningActionsInTarget(this);
}

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval,
                    unsigned int repeat, float delay) {
    Scheduler::Options o;
    o.interval = interval;
    o.repeat = repeat;
    o.delay = delay;
    o.paused = !_running;
    // Member-function timers capture a bare pointer to this node, which must stay alive as long as
    // they can fire.
    o.retainTarget = true;
    Scheduler::getInstance().schedule(this, key, std::move(fn), o);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    schedule(std::move(fn), key, 0.f, 0, delay);
}

void Node::unschedule(const std::string& key) {
    Scheduler::getInstance().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Scheduler::getInstance().isScheduled(this, key);
}

void Node::scheduleUpdate(int priority) {
    Scheduler::getInstance().scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, !_running, true);
}

void Node::unscheduleUpdate() {
    Scheduler::getInstance().unscheduleUpdate(this);
}

bool Node::isUpdateScheduled() const {
    return Scheduler::getInstance().isUpdateScheduled(this);
}

void Node::unscheduleAllCallbacks() {
    Scheduler::getInstance().unscheduleAllForTarget(this);
}

}  // namespace engine
