/*
 * Holds a table of layouts, each with the nodes and clips expected in it, and runs one check over
 * all of them. badge() and join() put together the longer node lists, so a group of nodes that
 * recurs is written once. The test gathers the findings of RkSampleLayouts::check() in one text,
 * which must stay empty. To cover another layout, add an entry to the table.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/TextureCache.h"
#include "tests/data/RkSampleLayouts.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

using Nodes = std::vector<RkSampleLayouts::Node>;

// The five boxes of a level badge under a placeholder.
Nodes badge(const char* name) {
    // The placeholder comes first and its boxes follow directly, so one badge adds 6 nodes. The
    // box names are the same in every badge, and a layout with four badges lists each of them four
    // times.
    Nodes nodes = {{name, "node"}};
    for (const char* box : {"lvBox1", "lvBox2", "lvBox3", "lvBox4", "lvBox5"})
        nodes.push_back({box, "image"});
    return nodes;
}

Nodes join(std::vector<Nodes> parts) {
    Nodes all;
    for (const Nodes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The political and weapons departments' layouts with the nodes their
// screens find by name and the clips they play; every picture they show has
// a size.
const std::vector<RkSampleLayouts::Layout> kBaseLayouts = {
    {"LayerViewPoliticalUI.csb",
     join({{{"svSuper", "scroll"},
            {"panRightContainer", "panel"},
            {"btnSuperLevelUp", "button"},
            {"bmFontName", "bmtext"},
            {"lstMedal", "list"},
            {"txtDesc", "text"},
            {"bmFontWeaponName", "bmtext"},
            {"spWeapon", "sprite"},
            {"lvSkills", "list"},
            {"txtPeople", "text"},
            {"txtAmmo", "text"},
            {"txtOil", "text"},
            {"btnExcellentSoldier", "button"},
            {"btnAdvancedSoldier", "button"},
            {"btnChangeWeapon", "button"},
            {"btnSoldier", "button"},
            {"btnBuildingUpgrade", "button"},
            {"imgBuildingUpgradeNewInfoMark", "image"},
            {"imgTakeNewInfoMark", "image"}},
           badge("nodeAttZH"),
           badge("nodeAttRange"),
           badge("nodeAtt"),
           badge("nodeWeight")}),
     {"view_7_0", "view_7_1", "view_7_2", "view_7_3"}},
    {"LayerWidgetSoldierSimpleInfoItem.csb",
     join({{{"panContainer", "panel"},
            {"bmFontName", "bmtext"},
            {"imgHead", "image"},
            {"svMedal", "scroll"},
            {"imgBg", "image"},
            {"imgBgSelect", "image"}},
           badge("nodeAtt")}),
     {}},
    {"LayerDialogSuperLevelUp.csb",
     {{"btnClose", "button"}, {"txtContent", "text"}, {"lstSkills", "list"}},
     {"open", "close"}},
    {"LayerWidgetMedalHitEffect.csb", {}, {"open", "close"}},
    {"LayerViewWeapon.csb",
     join({{{"lsViewWeapons", "list"},
            {"panRightContainer", "panel"},
            {"labWeaponName", "text"},
            {"txtWeaponDesc", "text"},
            {"imgWeapon", "image"},
            {"txtShopCount", "text"},
            {"btnAdd", "button"},
            {"btnSub", "button"},
            {"btnShoppingWeapon", "button"},
            {"btnSellWeapon", "button"},
            {"btnLookWeapon", "button"},
            {"btnLookBuild", "button"},
            {"btnWeaponDesc", "button"},
            {"imgBuildingUpgradeNewInfoMark", "image"}},
           badge("nodeAttRange"),
           badge("nodeAtt"),
           badge("nodePrecision"),
           badge("nodeWidget")}),
     {"view_9_0", "view_9_1", "view_9_2", "view_9_3"}},
    {"LayerWidgetWeaponItem.csb",
     {{"nodeRoot", "node"},
      {"labWeaponName", "text"},
      {"imgWeapon", "image"},
      {"txtWeaponCount", "text"}},
     {}},
    {"LayerDialogEquipWeapon.csb",
     {{"srollWeapon", "scroll"}, {"btnClose", "button"}},
     {"open", "close"}},
    {"LayerWidgetEquipWeaponItem.csb",
     join({{{"btnEquip", "button"},
            {"panContainer", "panel"},
            {"bmFontName", "bmtext"},
            {"imgWeapon", "image"},
            {"txtElastance", "text"},
            {"txtCount", "text"}},
           badge("nodeAttRange"),
           badge("nodeAtt")}),
     {}},
    {"LayerViewProduction.csb", {}, {"view_18_0", "view_18_1", "view_18_2", "view_18_3", "play"}},
};

TEST(SampleBaseLayoutTest, EveryDepartmentLayoutHoldsWhatItsScreenFinds) {
    // Has to exist before the first check and lasts until the test ends, as the layouts and
    // pictures come from it.
    RkTestAssetRoot sample{"rk-sample-base-", RK_RES_DIR};
    std::ostringstream problems;
    // An entry may leave one of its lists empty: LayerViewProduction.csb names clips alone and
    // LayerWidgetWeaponItem.csb nodes alone. Both are still checked.
    for (const RkSampleLayouts::Layout& layout : kBaseLayouts) {
        for (const std::string& problem : RkSampleLayouts::check(layout))
            problems << "\n  " << problem;
    }
    // The texture cache is shared by the whole process, so the pictures are dropped here and not
    // left to later tests.
    engine::TextureCache::getInstance().removeAllTextures();
    // Comparing with an empty text makes a failure print all the problems at once.
    EXPECT_EQ(problems.str(), "");
}

}  // namespace
