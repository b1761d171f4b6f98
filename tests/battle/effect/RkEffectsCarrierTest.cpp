/*
 * Checks the effects that carry a buffer to a squad, with one table of expected values and one
 * loop for all of them. Each carrier is made for a fresh squad, given the same skill row and
 * played twice, and then the single buffer on the squad is compared field by field with the table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/battle/effect/RkEffectsCloaking.h"
#include "Classes/battle/effect/RkEffectsFlyingGlass.h"
#include "Classes/battle/effect/RkEffectsMobileFort.h"
#include "Classes/battle/effect/RkEffectsPenetratingInsight.h"
#include "Classes/battle/effect/RkEffectsSilentlyWalk.h"
#include "Classes/battle/effect/RkEffectsTeamWork.h"
#include "Classes/battle/effect/RkEffectsWaterFloat.h"
#include "Classes/data/RkSkillData.h"
#include "tests/battle/unit/RkBattleUnitFixture.h"

namespace {

// What one carrier should leave on its squad. A zero is checked like any other value: it says that
// the carrier must not pass on that attribute of the row.
struct CarrierCase {
    const char* name;
    std::function<RkEffectsBase*(RkBattleSoldier*)> make;
    int type;
    bool timed;
    int dodge;
    int def;
    float speed;
    int detect;
    float share;
    bool cloaking;
};

// Wraps the create call of each class in one common function type, so that different carriers fit
// in the same table. The squad is set before the carrier is returned, ready for play.
template <class T>
std::function<RkEffectsBase*(RkBattleSoldier*)> maker() {
    return [](RkBattleSoldier* squad) {
        T* carrier = T::create();
        carrier->squad = squad;
        return carrier;
    };
}

class EffectsCarrierTest : public RkBattleUnitFixture {};

TEST_F(EffectsCarrierTest, EachCarrierPutsItsBufferOnTheSquad) {
    tinyxml2::XMLDocument document;
    // The row fills each attribute the carriers use, so one that took a value not meant for it
    // would show. Silent walk, for example, must take the dodge of 5 and leave the def of 7.
    document.Parse(R"(<item level="1" duration="8" dodge="5" def="7" speed="0.5"
        detect_range="0.2"/>)");
    RkSkillLevelTemplate row;
    row.parseByXML(document.RootElement());
    row.init();
    const CarrierCase cases[] = {
        {"cloaking", maker<RkEffectsCloaking>(), 3, false, 0, 0, 0.f, 0, 0.f, true},
        {"silent walk", maker<RkEffectsSilentlyWalk>(), 4, true, 5, 0, 0.f, 0, 0.f, false},
        {"penetrating insight", maker<RkEffectsPenetratingInsight>(), 5, true, 0, 0, 0.f, 0, 0.2f,
         false},
        {"mobile fort", maker<RkEffectsMobileFort>(), 6, true, 0, 7, 0.f, 0, 0.f, false},
        {"flying glass", maker<RkEffectsFlyingGlass>(), 7, true, 5, 0, 0.5f, 0, 0.f, false},
        {"team work", maker<RkEffectsTeamWork>(), 11, true, 0, 0, 0.5f, 0, 0.f, false},
        {"water float", maker<RkEffectsWaterFloat>(), 11, true, 0, 0, 0.5f, 0, 0.f, false},
    };
    for (const CarrierCase& c : cases) {
        SCOPED_TRACE(c.name);
        RkBattleSoldier* squad = addSquad({});
        engine::RefPtr<RkEffectsBase> carrier(c.make(squad));
        carrier->skillRow = &row;
        carrier->play();
        // The second play must not stack a second buffer, so the squad still has one.
        carrier->play();
        ASSERT_EQ(squad->getBuffers().size(), 1);
        const RkBufferBase* buffer = squad->getBuffers().at(0);
        EXPECT_EQ(buffer->type, c.type);
        EXPECT_EQ(buffer->timed, c.timed);
        if (c.timed) {
            // The 8 is the duration of the row in seconds.
            EXPECT_EQ(buffer->endTime.GetSeconds(), 1700000000 + 8);
        }
        EXPECT_EQ(buffer->dodgeOff, c.dodge);
        EXPECT_EQ(buffer->defOff, c.def);
        EXPECT_FLOAT_EQ(buffer->speedOff, c.speed);
        EXPECT_EQ(buffer->detectRangeOff, c.detect);
        EXPECT_FLOAT_EQ(buffer->findRangePercent, c.share);
        EXPECT_EQ(squad->isCloaking(), c.cloaking);
        EXPECT_TRUE(carrier->isRegistered());
    }
}

}  // namespace
