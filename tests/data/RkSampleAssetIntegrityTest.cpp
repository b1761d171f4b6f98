/*
 * Walks the loaded data tables, works out from each row the picture, atlas, frame, animation or
 * layout it leads to, and checks that this is there. The fixture gathers what is missing through
 * problem(), directly or by way of needPicture(), and expectNoProblems() turns the list into one
 * failure at the end of a test. That way one run shows all gaps a test found. A test that leaves
 * out this last call would pass whatever it had noted.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/base/RkMainUILevelEffect.h"
#include "Classes/base/RkMainUIStarEffect.h"
#include "Classes/data/RkAnimationData.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkBattleData.h"
#include "Classes/data/RkBattleTreeData.h"
#include "Classes/data/RkBuildingData.h"
#include "Classes/data/RkMeritData.h"
#include "Classes/data/RkNumberTemplate.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "engine/FileUtils.h"
#include "engine/FramePlist.h"
#include "engine/TextureCache.h"
#include "server/JsonText.h"
#include "tests/data/RkSampleAtlas.h"
#include "tests/data/RkSampleBattles.h"
#include "tests/data/RkSampleLayouts.h"
#include "tests/support/RkTestAssetRoot.h"

// The shipped assets the data names: every animation row's atlas with its
// frames, every picture the battle reads with a real size, every battle
// layout with the nodes and clips the battle looks up.
namespace {

// The starting player's "fighter_img" setting, which names the planes'
// pictures by direction; empty when the record has none.
std::string fighterPictures() {
    // Gives the first "fighter_img" entry whose value is a string and passes over entries of
    // another shape. The caller reports an empty result as a problem.
    rapidjson::Document record;
    // The order of these conditions matters: each is tested only if the ones before it held, so a
    // member is looked into after it is known to exist and to have the right type. rapidjson
    // asserts when a missing member is indexed.
    if (!json_text::parseObjectFile(std::string(RK_SERVER_FIXTURES) + "/player_template.json",
                                    record) ||
        !record.HasMember("config") || !record["config"].IsObject() ||
        !record["config"].HasMember("configItems") || !record["config"]["configItems"].IsArray())
        return std::string();
    for (const auto& item : record["config"]["configItems"].GetArray()) {
        if (item.IsObject() && item.HasMember("name") && item["name"].IsString() &&
            std::string(item["name"].GetString()) == "fighter_img" && item.HasMember("value") &&
            item["value"].IsString())
            return item["value"].GetString();
    }
    return std::string();
}

// Pictures the battle names in its code: craters, mines, the skill rings,
// the muzzle flash, the grenade and the blood splashes.
const char* const kBattlePictures[] = {
    "image/otherObjects/crater_mines.png",
    "image/otherObjects/crater_dropbomb.png",
    "image/otherObjects/mines.png",
    "image/icon/icon_battle_normal.png",
    "image/border/border_skill_range.png",
    "image/icon/icon_light.png",
    "image/icon/icon_grenade.png",
    "Action/effect/3/a1.png",
    "Action/effect/3/a2.png",
    "Action/effect/3/a3.png",
};

// GoogleTest builds a new fixture for each test, so the problem list and the atlas cache start out
// empty every time.
class SampleAssetTest : public ::testing::Test {
protected:
    RkTestAssetRoot sample{"rk-sample-assets-", RK_RES_DIR};
    // The texture cache is a singleton, so pictures loaded by one test would otherwise stay in
    // memory for the next.
    void TearDown() override { engine::TextureCache::getInstance().removeAllTextures(); }

    void problem(const std::string& text) { problems.push_back(text); }
    // Puts the number of problems and one line for each into a single message. A test calls it
    // last, once all its checks have run.
    void expectNoProblems() {
        std::ostringstream all;
        for (const std::string& p : problems) all << "\n  " << p;
        EXPECT_TRUE(problems.empty()) << problems.size() << " missing assets:" << all.str();
    }
    void needPicture(const std::string& path, const std::string& where) {
        engine::Texture* t = engine::TextureCache::getInstance().addImage(path);
        // A texture that loads but has no width or height is reported like one that does not load.
        if (!t || t->getPixelsWide() <= 0 || t->getPixelsHigh() <= 0)
            problem(where + ": no size for picture \"" + path + "\"");
    }
    // The frame names of an atlas file, read once; null when it is missing
    // or damaged.
    const std::set<std::string>* atlasFrames(const std::string& atlas) {
        // An atlas already asked for is answered from the map, and an empty set there stands for
        // one that could not be used.
        auto found = atlases.find(atlas);
        if (found != atlases.end()) return found->second.empty() ? nullptr : &found->second;
        // The entry is made before the file is read, so a failed read leaves an empty set behind
        // and the file is not tried again. Adding to a std::map does not move its other elements,
        // so pointers handed out earlier stay valid as more atlases come in.
        std::set<std::string>& frames = atlases[atlas];
        engine::PlistValue root;
        const engine::FileUtils& files = engine::FileUtils::getInstance();
        if (!files.isFileExist(atlas) ||
            !engine::parsePlist(files.getStringFromFile(atlas), atlas, root))
            return nullptr;
        if (const engine::PlistValue* all = root.find("frames")) {
            // Just the keys are kept, since the question asked later is whether a frame name
            // exists.
            for (const auto& kv : all->dict) frames.insert(kv.first);
        }
        return frames.empty() ? nullptr : &frames;
    }

    std::vector<std::string> problems;
    std::map<std::string, std::set<std::string>> atlases;
};

TEST_F(SampleAssetTest, EveryAnimationRowHasItsFramesInEveryDirection) {
    const auto& rows = RkAnimationData::getRkAnimationData()->getAnimations().getRows();
    ASSERT_FALSE(rows.empty());
    for (RkAnimationItem* row : rows) {
        std::ostringstream who;
        who << "animation " << row->name.get() << "/" << row->camp.get() << "/"
            << row->weapon.get();
        const bool tank = RkSampleAtlas::isTankRow(row);
        // A tank's atlas is named by its weapon number and its frame names cover all 36 turns at
        // once, so a single pass does. Other rows have an atlas name for each direction.
        for (int direction = 1; direction <= (tank ? 1 : 8); ++direction) {
            const std::string where = who.str() + " direction " + std::to_string(direction);
            const std::string atlas = RkSampleAtlas::atlasOf(row, direction);
            const std::set<std::string>* frames = atlasFrames(atlas);
            if (!frames) {
                problem(where + ": no atlas \"" + atlas + "\"");
                // Without this, each frame of a missing atlas would be reported as well.
                continue;
            }
            const std::vector<std::string> names = RkSampleAtlas::frameNamesOf(row, direction);
            if (names.empty()) problem(where + ": no frames");
            for (const std::string& name : names) {
                if (!frames->count(name)) problem(where + ": " + atlas + " lacks " + name);
            }
            const int count = static_cast<int>(names.size());
            // Firing positions count from 1, so the last frame is still allowed: with 8 frames, 8
            // passes and 9 is a problem. Tanks are left out because their names are 2 parts times
            // 36 turns, 72 in all, and not a sequence in play order.
            if (!tank && (row->send_start.get() > count || row->send_end.get() > count))
                problem(where + ": fires past its last frame");
            // Cuts the six characters of ".plist", which atlasOf() puts at the end, so "a_1.plist"
            // leads to "a_1.png".
            needPicture(atlas.substr(0, atlas.size() - 6) + ".png", where);
        }
    }
    expectNoProblems();
}

TEST_F(SampleAssetTest, EveryInfantryWeaponHasEveryPostureAndAfterShotRow) {
    RkAnimationData* table = RkAnimationData::getRkAnimationData();
    std::set<int> kinds;
    for (RkAnimationItem* row : table->getAnimations().getRows()) {
        // Side 30 is the one map objects are looked up under, and 1000 is the kind of the layout
        // bunkers, so neither counts as an infantry weapon here.
        if (row->camp.get() != 30 && !RkSampleAtlas::isTankRow(row) && row->weapon.get() < 1000)
            kinds.insert(row->weapon.get());
    }
    ASSERT_FALSE(kinds.empty());
    for (int kind : kinds) {
        // A kind found on one side only must still be complete on both: 2 sides times 4 types
        // makes 8 rows for each kind.
        for (int camp : {10, 20}) {
            for (int type : {29, 30, 31, 32}) {
                if (!table->getAnimation(type, camp, kind)) {
                    problem("animation " + std::to_string(type) + "/" + std::to_string(camp) + "/" +
                            std::to_string(kind) + ": missing");
                }
            }
        }
    }
    expectNoProblems();
}

TEST_F(SampleAssetTest, EveryMapObjectFortPlaneAndTankHasItsAnimations) {
    RkAnimationData* table = RkAnimationData::getRkAnimationData();
    // Takes its numbers in the order getAnimation() does: type, side, kind. They are all ints, so
    // the compiler will not catch two that are swapped.
    auto need = [&](int type, int camp, int weapon, const std::string& where) {
        if (!table->getAnimation(type, camp, weapon)) {
            problem(where + ": no animation " + std::to_string(type) + " for side " +
                    std::to_string(camp) + " and kind " + std::to_string(weapon));
        }
    };
    for (RkBattleItem* battle : everySampleBattle()) {
        const std::string where = battle->name.getString();
        for (RkBattleOtherObject* object : battle->other_objects.getRows()) {
            // A map object names its two animation types in its own row, while forts and planes
            // below use the fixed types 1 and 12 under their own side.
            need(object->normal_type.get(), 30, object->type.get(), where + " map object");
            need(object->occupy_type.get(), 30, object->type.get(), where + " map object");
        }
        for (RkBattleFort* fort : battle->forts.getRows()) {
            for (int type : {1, 12})
                need(type, fort->camp.get(), fort->type.get(), where + " fort");
        }
        for (RkBattleFighter* plane : battle->fighters.getRows()) {
            for (int type : {1, 12})
                need(type, plane->camp.get(), plane->type.get(), where + " fighter");
        }
    }
    // The flags and bunkers of defensive layouts and the layout editor.
    for (int type : {2, 3}) need(type, 30, 1, "layout flag");
    for (int camp : {10, 20}) {
        for (int type : {1, 12}) need(type, camp, 1000, "layout bunker");
    }
    for (RkTankTemplate* tank : RkArmamentData::getRkArmamentData()->getTanks().getRows()) {
        // Tanks are found by their type alone, without a side.
        if (!table->getTankAnimation(tank->type.get()))
            problem("tank " + tank->name.getString() + ": no animation");
    }
    expectNoProblems();
}

TEST_F(SampleAssetTest, EveryPictureTheBattleReadsHasASize) {
    for (RkBattleItem* battle : everySampleBattle()) {
        const std::string where = battle->name.getString();
        for (RkBattleMapItem* tile : battle->maps.getRows())
            needPicture("image/map/" + tile->getMapName() + ".jpg", where);
        needPicture("image/min_map/" + battle->min.getString() + ".jpg", where);
        for (RkBattleOtherObject* object : battle->other_objects.getRows())
            needPicture(object->img.getString(), where);
        RkBattleTreeData* trees = RkBattleTreeData::create(battle->getMapName());
        for (RkBattleTree* tree : trees->getTrees().getRows()) {
            needPicture(tree->img.getString(), where + " tree");
            needPicture(tree->shadeImg.getString(), where + " tree");
        }
        // Released after the loop, since the rows read in it belong to this object. A new one is
        // created for each battle's map.
        trees->release();
    }
    const std::string planes = fighterPictures();
    if (planes.empty()) problem("the starting player has no \"fighter_img\" setting");
    // One setting serves all eight directions: fill() puts the number into the text, giving a
    // picture name for each of 1 to 8.
    for (int direction = 1; direction <= 8; ++direction)
        needPicture(RkNumberTemplate::fill(planes, {direction}), "fighters");
    for (const char* picture : kBattlePictures) needPicture(picture, "battle");
    expectNoProblems();
}

TEST_F(SampleAssetTest, EveryIconTheBattlePanelsShowHasASize) {
    for (RkSkillTemplate* skill : RkSkillData::getRkSkillData()->getSkills().getRows())
        needPicture(skill->icon.getString(), "skill.xml " + skill->name.getString());
    RkArmamentData* arms = RkArmamentData::getRkArmamentData();
    for (RkWeaponTemplate* weapon : arms->getWeapons().getRows())
        needPicture(weapon->icon.getString(), "weapon.xml " + weapon->name.getString());
    for (RkTankTemplate* tank : arms->getTanks().getRows())
        needPicture(tank->icon.getString(), "weapon.xml " + tank->name.getString());
    // Takes the common base type, so the same check serves soldiers and supers. The file name
    // tells in the message which table the unit came from.
    auto shadowOf = [&](RkSoldierBase* unit, const std::string& file) {
        needPicture("image/weaponShadow/" + unit->weapon_name.getString() + "_MIN.png",
                    file + " " + unit->name.getString());
    };
    for (RkSoldierTemplate* unit : RkSoldierData::getRkSoldierData()->getSoldiers().getRows())
        shadowOf(unit, "soldier.xml");
    for (RkSuperTemplate* hero : RkSuperData::getRkSuperData()->getSupers().getRows())
        shadowOf(hero, "super.xml");
    // A squad of level n shows badge n - 1 from level 2 on.
    const int levels =
        static_cast<int>(RkMeritData::getRkMeritData()->getLevelUps().getRows().size());
    // Stops one short of the number of level rows: 5 rows need badges 1 to 4, as level 5 shows
    // badge 4.
    for (int badge = 1; badge < levels; ++badge) {
        needPicture("image/soldierLevel/icon_player_lv" + std::to_string(badge) + ".png",
                    "merit.xml");
    }
    expectNoProblems();
}

TEST_F(SampleAssetTest, EveryLevelTierAndStarTheBaseShowsHasASize) {
    // Each tier's icon once, named by the first row that reaches it.
    std::set<std::string> tiers;
    auto needTier = [&](int level, const std::string& where) {
        const std::string path = RkMainUILevelEffect::iconPath(level);
        // insert() reports false for a path already in the set, so levels that share an icon lead
        // to one check and at most one message.
        if (tiers.insert(path).second) needPicture(path, where);
    };
    for (RkBuildingTemplate* build : RkBuildingData::getRkBuildingData()->getBuilds().getRows()) {
        const std::string where = "buildingUpgrade.xml " + build->name.getString();
        // The highest level is checked on its own, so its icon is covered even if the level rows
        // stop below it.
        needTier(build->max_level.get(), where);
        for (RkBuildingLevel* level : build->levels.getRows()) needTier(level->level.get(), where);
    }
    for (RkSkillTemplate* skill : RkSkillData::getRkSkillData()->getSkills().getRows()) {
        for (RkSkillLevelTemplate* level : skill->levels.getRows())
            needTier(level->level.get(), "skill.xml " + skill->name.getString());
    }
    for (int kind = 1; kind <= 2; ++kind)
        needPicture(RkMainUIStarEffect::starPath(kind), "falling stars");
    expectNoProblems();
}

TEST_F(SampleAssetTest, EveryBattleLayoutHoldsTheNodesAndClipsTheBattleFinds) {
    std::set<std::string> layouts;
    for (const RkSampleLayouts::Layout& layout : RkSampleLayouts::kBattleLayouts)
        layouts.insert(layout.file);
    for (RkSoldierTemplate* unit : RkSoldierData::getRkSoldierData()->getSoldiers().getRows()) {
        for (RkSoldierRenderValue* member : unit->render.getRows()) {
            // The check at the end of this test goes through the listed layouts only. A member
            // layout outside that list would never be looked at, so it counts as a problem here.
            if (!layouts.count(member->img.getString()))
                problem("soldier.xml " + unit->name.getString() + ": member layout " +
                        member->img.getString() + " is not a battle layout");
        }
    }
    // Supers come from a table of their own and get the same test as the soldiers.
    for (RkSuperTemplate* hero : RkSuperData::getRkSuperData()->getSupers().getRows()) {
        for (RkSoldierRenderValue* member : hero->render.getRows()) {
            if (!layouts.count(member->img.getString()))
                problem("super.xml " + hero->name.getString() + ": member layout " +
                        member->img.getString() + " is not a battle layout");
        }
    }
    for (const RkSampleLayouts::Layout& layout : RkSampleLayouts::kBattleLayouts) {
        // check() hands back its findings as texts, which join the others in one report.
        for (const std::string& p : RkSampleLayouts::check(layout)) problem(p);
    }
    expectNoProblems();
}

}  // namespace
