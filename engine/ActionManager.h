#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once per frame, after the timers.
// - An action run during frame N takes its first step in frame N + 1.
// - Actions of a paused node (one that is not running) are held.
// - While an action steps, it and its node are retained; the node's
//   reference is then handed to the release pool, so a node that removes
//   itself from a call-back lives until the end of the frame.
// - An action may be stopped or replaced from its own call-back: stopped
//   actions are dropped after the pass, and their composite parents stop
//   stepping their children at once.
class ActionManager {
public:
    static ActionManager& getInstance();
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the node; the manager retains it.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Called by the director when frame `frame` starts, so that work added in
    // any phase of that frame (queued work, the fade's end) waits for the next.
    void beginFrame(unsigned long long frame) { _frame = frame; }
    void tick(float dt, unsigned long long frame);

    // All live actions (tests, settle).
    size_t actionCount() const;
    // Drops everything without stopping (test reset).
    void clear();

private:
    struct Slot;
    struct Entry;
    Entry* entryFor(const Node* target) const;
    void dropSlot(Entry& entry, size_t index);
    void compact();

    std::unordered_map<const Node*, std::unique_ptr<Entry>> _entries;
    std::vector<Entry*> _order;
    unsigned long long _frame = 0;
};

}  // namespace engine
