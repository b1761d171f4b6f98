#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Classes/data/RkWinConditionBoard.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

class RkBattleResultConditionItem;
class RkBattleSkillBase;
class RkBattleSoldier;
class RkBattleWorld;
class RkEvent;
class RkUserSoldierBase;
class RkUserTank;
class RkWidgetPeopleHPLoadingbar;
class RkWidgetSoldierPlayedItem;
class RkWidgetWinConditionItem;

namespace engine {
class Timeline;
namespace ui {
class Button;
class ListView;
class Text;
}  // namespace ui
}  // namespace engine

// The player's control desk in a battle: the line-up of heroes, squads and
// tanks; for a unit not on the map yet the rally points and the buttons to
// deploy it or everything; for a deployed one an HP bar per man, its kill
// and hit counts and its skills; always the support skills, the clock, the
// kill count, the win lines, the enemy fighter countdown, the barrage text,
// the pause button and the support-bar toggle.
class RkWidgetSoldierPlayedInfo : public RkUILayout, public RkWinConditionBoard {
public:
    static constexpr int kRallyButtons = 4;

    static RkWidgetSoldierPlayedInfo* create();
    RkWidgetSoldierPlayedInfo();
    ~RkWidgetSoldierPlayedInfo() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    // The live panel, or null.
    static RkWidgetSoldierPlayedInfo* getCurrPlayedInfo();
    // The pause panel the pause button opens: made and loaded by the
    // creator, added to the next scene here. Without one the button only
    // logs.
    static void setPausePanelCreator(std::function<RkUILayout*()> creator);

    // RkWinConditionBoard
    RkWinConditionLine* getWinConditionItem(RkBattleResultConditionItem* item) override;
    void showWinConditions(const std::vector<RkBattleResultConditionItem*>& conditions);

    // The entry of the squad is tapped (the player picked it on the map).
    void selectSoldier(RkBattleSoldier* squad);
    void setCurrFighterCD(const std::string& text);
    void setCurrSimpleInfo(const std::string& text);
    int getCurrSoldierCount() const;
    // The entry of the squad, or null.
    RkWidgetSoldierPlayedItem* getPlayedItem(RkBattleSoldier* squad) const;
    // The world reports the squad gone; an entry no longer listed is left
    // alone.
    void removePlayedItem(RkWidgetSoldierPlayedItem* entry);
    // The squad is being deleted: its entry lets go of it.
    void releaseSoldier(RkBattleSoldier* squad);
    // Detaches and removes every HP bar (the battle is over).
    void exitBattle();
    // The HUD is going: the panel drops the world's sources and lets go of
    // every squad before the world deletes them.
    void releaseBattle();

    // Redraws the selected entry's HP from its squad.
    void resetCurrSoldierUI();
    // The selected squad's kill and hit counts, where they changed.
    void refreshSoldierCounts();

    void openOrCloseBar();
    void openBar();
    void closeBar();
    bool isBarOpen() const { return _barOpen; }

    RkWidgetSoldierPlayedItem* getCurrItem() const { return _currItem; }
    RkBattleSoldier* getBattleSoldier() const { return _currSquad; }
    const std::vector<RkWidgetPeopleHPLoadingbar*>& getHPBars() const { return _hpBars; }

private:
    static std::function<RkUILayout*()>& pausePanelCreator();
    RkBattleWorld* world() const;
    void bindEvent();
    void bindDataEvent();
    void removeDataEvent();
    void loadFightingSoldier();
    RkWidgetSoldierPlayedItem* addItem(RkUserSoldierBase* unit, RkUserTank* tank);
    void tapItem(RkWidgetSoldierPlayedItem* item);
    void setBtnPlayer(int index, bool visible);
    void showRallyButtons();
    void hideRallyButtons();
    void selectPlayedPointButton(int index);

    void onClickSoliderItemEvent(engine::Ref* event);
    void onClickPlayedPointEvent(int index, engine::ui::TouchEventType type);
    void onClickPlayedEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    void onClickAllPlayedEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    void onClickBackEvent(engine::ui::TouchEventType type);
    void onClickSupportEvent(engine::ui::TouchEventType type);
    void onBattleCountDownTimeChangeEvent(engine::Ref* event);
    void onBattleKillEnemyChangeEvent(engine::Ref* event);
    void onPlayOpenEnd();

    void showPlayedInfo();
    void showSoldierInfo();
    void showTankInfo();
    void showSquadCounts();
    void showPeopleHPLoadingbar();
    void showTankHPLoadingbar();
    void clearHPBars();
    void hidePlayedInfo();
    engine::ui::Button* makePlayedButton(const char* name, const char* textKey,
                                         engine::ui::Widget::TouchCallback handler);
    // Deploys the entry's unit at the current rally point; with show the
    // selection, the info view and the map follow it.
    void played(RkWidgetSoldierPlayedItem* entry, bool show);
    void playedAll();
    // The squad's own skill buttons, then one per shared skill row.
    void showSquadSkills(RkBattleSoldier* squad);
    void showCommonSkill(RkBattleSoldier* squad);
    void showCommonPaySkill();
    // The selected squad's skills are told they are no longer selected, and
    // the shared skills made for it go.
    void unselectSquadSkills();
    void dropSharedSkills();

    RkUserSoldierBase* _currUnit = nullptr;
    RkUserTank* _currTank = nullptr;
    RkWidgetSoldierPlayedItem* _currItem = nullptr;
    RkBattleSoldier* _currSquad = nullptr;
    RkEvent* _clockEvent = nullptr;
    RkEvent* _killEvent = nullptr;
    int _shownKills = -1;
    int _shownHits = -1;
    int _currRally = 0;
    std::array<engine::ui::Button*, kRallyButtons> _rallyButtons{};
    std::array<engine::Vec2, kRallyButtons> _rallyPoints{};
    std::array<bool, kRallyButtons> _rallyShown{};
    std::vector<RkWidgetPeopleHPLoadingbar*> _hpBars;
    // Made for the selected squad and for every unit; the buttons only
    // point to them.
    std::vector<engine::RefPtr<RkBattleSkillBase>> _sharedSkills;
    std::vector<engine::RefPtr<RkBattleSkillBase>> _supportSkills;
    std::vector<RkWidgetWinConditionItem*> _winLines;
    engine::Timeline* _timeline = nullptr;
    engine::ui::ListView* _soldierList = nullptr;
    engine::ui::ListView* _skillList = nullptr;
    engine::ui::ListView* _supportList = nullptr;
    engine::ui::ListView* _hpList = nullptr;
    engine::ui::ListView* _winList = nullptr;
    bool _barOpen = false;
    bool _animating = false;
    bool _canPlayed = true;
};
