/*
 * Binds a unit row to its XML element, keeps the unit's type in step with its weapon, and makes
 * its AI. init binds the common fields; loadByData and loadByUser add the ones for templates and
 * for owned units. Setting weapon_name raises an event that leads through onWeaponChange to
 * updateDataType, which may rewrite type. createBattleAIBase later reads that type, with the
 * leader flag and the side, to choose an AI kind, and createAI passes the kind to the installed
 * factory.
 */
#include "Classes/data/RkSoldierBase.h"

#include "Classes/data/RkAIData.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkPlayerAccess.h"
#include "engine/Log.h"

bool RkSoldierRenderValue::init() {
    centre.bind(getXmlRoot(), "centre");
    img.bind(getXmlRoot(), "img");
    point.bind(getXmlRoot(), "point");
    obstacle_off.bind(getXmlRoot(), "obstacle_off");
    return true;
}

RkSoldierBase::~RkSoldierBase() {
    // The listener is removed here, while weapon_name still exists; members are destroyed only
    // after this body has run.
    removeDataEvent();
}

bool RkSoldierBase::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    weapon_name.bind(e, "weapon_name");
    other_weapon_name.bind(e, "other_weapon_name");
    type.bind(e, "type");
    id.bind(e, "id");
    name.bind(e, "name");
    lock_id.bind(e, "lock_id");
    oil.bind(e, "oil");
    peoples.bind(e, "peoples");
    icon.bind(e, "icon");
    hp.bind(e, "hp");
    def.bind(e, "def");
    speed.bind(e, "speed");
    dodge.bind(e, "dodge");
    att.bind(e, "att");
    hit.bind(e, "hit");
    ai_name.bind(e, "ai_name");
    merit.bind(e, "merit");
    ability_type.bind(e, "ability_type");
    // The lists live in the row's own document: a template's element
    // belongs to its table's file, not to the player's.
    tinyxml2::XMLDocument* document = e ? e->GetDocument() : nullptr;
    skills.loadChilds(RkDataObjectBase::createNode(e, document, "skills"));
    learning_skills.loadChilds(RkDataObjectBase::createNode(e, document, "learning_skills"));
    // Emptied first, so that a second init does not list the map ids twice.
    _mapIds.clear();
    if (tinyxml2::XMLElement* maps = RkDataBase::FindXmlChildByTag(e, "smdList")) {
        for (tinyxml2::XMLElement* m = maps->FirstChildElement(); m; m = m->NextSiblingElement()) {
            _mapIds.push_back(RkDataBase::getNodeAttOfInt(m, "mapId"));
        }
    }
    // The event covers later weapon changes. The direct call after it handles the weapon that the
    // row already had when it was bound.
    bindDataEvent();
    updateDataType();
    return true;
}

// init does not call this or loadByUser, so the lists here stay unloaded until it is called
// separately.
void RkSoldierBase::loadByData() {
    tinyxml2::XMLElement* e = getXmlRoot();
    render.loadChilds(RkDataBase::FindXmlChildByTag(e, "render"));
    shopping.loadChilds(RkDataBase::FindXmlChildByTag(e, "shopping"));
    unlock.loadChilds(RkDataBase::FindXmlChildByTag(e, "unlock"));
}

void RkSoldierBase::loadByUser() {
    tinyxml2::XMLElement* e = getXmlRoot();
    title.bind(e, "title");
    peoples_max.bind(e, "peoples_max");
    curr_peoples.bind(e, "curr_peoples");
    level.bind(e, "level");
    toLevel.bind(e, "toLevel");
}

void RkSoldierBase::onWeaponChange(engine::Ref*) {
    updateDataType();
}

void RkSoldierBase::bindDataEvent() {
    // The check keeps a repeated init from adding a second listener.
    if (!_weaponEvent) _weaponEvent = weapon_name.addEvent(this, &RkSoldierBase::onWeaponChange);
}

void RkSoldierBase::removeDataEvent() {
    if (_weaponEvent) weapon_name.removeEvent(_weaponEvent);
    // Reset so that a second removal does nothing and bindDataEvent can subscribe again.
    _weaponEvent = nullptr;
}

// Looks the weapon up by name on each call and keeps no pointer, so the result follows
// weapon_name. Callers have to allow for null.
RkWeaponTemplate* RkSoldierBase::getWeapon() const {
    return RkArmamentData::getRkArmamentData()->getWeapon(weapon_name.getString());
}

