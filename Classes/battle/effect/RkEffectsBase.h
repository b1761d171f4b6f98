#pragma once

#include <memory>
#include <vector>

#include "Classes/framework/RkUILayout.h"
#include "engine/Geometry.h"

class RkBattlePlayer;
class RkBattleSoldier;
class RkBufferBase;
class RkSkillLevelTemplate;

// The base of everything a unit fires or a skill leaves on the map. It
// registers with the battle once, when it first plays, and leaves the
// battle when it ends. The shooter is held weakly: its destroy event drops
// it, and the effect keeps working without one.
class RkEffectsBase : public RkUILayout {
public:
    ~RkEffectsBase() override;

    // Registers the effect with the battle, once however often it plays.
    virtual void play();
    // Marks the effect finished, plays its explosion and takes it out of
    // the battle; once.
    virtual void end();
    // trunc(attack x harm factor).
    virtual int getHarm() const;
    // Most effects start once loaded.
    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    // A member of another side strictly inside the blast radius that this
    // effect has not hit yet.
    bool canexplode(RkBattlePlayer* member) const;
    // The world calls it for each member the effect hits.
    void onHit(RkBattlePlayer* member);
    bool hasHit(const RkBattlePlayer* member) const;
    // The battle's hit rule: the first of the candidates, in their order,
    // that canexplode is hit and shot, and the effect loses a penetration
    // and squares its damage factor. False when none could be hit.
    bool hitFirst(const std::vector<RkBattlePlayer*>& candidates);
    // The explosion of `explosionKind` where the effect stands; none for 0.
    void playExplode();
    // Enemy squads near the impact take the effect's suppression.
    void onSuppress();
    bool isRegistered() const { return _registered; }

    RkBattlePlayer* getOwner() const { return _owner; }
    void setOwner(RkBattlePlayer* owner);

    // The shooter's side (10 own, 20 enemy); its targets are the others.
    int side = 0;
    bool antiVehicle = false;
    bool finished = false;
    // The harm a hit does before defence.
    int attack = 0;
    float harmFactor = 1.f;
    float damageFactor = 1.f;
    int explosionKind = 0;
    float suppress = 0.f;
    int suppressTime = 0;
    int spread = 0;
    float blastRadius = 0.f;
    int penetration = 1;
    engine::Vec2 startPoint;
    engine::Vec2 targetPoint;
    // The row of the skill that made it; not owned, null for shots.
    RkSkillLevelTemplate* skillRow = nullptr;

protected:
    void onOwnerDestroyed(engine::Ref* sender);
    // Skill carriers: registers, then hands the buffer to the squad (a
    // buffer of a type the squad holds renews that one).
    void carryBuffer(RkBattleSoldier* squad, std::unique_ptr<RkBufferBase> buffer);
    // A timed buffer of `type` that ends the skill row's "duration" from now.
    std::unique_ptr<RkBufferBase> timedBuffer(int type) const;
    // Registers without starting anything.
    void registerEffect();

private:
    RkBattlePlayer* _owner = nullptr;
    // Members hit so far: a penetrating shot hits each one once. Compared
    // only, never followed.
    std::vector<const RkBattlePlayer*> _hit;
    bool _registered = false;
};
