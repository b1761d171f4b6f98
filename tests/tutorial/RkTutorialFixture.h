#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/Director.h"
#include "tests/support/RkGameHarness.h"

namespace rktest {

// Screens the tutorial's steps point into: a button, a button inside a
// group, a plain node whose name holds "-", and a scroll view with room to
// scroll both ways.
inline const char* tutorialScreenLayout() {
    return R"(<layout fps="60">
  <node kind="panel" name="Root" size="600,400">
    <node kind="button" name="btnA" pos="100,100" size="80,40"/>
    <node kind="node" name="group">
      <node kind="button" name="btnB" pos="300,100" size="80,40"/>
      <node kind="node" name="plain"/>
    </node>
    <node kind="node" name="node-x" pos="5,5"/>
    <node kind="scroll" name="scroll" size="200,100" inner="400,300" dir="both"/>
  </node>
</layout>)";
}

inline std::string readTutorialFixture(const std::string& name) {
    std::ifstream in(std::string(RK_SOURCE_DIR) + "/tests/tutorial/fixtures/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A player file: the two tutorial settings, the step records and whatever
// else the test puts under `user`.
inline std::string playerFile(int induction, int scenario, const std::string& records,
                              const std::string& extra = "") {
    return "<data version=\"1\"><config><item name=\"induction\" value=\"" +
           std::to_string(induction) + "\"/><item name=\"scenario\" value=\"" +
           std::to_string(scenario) +
           "\"/></config><user nickname=\"Tiger\" diamond=\"100\" level=\"5\"><induction>" +
           records + "</induction>" + extra + "</user></data>";
}

// The elements under the player file's step records, as they would be
// saved.
inline int recordElements() {
    tinyxml2::XMLElement* list = RkUserData::getRkUserData()->getUserChild("induction");
    int count = 0;
    for (auto* e = list ? list->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        ++count;
    return count;
}

// A plain running scene, a player file of the test's choosing, the tutorial
// file read from its fixed path, and the openers recorded.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.writeAsset("layouts/LayerTutorialScreen.xml", tutorialScreenLayout());
        scene = engine::createWithInit<RkGameSceneBase>();
        engine::Director::getInstance().runWithScene(scene);
        data()->installChecks();
        RkInductionData::setPointerOpener([this](RkInductionItem* step, engine::Node* target) {
            pointed.emplace_back(step ? step->id.get() : 0, target);
        });
        RkInductionData::setStoryOpener(
            [this](RkScenarioItem* item) { stories.push_back(item ? item->id.get() : 0); });
    }

    static RkInductionData* data() { return RkInductionData::getRkInductionData(); }

    void loadPlayer(const std::string& file) {
        game.writeWritable("user.xml", file);
        RkUserData::destroyRkUserData();
        RkUserData::getRkUserData();
    }

    // The fixture installed as the shipped file and read from there.
    void loadTutorial(const std::string& fixture) {
        game.writeAsset(RkInductionData::kFilePath, readTutorialFixture(fixture));
        ASSERT_TRUE(data()->loadInductionFile()) << fixture;
    }

    RkUILayout* openScreen(const std::string& uiName) {
        RkUILayout* screen = RkUILayout::create();
        screen->setJsonName("LayerTutorialScreen.csb");
        screen->loadJsonWithUI();
        screen->setUIName(uiName);
        scene->addChild(screen);
        screen->addInductionUI(screen);
        return screen;
    }

    // The record's state, -1 when the player has none of that id.
    static int recordState(int id) {
        RkUserStateBase* record = data()->getInductionRecord(id, false);
        return record ? record->state.get() : -1;
    }

    RkGameHarness game{false};
    RkGameSceneBase* scene = nullptr;
    std::vector<std::pair<int, engine::Node*>> pointed;
    std::vector<int> stories;
};

}  // namespace rktest
