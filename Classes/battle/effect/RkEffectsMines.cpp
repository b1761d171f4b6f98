/*
 * Lies on the map and checks every frame whether it should go off. Loading the layout sets the
 * picture and calls play, which fixes the target side and schedules onUpdate. Position, side and
 * both ranges must be set by then.
 */
#include "Classes/battle/effect/RkEffectsMines.h"

#include <algorithm>

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "engine/ui/ImageView.h"

RkEffectsMines* RkEffectsMines::create(const std::string& picture) {
    RkEffectsMines* mine = engine::createWithInit<RkEffectsMines>();
    if (mine) mine->_picture = picture;
    return mine;
}

RkEffectsMines::RkEffectsMines() {
    setJsonName("LayerWidgetEffect.csb");
    antiVehicle = true;
}

void RkEffectsMines::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    if (auto* image = findWidget<engine::ui::ImageView>("imgSprite")) image->loadTexture(_picture);
    play();
}

void RkEffectsMines::play() {
    RkEffectsBase::play();
    _targetSide = opposingSide(side);
    schedule(&RkEffectsMines::onUpdate);
}

void RkEffectsMines::onUpdate(float /*dt*/) {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (finished || !world) return;
    const auto isTarget = [this](const RkBattlePlayer* member) {
        return member->side == _targetSide;
    };
    // Asked every frame: the world answers from its index of who stands
    // where, in arrival order.
    std::vector<RkBattlePlayer*> near;
    world->getPlayersNear(position(), triggerRange, near);
    // The trigger range only wakes the mine; who is hit is decided by the blast radius below.
    if (std::none_of(near.begin(), near.end(), isTarget)) return;
    std::vector<RkBattlePlayer*> caught;
    world->getPlayersNear(position(), blastRadius, near);
    for (RkBattlePlayer* member : near) {
        if (isTarget(member)) caught.push_back(member);
    }
    // One member without the skill, or without a squad, sets it off for all caught. An empty list
    // does not: with trigger range 50 and blast radius 40, a lone member at 45 leaves the mine
    // waiting.
    const bool goesOff = std::any_of(caught.begin(), caught.end(), [](RkBattlePlayer* m) {
        return !m->getBattleSoldier() || !m->getBattleSoldier()->hasSkill(kDeminingSkill);
    });
    if (!goesOff) return;
    engine::RefPtr<RkEffectsMines> keep(this);
    // The list was taken before any shot: a shot may make the world let a
    // member go.
    for (RkBattlePlayer* member : caught) member->getShot(this);
    world->AddMapImage(1, position());
    end();
}
