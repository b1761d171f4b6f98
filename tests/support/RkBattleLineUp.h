#pragma once

#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserSoldierFighting.h"
#include "Classes/data/RkUserTank.h"

// The line-up the troop selection copies before a battle: every hero with
// HP and the first `squads` squads with men, each copy sharing a new
// deployment id with its unit. False when the record has no line-up.
//
// Header-only because the benchmarks include it too and link no test
// library.
inline bool copyBattleLineUp(RkUserData* user, int squads) {
    RkUserSoldierFighting* lineUp = user ? user->soldier_fighting.getObject() : nullptr;
    if (!lineUp) return false;
    for (RkUserSuper* hero : user->super.getRows()) {
        if (hero->curr_hp.get() <= 0) continue;
        hero->tempId = user->newTempId();
        RkUserSuper* copy = RkUserSuper::createRkUserSuper(*hero, lineUp->super.getXmlElement());
        copy->tempId = hero->tempId;
        lineUp->super.add(copy);
    }
    for (RkUserSoldier* squad : user->soldier.getRows()) {
        if (squad->curr_peoples.get() <= 0 || squads-- <= 0) continue;
        squad->tempId = user->newTempId();
        RkUserSoldier* copy =
            RkUserSoldier::createRkUserSoldier(*squad, lineUp->soldier.getXmlElement());
        copy->tempId = squad->tempId;
        // The record's copy leaves out the template name the squad's
        // members are made from; the troop selection's copy carries it.
        copy->getXmlRoot()->SetAttribute("title", squad->title.getString().c_str());
        lineUp->soldier.add(copy);
    }
    return true;
}
