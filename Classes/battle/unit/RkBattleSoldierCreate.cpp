/*
 * Turns owned units, defender records, level rows and a fort into squads ready for the map. A
 * factory starts from an empty squad, sets its side, finds the template and then, for each member,
 * runs makeMember, fills the attributes and runs finishMember, which adds the member and copies
 * its HP. That order matters, because the AI depends on the squad's side and the HP on filled
 * attributes. Skills follow the members, since createSkill hands them the first one. A null row or
 * an unknown template yields a squad without the members concerned, not a null pointer.
 */
#include <string>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/ai/RkBattleFortAI.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkAIData.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "Classes/data/RkUserSkill.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserTank.h"
#include "engine/Log.h"

namespace {
constexpr int kMachineGunSquad = 13;
constexpr int kTankTemplate = 18;
constexpr int kHoldGroundWeapon = 2;
constexpr int kFortWeaponKind = 1000;
constexpr int kFortHp = 100;
constexpr int kFortRange = 90;
const char* const kFortLayout = "LayerFortress.csb";
const char* const kFortWeapon = "WEAPON_DP-28";

// Null when the unit or the AI table is absent; finishMember then sets a search range of 0.
RkAITemplate* aiRowOf(RkSoldierBase* unit) {
    RkAIData* ai = RkAIData::getRkAIData();
    return unit && ai ? ai->getAI(unit->ai_name.get()) : nullptr;
}

RkSoldierBase* soldierTemplate(const std::string& name) {
    RkSoldierData* soldiers = RkSoldierData::getRkSoldierData();
    return soldiers ? soldiers->getSoldier(name) : nullptr;
}

RkSoldierBase* heroTemplate(const std::string& name) {
    RkSuperData* heroes = RkSuperData::getRkSuperData();
    return heroes ? heroes->getSuper(name) : nullptr;
}

// Falls back to the key itself, so the fort still has a name when the text table is absent.
std::string configText(const char* key) {
    RkConfigData* texts = RkConfigData::getRkConfigData();
    return texts ? texts->getString(key) : std::string(key);
}

// A weapon of "type" 2 keeps its squad where it stands.
bool holdsGround(const RkBattlePlayer* member) {
    return member->getWeapon() && member->getWeapon()->type.get() == kHoldGroundWeapon;
}

// The first skill row whose name begins with the entry's name.
RkSkillTemplate* skillTemplate(const std::string& name) {
    // An empty name gives null without a lookup, and createSkill ignores a null row, so a unit
    // without a skill name simply gets no skill.
    RkSkillData* skills = RkSkillData::getRkSkillData();
    return skills && !name.empty() ? skills->getSkill(name) : nullptr;
}

// This count is the upper limit on members, because each member needs a layout of its own; a null
// unit counts as 0.
int renderCount(RkSoldierBase* unit) {
    return unit ? static_cast<int>(unit->render.getRows().size()) : 0;
}

// Nothing is checked here: the unit must exist and i must lie below renderCount(unit), which the
// calling loops ensure.
std::string renderLayout(RkSoldierBase* unit, int i) {
    return unit->render.getRows()[static_cast<size_t>(i)]->img.getString();
}
}  // namespace

// The squad's side must be set before this call, since both the member and its AI take it. The
// member is not in the squad yet; finishMember adds it. Without a unit it gets no AI here and a
// null AI row.
RkBattlePlayer* RkBattleSoldier::makeMember(RkSoldierBase* unit, const std::string& layout,
                                            const std::string& name, int unitType,
                                            const std::string& weapon, bool npc) {
    RkBattlePlayer* member = RkBattlePlayer::create();
    member->setJsonName(layout);
    member->playerName = name;
    member->side = side;
    member->soldierType = unitType;
    member->isNPC = npc;
    if (unit) {
        RkBatAIBase* ai = npc ? unit->createNPCAI(side) : unit->createBattleAIBase(side);
        member->setBattleAI(ai);
    }
    member->setAIRow(aiRowOf(unit));
    if (!weapon.empty()) member->setAttAngle(weapon);
    return member;
}

