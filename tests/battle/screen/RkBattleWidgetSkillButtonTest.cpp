/*
 * Checks the battle skill button against a live skill object: the picture and name shown for a
 * skill state, the use event a tap raises, the free-use text, and what is left once the skill is
 * gone. The fixture makes skills from rows of the skill table and puts buttons into the scene. The
 * tests then change the skill and read the button back, so it is the binding between the two that
 * is covered. The picture-name rule is a static function and is tested without a scene.
 */
#include "Classes/battle/screen/RkBattleWidgetSkillButton.h"

#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkSkillData.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/battle/unit/RkBattleUnitFixture.h"

namespace {

struct UseCounter : engine::Ref {
    int uses = 0;
    void onUse(engine::Ref*) { ++uses; }
};

class BattleWidgetSkillButtonTest : public RkBattleUnitFixture {
protected:
    RkBattleWidgetSkillButton* addButton(RkBattleSkillBase* skill) {
        RkBattleWidgetSkillButton* button = RkBattleWidgetSkillButton::create(skill);
        button->loadJsonWithUI();
        button->setPosition(300, 300);
        scene->addChild(button);
        return button;
    }
    // A skill given the row; `madeAs` names the row whose skill kind is
    // made, for rows whose kind has no skill class.
    engine::RefPtr<RkBattleSkillBase> makeSkill(const char* rowName, const char* madeAs = nullptr) {
        const auto& rows = RkSkillData::getRkSkillData()->getSkills();
        RkSkillTemplate* row = rows.getByName(rowName);
        RkSkillTemplate* kind = rows.getByName(madeAs ? madeAs : rowName);
        // EXPECT does not end the function, so the early return below it guards the use of `kind`.
        // Callers assert that the pointer they get is set.
        EXPECT_TRUE(row && kind) << rowName;
        if (!row || !kind) return engine::RefPtr<RkBattleSkillBase>();
        engine::RefPtr<RkBattleSkillBase> skill(
            RkBattleSkillBase::create(kind->type.get(), nullptr));
        EXPECT_TRUE(skill) << rowName;
        // The row is set after creation, so a skill made from the kind of SKILL_05 can carry the
        // row of SKILL_19.
        if (skill) skill->skillRow.set(row);
        return skill;
    }
};

TEST(BattleWidgetSkillButtonIconTest, ThePictureOfAStateReplacesTheTextAfterTheFirstDot) {
    struct Case {
        const char* icon;
        int state;
        const char* picture;
    };
    // State 1 keeps the path unchanged. Another state cuts at the first dot and adds its number,
    // so "mine.png" at state 2 becomes "mine" plus "_2.png".
    const Case cases[] = {{"mine.png", 1, "mine.png"},
                          {"mine.png", 2, "mine_2.png"},
                          {"image/skill/mine.png", 2, "image/skill/mine_2.png"},
                          {"image/skill/mine.png", 3, "image/skill/mine_3.png"},
                          // A dotted folder name is cut there, as the rule says.
                          {"image/skill.v2/mine.png", 2, "image/skill_2.png"}};
    for (const Case& c : cases)
        EXPECT_EQ(RkBattleWidgetSkillButton::iconForState(c.icon, c.state), c.picture) << c.icon;
}

TEST_F(BattleWidgetSkillButtonTest, ShowsTheSkillByStateAndUsesItOnATap) {
    engine::RefPtr<RkBattleSkillBase> skill = makeSkill("SKILL_05");
    ASSERT_TRUE(skill);
    RkBattleWidgetSkillButton* button = addButton(skill.get());
    RkConfigData* texts = RkConfigData::getRkConfigData();
    EXPECT_EQ(button->getShownPicture(), "image/skill/SKILL_05.png");
    EXPECT_EQ(button->getShownName(), texts->getString("SKILL_05_NAME"));
    auto* label =
        dynamic_cast<engine::ui::BitmapText*>(button->findInChildByName("bmFontSkillName"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parent(), button->findInChildByName("btnSkill")) << "moved onto the button";
    EXPECT_EQ(label->getString(), button->getShownName());

    // Only the skill is changed here, so the button has to follow the state by itself. Going back
    // to 1 must give the plain picture again, not one ending in "_1".
    skill->state.set(2);
    EXPECT_EQ(button->getShownPicture(), "image/skill/SKILL_05_2.png");
    EXPECT_EQ(button->getShownName(), texts->getString("SKILL_05_2_NAME"));
    skill->state.set(1);
    EXPECT_EQ(button->getShownPicture(), "image/skill/SKILL_05.png");

    UseCounter counter;
    skill->usedEvent.addEvent(&counter, &UseCounter::onUse);
    ASSERT_TRUE(engine::testkit::tap(button->childByName("btnTouch")));
    EXPECT_EQ(counter.uses, 1);
    // The counter is on the stack and is destroyed before the skill, so it leaves the event first.
    skill->usedEvent.releaseEvent(&counter);
}

TEST_F(BattleWidgetSkillButtonTest, OnlyTheCountedSupportSkillShowsItsFreeUses) {
    RkUserData::getRkUserData();
    // Both skills are made as the same kind and differ only in their row, so the different texts
    // below must come from the row.
    engine::RefPtr<RkBattleSkillBase> counted = makeSkill("SKILL_19", "SKILL_05");
    engine::RefPtr<RkBattleSkillBase> plain = makeSkill("SKILL_20", "SKILL_05");
    ASSERT_TRUE(counted && plain);
    auto freeText = [](RkBattleWidgetSkillButton* button) {
        return static_cast<engine::ui::Text*>(button->findInChildByName("txtSkillFreeInfo"))
            ->getString();
    };
    EXPECT_EQ(freeText(addButton(counted.get())), "0/3") << "no free-use record: none left";
    EXPECT_EQ(freeText(addButton(plain.get())), "");
}

TEST_F(BattleWidgetSkillButtonTest, AButtonLetsGoOfASkillThatGoes) {
    engine::RefPtr<RkBattleSkillBase> skill = makeSkill("SKILL_05");
    ASSERT_TRUE(skill);
    RkBattleWidgetSkillButton* button = addButton(skill.get());
    struct Watch : engine::Ref {
        int changes = 0;
        bool sawNull = false;
        void onChange(engine::Ref* event) {
            ++changes;
            auto* data = dynamic_cast<RkAutoDataEvent<RkBattleSkillBase*>*>(event);
            sawNull = data && data->getValue() == nullptr;
        }
    } watch;
    button->skill.event.addEvent(&watch, &Watch::onChange);
    // This drops the test's reference. If the button kept the skill alive, its value would stay
    // set and the checks below would fail.
    skill.reset();
    engine::testkit::stepFixedFrames(1);
    EXPECT_EQ(button->skill.get(), nullptr);
    EXPECT_EQ(watch.changes, 1);
    EXPECT_TRUE(watch.sawNull);
    EXPECT_TRUE(engine::testkit::tap(button->childByName("btnTouch"))) << "a tap then does nothing";
    button->skill.event.releaseEvent(&watch);
}

}  // namespace
