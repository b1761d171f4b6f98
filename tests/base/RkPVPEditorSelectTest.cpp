/*
 * Checks what a tap on something already placed in the layout editor does: which side panel opens,
 * how its buttons act, and what the saved layout holds afterwards. The fixture supplies a player
 * with sappers and a tank, and helpers that place through the palette, scroll a placed node into
 * view and tap it, and read back panels, skills and mines. The usual order is place, tap, then
 * settlePanel() before a panel button is used. The editor and its world each hold the selected
 * squad or fort, and both must let go of it together.
 */
#include <functional>
#include <string>
#include <vector>

#include "Classes/battle/effect/RkEffectsMines.h"
#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/online/RkWidgetEditorMapSoldier.h"
#include "engine/Timeline.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/base/RkOwnMapListTest.h"

namespace {

// Selecting what the layout editor placed on the sample map 1 (two forts,
// one flag, three mines), through taps on the map as the player's finger.
// The player has the default template's units, a squad of sappers, who
// know the mine and demining skills, and a tank.
class RkPVPEditorSelectTest : public RkOwnMapListTest {
protected:
    std::string playerTemplate() const override {
        rapidjson::Document record;
        readNewPlayerTemplate(record);
        auto& allocator = record.GetAllocator();
        rapidjson::Value& squads = record["soldiers"];
        rapidjson::Value sappers =
            squadLike(record, "Sappers", "SOLDIER_sapper", "WEAPON_carbine", 17);
        sappers["ai_name"].SetString("10017", allocator);
        sappers["curr_peoples"].SetInt(3);
        sappers["peoples_max"].SetInt(3);
        rapidjson::Value& skills = sappers["soldier_skills"];
        // The squad is a copy of the template's first one, so its skills are emptied before the
        // two wanted ones go in. The tests compare the whole list of skill buttons, and a copied
        // skill could add to it.
        skills.SetArray();
        for (const char* name : {"SKILL_01", "SKILL_16"}) {
            rapidjson::Value skill(rapidjson::kObjectType);
            json_text::setString(skill, "name", name, allocator);
            json_text::setInt(skill, "level", 1, allocator);
            // PushBack moves the value and leaves its source null, so each round builds a new one.
            skills.PushBack(skill, allocator);
        }
        // The same move empties sappers, so every change to the squad has to come before this
        // line.
        squads.PushBack(sappers, allocator);
        addTanks(record, 1);
        return writePlayerTemplate(record, "editor_sappers_");
    }
    // Tapping an entry that is already chosen would drop the choice, and the tap on the map would
    // then place nothing. That is why the entry is tapped only when another one, or none, is
    // chosen.
    void place(const char* entryName, const engine::Vec2& point) {
        // A placed entry may stay chosen for the next one.
        if (editor()->getChosenItem() != entry(entryName))
            tapEntry(std::string(entryName) + "/btnClick");
        ASSERT_TRUE(tapMap(point));
    }
    // Scrolls the placed node into the middle of the map view and taps it.
    bool tapPlaced(engine::Node* node) {
        engine::ui::ScrollView* view = editor()->getWorld()->getMapView();
        const engine::Size& size = view->contentSize();
        const engine::Size& own = node->contentSize();
        // The node's centre, carried through world space into the view's own coordinates, so the
        // present scroll position is already in it.
        const engine::Vec2 seen = view->convertToNodeSpace(
            node->convertToWorldSpace(engine::Vec2(own.width / 2.f, own.height / 2.f)));
        // Shifts the content by the distance from where the centre is seen to the middle of the
        // view. In a view of 800 by 600 with the centre seen at 1000,300, the shift is 400 - 1000
        // = -600 across and 300 - 300 = 0 in height.
        view->setInnerContainerPosition(view->innerContainerPosition() +
                                        engine::Vec2(size.width / 2.f, size.height / 2.f) - seen);
        const bool tapped = engine::testkit::tap(node);
        game->advanceFrames(2);
        return tapped;
    }
    // The index runs over all the world's soldiers, squads as well as forts: with two squads
    // placed first, the first fort has index 2. An index past the end gives null, which is how a
    // test sees that a fort is gone.
    RkBattlePlayer* fortMember(size_t index) const {
        const auto& soldiers = editor()->getWorld()->getSoldiers();
        if (index >= soldiers.size() || soldiers[index]->getPlayers().empty()) return nullptr;
        return soldiers[index]->getPlayers().front();
    }
    // The squad's skills of that row name.
    static size_t skillsNamed(const RkBattleSoldier* squad, const std::string& name) {
        size_t count = 0;
        // Skills without a row are passed over, as they have no name to compare.
        for (const auto& skill : squad->getSkills()) {
            if (skill->getRow() && skill->getRow()->name.getString() == name) ++count;
        }
        return count;
    }
    // The names come in the order of the list. With no skill list there is an empty vector, not a
    // failure.
    std::vector<std::string> skillButtons() const {
        std::vector<std::string> names;
        auto* list = dynamic_cast<engine::ui::ListView*>(
            RkUILayout::findInChildByName(editor(), "lstSkill"));
        if (list) {
            for (engine::ui::Widget* item : list->items()) names.push_back(item->name());
        }
        return names;
    }
    // The sappers placed and selected, their skill list in view.
    void selectSappers(const engine::Vec2& point) {
        // A failed ASSERT leaves only the function it stands in, so the helpers are wrapped to
        // stop this one too.
        ASSERT_NO_FATAL_FAILURE(placeUnit("Sappers", point));
        ASSERT_NE(placed("Sappers"), nullptr);
        ASSERT_TRUE(tapPlaced(placed("Sappers")->getPlayers().front()));
        ASSERT_NO_FATAL_FAILURE(settlePanel());
    }
    engine::Timeline* timeline() const { return editor()->getTimeline(); }
    // A missing button and a hidden one both count as not shown.
    bool removeShown() const {
        engine::Node* remove = RkUILayout::findInChildByName(editor(), "btnRemove");
        return remove && remove->isVisible();
    }
    // After a side panel's clip has run to its end.
    void settlePanel() {
        game->advanceSeconds(0.5);
        ASSERT_TRUE(waitForInput());
    }
    // Keeps the order of the world's effects, so mines from a saved layout can be checked by
    // position. The pointers are only borrowed, so the list is read anew after mines are laid or
    // lifted.
    std::vector<RkEffectsMines*> mines() const {
        std::vector<RkEffectsMines*> out;
        for (RkEffectsBase* effect : editor()->getWorld()->effects) {
            if (auto* mine = dynamic_cast<RkEffectsMines*>(effect)) out.push_back(mine);
        }
        return out;
    }
};

TEST_F(RkPVPEditorSelectTest, TheLastFortIsDisabledAndRemovingItGivesItBack) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    ASSERT_NO_FATAL_FAILURE(place("widgetFort", {1600, 1000}));
    ASSERT_NO_FATAL_FAILURE(place("widgetFort", {300, 400}));
    EXPECT_FALSE(entry("widgetFort")->isCanEnabled());
    // Used up, the fort entry moves behind the flag entry, which still has one flag to give.
    EXPECT_EQ(indexOf("widgetFlag"), lastIndex() - 1);
    EXPECT_EQ(indexOf("widgetFort"), lastIndex());

