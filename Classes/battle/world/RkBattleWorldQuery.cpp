/*
 * Answers who is where in the battle and turns blasts, looks, gunshots and taps into calls on
 * members and squads. Range questions go through the grid, which onPlayerMoved keeps up to date;
 * the occupying and nearest-member questions walk the players list. Several grid queries share the
 * scratch list _near, so its content holds only until the next of them. A tap on a member of the
 * own side sets selectedSoldier, and a later tap on the map moves that squad or hands the point to
 * its skill.
 */
#include <algorithm>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/effect/RkEffectsBase.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/battle/world/RkWorldLists.h"
#include "Classes/battle/world/RkWorldMouseClick.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/ui/ScrollView.h"

namespace {
constexpr int kMedicType = 16;
constexpr int kSquadStateRelaxed = 8;
constexpr int kMemberUnderFire = 64;
constexpr int kMemberSearching = 128;
// A threshold, not a single kind: weapon kinds from this value up take the other obstacle colour
// in clickMapPoint.
constexpr int kVehicleKinds = 400;
}  // namespace

void RkBattleWorld::onPlayerMoved(RkBattlePlayer* player) {
    // The grid is given the position the member has at this moment, so the call belongs after the
    // position change.
    _grid.move(player, player->getPosition());
}

void RkBattleWorld::getPlayersNear(const engine::Vec2& point, float range,
                                   std::vector<RkBattlePlayer*>& out) const {
    _grid.query(point, range, out);
}

bool RkBattleWorld::getPlayerByPointAndRange(const engine::Vec2& point, float range,
                                             int side) const {
    _grid.query(point, range, _near);
    return std::any_of(_near.begin(), _near.end(),
                       [side](RkBattlePlayer* p) { return p->side == side; });
}

void RkBattleWorld::getPlayerByPointAndRange(std::vector<RkBattlePlayer*>& out,
                                             const engine::Vec2& point, float range,
                                             int side) const {
    _grid.query(point, range, _near);
    for (RkBattlePlayer* player : _near) {
        // Matches are appended and out is not cleared here, so a caller that reuses its list must
        // empty it first.
        if (player->side == side) out.push_back(player);
    }
}

bool RkBattleWorld::getPlayerByPointAndRangeNotNPC(const engine::Vec2& point, float range,
                                                   int side) const {
    _grid.query(point, range, _near);
    for (RkBattlePlayer* player : _near) {
        if (player->side != side || player->isNPC) continue;
        RkBattleSoldier* squad = player->getBattleSoldier();
        // Members of a cloaking squad are passed over, but a member without a squad counts.
        if (!squad || !squad->isCloaking()) return true;
    }
    return false;
}

bool RkBattleWorld::getPlayerIsCanOccupyOtherObject(const engine::Vec2& point, int side,
                                                    bool evenMoving) const {
    for (RkBattlePlayer* player : players) {
        if (player->side != side || player->isNPC) continue;
        // The range is each member's own, so one grid query with a fixed radius could not answer
        // this.
        const float range = static_cast<float>(player->getAttributes()->getFindOtherObjectRange());
        if (!RkUtility::inPointRange(player->getPosition(), point, range)) continue;
        RkBattleSoldier* squad = player->getBattleSoldier();
        if (player->soldierType == kMedicType || !squad) continue;
        if (squad->squadAIState == kSquadStateRelaxed || player->aiState.get() == kMemberUnderFire)
            continue;
        if (squad->formationState != 1 || squad->isCloaking()) continue;
        if (evenMoving) return true;
        RkSpritePlayer* sprite = player->getSpritePlayer();
        // Unless evenMoving is set, a member whose current animation is a moving one does not
        // count; one without a sprite counts as standing.
        if (!sprite || !RkUtility::canMove(sprite->getCurrentType())) return true;
    }
    return false;
}

// The side is the one searched for, not the asker's. The answer is null when that side has nobody
// on the field.
RkBattlePlayer* RkBattleWorld::getEnemyForMinDistance(const engine::Vec2& point, int side) const {
    RkBattlePlayer* nearest = nullptr;
    float best = 0.f;
    for (RkBattlePlayer* player : players) {
        if (player->side != side) continue;
        const float d = player->getPosition().distance(point);
        // A later member at the same distance wins.
        if (!nearest || d <= best) {
            nearest = player;
            best = d;
        }
    }
    return nearest;
}