// Call this after the attributes have their data. A nearRange of 0 counts as unset and becomes 15,
// while a value set earlier stays, such as 50 for a vehicle or 90 for the fort.
void RkBattleSoldier::finishMember(RkBattlePlayer* member, RkSoldierBase* unit) {
    addPlayer(member);
    RkAITemplate* row = aiRowOf(unit);
    member->getAttributes()->findOtherObjectRange.set(row ? row->range.get() : 0);
    // Read only after addPlayer has hooked the attributes to the squad's buffers, so the member
    // starts with the HP its attributes report as part of this squad.
    member->hp.set(member->getAttributes()->getHp());
    if (member->nearRange == 0) member->nearRange = kInfantryNearRange;
}

// An entry whose template is not found is skipped, as createSkill returns null for it. The list
// must not be null.
void RkBattleSoldier::createSkills(RkUserSoldierBase* owned) {
    for (RkUserSkill* entry : owned->skills.getRows())
        createSkill(skillTemplate(entry->name.getString()), entry->level.get());
}

void RkBattleSoldier::addOwnedMembers(RkUserSoldierBase* owned, RkSoldierBase* unit, int count,
                                      bool machineGun) {
    if (!unit) {
        engine::log("squad: no template for \"%s\"", owned->title.getCString());
        return;
    }
    // Eight people with five render rows give five members; a count of zero or less gives none.
    if (count > renderCount(unit)) count = renderCount(unit);
    for (int i = 0; i < count; ++i) {
        // The machine-gun AI goes to the first member only.
        unit->leader.set(i == 0);
        // In a machine-gun squad member 0 carries weapon_name and members 1 and up carry
        // other_weapon_name; in other squads everyone carries weapon_name.
        const std::string weapon = machineGun && i > 0 ? owned->other_weapon_name.getString()
                                                       : owned->weapon_name.getString();
        RkBattlePlayer* member = makeMember(unit, renderLayout(unit, i), owned->name.getString(),
                                            isSuper ? 1 : unit->type.get(), weapon, false);
        // The data and the isSuper mark go in before finishMember, which reads the HP from these
        // attributes.
        member->getAttributes()->setData(owned);
        member->getAttributes()->isSuper.set(isSuper);
        finishMember(member, unit);
    }
    // The template belongs to a shared table and outlasts this squad. After a squad of one the
    // flag would still be true and would leak into the next AI made from the same template.
    unit->leader.set(false);
    memberCount = static_cast<int>(getPlayers().size());
}

// isSuper has to be set before addOwnedMembers, which reads it for the member type and the
// attributes. The squad takes as many members as the hero's template has render rows.
std::unique_ptr<RkBattleSoldier> RkBattleSoldier::createHero(RkUserSuper* hero, int side) {
    auto squad = std::make_unique<RkBattleSoldier>();
    squad->side = side;
    squad->dept = kDeptHero;
    squad->isSuper = true;
    if (!hero) return squad;
    squad->unitId = hero->id.get();
    squad->tempId = hero->tempId;
    squad->soldierName = hero->name.getString();
    RkSoldierBase* unit = heroTemplate(hero->title.getString());
    squad->addOwnedMembers(hero, unit, renderCount(unit), false);
    squad->createSkills(hero);
    return squad;
}

std::unique_ptr<RkBattleSoldier> RkBattleSoldier::createSquad(RkUserSoldier* owned, int side) {
    auto squad = std::make_unique<RkBattleSoldier>();
    squad->side = side;
    squad->dept = kDeptSoldier;
    if (!owned) return squad;
    squad->soldierName = owned->name.getString();
    squad->tempId = owned->tempId;
    RkSoldierBase* unit = soldierTemplate(owned->title.getString());
    // The unit may be null here; addOwnedMembers then logs the title and adds nobody.
    const bool machineGun = unit && unit->type.get() == kMachineGunSquad;
    squad->addOwnedMembers(owned, unit, owned->curr_peoples.get(), machineGun);
    squad->createSkills(owned);
    return squad;
}