// Turns the weapon's type into the unit's: weapon type 2 gives 11, 101 gives 13 and 102 gives 14.
// With no weapon found, or a weapon of another type such as 50, the unit keeps the type it had.
void RkSoldierBase::updateDataType() {
    RkWeaponTemplate* weapon = getWeapon();
    if (!weapon) return;
    switch (weapon->type.get()) {
        case 1:
        case 2:
            type.set(11);
            break;
        case 101:
            type.set(13);
            break;
        case 102:
            type.set(14);
            break;
        default:
            break;
    }
}

// A unit with hp 100 and a weapon with hp 20 has 120; without a weapon it has 100.
int RkSoldierBase::getMaxHp() const {
    RkWeaponTemplate* weapon = getWeapon();
    return hp.get() + (weapon ? weapon->hp.get() : 0);
}

// An ability_type other than 0 or 1 has no name and gives an empty text.
std::string RkSoldierBase::getTypeName() const {
    switch (ability_type.get()) {
        case 0:
            return RkConfigData::getRkConfigData()->getString("NOMARL_SOLDIER");
        case 1:
            return RkConfigData::getRkConfigData()->getString("ADVANCED_SOLDIER");
        default:
            return std::string();
    }
}

bool RkSoldierBase::isHeavyWeaponSoldier() const {
    RkWeaponTemplate* weapon = getWeapon();
    return weapon && weapon->isHeavyWeaponSoldier();
}

int RkSoldierBase::getAttLevel() const {
    return 1;
}

void RkSoldierBase::loadWeapon(const std::string& weaponName) {
    // Set before the stock is lowered, because isHeavyWeaponSoldier below looks at the weapon now
    // equipped.
    weapon_name.set(RkStringStruct(weaponName));
    RkPlayerAccess* player = RkPlayerAccess::get();
    if (!player) return;
    // A heavy weapon is taken once for the whole squad, others once per person: a squad of 8 takes
    // 1 or 8. With no player record installed the weapon is still equipped and no stock changes.
    player->lowerWeaponStock(weaponName, isHeavyWeaponSoldier() ? 1 : curr_peoples.get());
}

void RkSoldierBase::unloadWeapon() {}

bool RkSoldierBase::getBattleAIKind(int unitType, bool isLeader, int side, RkUnitAIKind& out) {
    // Side 10 is the player's own; every other value takes the USA variant where the type has one.
    // Types 10, 16 and 19 have a single kind for both sides.
    bool own = side == 10;
    switch (unitType) {
        case 1:
        case 11:
        case 12:
        case 14:
        case 15:
        case 17:
            out = own ? RkUnitAIKind::BattleRoleAI : RkUnitAIKind::BattleUSARoleAI;
            return true;
        case 10:
            out = RkUnitAIKind::BattleCHNRocketTubeAI;
            return true;
        // Type 13 is what a weapon of type 101 gives. Only the leader gets the machine gun AI; the
        // rest of the unit acts as ordinary soldiers.
        case 13:
            if (isLeader) {
                out = own ? RkUnitAIKind::BattleMachineGunAI : RkUnitAIKind::BattleUSAMachineGunAI;
            } else {
                out = own ? RkUnitAIKind::BattleRoleAI : RkUnitAIKind::BattleUSARoleAI;
            }
            return true;
        case 16:
            out = RkUnitAIKind::BatCHNCureAI;
            return true;
        case 18:
            out = own ? RkUnitAIKind::BattleTankAI : RkUnitAIKind::BattleUSATankAI;
            return true;
        case 19:
            out = RkUnitAIKind::BattleSpyAI;
            return true;
        default:
            // out is not written here, so the caller may use it only after a true result.
            return false;
    }
}

RkBatAIBase* RkSoldierBase::createAI(RkUnitAIKind kind) {
    RkAITemplate* row = RkAIData::getRkAIData()->getAI(ai_name.get());
    // A missing AI row is only logged, and the factory is then given a null row. A missing factory
    // ends the call with null.
    if (!row) engine::log("error not find AI %d", ai_name.get());
    RkUnitAIFactory* factory = RkUnitAIFactory::get();
    if (!factory) {
        engine::log("no unit AI maker installed for %s", name.getCString());
        return nullptr;
    }
    return factory->createAI(kind, row);
}

RkBatAIBase* RkSoldierBase::createBattleAIBase(int side) {
    RkUnitAIKind kind;
    // kind has no value until this call succeeds, so an unknown type has to return before
    // createAI.
    if (!getBattleAIKind(type.get(), leader.get(), side, kind)) {
        engine::log("error not find dataType %d", type.get());
        return nullptr;
    }
    return createAI(kind);
}

// Ignores both the side and the unit's type, so it also works for types that getBattleAIKind does
// not know.
RkBatAIBase* RkSoldierBase::createNPCAI(int) {
    return createAI(RkUnitAIKind::BattleNPCAI);
}