RkBattlePlayer* RkBattleWorld::getEnemyForMinDistance(RkBattlePlayer* player) const {
    if (!player) return nullptr;
    RkBattleSoldier* squad = player->getBattleSoldier();
    // The squad's side goes before the member's own when it has a squad.
    const int own = squad ? squad->side : player->side;
    // Whoever is not on the own side, whatever its side, is given the own side as its foe.
    const int other = own == kSideOwn ? kSideEnemy : kSideOwn;
    return getEnemyForMinDistance(player->getPosition(), other);
}

engine::Vec2 RkBattleWorld::getMinEdgePoint(const engine::Vec2& point) const {
    const float w = static_cast<float>(mapWidth.get());
    const float h = static_cast<float>(mapHeight.get());
    // The point is projected straight onto each of the four edges. On a map 1000 wide and 600
    // high, (900, 200) lies 900, 100, 200 and 400 away from them, so the answer is (1000, 200).
    const engine::Vec2 candidates[] = {engine::Vec2(0.f, point.y), engine::Vec2(w, point.y),
                                       engine::Vec2(point.x, 0.f), engine::Vec2(point.x, h)};
    engine::Vec2 best = candidates[0];
    float bestDistance = best.distance(point);
    for (const engine::Vec2& candidate : candidates) {
        const float d = candidate.distance(point);
        // Strictly less, so a tie keeps the earlier candidate: the centre of a 1000 by 1000 map
        // gives (0, 500).
        if (d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

bool RkBattleWorld::canMove(int color, const engine::Vec2& point, engine::Vec2* outPoint) const {
    // Without obstacle data no point is passable, and outPoint is left untouched.
    return _obstacleData && _obstacleData->canMove(color, point, outPoint);
}

bool RkBattleWorld::canAtt(const engine::Vec2& from, const engine::Vec2& to) const {
    return _obstacleData && _obstacleData->canAtt(from, to);
}

RkBattlePlayer* RkBattleWorld::getOtherObjectPlayer(const std::string& name) const {
    for (RkBattlePlayer* object : otherObjects) {
        // With duplicate names the object listed first is returned.
        if (object->playerName == name) return object;
    }
    return nullptr;
}

void RkBattleWorld::hitSoldier(RkEffectsBase* effect) {
    if (!effect) return;
    // Only the members that can be inside the blast are asked.
    _grid.query(effect->position(), effect->blastRadius, _near);
    // Copied: a shot member may ask the grid again.
    const std::vector<RkBattlePlayer*> candidates = _near;
    effect->hitFirst(candidates);
}

void RkBattleWorld::onScanMapEvent(engine::Ref* event) {
    auto* player = dynamic_cast<RkBattlePlayer*>(event);
    if (!player) return;
    // A look answers false, and does nothing, for its own side and for
    // anyone beyond the member's scan range, so only the others inside it,
    // in arrival order, are asked; the answer is the walk's. A copy of its
    // own: a look can start a fight that asks again.
    std::vector<RkBattlePlayer*> others;
    _grid.queryOtherSides(player->getPosition(), static_cast<float>(player->getAIRange()),
                          player->side, others);
    for (RkBattlePlayer* other : others) {
        if (other != player && player->scanLook(other)) break;
    }
    // Read after the looks, because one of them may have given the member a target. A member under
    // fire that still has none goes over to searching; other states stay as they are.
    if (!player->getTarget() && player->aiState.get() == kMemberUnderFire)
        player->aiState.set(kMemberSearching);
}

void RkBattleWorld::onHeardGunshots(engine::Ref* event) {
    // The place comes either as the event's value or from the member that raised it; null or any
    // other event is ignored.
    auto* data = dynamic_cast<RkAutoDataEvent<engine::Vec2>*>(event);
    engine::Vec2 point;
    if (data) {
        point = data->getValue();
    } else if (auto* shooter = dynamic_cast<RkBattlePlayer*>(event)) {
        point = shooter->getPosition();
    } else {
        return;
    }
    // Walked as a copy, so a listener whose reaction changes the players list cannot upset the
    // loop.
    const std::vector<RkBattlePlayer*> listeners = players;
    for (RkBattlePlayer* player : listeners) player->heardGunshots(point);
}

void RkBattleWorld::onClickWidget(engine::Ref* event) {
    auto* player = dynamic_cast<RkBattlePlayer*>(event);
    if (!player) return;
    if (!isEnemy(player)) {
        // The squad selected so far loses its pending target order before the selection moves on,
        // even when the same squad is tapped again.
        if (selectedSoldier && selectedSoldier->targetOrdered) {
            selectedSoldier->targetOrdered = false;
            selectedSoldier->orderState = 0;
        }
        selectedSoldier = player->getBattleSoldier();
        // The event lives on the stack, so handlers may use it only during the raise. It carries
        // null when the tapped member has no squad.
        RkAutoDataEvent<RkBattleSoldier*> selected(selectedSoldier);
        selectSoldierEvent.raiseEvent(&selected);
        return;
    }
    // The selected squad's skill gets the first claim on a tapped foe; if it takes the point,
    // nobody is ordered to attack.
    if (selectedSoldier && skillTakesPoint(selectedSoldier, player->getPosition())) return;
    for (RkBattlePlayer* own : players) {
        if (own->side != kSideOwn) continue;
        // All own members within reach turn on the foe, not just the selected squad. The limit is
        // strict: a range of 200 does not reach a foe exactly 200 away.
        if (static_cast<float>(own->getAttackRange()) >
            own->getPosition().distance(player->getPosition())) {
            own->setSoldierFight(player);
            own->lookPoint(player);
        }
    }
}

void RkBattleWorld::onClickMap(engine::Ref* sender, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget || !_mapView) return;
    // Taking off the container's position undoes the scrolling: a touch at x 300 with the
    // container at -500 is map x 800.
    clickMapPoint(widget->touchEndPosition() - _mapView->innerContainerPosition());
}

void RkBattleWorld::clickMapPoint(const engine::Vec2& point) {
    RkUtility::playEffect("button");
    RkBattleSoldier* squad = selectedSoldier;
    // A squad whose last member went since the step has nothing to move.
    if (squad && !squad->getPlayers().empty() && !skillTakesPoint(squad, point)) {
        RkBattlePlayer* first = squad->getPlayers().front();
        // The first member's weapon decides for the whole squad: kind 399 checks colour 1, kind
        // 400 checks colour 2.
        const int colour = first->getWeaponKind() >= kVehicleKinds ? 2 : 1;
        if (_obstacleData && _obstacleData->canMove(colour, point, nullptr)) {
            squad->moveTo(true, point);
        } else {
            RkUtility::playEffect("warning");
            if (RkGameSceneBase* scene = RkGameSceneBase::getRuningScene())
                scene->showBubbleMsg(0, "MSG_NOT_MOVE", true);
        }
        // The click mark is shown for a refused point too.
        RkWorldMouseClick::getWorldMouseClick()->show(point);
    }
    // Raised for every tap, also when no squad is selected or a skill took the point.
    RkAutoDataEvent<engine::Vec2> event(point);
    clickMapEvent.raiseEvent(&event);
}

void RkBattleWorld::loseFocus() {
    // Cleared before the event, so a handler that reads the selection already finds null.
    selectedSoldier = nullptr;
    RkAutoDataEvent<RkBattleSoldier*> cleared(nullptr);
    selectSoldierEvent.raiseEvent(&cleared);
}

bool RkBattleWorld::skillTakesPoint(RkBattleSoldier* soldier, const engine::Vec2& point) {
    RkBattleSkillBase* skill = soldier ? soldier->getCurrSkill() : nullptr;
    // With no squad or no current skill the answer is false, which leaves the tap free for a move
    // or an attack.
    return skill && skill->moveToPoint(point);
}

void RkBattleWorld::removeOccupyPoint(const engine::Vec2& point) {
    RkWorldLists::removeFirst(occupyPoints, point);
}
