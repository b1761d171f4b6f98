#pragma once

#include "Classes/battle/RkBattleHudLink.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Ref.h"

class RkBattleSoldier;
class RkBattleWidgetMinMap;
class RkBattleWorld;
class RkWidgetIndicateMark;
class RkWidgetSoldierPlayedInfo;

// The battle HUD: it makes and owns the battle world, puts the off-screen
// markers, the mini map and the side panel over the map, steps the world
// every frame and runs the one-second battle clock; both stand still while
// a story dialog is open. While it lives it is what the units reach as
// their HUD.
class RkMainBattleUI : public RkUILayout, public RkBattleHudLink {
public:
    static constexpr int kMarksZ = 11;
    static constexpr int kPanelTag = 1000;
    // Story checks run at each multiple of this many battle seconds.
    static constexpr int kStoryCheckSeconds = 20;

    static RkMainBattleUI* create();
    RkMainBattleUI();
    ~RkMainBattleUI() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    // The live HUD, or null.
    static RkMainBattleUI* getCurrMainBattleUI();

    void onUpdateAI(float dt);
    void onUpdateForSecond(float dt);
    void onClickPlayer(engine::Ref* event);

    RkBattleWorld* getWorld() const { return _world.get(); }
    RkBattleSoldier* getSelectedSoldier() const { return _selectedSoldier; }
    RkWidgetSoldierPlayedInfo* getPlayedInfo() const { return _playedInfo; }
    RkBattleWidgetMinMap* getMinMap() const { return _minMap; }
    RkWidgetIndicateMark* getIndicateMark() const { return _marks; }
    engine::Node* getSkillsNode() const { return _skillsNode; }

    // RkBattleHudLink
    bool hasPlayedItem(RkBattleSoldier* squad) const override;
    void setPlayedItemHP(RkBattleSoldier* squad, float percent) override;
    void resetCurrSoldierUI(RkBattleSoldier* squad) override;
    void showShooterLevel(RkBattleSoldier* squad, int level) override;
    void removePlayedItem(RkBattleSoldier* squad) override;
    void releaseSoldierEvents(RkBattleSoldier* squad) override;
    int getCurrSoldierCount() const override;
    void loadSoldier(RkBattlePlayer* member) override;
    void loadFlag(RkBattlePlayer* member) override;
    void setMarkerPoint(RkBattlePlayer* member, const engine::Vec2& point) override;
    void removeMarker(RkBattlePlayer* member) override;
    void moveMinMap(const engine::Rect& visible) override;
    bool show(const std::string& text, bool unique) override;
    void addEnemyMark(RkBattlePlayer* member) override;
    void removeEnemyMark(RkBattlePlayer* member) override;
    void setShowObjective(bool show) override;

private:
    engine::RefPtr<RkBattleWorld> _world;
    RkBattleSoldier* _selectedSoldier = nullptr;
    engine::Node* _skillsNode = nullptr;
    RkWidgetIndicateMark* _marks = nullptr;
    RkBattleWidgetMinMap* _minMap = nullptr;
    RkWidgetSoldierPlayedInfo* _playedInfo = nullptr;
};
