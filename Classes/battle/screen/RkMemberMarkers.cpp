/*
 * Ties one HUD node to each battle member and listens to the member's destroy event while the
 * entry stands, so a member that dies takes the same path through remove as one taken off by hand.
 */
#include "Classes/battle/screen/RkMemberMarkers.h"

#include "Classes/battle/unit/RkBattlePlayer.h"

RkMemberMarkers::~RkMemberMarkers() {
    // Only the listeners go here, since members may outlive this object; the nodes stay on their
    // parents.
    for (auto& entry : _entries) entry.first->destroyEvent.removeEvent(entry.second.destroyed);
}

void RkMemberMarkers::add(RkBattlePlayer* member, engine::Node* node) {
    if (!member || !node || has(member)) return;
    RkEvent* destroyed = member->destroyEvent.addEvent(this, &RkMemberMarkers::onMemberDestroyed);
    _entries[member] = Entry{node, destroyed};
}

void RkMemberMarkers::remove(RkBattlePlayer* member) {
    auto found = _entries.find(member);
    if (found == _entries.end()) return;
    found->second.node->removeFromParent();
    member->destroyEvent.removeEvent(found->second.destroyed);
    _entries.erase(found);
}

engine::Node* RkMemberMarkers::get(RkBattlePlayer* member) const {
    auto found = _entries.find(member);
    return found == _entries.end() ? nullptr : found->second.node;
}

void RkMemberMarkers::onMemberDestroyed(engine::Ref* event) {
    remove(static_cast<RkBattlePlayer*>(event));
}