    // The second fort selected: the fort panel slides in with its facing
    // buttons and "btnRemove".
    ASSERT_TRUE(tapPlaced(fortMember(1)));
    EXPECT_EQ(editor()->getSelectedSoldier(), editor()->getWorld()->getSoldiers()[1]);
    // The number tells which panel is open: 2 for a fort, 1 for a flag or a tank marker, 3 for a
    // squad and 0 for none.
    EXPECT_EQ(editor()->getOpenNav(), 2);
    EXPECT_TRUE(removeShown());
    ASSERT_NO_FATAL_FAILURE(settlePanel());
    EXPECT_NE(game->findNode("panDirection/3"), nullptr);
    EXPECT_EQ(game->findNode("lstSkill"), nullptr);

    // Removing has to clear the editor's selection and the world's, as the fort they point to
    // leaves the layout. One of the two forts is then free again, so the entry shows 1 and returns
    // to full opacity.
    tapAndWait("btnRemove");
    EXPECT_EQ(editor()->getOpenNav(), 0);
    EXPECT_EQ(editor()->getSelectedSoldier(), nullptr);
    EXPECT_EQ(editor()->getWorld()->getSelectedSoldier(), nullptr);
    EXPECT_EQ(editor()->placedFortCount(), 1);
    // One fort is left in the world, so index 1 is past the end.
    EXPECT_TRUE(fortMember(1) == nullptr);
    EXPECT_TRUE(entry("widgetFort")->isCanEnabled());
    EXPECT_EQ(entry("widgetFort")->findInChildByName("panContainer")->opacity(), 255);
    EXPECT_EQ(game->textOf("widgetFort/txtCount"), "1");
    // Back before the boundary: both entries can be chosen again.
    EXPECT_EQ(indexOf("widgetFlag") + indexOf("widgetFort"), 2 * lastIndex() - 1);
    ASSERT_NO_FATAL_FAILURE(place("widgetFort", {500, 500}));
    EXPECT_EQ(editor()->placedFortCount(), 2);
    EXPECT_EQ(game->textOf("widgetFort/txtCount"), "0");
    // Only the remaining forts are saved.
    const std::string saved = editor()->saveText();
    // The fort at 300,400 is out and the new one follows the first, both with facing 1.
    EXPECT_NE(saved.find(R"("bunker":[{"point":"1600,1000","name":"1"},)"
                         R"({"point":"500,500","name":"1"}])"),
              std::string::npos)
        << saved;
    game->assertIdle();
}

