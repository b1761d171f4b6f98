/*
 * Checks how a unit's attributes are filled from a data row and what the getters then answer.
 * setData copies a soldier, fort or opponent row into plain fields, adds the weapon's values where
 * the row has one and, for owned units, a level bonus set in the player's config. The getters lay
 * the squad's buffers over those fields when they are called. The fixture writes small weapon and
 * merit tables, so the sums can be done by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/Utility/RkTimeSource.h"
#include "Classes/battle/unit/RkBufferManager.h"
#include "Classes/battle/unit/RkDataObjectAttBase.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkMeritData.h"
#include "Classes/data/RkUserSoldier.h"
#include "tests/data/RkDataFakes.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

// Members are destroyed in reverse order: the attributes go before the record they were filled
// from, and the record before the XML document it was parsed from.
class DataObjectAttBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.writeAsset("xml/weapon.xml", R"(<data><weapons>
            <item name="WEAPON_test" type="1" hp="10" def="2" speed="0.5" dodge="1" att="5" hit="10"/>
            </weapons><gunnerys/><tanks/></data>)");
        assets.writeAsset("xml/merit.xml", R"(<data><merit/>
            <levelUp><item level="1" hit="10"/><item level="2" hit="30"/></levelUp>
            <superLevelUp hit="1" kill="5"><item level="1" hit="20"/><item level="2" hit="60"/>
            <item level="3" hit="120"/></superLevelUp><user_level/><suppress/></data>)");
        record = makeRecord();
        attributes = engine::RefPtr<RkDataObjectAttBase>(new RkDataObjectAttBase());
        // RefPtr holds a reference of its own, so the one that came with new is given up here;
        // otherwise the object would leak.
        attributes->release();
    }

    RkUserSoldier* makeRecord() {
        document.Parse(R"(<item title="SOLDIER_none" name="Able" level="3" toLevel="2"
            curr_merit="7" hp="90" def="8" speed="2" dodge="4" att="20" hit="40"
            weapon_name="WEAPON_test"/>)");
        auto* row = new RkUserSoldier();
        row->parseByXML(document.RootElement());
        row->init();
        owned.reset(row);
        return row;
    }

    struct ReleaseRef {
        void operator()(engine::Ref* ref) const { ref->release(); }
    };

    RkTestAssetRoot assets{"attributes"};
    FakePlayer player;
    tinyxml2::XMLDocument document;
    std::unique_ptr<RkUserSoldier, ReleaseRef> owned;
    RkUserSoldier* record = nullptr;
    engine::RefPtr<RkDataObjectAttBase> attributes;
};

struct BonusCase {
    const char* levelUp;
    int level;
    int hp;
    int hit;
};

// Row and weapon add up to 90 + 10 = 100 hp and 40 + 10 = 50 hit. With 0.1 at level 3 the factor
// is 1.1 cubed, 1.331: hp is multiplied to 133, hit is divided to 37.56 and cut to 37. A setting
// of -1 makes the base 0, and -3 makes it -2, whose cube is negative.
TEST_F(DataObjectAttBaseTest, OwnedUnitsTakeTheLevelBonus) {
    const BonusCase cases[] = {
        {"0.1", 3, 133, 37}, {"", 3, 100, 50},  // no setting: no bonus
        {"0.1", 0, 100, 50},                    // level 0: no bonus
        {"-1", 3, 100, 50},                     // would divide by 0: ignored
        {"-3", 3, 100, 50},                     // would flip every sign: ignored
        {"x", 3, 100, 50},                      // not a number reads 0
    };
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(std::string(c.levelUp) + " level " + std::to_string(c.level));
        player.config["levelUp"] = c.levelUp;
        record->level.set(c.level);
        attributes->setData(record);
        EXPECT_EQ(attributes->maxHp.get(), c.hp);
        EXPECT_EQ(attributes->hit.get(), c.hit);
        EXPECT_EQ(attributes->source.get(), record);
    }
    EXPECT_EQ(attributes->battleLevel.get(), 2);
    EXPECT_EQ(attributes->merit.get(), 7);
    EXPECT_FLOAT_EQ(attributes->speed.get(), 2.5f);
}

TEST_F(DataObjectAttBaseTest, EffectiveValuesAddTheSquadsBuffers) {
    // The clock is pinned before the ten-second buffer is made, so real time cannot run it out.
    // The setting is static, so the test clears it at its end for the tests that follow.
    RkTimeSource::set([] { return time_t{1700000000}; });
    attributes->att.set(30);
    attributes->findOtherObjectRange.set(200);
    attributes->maxHp.set(100);
    // Without buffers the range is 0.3 of the field, 200 * 0.3 = 60. The insight buffer's 0.2 adds
    // to that share: 200 * 0.5 = 100.
    EXPECT_EQ(attributes->getFindOtherObjectRange(), 60);
    EXPECT_EQ(attributes->getAtt(), 30);

    RkBufferManager list;
    attributes->resetOff(&list);
    auto aura = std::make_unique<RkBufferBase>(28);
    aura->timed = false;
    aura->attOff = 50;
    aura->hpOff = 20;
    aura->hitOff = 5;
    RkBufferBase* kept = list.addBuffer(std::move(aura));
    auto insight = std::make_unique<RkBufferBase>(5);
    insight->setSeconds(10);
    insight->findRangePercent = 0.2f;
    list.addBuffer(std::move(insight));
    attributes->hit.set(40);
    // attOff is a percentage, 30 * 1.5 = 45, while hitOff is a plain amount, 40 - 5 = 35; five
    // percent would leave 38.
    EXPECT_EQ(attributes->getAtt(), 45);
    EXPECT_EQ(attributes->getHp(), 120);
    EXPECT_EQ(attributes->getHit(), 35);
    EXPECT_EQ(attributes->getFindOtherObjectRange(), 100);
    kept->attOff = -100;
    EXPECT_EQ(attributes->getAtt(), 0);
    // The list is a local and the attributes outlive it, so they are detached before it goes out
    // of scope.
    attributes->resetOff(nullptr);
    EXPECT_EQ(attributes->getAtt(), 30);
    RkTimeSource::set(nullptr);
}

TEST_F(DataObjectAttBaseTest, OnlyAHeroTakesItsBattleLevelFromItsHits) {
    player.config["levelUp"] = "0.1";
    attributes->setData(record);
    EXPECT_EQ(attributes->hitCount.get(), 30) << "the hits of level 3";
    EXPECT_EQ(attributes->battleLevel.get(), 2) << "starts at its toLevel";
    attributes->hitCount.set(130);
    EXPECT_EQ(attributes->battleLevel.get(), 2);
    attributes->isSuper.set(true);
    attributes->hitCount.set(130);
    EXPECT_EQ(attributes->battleLevel.get(), RkMeritData::getRkMeritData()->getSuperLevel(130, 0));
    // Guards the line above: if the table gave 2 for 130 hits, that check would pass without the
    // level having changed.
    EXPECT_NE(attributes->battleLevel.get(), 2);
}

TEST_F(DataObjectAttBaseTest, FortsAndOpponentsKeepTheirRowValues) {
    RkBattleFort fort;
    fort.hp = 500;
    fort.att = 40;
    attributes->setData(&fort);
    EXPECT_EQ(attributes->maxHp.get(), 500);
    EXPECT_EQ(attributes->att.get(), 40);
    EXPECT_EQ(attributes->hit.get(), 50);

    // An opponent row without a template or weapon leaves every sum 0.
    tinyxml2::XMLDocument rowDocument;
    rowDocument.Parse(R"(<item title="NOTHING" level="4" weapon_name="WEAPON_test"/>)");
    RkBattleOpponent opponent;
    opponent.parseByXML(rowDocument.RootElement());
    opponent.init();
    // The same object is filled again, so the fort's 500 must give way to the opponent's sum, 0
    // from the row plus 10 from the weapon.
    attributes->setData(&opponent);
    EXPECT_EQ(attributes->level.get(), 4);
    EXPECT_EQ(attributes->maxHp.get(), 10) << "the weapon's alone";
    EXPECT_EQ(attributes->hit.get(), 10);
}

}  // namespace
