/*
 * Builds units and puts them into the battle: squads, forts, map objects, mines and planes. A unit
 * is made, given its side, subscribed to, placed, loaded and initialised before it is used on the
 * map. Which list it enters decides how the rest of the world treats it: soldiers and forts join
 * players, objects and flags join otherObjects, and planes from battle rows join fighters. Squads
 * are owned by _soldiers, while _soldierList holds just those that are counted as squads.
 */
#include <algorithm>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleHudLink.h"
#include "Classes/battle/effect/RkEffectsMines.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkUserData.h"
#include "engine/Log.h"
#include "engine/Timeline.h"
#include "engine/ui/ScrollView.h"

namespace {
constexpr int kMemberZBase = 10000;
constexpr int kFighterZ = 100000;
constexpr int kObjectOpacity = 125;
constexpr int kFortWeaponKind = 1000;
constexpr int kBunkerHp = 100;
constexpr int kBunkerRange = 650;
constexpr int kBunkerAIRow = 10001;
constexpr int kFlagHp = 100;
constexpr int kMineHarm = 100;
constexpr float kMineTriggerRange = 100.f;
constexpr float kMineBlastRadius = 360.f;
const char* const kFortLayout = "LayerFortress.csb";
const char* const kObjectLayout = "LayerOtherObject.csb";
const char* const kFighterLayout = "LayerFighter.csb";
const char* const kFortWeapon = "WEAPON_DP-28";

enum PVPElementKind { kElementBunker = 4, kElementMine = 5, kElementFlag = 6 };

// A smaller y gives a higher order, so the unit is drawn in front: y 300 gives 9700 and y 100
// gives 9900. Both lie below kFighterZ, so planes pass over them.
int zOf(const engine::Vec2& point) {
    return kMemberZBase - static_cast<int>(point.y);
}

// The fort's looping "play" clip of its own layout's timeline.
void playFortTimeline(RkBattlePlayer* member) {
    engine::Timeline* timeline = engine::Timeline::create(kFortLayout);
    member->runAction(timeline);
    timeline->play("play", true);
}

// A fort or bunker of its fixed weapon and layout, not on the map yet.
RkBattlePlayer* newFort(int side, const std::string& name, int hp, int weaponKind, int direction,
                        int range) {
    RkBattlePlayer* fort = RkBattlePlayer::create();
    fort->setJsonName(kFortLayout);
    fort->hp.set(hp);
    fort->side = side;
    fort->soldierType = 1;
    fort->playerName = name;
    fort->setAttAngle(kFortWeapon);
    fort->setWeaponKind(weaponKind);
    fort->setDirection(direction);
    fort->setAttackRange(range);
    return fort;
}

// A map object or flag of its layout, held by ownerSide, not on the map yet.
RkBattlePlayer* newObject(const std::string& name, int hp, int weaponKind, int ownerSide) {
    RkBattlePlayer* object = RkBattlePlayer::create();
    object->setJsonName(kObjectLayout);
    object->playerName = name;
    object->hp.set(hp);
    // The object itself is neutral, so it does not count as an enemy unit; who holds it is kept in
    // ownerSide.
    object->side = kSideNeutral;
    object->soldierType = 1;
    object->setWeaponKind(weaponKind);
    object->ownerSide = ownerSide;
    return object;
}

// The member's own retreat event, told apart from the bool overload.
constexpr auto kOnRetreat =
    static_cast<void (RkBattleWorld::*)(engine::Ref*)>(&RkBattleWorld::onRetreat);

std::string configText(const char* key) {
    RkConfigData* texts = RkConfigData::getRkConfigData();
    // Without config data the key itself is used as the text.
    return texts ? texts->getString(key) : std::string(key);
}
}  // namespace

void RkBattleWorld::subscribeMember(RkBattlePlayer* member) {
    member->scanEvent.addEvent(this, &RkBattleWorld::onScanMapEvent);
    member->gunshotEvent.addEvent(this, &RkBattleWorld::onHeardGunshots);
    member->clickEvent.addEvent(this, &RkBattleWorld::onClickWidget);
    member->retreatEvent.addEvent(this, kOnRetreat);
}

// Has to name each event that subscribeMember adds. takeOffMap also calls it for objects and
// planes, which are subscribed to the retreat event only.
void RkBattleWorld::releaseMember(RkBattlePlayer* member) {
    member->scanEvent.releaseEvent(this);
    member->gunshotEvent.releaseEvent(this);
    member->clickEvent.releaseEvent(this);
    member->retreatEvent.releaseEvent(this);
}

