/*
 * Builds the ground that the home screen tests stand on. SetUp writes layouts and small data
 * tables as game assets and drops the loaded tables so that the new rows are read;
 * registerTestOpeners replaces the screens behind the buttons with small test ones, and each of
 * these adds a label to opened when it is made. A test may change tables or openers after SetUp,
 * then calls reachHome, which boots the game, registers an account and waits for the home scene.
 * From there tapAndSettle drives the screen, and the bar helpers read its state.
 */
#include "tests/base/RkHomeTest.h"

#include "Classes/base/RkHomeScene.h"
#include "Classes/data/RkBuildingData.h"
#include "Classes/data/RkDataTableInstance.h"
#include "Classes/data/RkModuelData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/online/RkViewLogin.h"
#include "engine/Director.h"
#include "engine/Timeline.h"
#include "tests/framework/RkFrameworkTestScreens.h"

const char* const RkHomeTest::kSkillLockDesc = "Reach level 3 to open the staff department";
const char* const RkHomeTest::kApprovalText = "Your application waits for approval";
const char* const RkHomeTest::kNewLegionText = "Make a legion or join one";

std::string RkHomeTestView::layoutText() {
    std::string clips;
    // Each type owns a slot of 30 frames, counted from type 6, so a type missing from the list
    // leaves a gap and moves no other. A new type needs its slot to end within the timeline: type
    // 20 starts at 420 and ends at 444 of 450.
    for (int type : {6, 7, 8, 9, 12, 13, 16, 17, 18, 19, 20}) {
        const std::string t = std::to_string(type);
        // For type 9 the slot starts at 90: view_9_0 runs from 90 to 102 and view_9_1 from 103 to
        // 114, so the two clips share no frame.
        const int start = (type - 6) * 30;
        clips += "    <clip name=\"view_" + t + "_0\" start=\"" + std::to_string(start) +
                 "\" end=\"" + std::to_string(start + 12) + "\"/>\n";
        clips += "    <clip name=\"view_" + t + "_1\" start=\"" + std::to_string(start + 13) +
                 "\" end=\"" + std::to_string(start + 24) + "\"/>\n";
    }
    return "<layout fps=\"60\">\n"
           "  <node kind=\"panel\" name=\"HomeTestView\" pos=\"400,200\" size=\"300,200\" "
           "touch=\"true\">\n"
           "    <node kind=\"button\" name=\"btnInView\" pos=\"150,100\" size=\"80,40\"/>\n"
           "  </node>\n"
           "  <timeline duration=\"450\">\n" +
           clips + "  </timeline>\n</layout>\n";
}

// The shop flag is set once createWithInit has returned, so code run during the creation still
// sees false. The layout is asked for as .csb while SetUp writes an .xml; keep the base names of
// the two the same.
RkHomeTestView* RkHomeTestView::create(bool isShop) {
    RkHomeTestView* view = engine::createWithInit<RkHomeTestView>();
    view->setJsonName(layoutName());
    view->setUIName("HomeTestView");
    view->isShop = isShop;
    return view;
}

// The lock ids tie this table to the module table in writeTables: 1 and 99006 have their rows
// there, the latter with kSkillLockDesc as its text. Change such an id in both places.
std::string RkHomeTest::defaultBuildingTable() {
    // The staff department's lock is a module the player does not have;
    // the hospital's names no module row at all.
    return "<data version=\"1\">\n  <build>\n"
           "    <item name=\"BUILDING_HEADQUARTERS\" max_level=\"5\" lock_id=\"1\"/>\n"
           "    <item name=\"BUILDING_SUPER\" max_level=\"5\" lock_id=\"15002\"/>\n"
           "    <item name=\"BUILDING_SOLDIER\" max_level=\"5\" lock_id=\"15003\"/>\n"
           "    <item name=\"BUILDING_WEAPON\" max_level=\"5\" lock_id=\"15004\"/>\n"
           "    <item name=\"BUILDING_GUNNERY_AND_TANK\" max_level=\"5\" lock_id=\"15005\"/>\n"
           "    <item name=\"BUILDING_SKILL\" max_level=\"5\" lock_id=\"99006\"/>\n"
           "    <item name=\"BUILDING_HOSPITAL\" max_level=\"5\" lock_id=\"99007\"/>\n"
           "    <item name=\"BUILDING_HISTORY\" max_level=\"5\" lock_id=\"15008\"/>\n"
           "  </build>\n</data>\n";
}

// Only the building table varies; the texts and modules are fixed. A test that wants other
// building rows calls this after SetUp, which writes the default ones, and before reachHome.
void RkHomeTest::writeTables(const std::string& buildingTable) {
    writeTextTable({{"MSG_NET_ERROR", "Network error"},
                    {"MSG_EXIT", "Leave the game?"},
                    {"BUILDING_HEADQUARTERS", "Headquarters"},
                    {"BUILDING_HOSTORY", "History"},
                    {"BUILDING_HOSPITAL", "Hospital"},
                    {"BUILDING_WEAPON", "Weapons"},
                    {"BUILDING_GUNNERY_AND_TANK", "Factory"},
                    {"BUILDING_SKILL", "Staff"},
                    {"BUILDING_SOLDIER", "Army Camp"},
                    {"BUILDING_SUPER", "Political"},
                    {"GAME_AMMOS_DESC", "Ammunition"},
                    {"MSG_LEGION_APPROVALING", kApprovalText},
                    {"MSG_NEW_LEGION_DESC", kNewLegionText}});
    game->writeAsset("xml/buildingUpgrade.xml", buildingTable);
    game->writeAsset("xml/module.xml",
                     std::string("<data version=\"1\">\n  <modules>\n") +
                         "    <item id=\"1\" parent_id=\"0\" desc=\"Open from the start\"/>\n"
                         "    <item id=\"99006\" parent_id=\"0\" desc=\"" +
                         kSkillLockDesc + "\"/>\n  </modules>\n</data>\n");
    // Dropped after the files are written: a table loaded earlier would go on serving its old
    // rows.
    RkDataTableInstance<RkBuildingData>::destroy();
    RkDataTableInstance<RkModuelData>::destroy();
    RkSoldierData::destroyRkSoldierData();
}