TEST_F(RkPVPEditorSelectTest, AFlagOpensTheGeneralPanelAndIsGivenBack) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    ASSERT_NO_FATAL_FAILURE(place("widgetFort", {1600, 1000}));
    ASSERT_NO_FATAL_FAILURE(place("widgetFlag", {1800, 1000}));
    EXPECT_FALSE(entry("widgetFlag")->isCanEnabled());
    // A flag stands among the world's other objects, not its soldiers, and the editor keeps a
    // separate selection for it.
    RkBattlePlayer* flag = editor()->getWorld()->otherObjects.back();

    ASSERT_TRUE(tapPlaced(fortMember(0)));
    ASSERT_NO_FATAL_FAILURE(settlePanel());
    // The flag replaces the fort's selection and panel.
    ASSERT_TRUE(tapPlaced(flag));
    // The flag's selection has to empty the fort's, so that "btnRemove" has a single object to act
    // on.
    EXPECT_EQ(editor()->getSelectedFlag(), flag);
    EXPECT_EQ(editor()->getSelectedSoldier(), nullptr);
    EXPECT_EQ(editor()->getOpenNav(), 1);
    EXPECT_TRUE(removeShown());
    ASSERT_NO_FATAL_FAILURE(settlePanel());
    // The facing buttons go with the fort panel and must not be found while the general one is
    // open.
    EXPECT_EQ(game->findNode("panDirection/1"), nullptr);

    tapAndWait("btnRemove");
    EXPECT_EQ(editor()->getSelectedFlag(), nullptr);
    EXPECT_EQ(editor()->placedFlagCount(), 0);
    EXPECT_TRUE(editor()->getWorld()->otherObjects.empty());
    // The fort selected before stays where it is.
    EXPECT_EQ(editor()->placedFortCount(), 1);
    EXPECT_TRUE(entry("widgetFlag")->isCanEnabled());
    EXPECT_EQ(game->textOf("widgetFlag/txtCount"), "1");
    game->assertIdle();
}