void RkBattleWorld::addBattleSoldier(std::unique_ptr<RkBattleSoldier> soldier,
                                     const engine::Vec2& point) {
    if (!soldier) return;
    // A squad without members (a row without a template) has nothing to
    // place; it is dropped here, never listed.
    if (soldier->getPlayers().empty()) {
        engine::log("battle world: squad \"%s\" has no members", soldier->soldierName.c_str());
        // An own unit that could not take the field counts as never
        // deployed, so leaving the battle keeps its record.
        if (soldier->side == kSideOwn && soldier->tempId > 0) addTempId(soldier->tempId);
        return;
    }
    // The plain pointer is taken before the move, which leaves soldier empty. _soldiers owns the
    // squad, and _soldierList is what countWipedSquads and hasSoldier look through.
    RkBattleSoldier* squad = soldier.get();
    _soldiers.push_back(std::move(soldier));
    _soldierList.push_back(squad);
    const engine::Vec2 normal = RkUtility::getNormalPointBySoldier(point);
    squad->occupyPoint = normal;
    squad->targetPoint = normal;
    // Also handed to each member's init below: only an own squad without isAIControlled counts as
    // controlled.
    const bool controlled = squad->side == kSideOwn && !squad->isAIControlled;
    if (controlled) squad->setOccupyPoint(normal);
    squad->setAllMovePoints(normal);
    // Copied: putting a member on the map must not change the walk.
    const std::vector<RkBattlePlayer*> members = squad->getPlayers();
    const std::vector<engine::Vec2>& points = squad->getMovePoints();
    for (size_t i = 0; i < members.size(); ++i) {
        RkBattlePlayer* member = members[i];
        subscribeMember(member);
        // Members beyond the number of move points share the squad's own point: with 10 members
        // and 8 points the last two stand on normal. The position is set before onExpedition,
        // which files the member in the grid by it.
        member->setMapPosition(i < points.size() ? points[i] : normal);
        member->loadJsonWithUI();
        member->soldierIndex = static_cast<int>(i);
        member->init(controlled);
        if (squad->dept == kDeptFort) playFortTimeline(member);
        onExpedition(member);
        if (member->side == kSideEnemy) RkBattleHudLink::get().addEnemyMark(member);
    }
}

// Brings a ready player into play. The position must be set and the layout loaded beforehand, as
// the grid takes the first and the map takes the outer node. The join event comes last, so that
// listeners find the player already listed.
void RkBattleWorld::onExpedition(RkBattlePlayer* player) {
    if (!player) return;
    if (worldMode.get() == kModeBattle) RkBattleHudLink::get().loadSoldier(player);
    players.push_back(player);
    _grid.add(player, player->getPosition());
    if (_mapView && player->getOuterNode()) _mapView->addChild(player->getOuterNode(), 0);
    if (player->side == kSideEnemy) hasEnemy.set(true);
    playerJoinEvent.raiseEvent(player);
}

void RkBattleWorld::placeFort(RkBattlePlayer* fort, int aiRow, const engine::Vec2& at) {
    attachFortAI(fort, aiRow);
    subscribeMember(fort);
    fort->setMapPosition(at);
    fort->loadJsonWithUI();
    playFortTimeline(fort);
    fort->init(false);
    fort->nearRange = RkBattleSoldier::kFortNearRange;
    // Lets removeDeadAndFled take the fort off with an explosion once its health is below 1.
    fort->explodeOnDeath = true;
    // A fort gets a squad of one, held in _soldiers only. countWipedSquads walks _soldierList and
    // so does not count a fallen fort as a squad, though an enemy fort still counts as a player
    // killed.
    auto squad = std::make_unique<RkBattleSoldier>();
    squad->side = fort->side;
    squad->dept = kDeptFort;
    squad->addPlayer(fort);
    squad->memberCount = 1;
    _soldiers.push_back(std::move(squad));
    // On the field with its mini-map marker, so that its removal finds one.
    onExpedition(fort);
    // Set after onExpedition, which hangs the node in at order 0.
    if (engine::Node* outer = fort->getOuterNode()) outer->setLocalZ(zOf(at));
    fort->setHPVisible(true);
}

void RkBattleWorld::loadOtherObjects() {
    for (RkBattleOtherObject* row : _battleItem->other_objects.getRows()) {
        RkBattlePlayer* object =
            newObject(row->name.getString(), row->hp.get(), row->type.get(), row->camp.get());
        attachObjectAI(object, row->can_att.get(), row->can_occupy.get(), row->time.get(),
                       row->is_detect_mode.get(), row->is_hide.get());
        object->setMapPosition(
            engine::Vec2(static_cast<float>(row->x.get()), static_cast<float>(row->y.get())));
        // Health is shown only for objects that can be attacked, and an is_hide of 1 keeps the
        // object out of sight.
        placeObject(object, row->can_att.get() != 0, row->is_hide.get() != 1,
                    row->occupy_type.get(), row->normal_type.get());
    }
}

void RkBattleWorld::placeObject(RkBattlePlayer* object, bool showHp, bool visible,
                                int occupiedAnimation, int neutralAnimation) {
    // The world listens to objects for their retreat only, and they are not put in the grid.
    object->retreatEvent.addEvent(this, kOnRetreat);
    object->loadJsonWithUI();
    object->init(false);
    object->setOpacity(kObjectOpacity);
    otherObjects.push_back(object);
    if (_mapView && object->getOuterNode())
        _mapView->addChild(object->getOuterNode(), zOf(object->getPosition()));
    // Both callers have run attachObjectAI by now, so the AI settings are in place before this
    // set-up.
    setUpObjectAI(object, occupiedAnimation, neutralAnimation);
    object->setHPVisible(showHp);
    object->setVisible(visible);
    if (worldMode.get() == kModeBattle) RkBattleHudLink::get().loadFlag(object);
}

