#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/battle/RkBattleHudLink.h"
#include "Classes/data/RkWinConditionBoard.h"
#include "Classes/framework/RkUILayout.h"

class RkBattleSoldier;
class RkBattleWorld;
class RkUserData;

// The minimal stand-ins for the battle's side panel and result panel that
// the world's tests and the headless battle runner play on: a win-line
// board, a HUD link that lists the line-up, and a result panel that
// records the end. Each registers itself while it lives and clears only
// its own registration.
class RkTestWinBoard : public RkWinConditionBoard {
public:
    class Line : public RkWinConditionLine {
    public:
        bool isFinish() const override { return finished != 0; }
        void setFinish(int value) override { finished = value; }
        int finished = 0;
    };

    RkTestWinBoard();
    ~RkTestWinBoard() override;
    RkTestWinBoard(const RkTestWinBoard&) = delete;
    RkTestWinBoard& operator=(const RkTestWinBoard&) = delete;

    // One line per victory item, made on first ask.
    RkWinConditionLine* getWinConditionItem(RkBattleResultConditionItem* item) override;
    int finishedCount() const;

private:
    std::map<const RkBattleResultConditionItem*, std::unique_ptr<Line>> _lines;
};

// The side panel as the battle core sees it: the line-up's units are
// listed until their squad leaves the panel; the announcement is shown
// unless it repeats the last one.
class RkLineUpHudLink : public RkBattleHudLink {
public:
    RkLineUpHudLink();
    ~RkLineUpHudLink() override;
    RkLineUpHudLink(const RkLineUpHudLink&) = delete;
    RkLineUpHudLink& operator=(const RkLineUpHudLink&) = delete;

    // A unit of the line-up, not deployed yet.
    void listUnit() { ++_undeployed; }
    // A listed unit deployed as squad.
    void deployed(RkBattleSoldier* squad);

    bool hasPlayedItem(RkBattleSoldier* squad) const override;
    void removePlayedItem(RkBattleSoldier* squad) override;
    int getCurrSoldierCount() const override;
    bool show(const std::string& text, bool unique) override;

    const std::vector<std::string>& getAnnouncements() const { return _announcements; }

private:
    std::vector<RkBattleSoldier*> _listed;
    int _undeployed = 0;
    std::string _lastText;
    std::vector<std::string> _announcements;
};

// The result panel's stand-in: made by the world's end check, it reads the
// result and the stars as the panel would and keeps them for the board.
class RkTestResultPanel : public RkUILayout {
public:
    static RkTestResultPanel* create();
    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
};

// The three stand-ins together, with the result the panel recorded.
class RkBattleTestBoard {
public:
    struct Result {
        bool ended = false;
        bool victory = false;
        int stars = 0;
        int seconds = 0;
    };

    RkBattleTestBoard();
    ~RkBattleTestBoard();
    RkBattleTestBoard(const RkBattleTestBoard&) = delete;
    RkBattleTestBoard& operator=(const RkBattleTestBoard&) = delete;

    static RkBattleTestBoard* getCurrBoard();

    // The player record of a login reply's value (the stand-in server's
    // starting player, say) written to the player file and loaded; false
    // with the reason when it cannot be read.
    static bool loadPlayer(const std::string& recordPath, const std::string& userId,
                           std::string& error);

    RkTestWinBoard& winBoard() { return _winBoard; }
    RkLineUpHudLink& hudLink() { return _hudLink; }
    const Result& result() const { return _result; }
    void recordResult(const Result& result) { _result = result; }

    // Every owned hero with HP and every squad with men gets a deployment
    // id (1, 2, ... in record order: heroes, squads, tanks), is listed on
    // the panel and noted as undeployed in the world.
    void listLineUp(RkUserData* user, RkBattleWorld* world);
    // Deploys the listed unit of that id at the level's first rally point
    // (the map's centre without one); false when no unit has the id.
    bool deploy(RkUserData* user, RkBattleWorld* world, int tempId);
    // Deploys every listed unit not yet on the field, in id order.
    void deployAll(RkUserData* user, RkBattleWorld* world);

private:
    RkTestWinBoard _winBoard;
    RkLineUpHudLink _hudLink;
    Result _result;
    std::vector<int> _deployed;
    int _listedCount = 0;
};
