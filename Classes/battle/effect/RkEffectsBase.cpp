/*
 * Carries an effect from its first play to its end: it registers with the world, hits members,
 * suppresses squads and leaves with an explosion. Subclasses decide when hits are tested, while
 * hitFirst() applies one hit and uses up penetration. The _registered and finished flags keep
 * entry and exit to one time each, and the owner pointer is cleared by the owner's destroy event.
 */
#include "Classes/battle/effect/RkEffectsBase.h"

#include <algorithm>
#include <string>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/effect/RkEffectsExplode.h"
#include "Classes/battle/sprite/RkBattleActionBase.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkMeritData.h"
#include "Classes/data/RkSkillData.h"
#include "engine/ui/ScrollView.h"

namespace {
constexpr int kSuppressionBuffer = 23;
constexpr int kRandomScaleExplosion = 1;
}  // namespace

RkEffectsBase::~RkEffectsBase() {
    // Going through setOwner() also unsubscribes, so the owner's event does not keep a pointer to
    // a deleted effect.
    setOwner(nullptr);
}

void RkEffectsBase::setOwner(RkBattlePlayer* owner) {
    if (_owner) _owner->destroyEvent.releaseEvent(this);
    _owner = owner;
    if (_owner) _owner->destroyEvent.addEvent(this, &RkEffectsBase::onOwnerDestroyed);
}

void RkEffectsBase::onOwnerDestroyed(engine::Ref* /*sender*/) {
    _owner = nullptr;
}

void RkEffectsBase::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    play();
}

void RkEffectsBase::registerEffect() {
    if (_registered) return;
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!world) return;
    // Set before the world is called, so a nested play() cannot register twice. Without a world
    // the flag stays false and a later play() tries again.
    _registered = true;
    world->onPlayEffect(this);
}

void RkEffectsBase::play() {
    registerEffect();
}

void RkEffectsBase::end() {
    if (finished) return;
    // Set before the explosion and the world's callback, so an end() called from either returns at
    // once.
    finished = true;
    // The world may let the effect go while it is taken off the map.
    engine::RefPtr<RkEffectsBase> keep(this);
    playExplode();
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (world && _registered) world->onPlayEffectEnd(this);
}

int RkEffectsBase::getHarm() const {
    // The product is formed in double, because a float would lose digits of a large attack. An
    // attack of 25 with a factor of 0.5 gives 12.5, so 12.
    return RkUtility::clampToInt(static_cast<double>(attack) * harmFactor);
}

bool RkEffectsBase::canexplode(RkBattlePlayer* member) const {
    if (!member || member->side == side || hasHit(member)) return false;
    // With the default radius of 0 nobody can be hit; a subclass or the maker has to set one.
    return member->getPosition().distance(position()) < blastRadius;
}

void RkEffectsBase::onHit(RkBattlePlayer* member) {
    if (!hasHit(member)) _hit.push_back(member);
}

bool RkEffectsBase::hasHit(const RkBattlePlayer* member) const {
    return std::find(_hit.begin(), _hit.end(), member) != _hit.end();
}

bool RkEffectsBase::hitFirst(const std::vector<RkBattlePlayer*>& candidates) {
    for (RkBattlePlayer* member : candidates) {
        if (!canexplode(member)) continue;
        // The hit is recorded before getShot() runs, so the member already counts as hit during
        // its own reaction. One call hits one member at most: a penetration of 2 takes two
        // successful calls to use up.
        onHit(member);
        member->getShot(this);
        penetration -= 1;
        damageFactor *= damageFactor;
        return true;
    }
    return false;
}

void RkEffectsBase::playExplode() {
    if (explosionKind <= 0) return;
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!world) return;
    RkEffectsExplode* explosion =
        RkEffectsExplode::create("LayerEffectExplode" + std::to_string(explosionKind) + ".csb");
    if (!explosion) return;
    explosion->setPosition(position());
    if (explosionKind == kRandomScaleExplosion) {
        // The drawn number is divided by 10, so 15 gives a scale of 1.5.
        explosion->setScale(static_cast<float>(RkUtility::random(10, 20)) / 10.f);
    }
    explosion->loadJsonWithUI();
}

void RkEffectsBase::onSuppress() {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    RkMeritData* merit = RkMeritData::getRkMeritData();
    if (!world || !merit || suppress <= 0.f) return;
    const float reach = static_cast<float>(merit->suppressRange.get());
    // Copied: a squad's posture change may reach the world's lists.
    const std::vector<RkBattleSoldier*> squads = world->getSoldiers();
    for (RkBattleSoldier* squad : squads) {
        if (squad->side == side) continue;
        const auto& members = squad->getPlayers();
        // One member within reach is enough for the whole squad to take the suppression.
        const bool near = std::any_of(members.begin(), members.end(), [&](RkBattlePlayer* m) {
            return m->getPosition().distance(position()) < reach;
        });
        if (!near) continue;
        auto buffer = std::make_unique<RkBufferBase>(kSuppressionBuffer);
        buffer->suppress = suppress;
        buffer->setSeconds(suppressTime);
        squad->getBuffers().addBuffer(std::move(buffer));
        squad->resetSuppress();
        // The level is read after the new buffer is in and resetSuppress() has run, so this hit
        // counts towards the posture.
        const int posture = squad->getSuppressLevel() > 1 ? kPostureLying : kPostureCrouching;
        // Copied so that the loop does not depend on the squad's own list while shifted() runs.
        const std::vector<RkBattlePlayer*> copy = members;
        for (RkBattlePlayer* member : copy) {
            if (member->getBattleAction()) member->getBattleAction()->shifted(posture);
        }
    }
}

void RkEffectsBase::carryBuffer(RkBattleSoldier* squad, std::unique_ptr<RkBufferBase> buffer) {
    registerEffect();
    // Without a squad the buffer is destroyed on return, but the effect is still registered.
    if (squad) squad->getBuffers().addBuffer(std::move(buffer));
}

std::unique_ptr<RkBufferBase> RkEffectsBase::timedBuffer(int type) const {
    auto buffer = std::make_unique<RkBufferBase>(type);
    // An effect without a skill row gets a buffer of 0 seconds.
    buffer->setSeconds(skillRow ? skillRow->duration.get() : 0);
    return buffer;
}