void RkBattleWorld::loadFort() {
    RkUserData* user = RkUserData::peekRkUserData();
    const bool showEnemy = user && user->getConfigData("battle_show_usa") != 0;
    for (RkBattleFort* row : _battleItem->forts.getRows()) {
        RkBattlePlayer* fort = newFort(row->camp.get(), row->name.getString(), row->hp,
                                       row->type.get(), row->direction.get(), row->attAngle);
        fort->getAttributes()->setData(row);
        placeFort(fort, 0,
                  engine::Vec2(static_cast<float>(row->x.get()), static_cast<float>(row->y.get())));
        // Hidden only to the eye: the fort is still in players and counts as an enemy.
        if (fort->side == kSideEnemy && !showEnemy) fort->setVisible(false);
    }
}

void RkBattleWorld::create(RkPVPOtherTemplate* element) {
    if (!element) return;
    const engine::Vec2 at = RkUtility::getPos(element->point.getString(), ",");
    // A type that matches none of the cases places nothing.
    switch (element->type.get()) {
        case kElementBunker: {
            RkBattlePlayer* bunker = newFort(kSideEnemy, "BUNKER", kBunkerHp, kFortWeaponKind,
                                             element->direction.get(), kBunkerRange);
            bunker->getAttributes()->maxHp.set(kBunkerHp);
            placeFort(bunker, kBunkerAIRow, at);
            break;
        }
        case kElementMine: {
            // A mine is neither a player nor a listed object here, so its harm and both distances
            // are set on the effect itself.
            RkEffectsMines* mine = RkEffectsMines::create("image/otherObjects/mines.png");
            mine->side = kSideEnemy;
            mine->attack = kMineHarm;
            mine->blastRadius = kMineBlastRadius;
            mine->triggerRange = kMineTriggerRange;
            mine->setPosition(at);
            mine->loadJsonWithUI();
            break;
        }
        case kElementFlag: {
            RkBattlePlayer* flag =
                newObject(configText("BATTLE_FLAGS_NAME"), kFlagHp, 1, kSideEnemy);
            // In the argument order used by loadOtherObjects: it cannot be attacked, can be
            // occupied, takes 5 as its time, and is neither in detect mode nor hidden.
            attachObjectAI(flag, 0, 1, 5, 0, 0);
            flag->setMapPosition(at);
            // No health is shown; 2 is the animation when occupied and 3 the neutral one.
            placeObject(flag, false, true, 2, 3);
            break;
        }
        default:
            break;
    }
}

void RkBattleWorld::loadFighter(RkBattleFighter* row) {
    if (!row) return;
    // The entry in loadedFighters marks the row as launched, so the step does not launch it again;
    // currFighters can lose it through removeDataFromCurrFighters.
    loadedFighters.push_back(row);
    currFighters.push_back(row);
    RkBattlePlayer* plane = RkBattlePlayer::create();
    plane->setJsonName(kFighterLayout);
    plane->side = row->camp.get();
    plane->soldierType = 1;
    plane->setWeaponKind(row->type.get());
    plane->setDirection(row->direction.get());
    plane->setAttackRange(row->attAngle);
    plane->imageName = row->img;
    plane->getAttributes()->setData(row);
    attachFighterAI(plane, row);
    plane->retreatEvent.addEvent(this, kOnRetreat);
    plane->setMapPosition(row->getStartPoint());
    plane->setMovePoint(row->getEndPoint());
    // "speed" is the flight time in seconds.
    plane->flightSeconds = static_cast<float>(row->speed.get());
    plane->startPoint = row->getStartPoint();
    plane->endPoint = row->getEndPoint();
    plane->loadJsonWithUI();
    plane->init(false);
    auto squad = std::make_unique<RkBattleSoldier>();
    squad->side = row->camp.get();
    squad->addPlayer(plane);
    squad->memberCount = 1;
    _soldiers.push_back(std::move(squad));
    // Planes are kept out of players, so they do not use up battle_max_people and are not filed in
    // the grid.
    fighters.push_back(plane);
    if (_mapView && plane->getOuterNode()) _mapView->addChild(plane->getOuterNode(), kFighterZ);
}

void RkBattleWorld::addSkillFighter(std::unique_ptr<RkBattleSoldier> squad) {
    if (!squad) return;
    // Read before the move, after which squad is empty. A squad without a leader is still kept,
    // but nothing is hung on the map for it.
    RkBattlePlayer* plane = squad->getLeader();
    _soldiers.push_back(std::move(squad));
    if (_mapView && plane && plane->getOuterNode())
        _mapView->addChild(plane->getOuterNode(), kFighterZ);
}