std::unique_ptr<RkBattleSoldier> RkBattleSoldier::create(RkUserSuper* hero) {
    return createHero(hero, kSideOwn);
}

std::unique_ptr<RkBattleSoldier> RkBattleSoldier::create(RkUserSoldier* owned) {
    return createSquad(owned, kSideOwn);
}

std::unique_ptr<RkBattleSoldier> RkBattleSoldier::create(RkPVPSuper* hero) {
    auto squad = createHero(hero, kSideEnemy);
    // The route is written into existing members, so it can only be set once createHero has added
    // them.
    if (hero) squad->setRoute({RkUtility::getPos(hero->point.getString(), ",")});
    return squad;
}

std::unique_ptr<RkBattleSoldier> RkBattleSoldier::create(RkPVPSoldier* defenders) {
    auto squad = createSquad(defenders, kSideEnemy);
    if (!defenders) return squad;
    squad->setRoute({RkUtility::getPos(defenders->point.getString(), ",")});
    // One member with such a weapon is enough to hold the whole squad. The field is set directly,
    // so holdGroundEvent is not raised during creation.
    for (RkBattlePlayer* member : squad->getPlayers()) {
        if (holdsGround(member)) squad->holdGround = true;
    }
    return squad;
}

void RkBattleSoldier::setRoute(const std::vector<engine::Vec2>& route) {
    for (RkBattlePlayer* member : getPlayers()) member->route = route;
}

std::unique_ptr<RkBattleSoldier> RkBattleSoldier::create(RkUserTank* tank) {
    auto squad = std::make_unique<RkBattleSoldier>();
    squad->side = 10;
    squad->dept = kDeptTank;
    if (!tank) return squad;
    squad->soldierName = tank->name.getString();
    squad->tempId = tank->tempId;
    // The cast selects the armament overload. Without it the call would match this very function
    // and recurse without end.
    squad->create(static_cast<RkArmamentBase*>(tank));
    return squad;
}

// Adds to the squad it is called on, whose side must already be set. One name serves as template
// key, member name and weapon. An unknown template still gives a member, only without an AI.
void RkBattleSoldier::create(RkArmamentBase* armament) {
    if (!armament) return;
    const std::string name = armament->name.getString();
    RkSoldierBase* unit = soldierTemplate(name);
    RkBattlePlayer* member =
        makeMember(unit, "LayerBattleTank.csb", name, armament->type.get(), name, false);
    member->setWeaponKind(armament->type.get());
    member->getAttributes()->setData(armament);
    // Must precede finishMember, which would otherwise fill in the infantry range of 15.
    member->nearRange = kVehicleNearRange;
    finishMember(member, unit);
    memberCount = 1;
}

