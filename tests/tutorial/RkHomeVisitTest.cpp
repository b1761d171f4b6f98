/*
 * Visits the home scene ten times in a booted game and checks that a repeatable story scene plays
 * once a visit without adding records to the player file. A story opener set by the test takes the
 * place of the dialog: it notes the scene's id and finishes the scene at once, so no taps are
 * needed. One play comes before the first visit, so after visit n the list holds n + 1 ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/RkHomeScene.h"
#include "Classes/data/RkUserData.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/Director.h"
#include "tests/support/RkBootedGameTest.h"
#include "tests/tutorial/RkTutorialFixture.h"

namespace {

class HomeVisitTest : public RkBootedGameTest {
protected:
    RkGameHarness::Options harnessOptions() const override {
        RkGameHarness::Options options;
        options.sampleData = true;
        return options;
    }
};

// Each load of the home scene sets the repeatable scene back to not done,
// so it plays once per visit, and the player file keeps one record of it.
TEST_F(HomeVisitTest, EveryVisitHomeReplaysTheRepeatableSceneOnOneRecord) {
    // The test never loads the tutorial file itself, so the file has to be in place before the
    // game first reads it.
    game->writeAsset(RkInductionData::kFilePath,
                     rktest::readTutorialFixture("induction_scenes.xml"));
    ASSERT_NO_FATAL_FAILURE(registerToHome("pilot_tut", "secret_tut"));
    RkUserData* user = RkUserData::getRkUserData();
    ASSERT_NE(user->config.getByName("scenario"), nullptr);
    user->config.getByName("scenario")->value.set(RkStringStruct("1"));
    RkInductionData* tutorial = RkInductionData::getRkInductionData();
    std::vector<int> stories;
    RkInductionData::setStoryOpener([&stories](RkScenarioItem* scene) {
        stories.push_back(scene->id.get());
        scene->completedScenario();
    });
    auto recordsOf201 = [user] {
        int n = 0;
        // Each matching row adds one, so a second record for the scene would show as 2.
        for (RkUserStateBase* record : user->induction.getRows()) n += record->id.get() == 201;
        return n;
    };

    tutorial->checkScenarios();  // the first sight of the scene, before any visit
    ASSERT_EQ(stories, (std::vector<int>{201}));
    int afterFirstVisit = 0;
    for (int visit = 1; visit <= 10; ++visit) {
        RkGameSceneBase::changeScene(RkHomeScene::create());
        ASSERT_TRUE(game->waitUntil([] {
            return dynamic_cast<RkHomeScene*>(engine::Director::getInstance().runningScene());
        }));
        ASSERT_TRUE(waitForHomeInput());
        tutorial->checkScenarios();
        ASSERT_EQ(stories.size(), static_cast<size_t>(visit + 1)) << "visit " << visit;
        EXPECT_EQ(recordsOf201(), 1);
        // The baseline is taken after the first visit, once the records that visit makes exist.
        // The nine visits that follow must not change it.
        if (visit == 1) afterFirstVisit = rktest::recordElements();
    }
    EXPECT_EQ(rktest::recordElements(), afterFirstVisit);
}

}  // namespace