void RkHomeTest::SetUp() {
    // Openers are shared by the whole process, so those left by another test go before the boot
    // support is set up.
    RkMainUIOpeners::reset();
    RkBootedGameTest::SetUp();
    game->writeAsset("layouts/LayerHomeTestView.xml", RkHomeTestView::layoutText());
    game->writeAsset("layouts/LayerHomeTestDialog.xml", rktest::dialogLayout());
    // With the sample data option the fixture tables are not written, and the game runs on the
    // data it was given.
    if (!harnessOptions().sampleData) writeTables(defaultBuildingTable());
}

void RkHomeTest::TearDown() {
    RkBootedGameTest::TearDown();
    // The test creators capture this fixture by pointer, so they have to be gone before it is
    // destroyed.
    RkMainUIOpeners::reset();
    RkDataTableInstance<RkBuildingData>::destroy();
    RkDataTableInstance<RkModuelData>::destroy();
    RkSoldierData::destroyRkSoldierData();
}

namespace {
// A kind that is not listed here keeps whatever creator the launch gave it, and opening it leaves
// no entry in opened.
const RkMainUIViewKind kViewKinds[] = {RkMainUIViewKind::ArmyCamp,
                                       RkMainUIViewKind::Super,
                                       RkMainUIViewKind::Skill,
                                       RkMainUIViewKind::Weapon,
                                       RkMainUIViewKind::Headquarters,
                                       RkMainUIViewKind::Hostory,
                                       RkMainUIViewKind::Hospital,
                                       RkMainUIViewKind::Shop,
                                       RkMainUIViewKind::ProjectProduction,
                                       RkMainUIViewKind::FightMode,
                                       RkMainUIViewKind::Legion};
const std::pair<RkMainUIDialogKind, const char*> kDialogKinds[] = {
    {RkMainUIDialogKind::Legion, "legion"},
    {RkMainUIDialogKind::SignIn, "sign-in"},
    {RkMainUIDialogKind::ActivityGift, "activity gift"},
    {RkMainUIDialogKind::PrivilegeGift, "privilege gift"}};
}  // namespace

void RkHomeTest::registerTestOpeners() {
    // The launch registers the game's own screens; these replace them.
    _testOpeners = true;
    // The kind is captured by value and named only when the view is made. A view opened as a shop
    // is logged with a suffix, as in "shop (goods)"; the same kind without the flag would be plain
    // "shop".
    for (RkMainUIViewKind kind : kViewKinds) {
        RkMainUIOpeners::setViewCreator(kind, [this, kind](bool isShop) -> RkViewBase* {
            opened.push_back(RkMainUIOpeners::kindName(kind) + (isShop ? " (goods)" : ""));
            return RkHomeTestView::create(isShop);
        });
    }
    for (const auto& [kind, label] : kDialogKinds) {
        // The creator runs long after this loop has ended, so it holds a string of its own. The
        // entry in opened reads "sign-in dialog" for the label "sign-in".
        const std::string name = label;
        RkMainUIOpeners::setDialogCreator(kind, [this, name]() -> RkDialogBase* {
            opened.push_back(name + " dialog");
            return rktest::TestDialog::create("LayerHomeTestDialog.csb", name);
        });
    }
}

bool RkHomeTest::waitForInput(double maxSeconds) {
    return waitForHomeInput(maxSeconds);
}

// An ASSERT leaves only this function, so after a failure here the calling test still runs on
// unless it checks for fatal failures itself, as is done below for the registration step.
void RkHomeTest::reachHome() {
    game->boot();
    // A test calls registerTestOpeners before the boot, which then overwrites its creators. That
    // first call sets the flag, and the flag brings the test creators back here.
    if (_testOpeners) registerTestOpeners();
    ASSERT_TRUE(game->waitUntil([this] { return game->findNode("btnRegister") != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(registerToNicknamePage("pilot_01", "secret_01"));
    ASSERT_TRUE(game->typeText("txtInputName", "Captain"));
    ASSERT_TRUE(game->tap("btnResetNickname"));
    ASSERT_TRUE(game->waitForReplies(RkViewLogin::kSetNicknameType));
    ASSERT_TRUE(game->waitUntil([this] { return home() != nullptr; }));
    // The home UI exists before its opening has finished, so a non-null home() alone does not mean
    // that taps are taken.
    ASSERT_TRUE(waitForInput());
    ASSERT_NE(dynamic_cast<RkHomeScene*>(engine::Director::getInstance().runningScene()), nullptr);
}

// One frame passes before the wait, so that work the tap left for the next frame can begin and the
// wait does not end on the state from before it. The checks are EXPECTs: a refused tap is reported
// and the sequence goes on.
void RkHomeTest::tapAndSettle(const std::string& node) {
    EXPECT_TRUE(game->tap(node)) << node;
    game->advanceFrames(1);
    EXPECT_TRUE(waitForInput()) << "after " << node;
    game->advanceSeconds(0.5);
}

// A bar counts as out when its panel can be found. The lock tests expect one of the two bars out
// and the other away at the end of each sequence.
bool RkHomeTest::backBarOut() const {
    return game->findNode("panelBack") != nullptr;
}

bool RkHomeTest::menuBarOut() const {
    return game->findNode("panelMenu") != nullptr;
}
