#include "tests/support/RkTestBattleWorld.h"

#include <algorithm>

#include "Classes/battle/map/RkMapObstacleData.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkBattleItem.h"

namespace {

template <class T>
void removeFirst(std::vector<T*>& list, T* item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) list.erase(found);
}

}  // namespace

RkTestBattleWorld::RkTestBattleWorld() {
    setCurrWorld(this);
}

RkTestBattleWorld::~RkTestBattleWorld() {
    // As the battle does: skills go while every squad still exists.
    for (auto& squad : skillFighters) squad->releaseSkills();
    skillFighters.clear();
    if (getCurrWorld() == this) setCurrWorld(nullptr);
}

void RkTestBattleWorld::addSkillFighter(std::unique_ptr<RkBattleSoldier> squad) {
    for (RkBattlePlayer* member : squad->getPlayers()) {
        if (fighterParent && member->getOuterNode())
            fighterParent->addChild(member->getOuterNode(), 100000);
    }
    skillFighters.push_back(std::move(squad));
}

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
    level = _level.get();
    return level;
}

RkMapObstacleData* RkTestBattleWorld::loadObstacles(const std::string& text) {
    obstacles = engine::RefPtr<RkMapObstacleData>(RkMapObstacleData::create());
    obstacles->loadFromBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return obstacles.get();
}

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
