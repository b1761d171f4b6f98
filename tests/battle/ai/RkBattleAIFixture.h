#pragma once

#include <string>
#include <vector>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/ai/RkBattleAIManager.h"
#include "Classes/battle/ai/RkBattleUnitAIFactory.h"
#include "Classes/battle/effect/RkEffectsBase.h"
#include "Classes/data/RkAIData.h"
#include "tests/battle/unit/RkBattleUnitFixture.h"

// Units under AI on the sample data: a 2000 x 2000 level with a border
// band of 100, no obstacles unless a test loads some, the squad AI manager
// and the world's scans and gunshots.
class RkBattleAIFixture : public RkBattleUnitFixture {
protected:
    static constexpr int kInfantryRow = 10011;  // range 310, defer 0.5
    static constexpr int kSlowRow = 10050;      // range 150, defer 1.0
    static constexpr long kSeed = 7;

    void SetUp() override {
        RkBattleUnitFixture::SetUp();
        RkUtility::seedRandom(kSeed);
        world.makeLevel("map_01", 2000, 2000, 100, 100);
        world.loadObstacles("<map></map>");
        RkBattleAIManager::create();
        // Bullets hit by the battle's rule, over every member in list order.
        world.onHitSoldier = [this](RkEffectsBase* effect) { effect->hitFirst(world.players); };
    }
    void TearDown() override {
        RkBattleAIManager::destroy();
        RkBattleUnitFixture::TearDown();
    }

    static RkAITemplate* aiRow(int id) { return RkAIData::getRkAIData()->getAI(id); }

    // A member with the AI of the kind and row, heard and answered by the
    // world.
    RkBattlePlayer* addUnit(const engine::Vec2& at, int side, const std::string& weapon,
                            RkUnitAIKind kind, int row = kInfantryRow) {
        RkBattlePlayer* member = addMember(at, side, weapon);
        member->setAIRow(aiRow(row));
        member->getAttributes()->findOtherObjectRange.set(100);
        member->getAttributes()->att.set(30);
        member->getAttributes()->hit.set(10);
        member->setBattleAI(RkBattleUnitAIFactory::getInstance().createAI(kind, aiRow(row)));
        world.listen(member);
        return member;
    }

    // A squad of n such members in a column along x, 30 apart.
    RkBattleSoldier* addUnitSquad(int n, const engine::Vec2& at, int side,
                                  const std::string& weapon, RkUnitAIKind kind,
                                  int row = kInfantryRow) {
        std::vector<RkBattlePlayer*> members;
        for (int i = 0; i < n; ++i) {
            members.push_back(addUnit(at + engine::Vec2(30.f * static_cast<float>(i), 0.f), side,
                                      weapon, kind, row));
        }
        return addSquad(members, side);
    }

    // Steps frames and lets the world remove whoever was marked to leave
    // or has died.
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::testkit::stepFixedFrames(1);
            world.removeWithdrawn();
        }
    }
};
