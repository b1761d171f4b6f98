// A data file through its table's load and lookups. The first byte picks
// the file; the rest is its text, written where the game reads it (under
// "xml/", beside no other table). Every row found is then looked up again
// through the table's own lookups, by name and by the level and id figures
// the screens use.
#include <tinyxml2.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

// Reads each row's name from the XML element behind it, so a lookup is asked for what the file
// holds and not for what the table made of it. The result has one entry per row: duplicates stay,
// and a row that is null, has no element or has no name attribute gives an empty string.
template <class T>
std::vector<std::string> namesOf(const RkVectorDataTemplate<T>& rows) {
    std::vector<std::string> out;
    for (T* row : rows.getRows()) {
        const tinyxml2::XMLElement* element = row ? row->getXmlRoot() : nullptr;
        const char* name = element ? element->Attribute("name") : nullptr;
        // Attribute() returns null for a missing attribute, and a std::string must not be built
        // from null.
        out.push_back(name ? name : "");
    }
    return out;
}

// Figures the lookups are asked about: the edges and a few in between.
const int kFigures[] = {-1, 0, 1, 2, 5, 10, 99, 1000, 2147483647};

// Pairs a file name with the calls to make on its table. The functions capture nothing and fetch
// their table anew on each call, so they can be run again after the tables are destroyed.
struct Table {
    const char* file;
    std::function<void()> exercise;
};

