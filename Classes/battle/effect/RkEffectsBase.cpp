#include "Classes/battle/effect/RkEffectsBase.h"

#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/unit/RkBattlePlayer.h"

RkEffectsBase::~RkEffectsBase() {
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

void RkEffectsBase::play() {
    if (_registered) return;
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!world) return;
    _registered = true;
    world->onPlayEffect(this);
}

void RkEffectsBase::end() {
    if (finished) return;
    finished = true;
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (world && _registered) world->onPlayEffectEnd(this);
}
