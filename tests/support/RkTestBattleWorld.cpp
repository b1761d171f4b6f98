/*
 * Turns the events of listened members into calls on the members in `players`, and answers the
 * battle's queries from the public lists a test fills. The constructor registers the world as the
 * current one and the destructor gives that place up. The raw pointer lists own nothing; the
 * level, the obstacle data, the listener and the skill squads are held here. The scan, gunshot and
 * withdrawal walks run over a copy of `players`, so the list itself may change under them.
 */
#include "tests/support/RkTestBattleWorld.h"

#include <algorithm>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkBattleItem.h"

namespace {

// Erases one entry at most and keeps the order of the rest: {a, b, a} without a becomes {b, a}. An
// item that is not listed changes nothing, and the object itself is not deleted.
template <class T>
void removeFirst(std::vector<T*>& list, T* item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) list.erase(found);
}

}  // namespace

// Remembers which members it is registered with, so that its destructor can unregister from
// exactly those still alive.
class RkTestBattleWorld::Listener : public engine::Ref {
public:
    explicit Listener(RkTestBattleWorld* world) : _world(world) {}
    // Members may outlive the world on the map: they must not call into it.
    ~Listener() override {
        for (RkBattlePlayer* member : _listened) {
            member->scanEvent.releaseEvent(this);
            member->gunshotEvent.releaseEvent(this);
            member->destroyEvent.releaseEvent(this);
        }
    }

    // Call this once per member: the list is not checked for duplicates, and onDestroyed takes out
    // one entry per event.
    void listen(RkBattlePlayer* member) {
        member->scanEvent.addEvent(this, &Listener::onScan);
        member->gunshotEvent.addEvent(this, &Listener::onGunshot);
        member->destroyEvent.addEvent(this, &Listener::onDestroyed);
        _listened.push_back(member);
    }
    // Forgetting a destroyed member here keeps the destructor from calling into an object that is
    // gone.
    void onDestroyed(engine::Ref* sender) {
        removeFirst(_listened, static_cast<RkBattlePlayer*>(sender));
    }

    void onScan(engine::Ref* sender) {
        auto* member = static_cast<RkBattlePlayer*>(sender);
        const std::vector<RkBattlePlayer*> others = _world->players;
        for (RkBattlePlayer* other : others) {
            // The first true ends the scan, so the order of `players` decides who is engaged.
            if (member->scanLook(other)) break;
        }
        // A scan that ends without a target moves a member on from state 64 only; in other states
        // it changes nothing.
        if (!member->getTarget() && member->aiState.get() == 64) member->aiState.set(128);
    }
    void onGunshot(engine::Ref* event) {
        auto* shot = dynamic_cast<RkAutoDataEvent<engine::Vec2>*>(event);
        // A null event, or one that carries no point, fails the cast and is ignored.
        if (!shot) return;
        const std::vector<RkBattlePlayer*> others = _world->players;
        for (RkBattlePlayer* other : others) other->heardGunshots(shot->getValue());
    }

private:
    RkTestBattleWorld* _world;
    std::vector<RkBattlePlayer*> _listened;
};

RkTestBattleWorld::RkTestBattleWorld() : _listener(new Listener(this)) {
    // `new` left one reference and `_listener` took its own; dropping the first leaves `_listener`
    // as the holder.
    _listener->release();
    setCurrWorld(this);
}

void RkTestBattleWorld::listen(RkBattlePlayer* member) {
    if (member) _listener->listen(member);
}

void RkTestBattleWorld::removeWithdrawn() {
    const std::vector<RkBattlePlayer*> marked = players;
    for (RkBattlePlayer* member : marked) {
        if (member->battleState.get() != kSoldierWithdrawn) continue;
        // Out of `players` first, so the loop below reaches the remaining members and not the one
        // leaving. The outer node goes last, and nothing here uses the member after that.
        removeFirst(players, member);
        for (RkBattlePlayer* other : players) other->forgetPlayer(member);
        if (RkBattleSoldier* squad = member->getBattleSoldier()) squad->removePlayer(member);
        if (engine::Node* outer = member->getOuterNode()) outer->removeFromParent();
    }
}

RkTestBattleWorld::~RkTestBattleWorld() {
    // As the battle does: skills go while every squad still exists.
    for (auto& squad : skillFighters) squad->releaseSkills();
    skillFighters.clear();
    // A world created later may have registered itself; its registration is left alone.
    if (getCurrWorld() == this) setCurrWorld(nullptr);
}

void RkTestBattleWorld::addSkillFighter(std::unique_ptr<RkBattleSoldier> squad) {
    // The members are walked before the move below, which leaves `squad` empty.
    for (RkBattlePlayer* member : squad->getPlayers()) {
        if (fighterParent && member->getOuterNode())
            fighterParent->addChild(member->getOuterNode(), 100000);
    }
    skillFighters.push_back(std::move(squad));
}

