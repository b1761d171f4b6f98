/*
 * Runs a table of expected layouts through the shared layout checker and fails if a row reports a
 * problem. A row holds a layout file name, node names paired with the kind of node expected, and
 * clip names, left empty where no clip is listed. The asset root is set up first, then the rows
 * are checked in turn and their messages are joined into one text that must be empty.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/TextureCache.h"
#include "tests/data/RkSampleLayouts.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

// The fight-mode page's, the league view's and the chat overlay's layouts
// with the nodes the screens find by name and the clips they play; every
// picture they show has a size.
const std::vector<RkSampleLayouts::Layout> kLeagueLayouts = {
    {"LayerViewFightModeSelect.csb",
     {{"lstMap", "list"}},
     {"view_19_0", "view_19_1", "view_19_2", "view_19_3"}},
    {"LayerWidgetPVPFightModelSelect.csb",
     {{"bmFontName", "bmtext"},
      {"imgMap", "image"},
      {"txtDesc", "text"},
      {"imgBtnIcon", "image"},
      {"bmFontBtnText", "bmtext"},
      {"btnStart", "button"}},
     {}},
    {"LayerViewLSSelect.csb",
     {{"nodeParent", "node"},
      {"FileNode_1", "panel"},
      {"svLsUser", "scroll"},
      {"txtSeasonName", "text"},
      {"btnLs", "button"},
      {"btnCgs", "button"},
      {"btnMapSet", "button"},
      {"btnChangeLs", "button"},
      {"txtZoneName", "text"}},
     {"view_21_0", "view_21_1", "view_21_2", "view_21_3", "open", "close"}},
    {"LayerCGSList.csb",
     {{"btnChangeZq", "button"}, {"btnRefresh", "button"}, {"svCgsUser", "scroll"}},
     {}},
    {"LayerViewPVPMapSelect.csb", {{"btnNext", "button"}, {"lstMap", "list"}}, {}},
    {"LayerWidgetLSPeople.csb",
     {{"panel", "panel"},
      {"imgHead", "image"},
      {"txtLegion", "text"},
      {"txtName", "text"},
      {"txtId", "text"}},
     {}},
    {"LayerWidgetPVPMapSelectItem.csb",
     {{"imgMap", "image"},
      {"bmFontName", "bmtext"},
      {"txtWinCount", "text"},
      {"txtFailCount", "text"},
      {"imgBgTop", "image"}},
     {}},
    {"LayerDialogZQSelect.csb",
     {{"bmFontTitle", "bmtext"}, {"lstZq", "list"}, {"btnClose", "button"}},
     {}},
    {"LayerWidgetZqNameItem.csb", {{"txtName", "text"}, {"panel", "panel"}}, {}},
    {"LayerViewChatMsg.csb",
     {{"lstMsg", "list"}, {"panButton", "panel"}, {"panClick", "panel"}},
     {"open", "close"}},
    {"LayerWidgetChatMsgItem.csb", {{"txtContent", "text"}}, {}},
};

TEST(SampleLeagueLayoutTest, EveryLeagueLayoutHoldsWhatItsScreenFinds) {
    RkTestAssetRoot sample{"rk-sample-league-", RK_RES_DIR};
    // Messages are collected instead of asserted one by one, so a single run reports the problems
    // of the whole table, one to a line.
    std::ostringstream problems;
    for (const RkSampleLayouts::Layout& layout : kLeagueLayouts) {
        for (const std::string& problem : RkSampleLayouts::check(layout))
            problems << "\n  " << problem;
    }
    // The texture cache is a singleton that outlives this test, so it is emptied while sample
    // still exists and before a later test can find its entries.
    engine::TextureCache::getInstance().removeAllTextures();
    EXPECT_EQ(problems.str(), "");
}

}  // namespace
