/*
 * Keeps a list of running actions for each node and steps them once per tick. addAction() makes a
 * slot that retains the action, then starts it; tick() walks the nodes in the order they were
 * added, and dropSlot() stops and releases an action that is done or removed. Call-backs may add
 * or remove actions in the middle of a pass, so slots are only nulled there and compact() erases
 * them afterwards. The map owns the entries, while _order holds plain pointers to them.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

struct ActionManager::Slot {
    Action* action = nullptr;  // retained; null once dropped
    unsigned long long addedFrame = 0;
};

// Entries and slots are only ever nulled outside compact(), which runs at
// the end of a pass, so indices stay valid while call-backs add or stop
// actions.
struct ActionManager::Entry {
    Node* target = nullptr;
    bool paused = false;
    // Number of slots whose action is not null; at 0 the entry is skipped by tick() and erased by
    // compact().
    size_t live = 0;
    std::vector<Slot> slots;
};

ActionManager& ActionManager::getInstance() {
    // Never destroyed: nodes dying during static destruction still detach.
    static ActionManager* instance = new ActionManager();
    return *instance;
}

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    clear();
}

ActionManager::Entry* ActionManager::entryFor(const Node* target) const {
    auto it = _entries.find(target);
    return it == _entries.end() ? nullptr : it->second.get();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->target()) {
        log("runAction: the action is already running on a node; ignored");
        return;
    }
    Entry* entry = entryFor(target);
    if (!entry) {
        auto made = std::make_unique<Entry>();
        entry = made.get();
        entry->target = target;
        _entries.emplace(target, std::move(made));
        _order.push_back(entry);
    }
    // The flag belongs to the node, so this also pauses or resumes the actions added to it
    // earlier.
    entry->paused = paused;
    action->retain();
    // The slot exists before start() runs, so a removal made from inside start() can find it.
    entry->slots.push_back({action, _frame});
    ++entry->live;
    action->start(target);
}

// The slot is nulled and the count lowered before stop(), so a nested call that reaches this slot
// finds it empty and returns. The release comes last because it may free the action.
void ActionManager::dropSlot(Entry& entry, size_t index) {
    Action* action = entry.slots[index].action;
    if (!action) return;
    entry.slots[index].action = nullptr;
    --entry.live;
    if (!action->isStopped()) action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->target()) return;
    Entry* entry = entryFor(action->target());
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        // A child inside a composite has a target but no slot of its own, so nothing matches and
        // it is left alone.
        if (entry->slots[i].action == action) {
            dropSlot(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = entryFor(target);
    if (!entry) return;
    // The size is read again on each round, so an action added by some stop() on the way is
    // dropped too.
    for (size_t i = 0; i < entry->slots.size(); ++i) dropSlot(*entry, i);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = entryFor(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        const Action* a = entry->slots[i].action;
        if (a && a->tag() == tag) {
            dropSlot(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* entry = entryFor(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        const Action* a = entry->slots[i].action;
        if (a && a->tag() == tag) dropSlot(*entry, i);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = entryFor(target);
    if (!entry) return nullptr;
    for (const Slot& s : entry->slots) {
        if (s.action && s.action->tag() == tag) return s.action;
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = entryFor(target);
    return entry ? entry->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = entryFor(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = entryFor(target)) entry->paused = false;
}

void ActionManager::tick(float dt, unsigned long long frame) {
    _frame = frame;
    // Nodes first added during this pass lie beyond count and wait for the next tick. Entries are
    // reached through stable heap pointers, but slots may reallocate while an action steps, hence
    // the indexing instead of references.
    const size_t count = _order.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* entry = _order[i];
        // A node that died has no live slots, so its pointer is never touched.
        if (entry->paused || entry->live == 0) continue;
        Node* node = entry->target;
        node->retain();
        const size_t slots = entry->slots.size();
        for (size_t j = 0; j < slots && !entry->paused; ++j) {
            Action* action = entry->slots[j].action;
            if (!action || entry->slots[j].addedFrame == frame) continue;
            RefPtr<Action> keep(action);
            action->step(dt);
            // The step may have dropped this very slot, which would then be null; dropping is left
            // to whoever did it. The RefPtr above keeps the action valid for this test.
            if (entry->slots[j].action == action && action->isDone()) dropSlot(*entry, j);
        }
        node->releaseDeferred();
    }
    compact();
}

void ActionManager::compact() {
    // In place: this runs every frame.
    auto gone = std::remove_if(_order.begin(), _order.end(), [this](Entry* entry) {
        if (entry->live == 0) {
            // This destroys the Entry. Returning true puts its stale pointer in the tail that is
            // cut from _order below, so it is not read again.
            _entries.erase(entry->target);
            return true;
        }
        auto& s = entry->slots;
        s.erase(std::remove_if(s.begin(), s.end(), [](const Slot& x) { return !x.action; }),
                s.end());
        return false;
    });
    _order.erase(gone, _order.end());
}

// Paused actions are counted as well, and a composite counts as one whatever it contains.
size_t ActionManager::actionCount() const {
    size_t n = 0;
    for (const Entry* e : _order) n += e->live;
    return n;
}

void ActionManager::clear() {
    for (Entry* e : _order) {
        for (Slot& s : e->slots) {
            if (s.action) s.action->release();
        }
    }
    _order.clear();
    _entries.clear();
    _frame = 0;
}

}  // namespace engine
