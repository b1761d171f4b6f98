#pragma once

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/battle/ai/RkBattleUnitAIFactory.h"
#include "Classes/battle/screen/RkViewBattleResult.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkUnitAIFactory.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "app/board/RkBattleSession.h"
#include "tests/battle/screen/RkBattleScreenFixture.h"

// A battle played on the battle scene as the application plays it: the
// screen fixture's data set and starting player, the result panel
// registered with the world and the members' AI installed, as at start-up.
class RkBattleWorldFixture : public RkBattleScreenFixture {
protected:
    void SetUp() override {
        RkBattleScreenFixture::SetUp();
        RkViewBattleResult::registerWithWorld();
        // Members get their AI as the application makes them.
        RkUnitAIFactory::install(&RkBattleUnitAIFactory::getInstance());
    }
    void TearDown() override {
        session.reset();
        RkUnitAIFactory::install(nullptr);
        RkBattleWorld::setResultPanelCreator(nullptr);
        RkBattleScreenFixture::TearDown();
    }

    // A session on a campaign battle (mode 1), an instance (2) or a PVP map.
    RkBattleSession* startBattle(const std::string& group, const std::string& name, long seed = 5,
                                 int mode = 1) {
        RkBattleSession::Setup setup;
        setup.battleMode = mode;
        setup.group = group;
        setup.name = name;
        setup.seed = seed;
        return begin(setup);
    }
    RkBattleSession* startPvp(const std::string& map, long seed = 5) {
        RkBattleSession::Setup setup;
        setup.pvpMap = map;
        setup.seed = seed;
        return begin(setup);
    }
    RkBattleSession* begin(const RkBattleSession::Setup& setup) {
        session.reset();
        session = engine::RefPtr<RkBattleSession>(new RkBattleSession(setup));
        session->release();
        std::string error;
        EXPECT_TRUE(session->start(error)) << error;
        return session.get();
    }
    // A level row of the text of one battle element ("item" with its
    // children), kept for the test: a battle left for another still steps
    // its level while the new scene fades in.
    RkBattleItem* levelFromXml(const std::string& xml) {
        levelDocuments.push_back(std::make_unique<tinyxml2::XMLDocument>());
        tinyxml2::XMLDocument& document = *levelDocuments.back();
        EXPECT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
        levels.emplace_back(new RkBattleItem());
        RkBattleItem* level = levels.back().get();
        level->release();
        level->parseByXML(document.RootElement());
        level->init();
        return level;
    }
    RkBattleSession* startLevel(const std::string& xml, int maxPeople = 0, long seed = 5) {
        RkBattleSession::Setup setup;
        setup.level = levelFromXml(xml);
        setup.maxPeople = maxPeople;
        setup.seed = seed;
        return begin(setup);
    }
    // Frames until the battle has started (the level's countdown).
    void stepUntilStarted() {
        for (int i = 0; i < 60 * 10 && !world()->isStarted(); ++i) session->step();
    }
    // How many layers of that type stand on the running scene.
    template <class Layer>
    static int shownOnScene() {
        int n = 0;
        for (engine::Node* child : RkGameSceneBase::getRuningScene()->children())
            n += dynamic_cast<Layer*>(child) ? 1 : 0;
        return n;
    }
    // A member shot dead: its death's end marks it for the next step.
    static void kill(RkBattlePlayer* member) {
        member->hp.set(0);
        member->retreatEvent.raiseEvent(member);
    }

    engine::RefPtr<RkBattleSession> session;
    std::vector<std::unique_ptr<tinyxml2::XMLDocument>> levelDocuments;
    std::vector<engine::RefPtr<RkBattleItem>> levels;
};
