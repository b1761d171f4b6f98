/*
 * Drives the staff department view through the game harness: opening it, choosing skills, reading
 * the level 1 price and following the instructor to a web page. Most tests enter the home, open
 * the view by a button and then read texts and nodes by name. Tests that change a table write the
 * changed copy before reachHome, so the game enters the home with that copy in place. One test
 * builds a skill slot outside the view to try its tip mode.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "Classes/base/RkViewStaffDept.h"
#include "Classes/base/RkWidgetInstructorItem.h"
#include "Classes/base/RkWidgetSkillItem.h"
#include "Classes/data/RkSkillData.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "tests/Utility/RkEventRecorder.h"
#include "tests/base/RkSampleHomeTest.h"

namespace {

using RkStaffDeptTest = RkSampleHomeTest;
using RkStaffDeptVeteranTest = RkVeteranHomeTest;

// Gives null both when the view is closed and when the parent is of another type, so callers
// assert on the result before using it.
RkViewStaffDept* staffDept(RkGameHarness& game) {
    return dynamic_cast<RkViewStaffDept*>(
        game.findNode("StaffDept") ? game.findNode("StaffDept")->parent() : nullptr);
}

// A file that cannot be opened gives an empty string, so callers that edit the text check that
// their edit found its place.
std::string sampleFile(const std::string& name) {
    std::ifstream in(std::string(RK_RES_DIR) + "/xml/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(RkStaffDeptTest, OpensFromBothButtonsWithTheFirstSkillChosen) {
    reachHome();
    // Both passes run in one game, so the second also shows that the view opens again after being
    // closed.
    for (const char* button : {"btnSkill", "btnBuildSkill"}) {
        SCOPED_TRACE(button);
        // Cleared on each pass so that the two log checks below see the messages of this opening
        // alone.
        engine::LogCapture::clear();
        if (std::string(button) == "btnBuildSkill") {
            // The map's building button: the bottom bar is put away first.
            ASSERT_TRUE(game->waitUntil([this] { return menuBarOut(); }));
        }
        openView(button);
        RkViewStaffDept* view = staffDept(*game);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->viewType.get(), 8);
        EXPECT_EQ(view->buildingType.get(), 6);
        EXPECT_FALSE(engine::LogCapture::contains("don't find"));
        EXPECT_FALSE(engine::LogCapture::contains("timeline: no clip"));
        EXPECT_NE(game->findNode("panRightContainer"), nullptr);
        EXPECT_EQ(game->textOf("bmFontSkillName"), "Skill 01");
        EXPECT_EQ(game->textOf("txtSkillDesc"), "Battle skill 01.");
        auto* manual = dynamic_cast<engine::ui::ImageView*>(game->findNode("imgSkillManual"));
        ASSERT_NE(manual, nullptr);
        EXPECT_EQ(manual->texturePath(), "image/skill_manual/SKILL_01.png");

        // 21 studyable skills: 24 cells in 6 rows of 89 with gaps of 10.
        auto* grid = dynamic_cast<engine::ui::ScrollView*>(game->findNode("svSkill"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->innerContainer()->children().size(), 24u);
        // The three cells beyond the 21 skills fill up the last row of four. The height is 6 x 89
        // + 5 x 10 = 584.
        EXPECT_EQ(grid->innerContainerSize().height, 584);
        EXPECT_EQ(grid->innerContainerSize().width, grid->contentSize().width);
        // Cell 5 (SKILL_06) opens the second row.
        engine::Node* fifth = game->findNode("widgetSkill_SKILL_06");
        ASSERT_NE(fifth, nullptr);
        EXPECT_EQ(fifth->position().x, 104);
        // y grows upward, so the second row's lower edge is the full height less two rows and one
        // gap: 584 - 188 = 396.
        EXPECT_EQ(fifth->position().y, 584 - (2 * 89 + 10));
        // The support skills of the table are never offered.
        EXPECT_EQ(game->findNode("widgetSkill_SKILL_19"), nullptr);
        EXPECT_EQ(game->findNode("widgetSkill_SKILL_998"), nullptr);

        tapAndWait("btnBack");
        game->advanceSeconds(1.0);
        // The view must be gone before the next pass, or that pass could find the old one.
        EXPECT_EQ(game->findNode("StaffDept"), nullptr);
        game->assertIdle();
    }
}

TEST_F(RkStaffDeptTest, ALockedSkillChangesNothingAndShowsItsLock) {
    reachHome();
    openView("btnSkill");
    // SKILL_02's lock (14002) is not among the new player's modules.
    tapAndWait("widgetSkill_SKILL_02");
    EXPECT_EQ(game->textOf("bmFontSkillName"), "Skill 01");
    auto* item = dynamic_cast<RkWidgetSkillItem*>(game->findNode("widgetSkill_SKILL_02"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->findInChildByName("imgLock")->isVisible());
    // The icon node exists under a locked skill too and is merely hidden, which is why it can be
    // fetched by tag here.
    EXPECT_FALSE(
        item->findInChildByName("btnSkill")->childByTag(RkWidgetSkillItem::kIconTag)->isVisible());
    // An open skill does change the name, which shows that the locked one was refused and not that
    // taps fail to arrive.
    tapAndWait("widgetSkill_SKILL_06");
    EXPECT_EQ(game->textOf("bmFontSkillName"), "Skill 06");
    game->assertIdle();
}

TEST_F(RkStaffDeptTest, ASlotGivenASecondSkillShowsOneIcon) {
    reachHome();
    openView("btnSkill");
    auto* item = dynamic_cast<RkWidgetSkillItem*>(game->findNode("widgetSkill_SKILL_01"));
    ASSERT_NE(item, nullptr);
    item->setSkillTemplate(RkSkillData::getRkSkillData()->getSkill("SKILL_06"));
    // The slot already carries the icon of SKILL_01, so setting a second skill has to replace it.
    // Icons are counted by tag because the button may have other children.
    size_t icons = 0;
    for (engine::Node* child : item->findInChildByName("btnSkill")->children())
        icons += child->tag() == RkWidgetSkillItem::kIconTag ? 1 : 0;
    EXPECT_EQ(icons, 1u);
}

TEST_F(RkStaffDeptTest, ATipModeSlotShowsTheDescriptionWhileHeldAndRaisesNoClick) {
    reachHome();
    RkWidgetSkillItem* slot = RkWidgetSkillItem::create();
    // The tip mode and the skill are both set before loadJsonWithUI builds the slot.
    slot->showTips = true;
    slot->skill.set(RkSkillData::getRkSkillData()->getSkill("SKILL_01"));
    slot->loadJsonWithUI();
    slot->setPosition(engine::Vec2(500, 300));
    RkEventRecorder<RkWidgetSkillItem*> clicks;
    // The recorder listens from before the touch until after the release, so an empty list at the
    // end means that neither raised a click.
    slot->getClickEventSource().addEvent(&clicks, &RkEventRecorder<RkWidgetSkillItem*>::onEvent);
    home()->addChild(slot, 100);
    game->advanceFrames(1);
    // The touch calls take world coordinates, while the button sits inside a slot that was itself
    // placed in the home.
    const engine::Vec2 at = slot->findInChildByName("btnSkill")->worldBoundingBox().center();

    ASSERT_TRUE(engine::EventDispatcher::getInstance().touchBegan(at.x, at.y));
    game->advanceFrames(1);
    EXPECT_EQ(game->textOf("txtContent"), "Battle skill 01.");
    // The release has to take the prompt away again as well as raise no click.
    engine::EventDispatcher::getInstance().touchEnded(at.x, at.y);
    game->advanceFrames(1);
    EXPECT_EQ(game->findNode("WidgetSimplePrompt"), nullptr);
    EXPECT_TRUE(clicks.seen.empty());
}

// The level-1 price with 7 ammunition and 100 oil: full while the instructor
// lock is at state 1, halved and floored once the player has the instructor.
class RkStaffDeptCostTest : public RkSampleHomeTest, public ::testing::WithParamInterface<bool> {
protected:
    // The test parameter picks the player: true starts from the veteran, who has the instructor.
    std::string playerTemplate() const override {
        return GetParam() ? RkGameHarness::veteranTemplate() : "";
    }
};

TEST_P(RkStaffDeptCostTest, TheInstructorHalvesTheLevelOnePrice) {
    std::string skills = sampleFile("skill.xml");
    // The \s* spans the line break and indentation between the two tags. The new amount is odd on
    // purpose: 7 halved is 3.5, which shows the floor, while an even price would not.
    skills = std::regex_replace(
        skills, std::regex("<item level=\"1\">\\s*<item type=\"14\" value=\"\" num=\"20\"/>"),
        "<item level=\"1\">\n<item type=\"2\" value=\"\" num=\"7\"/>");
    // regex_replace gives the text back unchanged when nothing matches, so this stops the test if
    // the sample no longer has the expected row.
    ASSERT_NE(skills.find("num=\"7\""), std::string::npos);
    game->writeAsset("xml/skill.xml", skills);
    reachHome();
    openView("btnSkill");
    const bool instructor = GetParam();
    EXPECT_EQ(game->textOf("txtAmmo"), instructor ? "3" : "7");
    EXPECT_EQ(game->textOf("txtOil"), instructor ? "50" : "100");
    EXPECT_EQ(game->textOf("txtPeople"), "0");
    engine::Node* slot = game->findNode("nodeInstructor");
    ASSERT_NE(slot, nullptr);
    // The slot holds one widget in both states. Without the instructor that widget has no template
    // and no icon.
    ASSERT_EQ(slot->children().size(), 1u);
    auto* teacher = dynamic_cast<RkWidgetInstructorItem*>(slot->children()[0]);
    ASSERT_NE(teacher, nullptr);
    EXPECT_EQ(teacher->getInstructorTemplate() != nullptr, instructor);
    EXPECT_EQ(
        teacher->findInChildByName("btnSkill")->childByTag(RkWidgetInstructorItem::kIconTag) !=
            nullptr,
        instructor);
}

INSTANTIATE_TEST_SUITE_P(InstructorState, RkStaffDeptCostTest, ::testing::Values(false, true));

TEST_F(RkStaffDeptTest, WithoutALevelOneRowThePriceShowsZero) {
    std::string skills = sampleFile("skill.xml");
    const size_t at = skills.find("<item level=\"1\">\n            <item type=\"14\"");
    ASSERT_NE(at, std::string::npos);
    // The 17 characters are the 16 of the opening tag and the line break after it. With the row
    // moved to level 7 the skill has no level 1 price, and the view must show zeros instead of
    // failing.
    skills.replace(at, 17, "<item level=\"7\">");
    game->writeAsset("xml/skill.xml", skills);
    reachHome();
    openView("btnSkill");
    EXPECT_EQ(game->textOf("bmFontSkillName"), "Skill 01");
    for (const char* cost : {"txtAmmo", "txtPeople", "txtOil"}) EXPECT_EQ(game->textOf(cost), "0");
}

TEST_F(RkStaffDeptVeteranTest, TheInstructorsTapOpensItsPage) {
    reachHome();
    openView("btnSkill");
    // Opening the view must not open a page by itself; the page has to come from the tap.
    EXPECT_TRUE(game->webPagesOpened().empty());
    tapAndWait("nodeInstructor");
    game->advanceFrames(2);
    ASSERT_EQ(game->webPagesOpened().size(), 1u);
    EXPECT_EQ(game->webPagesOpened()[0], "http://wiki.local/instructor/INSTRUCTOR_01");
}

TEST_F(RkStaffDeptVeteranTest, AnInstructorPageThatIsNotAWebAddressIsNotOpened) {
    // The page address comes from the instructor table, so a changed table is enough to give the
    // tap an address of another scheme.
    game->writeAsset("xml/instructor.xml",
                     std::regex_replace(sampleFile("instructor.xml"),
                                        std::regex("http://wiki.local/instructor/INSTRUCTOR_01"),
                                        "file:///data/secret"));
    reachHome();
    openView("btnSkill");
    // Cleared after the view is open, so the message checked below has to come from the tap.
    engine::LogCapture::clear();
    tapAndWait("nodeInstructor");
    game->advanceFrames(2);
    EXPECT_TRUE(game->webPagesOpened().empty());
    EXPECT_TRUE(engine::LogCapture::contains("not an http or https address"));
}

}  // namespace
