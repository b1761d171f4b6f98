#include <string>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "tests/base/RkHomeTest.h"

namespace {

using RkHomeMapTouchTest = RkHomeTest;

// The map of the home screen is wider than the screen: a building is
// reached by its point on the map, and a finger that drags the map never
// opens the building it started on.
TEST_F(RkHomeMapTouchTest, ABuildingOpensFromItsMapPointAndNotFromADragAcrossIt) {
    registerTestOpeners();
    reachHome();
    auto* map = dynamic_cast<engine::ui::ScrollView*>(game->findNode("svMap"));
    ASSERT_NE(map, nullptr);

    // The headquarters in the middle of the screen.
    map->setInnerContainerPosition(engine::Vec2(569.5f - 3130.f, 320.f - 1000.f));
    const engine::Vec2 before = map->innerContainerPosition();
    EXPECT_TRUE(game->drag("btnHeadquarters", engine::Vec2(300.f, -60.f), 12));
    game->stepFrames(60);
    EXPECT_TRUE(opened.empty());
    EXPECT_GT(map->innerContainerPosition().x, before.x + 200.f);

    map->jumpToLeft();
    EXPECT_TRUE(game->tapAtMapPoint("svMap", "Image_1", engine::Vec2(3130.f, 1000.f)));
    game->stepFrames(60);
    EXPECT_EQ(opened, (std::vector<std::string>{"headquarters"}));
}

}  // namespace