// Builds an `item` element with a `map` child in memory and lets the row parse it as it would a
// data file. Only one level is kept: a second call replaces both the document and the row.
RkBattleItem* RkTestBattleWorld::makeLevel(const std::string& img, int width, int height, int offX,
                                           int offY) {
    _levelDocument = std::make_unique<tinyxml2::XMLDocument>();
    tinyxml2::XMLElement* item = _levelDocument->NewElement("item");
    _levelDocument->InsertEndChild(item);
    item->SetAttribute("name", "TEST_LEVEL");
    item->SetAttribute("img", img.c_str());
    tinyxml2::XMLElement* map = _levelDocument->NewElement("map");
    item->InsertEndChild(map);
    map->SetAttribute("width", width);
    map->SetAttribute("height", height);
    map->SetAttribute("off_x", offX);
    map->SetAttribute("off_y", offY);
    auto* row = new RkBattleItem();
    _level = engine::RefPtr<RkBattleItem>(row);
    row->release();
    row->parseByXML(item);
    row->init();
    // `level` is the plain pointer the queries read; `_level` keeps the row alive.
    level = _level.get();
    return level;
}

RkMapObstacleData* RkTestBattleWorld::loadObstacles(const std::string& text) {
    obstacles = engine::RefPtr<RkMapObstacleData>(RkMapObstacleData::create());
    obstacles->loadFromBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return obstacles.get();
}

// Takes out one equal point, so a point added twice stays occupied once.
void RkTestBattleWorld::removeOccupyPoint(const engine::Vec2& point) {
    auto found = std::find(occupyPoints.begin(), occupyPoints.end(), point);
    if (found != occupyPoints.end()) occupyPoints.erase(found);
}

void RkTestBattleWorld::removeDataFromRemainFighters(RkBattleFighter* row) {
    removeFirst(remainFighters, row);
}

void RkTestBattleWorld::removeDataFromCurrFighters(RkBattleFighter* row) {
    removeFirst(currFighters, row);
}

RkBattlePlayer* RkTestBattleWorld::getEnemyForMinDistance(RkBattlePlayer* member) const {
    if (!member) return nullptr;
    // The squad's side goes before the member's own, while the candidates below are judged by
    // their own `side`.
    const int ownSide =
        member->getBattleSoldier() ? member->getBattleSoldier()->side : member->side;
    const int enemySide = ownSide == kSideOwn ? kSideEnemy : kSideOwn;
    RkBattlePlayer* nearest = nullptr;
    float best = 0.f;
    for (RkBattlePlayer* other : players) {
        if (other->side != enemySide) continue;
        // With enemies at 50, 30 and 30 the third is returned; with none the result is null.
        const float distance = other->getPosition().distance(member->getPosition());
        // A later member at the same distance wins.
        if (!nearest || distance <= best) {
            nearest = other;
            best = distance;
        }
    }
    return nearest;
}

// On an 800 x 600 level the point (100, 250) is 100, 700, 250 and 350 from the four edges, so (0,
// 250) is returned. On a tie the earlier entry stays. Without a level both sizes count as 0.
engine::Vec2 RkTestBattleWorld::getMinEdgePoint(const engine::Vec2& point) const {
    const float width = level ? static_cast<float>(level->map_width.get()) : 0.f;
    const float height = level ? static_cast<float>(level->map_height.get()) : 0.f;
    const engine::Vec2 edges[] = {
        {0.f, point.y}, {width, point.y}, {point.x, 0.f}, {point.x, height}};
    engine::Vec2 best = edges[0];
    for (const engine::Vec2& edge : edges) {
        if (edge.distance(point) < best.distance(point)) best = edge;
    }
    return best;
}

bool RkTestBattleWorld::canAtt(const engine::Vec2& from, const engine::Vec2& to) const {
    // Without obstacle data the answer is false, so a test that needs a clear line must load some.
    return obstacles && obstacles->canAtt(from, to);
}

bool RkTestBattleWorld::getPlayerIsCanOccupyOtherObject(const engine::Vec2& point, int side,
                                                        bool evenMoving) const {
    for (RkBattlePlayer* member : players) {
        RkBattleSoldier* squad = member->getBattleSoldier();
        if (member->side != side || member->isNPC || member->soldierType == 16 || !squad) continue;
        const float range = static_cast<float>(member->getAttributes()->getFindOtherObjectRange());
        // The range is exclusive: a member exactly at that distance does not count.
        if (!(member->getPosition().distance(point) < range)) continue;
        if (squad->squadAIState == 8 || member->aiState.get() == 64 || squad->formationState != 1 ||
            squad->isCloaking()) {
            continue;
        }
        RkSpritePlayer* sprite = member->getSpritePlayer();
        // With `evenMoving` the sprite is not asked; otherwise a member whose sprite type can move
        // is passed over, and one without a sprite counts.
        if (evenMoving || !sprite || !RkUtility::canMove(sprite->getCurrentType())) return true;
    }
    return false;
}

void RkTestBattleWorld::removeBattleResultPlayer(RkBattlePlayer* object) {
    removeFirst(resultPlayers, object);
}

// Only the first entry for a name is held at 0 or more. Adding -2, 3 and -5 gives 0, 3 and then
// -2.
void RkTestBattleWorld::addNPCResultData(const std::string& name, int n) {
    auto found = npcResults.find(name);
    if (found == npcResults.end()) {
        npcResults[name] = n > 0 ? n : 0;
    } else {
        found->second += n;
    }
}
