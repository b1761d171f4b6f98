/*
 * Takes the place of the battle HUD in tests: requests are appended to public lists or counted, so
 * a test can read back what was asked, in order within each kind. The answers to queries come from
 * `playedItems` and `soldierCount`, which the test sets. Squads and members are kept as plain
 * pointers and not owned.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Classes/battle/RkBattleHudLink.h"

class RkBattlePlayer;
class RkBattleSoldier;

// A HUD link that records what units and squads ask of the HUD, and is the
// registered link while it lives. Squads listed in `playedItems` have a
// side-panel entry.
class RkTestHudLink : public RkBattleHudLink {
public:
    RkTestHudLink() { setCurrLink(this); }
    ~RkTestHudLink() override {
        // A link created later may hold the registration by now, and it keeps it.
        if (getCurrLink() == this) setCurrLink(nullptr);
    }
    RkTestHudLink(const RkTestHudLink&) = delete;
    RkTestHudLink& operator=(const RkTestHudLink&) = delete;

    // Compares addresses, so until a test fills `playedItems` no squad has an entry.
    bool hasPlayedItem(RkBattleSoldier* squad) const override {
        for (RkBattleSoldier* item : playedItems) {
            if (item == squad) return true;
        }
        return false;
    }
    void setPlayedItemHP(RkBattleSoldier* squad, float percent) override {
        itemHP.emplace_back(squad, percent);
    }
    void resetCurrSoldierUI(RkBattleSoldier*) override { ++panelRefreshes; }
    void showShooterLevel(RkBattleSoldier* squad, int level) override {
        stars.emplace_back(squad, level);
    }
    // Only records the request: the squad stays in `playedItems`, and hasPlayedItem goes on
    // answering true for it.
    void removePlayedItem(RkBattleSoldier* squad) override { removedItems.push_back(squad); }
    void releaseSoldierEvents(RkBattleSoldier* squad) override { releasedSquads.push_back(squad); }
    int getCurrSoldierCount() const override { return soldierCount; }
    void setCurrSimpleInfo(const std::string& text) override { simpleInfo.push_back(text); }
    void setMarkerPoint(RkBattlePlayer* member, const engine::Vec2& point) override {
        markerPoints.emplace_back(member, point);
    }
    void setShowObjective(bool show) override { objectiveShown.push_back(show); }
    // The flag is not recorded, and the answer is true for any text.
    bool show(const std::string& text, bool) override {
        shown.push_back(text);
        return true;
    }

    std::vector<RkBattleSoldier*> playedItems;
    std::vector<std::pair<RkBattleSoldier*, float>> itemHP;
    std::vector<std::pair<RkBattleSoldier*, int>> stars;
    std::vector<RkBattleSoldier*> removedItems;
    std::vector<RkBattleSoldier*> releasedSquads;
    std::vector<std::pair<RkBattlePlayer*, engine::Vec2>> markerPoints;
    std::vector<std::string> shown;
    std::vector<std::string> simpleInfo;
    std::vector<bool> objectiveShown;
    int panelRefreshes = 0;
    int soldierCount = 0;
};
