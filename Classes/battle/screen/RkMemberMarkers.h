#pragma once

#include <map>

#include "engine/Ref.h"

class RkBattlePlayer;
class RkEvent;

namespace engine {
class Node;
}

// The nodes the HUD keeps for members (mini-map markers, edge arrows). The
// world takes a member's node off when the member leaves; one whose member
// dies without that goes all the same, so no node outlives its member.
class RkMemberMarkers : public engine::Ref {
public:
    RkMemberMarkers() = default;
    ~RkMemberMarkers() override;
    RkMemberMarkers(const RkMemberMarkers&) = delete;
    RkMemberMarkers& operator=(const RkMemberMarkers&) = delete;

    bool has(RkBattlePlayer* member) const { return _entries.count(member) != 0; }
    // The member's node from now on; the caller has put it on its parent.
    void add(RkBattlePlayer* member, engine::Node* node);
    // Takes the member's node off its parent; nothing for a stranger.
    void remove(RkBattlePlayer* member);
    engine::Node* get(RkBattlePlayer* member) const;

    // Only drawn from: the order is the members' addresses.
    template <class Fn>
    void forEach(Fn fn) const {
        for (const auto& entry : _entries) fn(entry.first, entry.second.node);
    }

private:
    void onMemberDestroyed(engine::Ref* event);

    struct Entry {
        engine::Node* node = nullptr;
        RkEvent* destroyed = nullptr;
    };
    std::map<RkBattlePlayer*, Entry> _entries;
};