TEST_F(RkPVPEditorSelectTest, TheSidePanelClipsPlayOnceAndLetTheirCallbackGo) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    ASSERT_NO_FATAL_FAILURE(place("widgetFort", {1600, 1000}));
    EXPECT_EQ(editor()->getOpenNav(), 0);
    ASSERT_NE(timeline(), nullptr);

    ASSERT_TRUE(tapPlaced(fortMember(0)));
    // Looked at right after the tap, while the slide-in over frames 21 to 30 is still running.
    EXPECT_TRUE(timeline()->isPlaying());
    EXPECT_FALSE(timeline()->isLooping());
    EXPECT_EQ(timeline()->startFrame(), 21);
    EXPECT_EQ(timeline()->endFrame(), 30);
    EXPECT_TRUE(timeline()->hasLastFrameCallback());
    ASSERT_NO_FATAL_FAILURE(settlePanel());
    EXPECT_FALSE(timeline()->isPlaying());
    EXPECT_EQ(timeline()->currentFrame(), 30);
    // The callback must be let go when its clip ends, or it would still hang on the timeline when
    // the slide-out plays.
    EXPECT_FALSE(timeline()->hasLastFrameCallback());

    // The same fort again: the open panel stays and nothing replays.
    ASSERT_TRUE(tapPlaced(fortMember(0)));
    EXPECT_FALSE(timeline()->isPlaying());
    EXPECT_EQ(editor()->getOpenNav(), 2);

    // Choosing from the palette slides the panel out.
    tapEntry("widgetFlag/btnClick");
    EXPECT_EQ(editor()->getOpenNav(), 0);
    // The slide-out is the next stretch of the same timeline, frames 31 to 40, with a last-frame
    // callback of its own.
    EXPECT_EQ(timeline()->startFrame(), 31);
    EXPECT_EQ(timeline()->endFrame(), 40);
    EXPECT_TRUE(timeline()->hasLastFrameCallback());
    EXPECT_NE(game->findNode("panMask"), nullptr);
    ASSERT_NO_FATAL_FAILURE(settlePanel());
    EXPECT_EQ(timeline()->currentFrame(), 40);
    EXPECT_FALSE(timeline()->hasLastFrameCallback());
    // Placed: the choice and the mask go.
    ASSERT_TRUE(tapMap({1800, 1000}));
    // The map allows one flag, so a single tap uses the entry up and ends the choice.
    EXPECT_EQ(game->findNode("panMask"), nullptr);
    game->assertIdle();
}

TEST_F(RkPVPEditorSelectTest, CancelDropsTheSelectionAndSlidesThePanelOut) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    ASSERT_NO_FATAL_FAILURE(place("widgetFort", {1600, 1000}));
    ASSERT_TRUE(tapPlaced(fortMember(0)));
    // Both hold the fort before the cancel, which gives the null checks after it their meaning.
    EXPECT_EQ(editor()->getWorld()->getSelectedSoldier(), editor()->getSelectedSoldier());
    ASSERT_NO_FATAL_FAILURE(settlePanel());

    tapAndWait("btnCancel");
    EXPECT_EQ(editor()->getOpenNav(), 0);
    EXPECT_EQ(editor()->getSelectedSoldier(), nullptr);
    EXPECT_EQ(editor()->getWorld()->getSelectedSoldier(), nullptr);
    EXPECT_EQ(timeline()->startFrame(), 31);
    ASSERT_NO_FATAL_FAILURE(settlePanel());
    EXPECT_FALSE(timeline()->hasLastFrameCallback());
    // The fort stays, and a facing button now turns nothing.
    EXPECT_EQ(editor()->placedFortCount(), 1);
    // The handler is called directly, so the check does not depend on the button being within
    // reach once the panel is out. With nothing selected it must leave the fort at 1, the facing
    // of a newly placed one.
    editor()->onClickBtnDirectionEvent(game->findNode("panDirection/1"),
                                       engine::ui::TouchEventType::Ended);
    EXPECT_EQ(fortMember(0)->getDirection(), 1);
    game->assertIdle();
}

