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
    const std::vector<RkBattlePlayer*>& members = world->getPlayers();
    const auto isTarget = [this](const RkBattlePlayer* member) {
        return member->side == _targetSide;
    };
    const bool triggered = std::any_of(members.begin(), members.end(), [&](RkBattlePlayer* m) {
        return isTarget(m) && m->getPosition().distance(position()) < triggerRange;
    });
    if (!triggered) return;
    std::vector<RkBattlePlayer*> caught;
    for (RkBattlePlayer* member : members) {
        if (isTarget(member) && member->getPosition().distance(position()) < blastRadius) {
            caught.push_back(member);
        }
    }
    const bool goesOff = std::any_of(caught.begin(), caught.end(), [](RkBattlePlayer* m) {
        return !m->getBattleSoldier() || !m->getBattleSoldier()->hasSkill(kDeminingSkill);
    });
    if (!goesOff) return;
    engine::RefPtr<RkEffectsMines> keep(this);
    // The list was taken before any shot: a shot may make the world let a
    // member go.
    for (RkBattlePlayer* member : caught) member->getShot(this);
    end();
}
