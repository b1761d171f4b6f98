/*
 * Tests the view where heroes are recruited, levelled up and given weapons. A take or a level-up
 * goes from a button tap to the server and back, so tests wait for the reply, run a few frames and
 * then compare the player data, the widgets, the stored record and sometimes the saved file.
 * Prices and limits come from XML tables; some tests write altered copies of these, which must
 * happen before openPolitical starts the game. The row rule for take prices is also checked by
 * itself, without a view.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "Classes/base/RkDialogSuperLevelUp.h"
#include "Classes/base/RkWidgetMedalHitEffect.h"
#include "Classes/base/RkWidgetSoldierSimpleInfoItem.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkSuperData.h"
#include "Classes/data/RkUserSkill.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/data/RkUserWeapon.h"
#include "Classes/framework/RkDialogBase.h"
#include "Classes/framework/RkQuickShop.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "tests/base/RkPoliticalDeptTest.h"

// Reads one of the XML files under RK_RES_DIR as a starting point for altered copies. A name that
// cannot be opened gives an empty string and no error. The template member is defined in this
// source file, so it can be instantiated just for the fixtures used here.
template <class Base>
std::string RkPoliticalDeptTestOf<Base>::sampleFile(const std::string& name) {
    std::ifstream in(std::string(RK_RES_DIR) + "/xml/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

using RkPoliticalTest = RkPoliticalDeptTestOf<RkSampleHomeTest>;
using RkPoliticalVeteranTest = RkPoliticalDeptTestOf<RkVeteranHomeTest>;

// A module without a state entry counts as 0, so callers need no null check.
int moduleState(int id) {
    RkUserStateBase* state = RkUserData::getRkUserData()->getModuelStateById(id);
    return state ? state->state.get() : 0;
}

// The skill must be in the skill table, as the result is used without a check.
int skillLock(const std::string& skill) {
    return RkSkillData::getRkSkillData()->getSkill(skill)->lock_id.get();
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(RkPoliticalTest, OpensWithTheFirstHeroChosenAndItsDetails) {
    openPolitical();
    RkViewPoliticalDept* political = view();
    ASSERT_NE(political, nullptr);
    EXPECT_EQ(political->viewType.get(), 7);
    EXPECT_EQ(political->buildingType.get(), 2);
    auto* grid = dynamic_cast<engine::ui::ScrollView*>(game->findNode("svSuper"));
    ASSERT_NE(grid, nullptr);
    // Twelve cells although the player has one hero: the grid is filled up with empty ones.
    EXPECT_EQ(grid->innerContainer()->children().size(), 12u);
    auto* card = dynamic_cast<RkWidgetSoldierSimpleInfoItem*>(
        game->findNode("widgetSoldier_SUPER_zhang_1001"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(political->getSelectedCard(), card);
    EXPECT_TRUE(card->findInChildByName("imgBgSelect")->isVisible());
    // The first card sits in the top left corner. Since y grows upwards and the position is the
    // card's lower edge, it is the container height less 115.
    EXPECT_EQ(card->position(), engine::Vec2(0, grid->innerContainerSize().height - 115));
    EXPECT_EQ(game->textOf("PoliticalUI/bmFontName"), "Zhang");
    EXPECT_EQ(game->textOf("txtDesc"),
              RkConfigData::getRkConfigData()->getString("SUPER_zhang_1001_DESC"));
    // The comparison above would also hold if both texts were empty, so the text is checked for
    // content as well.
    EXPECT_FALSE(game->textOf("txtDesc").empty());
    EXPECT_EQ(game->textOf("bmFontWeaponName"), "Thompson");
    EXPECT_EQ(game->textOf("txtPeople"), "1");
    EXPECT_EQ(game->textOf("txtAmmo"), "1");
    EXPECT_EQ(game->textOf("txtOil"), "5");
    auto* skills = dynamic_cast<engine::ui::ListView*>(game->findNode("lvSkills"));
    ASSERT_NE(skills, nullptr);
    ASSERT_EQ(skills->itemCount(), 2u);
    EXPECT_EQ(skills->item(0)->name(), "widgetSkill_1");
    EXPECT_EQ(skills->item(1)->tag(), RkViewPoliticalDept::kSkillTag);
    auto* medals = dynamic_cast<engine::ui::ListView*>(game->findNode("lstMedal"));
    ASSERT_NE(medals, nullptr);
    EXPECT_EQ(medals->itemCount(), 1u);
    // Level 1 of 1: nothing to level.
    EXPECT_EQ(game->findNode("btnSuperLevelUp"), nullptr);
    EXPECT_TRUE(game->findNode("imgTakeNewInfoMark") != nullptr);
    tapAndWait("btnBack");
    game->advanceSeconds(1.0);
    EXPECT_EQ(view(), nullptr);
    game->assertIdle();
}

TEST_F(RkPoliticalTest, AFreeExcellentTakeAddsTheHeroThenTheCapRefusesTheNext) {
    openPolitical();
    // The chosen card goes with the grid the take rebuilds.
    tapAndWait("widgetSoldier_SUPER_zhang_1001");
    tapAndWait("PoliticalUI/btnExcellentSoldier");
    ASSERT_TRUE(game->waitForReplies(RkViewPoliticalDept::kTakeType));
    game->advanceFrames(2);
    ASSERT_EQ(user()->super.size(), 2u);
    RkUserSuper* hero = user()->super.at(1);
    EXPECT_EQ(user()->curr_super_take_level.get(), 1);
    // The oil is unchanged because the first take of this ladder is free. The new hero still uses
    // up one person.
    EXPECT_EQ(user()->curr_oil.get(), 3000);
    EXPECT_EQ(user()->curr_peoples.get(), 99);
    EXPECT_EQ(hero->curr_hp.get(), hero->getMaxHp());
    // The reply lists the skills the template gave: each is learned once.
    RkSuperTemplate* heroTemplate =
        RkSuperData::getRkSuperData()->getSuper(hero->title.getString());
    ASSERT_NE(heroTemplate, nullptr);
    EXPECT_EQ(hero->skills.size(), heroTemplate->skills.size());
    // Learning a skill is recorded as state 2 of the module named by the skill's lock id, which is
    // why the lookup goes through skillLock.
    for (RkUserSkill* skill : hero->skills.getRows())
        EXPECT_EQ(moduleState(skillLock(skill->name.getString())), 2) << skill->name.getString();
    EXPECT_NE(game->findNode("widgetSoldier_" + hero->title.getString()), nullptr);
    // The grid was rebuilt by the take, and the selection is back on the first hero, not on the
    // new one.
    EXPECT_EQ(view()->getSelectedSuper(), user()->super.at(0));
    // The cap of the level-1 department is two heroes.
    EXPECT_FALSE(game->findNode("imgTakeNewInfoMark"));
    EXPECT_TRUE(analyticsCarry("button_100044"));

    const std::string stored = storedRecord();
    EXPECT_NE(stored.find("\"name\":\"" + hero->name.getString() + "\""), std::string::npos)
        << stored;
    EXPECT_NE(stored.find("\"curr_super_take_level\":1"), std::string::npos);

    tapAndWait("PoliticalUI/btnExcellentSoldier");
    game->advanceFrames(2);
    EXPECT_EQ(lastNotice(), "There is no room for another hero");
    // Still the one request of the first take: the full department is noticed before anything is
    // sent.
    EXPECT_EQ(sent(RkViewPoliticalDept::kTakeType), 1u);
    game->assertIdle();

    const std::string saved = quitAndReadPlayerFile();
    EXPECT_NE(saved.find("name=\"" + hero->name.getString() + "\""), std::string::npos);
    EXPECT_NE(saved.find("curr_super_take_level=\"1\""), std::string::npos);
}

// The three numbers are the player's state before the tap. An empty quickShop means that the shop
// must not be called; otherwise it holds the argument of the single call expected.
struct RefusalCase {
    const char* what;
    int people;
    int taken;
    int oil;
    const char* notice;
    std::vector<int> quickShop;
};

TEST_F(RkPoliticalTest, TakesThatCannotGoSendNothing) {
    openPolitical();
    const RefusalCase cases[] = {
        {"too few people", 0, 0, 3000, "Not enough people to recruit a hero", {}},
        // "max_level" 3: take 3 is never reached.
        {"draws used up", 100, 2, 3000, "No draws left", {}},
        // Take 2 costs 200 oil.
        {"costs not payable", 100, 1, 150, "Not enough Oil", {1}},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorded calls would otherwise carry over into the next case.
        RkQuickShop::reset();
        // Each case sets all three values, so exactly one condition fails at a time. In the last
        // one the take costs 200 and 150 is there; the 1 offered to the shop is the type number
        // the ladder rows use for oil.
        user()->curr_peoples.set(c.people);
        user()->curr_super_take_level.set(c.taken);
        user()->curr_oil.set(c.oil);
        tapAndWait("PoliticalUI/btnExcellentSoldier");
        game->advanceFrames(2);
        EXPECT_EQ(lastNotice(), c.notice);
        if (c.quickShop.empty()) {
            EXPECT_TRUE(RkQuickShop::calls().empty());
        } else {
            ASSERT_EQ(RkQuickShop::calls().size(), 1u);
            EXPECT_EQ(RkQuickShop::calls()[0], c.quickShop);
        }
        EXPECT_EQ(sent(RkViewPoliticalDept::kTakeType), 0u);
        EXPECT_EQ(user()->super.size(), 1u);
    }
    game->assertIdle();
}

TEST_F(RkPoliticalTest, APaidAdvancedTakeOfAnAdvancedHeroShowsTheMedalEffect) {
    // Every advanced draw hits.
    std::string supers = sampleFile("super.xml");
    // Raises the 20 percent rows to 100, so the outcome no longer depends on chance. Which of the
    // two advanced heroes comes is still open, hence the check for either.
    supers =
        std::regex_replace(supers, std::regex("hit_probability=\"20\""), "hit_probability=\"100\"");
    writeData("super.xml", supers);
    openPolitical();
    tapAndWait("PoliticalUI/btnAdvancedSoldier");
    ASSERT_TRUE(game->waitForReplies(RkViewPoliticalDept::kTakeType));
    game->advanceFrames(2);
    ASSERT_EQ(user()->super.size(), 2u);
    RkUserSuper* hero = user()->super.at(1);
    EXPECT_TRUE(hero->title.getString() == "SUPER_zhao_5001" ||
                hero->title.getString() == "SUPER_chen_5002")
        << hero->title.getString();
    // Row 1 of the advanced ladder: 50 money, no free takes.
    EXPECT_EQ(user()->diamond.get(), 450);
    EXPECT_EQ(user()->curr_super_take_level_adv.get(), 1);
    EXPECT_NE(game->findNode("WidgetMedalHitEffect"), nullptr);
    EXPECT_NE(storedRecord().find("\"diamond\":450"), std::string::npos);
    // The effect removes itself; nothing is tapped to close it.
    game->advanceSeconds(3.0);
    EXPECT_EQ(game->findNode("WidgetMedalHitEffect"), nullptr);
    game->assertIdle();
    const std::string name = hero->name.getString();
    const std::string saved = quitAndReadPlayerFile();
    EXPECT_NE(saved.find("diamond=\"450\""), std::string::npos);
    EXPECT_NE(saved.find("curr_super_take_level_adv=\"1\""), std::string::npos);
    EXPECT_NE(saved.find("name=\"" + name + "\""), std::string::npos);
}

// A ladder of five rows of 10 x level oil with three free takes.
std::string ladderFixture(const std::string& sample, int maxLevel) {
    // Each row costs ten times its level in oil, so row 4 costs 40 and row 5 costs 50.
    std::string rows;
    for (int level = 1; level <= 5; ++level) {
        rows += "<item level=\"" + std::to_string(level) + "\"><item type=\"1\" value=\"\" num=\"" +
                std::to_string(level * 10) + "\"/></item>";
    }
    // Replaces the whole ladder that has these two attributes and leaves the other one alone. The
    // class [\s\S] is needed because a dot does not match line breaks, and the lazy *? stops at
    // the first closing tag. Text without a match comes back unchanged.
    return std::regex_replace(
        sample,
        std::regex("<take_consume max_level=\"3\" max_free_count=\"1\">[\\s\\S]*?</take_consume>"),
        "<take_consume max_level=\"" + std::to_string(maxLevel) + "\" max_free_count=\"3\">" +
            rows + "</take_consume>");
}

// Room for twenty heroes at every department level.
std::string roomyLevels(const std::string& sample) {
    // The lookahead limits the change to items that have the closing levels_building_super tag
    // somewhere after them; later tables keep their counts. $1 puts the level number back.
    return std::regex_replace(
        sample,
        std::regex(
            "<item num=\"([1-5])\" count=\"[2-6]\"/>\\s*(?=[\\s\\S]*</levels_building_super>)"),
        "<item num=\"$1\" count=\"20\"/>");
}

TEST_F(RkPoliticalTest, ThreeFreeTakesThenEachTakePaysItsRowAndTheLastRowAfterIt) {
    writeData("super.xml", ladderFixture(sampleFile("super.xml"), 0));
    // Without the extra room the cap of two heroes would refuse the second take, long before the
    // paid rows are reached.
    writeData("userLevelConfig.xml", roomyLevels(sampleFile("userLevelConfig.xml")));
    openPolitical();
    // Oil after each of seven takes: free, free, free, row 4, row 5, row 5, row 5.
    const int oil[] = {3000, 3000, 3000, 2960, 2910, 2860, 2810};
    for (int take = 0; take < 7; ++take) {
        SCOPED_TRACE(take + 1);
        tapAndWait("PoliticalUI/btnExcellentSoldier");
        // The second argument is the total number of replies so far, so it grows with each round.
        ASSERT_TRUE(game->waitForReplies(RkViewPoliticalDept::kTakeType, take + 1));
        game->advanceFrames(2);
        // Row 4 takes 40 from 3000 and leaves 2960, row 5 takes 50 and leaves 2910. Takes six and
        // seven pay row 5 again, giving 2860 and 2810, while the take counter keeps rising past
        // the number of rows.
        EXPECT_EQ(user()->curr_oil.get(), oil[take]);
        EXPECT_EQ(user()->curr_super_take_level.get(), take + 1);
        EXPECT_NE(storedRecord().find("\"curr_oil\":" + std::to_string(oil[take])),
                  std::string::npos);
    }
    // The hero the player began with and the seven taken.
    EXPECT_EQ(user()->super.size(), 8u);
    game->assertIdle();
}

TEST_F(RkPoliticalTest, ATopLevelOfFiveRefusesTheTakeAfterFourTaken) {
    writeData("super.xml", ladderFixture(sampleFile("super.xml"), 5));
    writeData("userLevelConfig.xml", roomyLevels(sampleFile("userLevelConfig.xml")));
    openPolitical();
    // The counter is set by hand to reach the limit at once. With a top level of 5, four taken is
    // already the end, because take 5 itself is not given.
    user()->curr_super_take_level.set(4);
    tapAndWait("PoliticalUI/btnExcellentSoldier");
    game->advanceFrames(2);
    EXPECT_EQ(lastNotice(), "No draws left");
    EXPECT_EQ(sent(RkViewPoliticalDept::kTakeType), 0u);
    user()->curr_super_take_level.set(3);
    tapAndWait("PoliticalUI/btnExcellentSoldier");
    ASSERT_TRUE(game->waitForReplies(RkViewPoliticalDept::kTakeType));
    game->advanceFrames(2);
    // Take 4 is past the three free ones: row 4.
    EXPECT_EQ(user()->curr_oil.get(), 2960);
    EXPECT_EQ(user()->curr_super_take_level.get(), 4);
}

TEST_F(RkPoliticalTest, TheTakeRowTable) {
    // The arguments are the takes made, the top level and the number of rows. Three made means the
    // next is take 4, so row 4. A top level of 0 sets no limit, and takes beyond the table stay on
    // its last row: 5 or 9 made both give row 5. With a top level of 5, four made gives 0, which
    // stands for no take.
    EXPECT_EQ(RkViewPoliticalDept::takeRowNumber(3, 0, 5), 4);
    EXPECT_EQ(RkViewPoliticalDept::takeRowNumber(5, 0, 5), 5);
    EXPECT_EQ(RkViewPoliticalDept::takeRowNumber(9, 0, 5), 5);
    EXPECT_EQ(RkViewPoliticalDept::takeRowNumber(3, 5, 5), 4);
    EXPECT_EQ(RkViewPoliticalDept::takeRowNumber(4, 5, 5), 0);
    EXPECT_EQ(RkViewPoliticalDept::takeRowNumber(0, 3, 3), 1);
}

TEST_F(RkPoliticalVeteranTest, LevellingReplacesTheSkillsAndListsWhatTheHeroMayLearn) {
    openPolitical();
    RkUserSuper* hero = user()->getUserSuper("Zhang");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(game->findNode("btnSuperLevelUp"), nullptr);
    tapAndWait("btnSuperLevelUp");
    ASSERT_TRUE(game->waitForReplies(RkViewPoliticalDept::kLevelUpType));
    game->advanceSeconds(0.5);
    EXPECT_EQ(hero->level.get(), 2);
    // A tenth more, floored: 300 -> 330, 20 -> 22; the current HP stays.
    EXPECT_EQ(hero->hp.get(), 330);
    EXPECT_EQ(hero->att.get(), 22);
    // Levelling raises the maximum but does not heal, so the current HP is the same as before.
    EXPECT_EQ(hero->curr_hp.get(), 320);
    ASSERT_EQ(hero->skills.size(), 2u);
    EXPECT_EQ(hero->skills.at(0)->name.getString(), "SKILL_05");
    const size_t learning = hero->learning_skills.size();
    EXPECT_GT(learning, 0u);
    EXPECT_LE(learning, 3u);
    auto* dialog = dynamic_cast<RkDialogSuperLevelUp*>(RkDialogBase::getCurrDialog());
    ASSERT_NE(dialog, nullptr);
    auto* list = dynamic_cast<engine::ui::ListView*>(game->findNode("lstSkills"));
    ASSERT_NE(list, nullptr);
    // The dialog has one entry for each skill on offer. The number on offer varies between one and
    // three, so it is compared with the hero's own list and not with a constant.
    EXPECT_EQ(list->itemCount(), learning);
    EXPECT_EQ(game->textOf("txtContent"), "");
    const std::string stored = storedRecord();
    // The text is matched with its keys side by side, so this also depends on the order in which
    // the record writes them.
    EXPECT_NE(stored.find("\"level\":2,\"updateLv\":3"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"maxHp\":330,\"hp\":320"), std::string::npos) << stored;

    tapAndWait("btnClose");
    game->advanceSeconds(1.0);
    // Level 2 of 3: once more, then the button goes.
    tapAndWait("btnSuperLevelUp");
    // The second reply in total, counting the one for the first level-up.
    ASSERT_TRUE(game->waitForReplies(RkViewPoliticalDept::kLevelUpType, 2));
    game->advanceSeconds(0.5);
    EXPECT_EQ(hero->level.get(), 3);
    EXPECT_EQ(game->findNode("btnSuperLevelUp"), nullptr);
    tapAndWait("btnClose");
    game->advanceSeconds(1.0);
    game->assertIdle();

    // The saved hero holds its two skills and the last offers, no stale rows.
    const std::string saved = quitAndReadPlayerFile();
    const size_t at = saved.find("name=\"Zhang\"");
    // Fatal, because substr with npos as its start would throw.
    ASSERT_NE(at, std::string::npos);
    // Cuts out this hero's entry alone: from its name to the first item end after its
    // learning_skills list. Searching the whole file would also count the same skills on other
    // heroes.
    const std::string zhang =
        saved.substr(at, saved.find("</item>\n", saved.find("</learning_skills>", at)) - at);
    // One hit each after two level-ups shows that the skill rows were replaced and not added to,
    // and that neither skill is repeated among the offers.
    EXPECT_EQ(count(zhang, "name=\"SKILL_05\""), 1u) << zhang;
    EXPECT_EQ(count(zhang, "name=\"SKILL_12\""), 1u) << zhang;
}

TEST_F(RkPoliticalTest, AWeaponChangeLocksInputForAMomentAlsoWhenTheViewGoesFirst) {
    openPolitical();
    // The lock is a counter shared by the whole interface, so the test compares it with its value
    // at the start and not with zero.
    const int before = RkUILayout::getLockTouchNum();
    tapAndWait("PoliticalUI/btnChangeWeapon");
    ASSERT_NE(RkDialogBase::getCurrDialog(), nullptr);
    EXPECT_TRUE(analyticsCarry("button_100043"));
    tapAndWait("DialogEquipWeapon/btnClose");
    game->advanceSeconds(1.0);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), before);

    // Nothing to change to: the notice, and the view closed within the lock.
    user()->getWeapon("WEAPON_garand")->count.set(0);
    user()->getWeapon("WEAPON_bazooka")->count.set(0);
    // A plain tap and one frame, so the lock the button takes is still held at the checks below.
    ASSERT_TRUE(game->tap("PoliticalUI/btnChangeWeapon"));
    game->advanceFrames(1);
    EXPECT_EQ(lastNotice(), "No weapon to change to");
    EXPECT_GT(RkUILayout::getLockTouchNum(), before);
    // Closed by a direct call, since touches are locked at this moment. The view then disappears
    // before its lock has run out, and the time that follows covers the rest of it.
    view()->onCloseView();
    game->advanceSeconds(1.5);
    EXPECT_EQ(view(), nullptr);
    game->assertIdle();
}

}  // namespace