TEST_F(RkPVPEditorSelectTest, ATurnedFortShowsItsFacingAndIsSavedWithIt) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    ASSERT_NO_FATAL_FAILURE(place("widgetFort", {1600, 1000}));
    ASSERT_NO_FATAL_FAILURE(place("widgetFlag", {1800, 1000}));
    ASSERT_TRUE(tapPlaced(fortMember(0)));
    ASSERT_NO_FATAL_FAILURE(settlePanel());
    tapAndWait("panDirection/3");
    // The unit and its sprite each keep a direction, and both have to turn, or the fort would be
    // drawn one way and saved another.
    EXPECT_EQ(fortMember(0)->getDirection(), 3);
    EXPECT_EQ(fortMember(0)->getSpritePlayer()->getDirection(), 3);
    const auto* label = dynamic_cast<engine::ui::Text*>(
        RkUILayout::findInChildByName(fortMember(0), "labRoleName"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Fort facing north-east");

    ASSERT_NO_FATAL_FAILURE(saveAndGoHome());
    const auto sent = game->server()->requests().ofType(RkMainPVPEditorUI::kSaveType);
    ASSERT_EQ(sent.size(), 1u);
    // The 3 in "name" is the facing. The kept record below carries it as "fighters_id", while the
    // 3 in its "type" marks a fort whatever its facing.
    EXPECT_NE(sent.back().field("msg")->find(R"("bunker":[{"point":"1600,1000","name":"3"}])"),
              std::string::npos)
        << *sent.back().field("msg");
    const std::string kept = keptCombat();
    EXPECT_NE(kept.find(R"("type":3,"coordinates":"1600,1000","fighters_id":"3")"),
              std::string::npos)
        << kept;
    game->advanceSeconds(1.0);
    game->assertIdle();
}

TEST_F(RkPVPEditorSelectTest, SavedMinesAreLaidAgainEachLoweringTheCountAndAreSavedAgain) {
    // Two mines with a flag between them. Map 1 allows three mines, so 3 - 2 = 1 is left. The
    // second mine has a fractional point, and 1300.7,700.2 must be saved as 1300,700.
    game->server()->registerHandler(RkMainPVPEditorUI::kGetType, [](MessageContext&) {
        return ServerReply::withText(
            R"({"code":1,"msg":"","soldiersARR":[],"supersARR":[],"lstCombat":[)"
            R"({"type":2,"coordinates":"1500,900","fighters_id":""},)"
            R"({"type":4,"coordinates":"1800,1000","fighters_id":""},)"
            R"({"type":2,"coordinates":"1300.7,700.2","fighters_id":""}]})");
    });
    ASSERT_NO_FATAL_FAILURE(openEditor());
    EXPECT_EQ(editor()->getWorld()->mineCount.get(), 1);
    const std::vector<RkEffectsMines*> laid = mines();
    ASSERT_EQ(laid.size(), 2u);
    // Laid as the mine skill lays them: own side, the skill's figures.
    EXPECT_EQ(laid[0]->side, 10);
    EXPECT_EQ(laid[0]->triggerRange, 90.f);
    EXPECT_EQ(laid[0]->attack, 150);
    EXPECT_EQ(laid[0]->blastRadius, 60.f);
    EXPECT_EQ(laid[0]->getPicture(), "image/otherObjects/mines.png");
    // Mines that are not the layout's are left out: one without a skill row
    // (as a fort's skill lays them) and one of another skill's row.
    RkSkillTemplate* demining = RkSkillData::getRkSkillData()->getSkill("SKILL_16");
    ASSERT_NE(demining, nullptr);
    engine::RefPtr<RkSkillLevelTemplate> otherRow(new RkSkillLevelTemplate());
    // A new object already carries one reference and the RefPtr adds its own. Giving up the first
    // leaves the RefPtr as the owner.
    otherRow->release();
    otherRow->parseByXML(demining->getXmlRoot());
    otherRow->init();
    // The cast gives both entries of the braced list one type, which the loop could not deduce
    // from a bare nullptr and a pointer.
    for (RkSkillLevelTemplate* row :
         {static_cast<RkSkillLevelTemplate*>(nullptr), otherRow.get()}) {
        // Picture and side match the layout's mines, so it is the skill row that marks these as
        // strays.
        RkEffectsMines* stray = RkEffectsMines::create("image/otherObjects/mines.png");
        stray->skillRow = row;
        stray->side = 10;
        stray->setPosition({1000, 800});
        stray->loadJsonWithUI();
    }
    // Two laid and two strays all stand in the world, so a stray missing from the saved text was
    // left out by the save itself.
    ASSERT_EQ(mines().size(), 4u);
    EXPECT_NE(editor()->saveText().find(
                  R"("mines":[{"point":"1500,900","name":""},{"point":"1300,700","name":""}],)"),
              std::string::npos)
        << editor()->saveText();

    ASSERT_NO_FATAL_FAILURE(saveAndGoHome());
    const std::string kept = keptCombat();
    EXPECT_NE(kept.find(R"("type":2,"coordinates":"1500,900")"), std::string::npos) << kept;
    EXPECT_NE(kept.find(R"("type":2,"coordinates":"1300,700")"), std::string::npos) << kept;
    game->advanceSeconds(1.0);
    game->assertIdle();
}

TEST_F(RkPVPEditorSelectTest, ASelectedSquadOffersItsMineSkillsAndOneRetreatButton) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    ASSERT_NO_FATAL_FAILURE(placeUnit("Sappers", {1600, 1000}));
    ASSERT_NO_FATAL_FAILURE(placeUnit("Group 1", {1500, 1200}));
    ASSERT_NO_FATAL_FAILURE(place("widgetFort", {300, 400}));
    RkBattleSoldier* sappers = placed("Sappers");
    ASSERT_NE(sappers, nullptr);

    ASSERT_TRUE(tapPlaced(sappers->getPlayers().front()));
    EXPECT_EQ(editor()->getSelectedSoldier(), sappers);
    EXPECT_EQ(editor()->getOpenNav(), 3);
    EXPECT_FALSE(removeShown());
    // The squad's own skills come first and the retreat skill last.
    EXPECT_EQ(skillButtons(), (std::vector<std::string>{"SKILL_01", "SKILL_16", "SKILL_998"}));
    ASSERT_NO_FATAL_FAILURE(settlePanel());
    EXPECT_NE(game->findNode("lstSkill/SKILL_998"), nullptr);
    EXPECT_EQ(game->findNode("panDirection"), nullptr);

    // Selected again and again, between other selections: it keeps the one
    // retreat skill it was lent.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(tapPlaced(placed("Group 1")->getPlayers().front()));
        // Group 1 has no mine skills, so its list is the retreat button alone.
        EXPECT_EQ(skillButtons(), (std::vector<std::string>{"SKILL_998"}));
        // Index 2, as the two squads were placed before the fort.
        ASSERT_TRUE(tapPlaced(fortMember(2)));
        EXPECT_EQ(editor()->getOpenNav(), 2);
        EXPECT_TRUE(removeShown());
        ASSERT_TRUE(tapPlaced(sappers->getPlayers().front()));
    }
    // By now the sappers have been selected four times and Group 1 three times. A skill lent anew
    // on each selection would give 4 and 3 here.
    EXPECT_EQ(skillsNamed(sappers, "SKILL_998"), 1u);
    EXPECT_EQ(skillsNamed(placed("Group 1"), "SKILL_998"), 1u);
    EXPECT_EQ(skillButtons(), (std::vector<std::string>{"SKILL_01", "SKILL_16", "SKILL_998"}));
    game->assertIdle();
}

