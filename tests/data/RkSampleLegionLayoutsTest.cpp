/*
 * Holds the legion layouts to a table of node names, node kinds and clip names, using the shared
 * layout checker. The rows are checked under a test asset root, and the joined messages must come
 * out empty.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/TextureCache.h"
#include "tests/data/RkSampleLayouts.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

// The legion screens' layouts with the nodes the screens find by name and
// the clips they play; every picture they show has a size.
const std::vector<RkSampleLayouts::Layout> kLegionLayouts = {
    {"LayerViewLegion.csb",
     {{"imgLogo", "image"},
      {"txtJTName", "text"},
      {"txtZCName", "text"},
      {"txtZCRanking", "text"},
      {"txtZCTotalRanking", "text"},
      {"btnExit", "button"},
      {"btnSet", "button"},
      {"btnDissolve", "button"},
      {"svPeople", "scroll"},
      {"svPeopleApply", "scroll"},
      {"panApproval", "panel"}},
     {"view_20_0", "view_20_1", "view_20_2", "view_20_3"}},
    {"LayerWidgetJTPeople.csb",
     {{"Panel_1", "panel"},
      {"imgHead", "image"},
      {"txtName", "text"},
      {"btnOK", "button"},
      {"btnNO", "button"}},
     {}},
    {"LayerDialogByLegion.csb",
     {{"txtDesc", "text"}, {"btnCreate", "button"}, {"btnAdd", "button"}, {"btnClose", "button"}},
     {"open", "close"}},
};

TEST(SampleLegionLayoutTest, EveryLegionLayoutHoldsWhatItsScreenFinds) {
    RkTestAssetRoot sample{"rk-sample-legion-", RK_RES_DIR};
    std::ostringstream problems;
    for (const RkSampleLayouts::Layout& layout : kLegionLayouts) {
        // check returns a list of messages, so one layout can add several lines; a layout without
        // problems adds nothing.
        for (const std::string& problem : RkSampleLayouts::check(layout))
            problems << "\n  " << problem;
    }
    // Emptied before the expectation and before sample is destroyed, because the cache is a
    // singleton shared with other tests in the same process.
    engine::TextureCache::getInstance().removeAllTextures();
    EXPECT_EQ(problems.str(), "");
}

}  // namespace