// Built on the first call and kept for later inputs. Position matters: the first input byte,
// modulo the 15 entries, is the index, so 17 picks entry 2, weapon.xml. Adding, removing or moving
// an entry changes which file a saved input is read as.
const std::vector<Table>& tables() {
    static const std::vector<Table> all = {
        {"ai.xml",
         [] {
             RkAIData* t = RkAIData::getRkAIData();
             for (int f : kFigures) t->getAI(f);
         }},
        {"animation.xml",
         [] {
             // Each row's frame list and the frame names the battle's
             // sprite player asks for while it plays the row.
             RkAnimationData* t = RkAnimationData::getRkAnimationData();
             for (RkAnimationItem* row : t->getAnimations().getRows()) {
                 row->getFileName(1);
                 for (int frame : row->getFrames()) row->getFrameName(1, frame);
             }
             for (int f : kFigures) {
                 // The remainder keeps the sign of f, so the second argument runs from -1 to 2: -1
                 // gives -1, 5 gives 2, 99 gives 0.
                 t->getAnimation(f, f % 3, f);
                 t->getTankAnimation(f);
             }
         }},
        {"weapon.xml",
         [] {
             RkArmamentData* t = RkArmamentData::getRkArmamentData();
             for (const std::string& n : namesOf(t->getWeapons())) t->getWeapon(n);
             for (const std::string& n : namesOf(t->getGunnerys())) t->getGunnery(n);
             for (const std::string& n : namesOf(t->getTanks())) t->getTank(n);
             for (int f : kFigures) {
                 t->getWeaponAttLevel(f);
                 t->getWeaponAttRangeLevel(f);
                 t->getWeaponHitLevel(f);
                 // The largest figure has no exact float and becomes 2147483648.
                 t->getWeaponWeightLevel(static_cast<float>(f));
             }
         }},
        {"battle.xml",
         [] {
             RkBattleData* t = RkBattleData::getRkBattleData();
             for (const auto* groups : {&t->getBattles(), &t->getInstances()}) {
                 for (RkBattleGroupTemplate* group : groups->getRows()) {
                     for (RkBattleItem* battle : group->battles.getRows()) {
                         battle->getMapName();
                         battle->getMinDistanceRallyPoint(engine::Vec2(100.f, 100.f));
                         battle->getResultCondition();
                     }
                 }
             }
         }},
        {"buildingUpgrade.xml",
         [] {
             RkBuildingData* t = RkBuildingData::getRkBuildingData();
             for (const std::string& n : namesOf(t->getBuilds())) t->getBuildingTemplate(n);
         }},
        {"config.xml",
         [] {
             RkConfigData* t = RkConfigData::getRkConfigData();
             // The last key holds printf conversions, which would take effect if a key were ever
             // used as a format string.
             for (const char* key : {"MSG_NET_ERROR", "MSG_EXIT", "", "%s%n"}) t->getString(key);
             for (int f : kFigures) {
                 t->getStringForName(std::to_string(f));
                 t->getStringForDesc(std::to_string(f));
                 t->getGameObjectTypeString(f);
             }
         }},
        {"instructor.xml", [] { RkInstructorData::getRkInstructorData()->getInstructors(); }},
        {"merit.xml",
         [] {
             RkMeritData* t = RkMeritData::getRkMeritData();
             for (int f : kFigures) {
                 t->getLevelByHit(f);
                 t->getHitCountByLevel(f);
                 t->getSuperLevel(f, f);
                 t->getUserLevelName(f);
                 RkMeritSuppress* suppress = nullptr;
                 // Tenths give fractions as well as whole values: -1 asks for -0.1, 5 for 0.5 and
                 // 10 for 1. The out pointer starts as null for each figure, so no call sees an
                 // earlier result.
                 t->getSuppress(static_cast<float>(f) / 10.f, suppress);
             }
         }},
        {"module.xml",
         [] {
             RkModuelData* t = RkModuelData::getRkModuelData();
             for (int f : kFigures) t->getParent(f);
         }},
        {"pvpMap.xml",
         [] {
             RkPvpBattleData* t = RkPvpBattleData::getRkPvpBattleData();
             for (const std::string& n : namesOf(t->getMaps())) {
                 if (RkPVPBattleItem* map = t->getBattleItem(n)) map->getMapName();
             }
             std::vector<RkPVPBattleItem*> found;
             t->getBattleItems({0, 1, 2, -1}, found);
         }},
        {"shop.xml",
         [] {
             RkShopData* t = RkShopData::getRkShopData();
             std::vector<RkGoodsTemplate*> goods;
             t->getGoodsByType(goods, {0, 1, 2, 3});
             for (RkGoodsTemplate* row : t->getShop().getRows())
                 for (int f : kFigures) row->hasGoods(f);
         }},
        {"skill.xml",
         [] {
             RkSkillData* t = RkSkillData::getRkSkillData();
             for (const std::string& n : namesOf(t->getSkills())) {
                 RkSkillTemplate* skill = t->getSkill(n);
                 // A name taken from the file need not lead to a skill, so a null result is
                 // skipped before the level figures are tried.
                 if (!skill) continue;
                 for (int f : kFigures) {
                     skill->getLevelTemplate(f);
                     skill->getHp(f);
                     skill->getAtt(f);
                     skill->getSpeed(f);
                     skill->getDuration(f);
                     skill->getDetectRange(f);
                 }
             }
             std::vector<RkSkillTemplate*> study;
             t->getCanStudySkills(study);
         }},
        {"soldier.xml",
         [] {
             RkSoldierData* t = RkSoldierData::getRkSoldierData();
             for (const std::string& n : namesOf(t->getSoldiers())) t->getSoldier(n);
         }},
        {"super.xml",
         [] {
             RkSuperData* t = RkSuperData::getRkSuperData();
             for (const std::string& n : namesOf(t->getSupers())) t->getSuper(n);
             std::vector<RkSuperTemplate*> found;
             t->getNormalSoldiers(found);
             // Gets the same vector as the call before, with whatever that call left in it.
             t->getAdvancedSoldiers(found);
             for (int f : kFigures) t->getAttLevel(f);
         }},
        {"userLevelConfig.xml",
         [] {
             RkUserLevelConfigData* t = RkUserLevelConfigData::getRkUserLevelConfigData();
             for (int f : kFigures) t->getSoldierConfig(f);
             t->getUserCurrMaxSuperCount();
             t->getUserCurrMaxFactoryWeaponCount();
         }},
    };
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no table to pick, and size - 1 would wrap round. Returning -1
    // tells libFuzzer not to add the input to its corpus.
    if (size == 0) return -1;
    const Table& table = tables()[data[0] % tables().size()];
    // Must outlive both runs below, since the file written through it is what the tables read.
    RkTestAssetRoot env("rk-fuzz-table-");
    env.writeAsset(std::string("xml/") + table.file, fuzz::text(data + 1, size - 1));
    table.exercise();
    // The second run repeats the same calls after the tables are dropped, with the file still in
    // place. No row pointer may be carried from the first run to the second.
    RkTestAssetRoot::destroyTables();
    table.exercise();
    // Many inputs run in one process, so captured messages are cleared before the next one.
    engine::LogCapture::clear();
    return 0;
}