TEST_F(RkPVPEditorSelectTest, LayingMinesUsesUpTheMapsMinesAndDeminingGivesThemBack) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    ASSERT_NO_FATAL_FAILURE(selectSappers({1600, 1000}));
    RkBattleWorld* world = editor()->getWorld();
    // Map 1 allows three mines, so the taps leave 2, 1 and 0.
    for (int left = 2; left >= 0; --left) {
        tapAndWait("lstSkill/SKILL_01");
        game->advanceSeconds(0.5);
        EXPECT_EQ(world->mineCount.get(), left);
    }
    EXPECT_EQ(mines().size(), 3u);
    // Counted before the tap, so that exactly one new notice is required and an older one cannot
    // pass for it.
    const size_t shown = game->notices().size();
    tapAndWait("lstSkill/SKILL_01");
    game->advanceSeconds(0.5);
    ASSERT_EQ(game->notices().size(), shown + 1);
    EXPECT_EQ(game->notices().back(), "No mines left to lay");
    EXPECT_EQ(mines().size(), 3u);
    EXPECT_EQ(world->mineCount.get(), 0);
    // The laid mines are the layout's.
    const std::string saved = editor()->saveText();
    const size_t from = saved.find(R"("mines":[)");
    ASSERT_NE(from, std::string::npos);
    // The mine records hold no square bracket, so the first one found from here closes the list.
    const size_t to = saved.find(']', from);
    size_t points = 0;
    // Each record has one "point" key, so the hits before the bracket count the mines. When none
    // is left, find() gives npos, which is not below the end, and the loop stops.
    for (size_t p = saved.find("point", from); p < to; p = saved.find("point", p + 1)) ++points;
    EXPECT_EQ(points, 3u) << saved;

    // Demining where they stand lifts them again, each one back to the
    // map's allowance, and none is saved.
    tapAndWait("lstSkill/SKILL_16");
    game->advanceSeconds(0.5);
    // One tap lifts all three mines, which takes the count from 0 back to 3.
    EXPECT_EQ(world->mineCount.get(), 3);
    EXPECT_TRUE(mines().empty());
    EXPECT_NE(editor()->saveText().find(R"("mines":[],)"), std::string::npos)
        << editor()->saveText();
    game->assertIdle();
}