std::unique_ptr<RkBattleSoldier> RkBattleSoldier::create(RkBattleOpponent* row) {
    auto squad = std::make_unique<RkBattleSoldier>();
    squad->side = 20;
    if (!row) return squad;
    squad->soldierName = row->name.getString();
    RkSoldierBase* unit = row->getTemplate();
    if (!unit) {
        engine::log("squad: no template for \"%s\"", row->title.getCString());
        return squad;
    }
    // Copies the level row's settings to a member. The AI part needs the AI to be in place
    // already, and a battle_time of 0 leaves the AI's own start delay untouched.
    auto setRowFields = [row](RkBattlePlayer* member) {
        member->route = row->getPoints();
        member->isKey = row->is_key.get() != 0;
        member->batchNumber = row->batch_number.get();
        member->setVisible(row->is_show.get() != 0);
        if (RkBatAIBase* ai = member->getBattleAI()) {
            if (row->battle_time.get() != 0) ai->startDelay.set(row->battle_time.get());
            ai->fleeFlag.set(row->flee.get() != 0);
            ai->moveDelay = row->is_move_delay.get();
        }
    };
    // A vehicle row takes its tank from the template's weapon_name, not from the row's weapon.
    // This branch returns early, so the row's skill is not created for it.
    if (unit->type.get() == kTankTemplate) {
        RkArmamentData* arms = RkArmamentData::getRkArmamentData();
        RkArmamentBase* tank = arms ? arms->getTank(unit->weapon_name.getString()) : nullptr;
        if (!tank) {
            engine::log("squad: no tank \"%s\"", unit->weapon_name.getCString());
            return squad;
        }
        squad->dept = kDeptTank;
        squad->create(tank);
        RkBattlePlayer* member = squad->getLeader();
        // Made again for the enemy side; the first one goes here.
        member->setBattleAI(unit->createBattleAIBase(20));
        // Comes after the AI is replaced, because delay and flee settings are stored in the AI the
        // member holds at this moment.
        setRowFields(member);
        return squad;
    }
    const bool machineGun = unit->type.get() == kMachineGunSquad;
    const int count = renderCount(unit);
    for (int i = 0; i < count; ++i) {
        unit->leader.set(i == 0);
        // The first member, and everyone outside a machine-gun squad, carries the row's weapon;
        // the remaining gunners take theirs from the template.
        const std::string weapon = machineGun && i > 0 ? unit->other_weapon_name.getString()
                                                       : row->weapon_name.getString();
        RkBattlePlayer* member = squad->makeMember(
            unit, renderLayout(unit, i), row->name.getString(), unit->type.get(), weapon, false);
        if (holdsGround(member)) squad->holdGround = true;
        member->getAttributes()->setData(row);
        setRowFields(member);
        squad->finishMember(member, unit);
    }
    unit->leader.set(false);
    squad->memberCount = static_cast<int>(squad->getPlayers().size());
    squad->createSkill(skillTemplate(row->skill_name.getString()), row->skill_level.get());
    return squad;
}

// The squad stands on the player's side, but isAIControlled makes moveTo treat it as not player
// controlled, so it reserves no destination. It gets the NPC AI and no skills.
std::unique_ptr<RkBattleSoldier> RkBattleSoldier::createNPC(RkBattleOpponent* row) {
    auto squad = std::make_unique<RkBattleSoldier>();
    squad->side = 10;
    squad->isAIControlled = true;
    if (!row) return squad;
    squad->soldierName = row->name.getString();
    RkSoldierBase* unit = row->getTemplate();
    // A null unit counts 0 rows, so the loop body, which dereferences it, does not run.
    const int count = renderCount(unit);
    for (int i = 0; i < count; ++i) {
        RkBattlePlayer* member =
            squad->makeMember(unit, renderLayout(unit, i), row->name.getString(), unit->type.get(),
                              row->weapon_name.getString(), true);
        member->getAttributes()->setData(row);
        member->route = row->getPoints();
        // This call turns a nearRange of 0 into 15, so the zero has to be restored afterwards.
        squad->finishMember(member, unit);
        // Escorts keep their own distance rules.
        member->nearRange = 0;
    }
    squad->memberCount = static_cast<int>(squad->getPlayers().size());
    return squad;
}

std::unique_ptr<RkBattleSoldier> RkBattleSoldier::createFort(int side, int direction) {
    auto squad = std::make_unique<RkBattleSoldier>();
    squad->side = side;
    squad->dept = kDeptFort;
    RkBattlePlayer* member =
        squad->makeMember(nullptr, kFortLayout, configText("FORT_NAME"), 1, kFortWeapon, false);
    member->setWeaponKind(kFortWeaponKind);
    member->setDirection(direction);
    member->setAttackRange(kFortRange);
    member->explodeOnDeath = true;
    member->nearRange = kFortNearRange;
    // No data row fills the fort's attributes, so the maximum is set by hand before finishMember
    // copies the HP.
    member->getAttributes()->maxHp.set(kFortHp);
    RkBattleFortAI::create(member);
    squad->finishMember(member, nullptr);
    squad->memberCount = 1;
    return squad;
}