TEST_F(RkPVPEditorSelectTest, TheRetreatButtonTakesTheSquadOutOfTheLayout) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    ASSERT_NO_FATAL_FAILURE(selectSappers({1600, 1000}));
    // The order changes the layout at once, although the squad is still walking: neither placed()
    // nor the saved text has it any more.
    tapAndWait("lstSkill/SKILL_998");
    EXPECT_EQ(editor()->getOpenNav(), 0);
    EXPECT_EQ(editor()->getSelectedSoldier(), nullptr);
    EXPECT_EQ(editor()->getWorld()->getSelectedSoldier(), nullptr);
    EXPECT_EQ(placed("Sappers"), nullptr);
    EXPECT_EQ(editor()->saveText().find("Sappers"), std::string::npos);
    // Still on its way off the map, its entry stays used until it has left.
    EXPECT_FALSE(unitEntry("Sappers")->isCanEnabled());
    // The wait ends as soon as the entry is enabled; the limit of 120 leaves room for the walk.
    ASSERT_TRUE(game->waitUntil([this] { return unitEntry("Sappers")->isCanEnabled(); }, 120.0));
    game->assertIdle();
}

TEST_F(RkPVPEditorSelectTest, ATankMarkerOpensTheGeneralPanelAndStaysOnRemove) {
    ASSERT_NO_FATAL_FAILURE(openEditor());
    std::string tankEntry;
    // The tank's entry is found by what it holds, so the test does not depend on the entry's name.
    for (engine::ui::Widget* item : palette()->items()) {
        auto* unit = dynamic_cast<RkWidgetSoldierPlayedItem*>(item);
        if (unit && unit->getTank()) tankEntry = unit->name();
    }
    ASSERT_FALSE(tankEntry.empty());
    ASSERT_NO_FATAL_FAILURE(tapEntry(tankEntry));
    ASSERT_TRUE(tapMap({1800, 1200}));
    // The tank stands in the editor as a marker in a list of its own and not among the world's
    // soldiers, so the fort placed next has index 0.
    ASSERT_EQ(editor()->getMarkers().size(), 1u);
    RkWidgetEditorMapSoldier* marker = editor()->getMarkers().front();
    ASSERT_NO_FATAL_FAILURE(place("widgetFort", {1600, 1000}));
    ASSERT_TRUE(tapPlaced(fortMember(0)));

    ASSERT_TRUE(game->tap("WidgetEditorMapSoldier/Panel_1"));
    game->advanceFrames(2);
    EXPECT_EQ(editor()->getOpenNav(), 1);
    EXPECT_EQ(editor()->getSelectedSoldier(), nullptr);
    EXPECT_TRUE(removeShown());
    EXPECT_EQ(marker->findInChildByName("Panel_1")->opacity(),
              RkWidgetEditorMapSoldier::kSelectedOpacity);
    ASSERT_NO_FATAL_FAILURE(settlePanel());
    // A marker is not given back: it stays, no longer selected, and so does
    // the fort selected before it.
    tapAndWait("btnRemove");
    EXPECT_EQ(editor()->getOpenNav(), 0);
    EXPECT_EQ(editor()->getMarkers().size(), 1u);
    EXPECT_EQ(editor()->placedFortCount(), 1);
    EXPECT_EQ(marker->findInChildByName("Panel_1")->opacity(),
              RkWidgetEditorMapSoldier::kNormalOpacity);
    game->assertIdle();
}

TEST_F(RkPVPEditorSelectTest, LeavingInEachStateOfTheSelectionIsClean) {
    const struct {
        const char* state;
        // Returns void because a failing ASSERT inside a case can only leave a function of that
        // kind.
        std::function<void()> reach;
    } cases[] = {
        {"a palette entry chosen", [this] { tapEntry("widgetFort/btnClick"); }},
        {"a fort selected, its panel sliding in",
         [this] { ASSERT_TRUE(tapPlaced(fortMember(0))); }},
        {"a turned fort selected",
         [this] {
             ASSERT_TRUE(tapPlaced(fortMember(0)));
             // The panel has to be in place before its facing button is tapped.
             settlePanel();
             tapAndWait("panDirection/4");
         }},
        {"a squad selected with its skill list",
         [this] {
             ASSERT_NO_FATAL_FAILURE(selectSappers({1500, 1200}));
         }},
        {"a squad laying a mine",
         [this] {
             ASSERT_NO_FATAL_FAILURE(selectSappers({1500, 1200}));
             // The half second that the mine test allows after this tap is left out, so leaving
             // may come while the mine is still being laid.
             tapAndWait("lstSkill/SKILL_01");
         }},
        {"a squad ordered off the map",
         [this] {
             ASSERT_NO_FATAL_FAILURE(selectSappers({1500, 1200}));
             // Leaving follows while the squad is still on its way, so the world goes down with an
             // order not yet finished.
             tapAndWait("lstSkill/SKILL_998");
         }},
        {"a flag selected",
         [this] { ASSERT_TRUE(tapPlaced(editor()->getWorld()->otherObjects.back())); }},
    };
    ASSERT_NO_FATAL_FAILURE(reachOwnMaps());
    // Counts the map lists asked for so far, which openMapList() waits on. reachOwnMaps() asked
    // for the first, so the end of the first round waits for 2 in all.
    size_t mapLists = 1;
    for (const auto& c : cases) {
        // Puts the state's name into a failure message, as all cases run through the same lines.
        SCOPED_TRACE(c.state);
        ASSERT_NO_FATAL_FAILURE(openEditorOn("PVP_MAP_01"));
        // The map is empty in each round because the one before left unsaved. With a kept layout
        // the single flag would already be used up.
        ASSERT_NO_FATAL_FAILURE(place("widgetFort", {1600, 1000}));
        ASSERT_NO_FATAL_FAILURE(place("widgetFlag", {1800, 1000}));
        // A failed ASSERT in a case leaves only its lambda; the wrapper makes it end the test.
        ASSERT_NO_FATAL_FAILURE(c.reach());
        ASSERT_NO_FATAL_FAILURE(leaveUnsaved());
        game->advanceSeconds(1.0);
        EXPECT_EQ(editor(), nullptr);
        // getCurrWorld() is static and can be asked without an editor, so it has to be back at
        // null before the next round opens a world.
        EXPECT_EQ(RkBattleWorld::getCurrWorld(), nullptr);
        game->assertIdle();
        ASSERT_NO_FATAL_FAILURE(openMapList(++mapLists));
    }
}

}  // namespace
