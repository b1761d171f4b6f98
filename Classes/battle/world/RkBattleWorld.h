#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/map/RkBattleGrid.h"
#include "Classes/data/RkBattleWorldState.h"
#include "Classes/data/RkEventProperty.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/ui/Widget.h"

class RkBattleFighter;
class RkBattleItem;
class RkBattleOpponent;
class RkBattlePlayer;
class RkBattleSoldier;
class RkEffectsBase;
class RkMapObstacleData;
class RkPVPOtherTemplate;
class RkUILayout;

namespace engine {
namespace ui {
class ImageView;
class ScrollView;
}  // namespace ui
}  // namespace engine

// The battle being fought (or the layout editor's map): it picks the level,
// builds the map with its tiles, trees, obstacles, map objects, forts,
// escorts and defenders, places squads, spawns the enemy in batches and
// waves under the head-count cap, launches fighter planes, removes the
// dead and the fled, keeps the tallies, decides the end and writes the
// outcome back to the player's army. One world lives at a time; the HUD
// creates it, gives it the map view, loads it and steps it every frame.
//
// Members leave the field only in the step's removal phase: a death's end,
// a shot at a member already dead or a withdrawal only mark it, so lists
// walked meanwhile never lose an entry under the walker.
class RkBattleWorld : public engine::Ref, public RkBattleWorldAccess, public RkBattleWorldState {
public:
    RkBattleWorld();
    ~RkBattleWorld() override;
    RkBattleWorld(const RkBattleWorld&) = delete;
    RkBattleWorld& operator=(const RkBattleWorld&) = delete;
    bool init() { return true; }

    // The live world, or null outside a battle and the editor.
    static RkBattleWorld* getCurrWorld();

    // The result panel the end check opens; without one the end is logged
    // and the world stays paused.
    static void setResultPanelCreator(std::function<RkUILayout*()> creator);

    // What the next world made fights when whoever starts the battle chose
    // it (tests, the headless runner), taken by that world's constructor:
    // the seed (without one the world draws a seed from the generator as it
    // stands when the level loads) and a level row to fight instead of the
    // one the player record names (the caller keeps it alive).
    struct NextBattle {
        std::optional<long> seed;
        RkBattleItem* level = nullptr;
    };
    static void setNextBattle(const NextBattle& next);
    long getBattleSeed() const { return _usedSeed; }

    // Lifecycle, in the HUD's order: the map view, the level, the map.
    void setMapView(engine::ui::ScrollView* view) { _mapView = view; }
    void loadBattleItem();
    // The level to fight when the caller picked it itself (tests, runner).
    void setBattleItem(RkBattleItem* item) { _battleItem = item; }
    void loadWorld();
    // One world step; the HUD runs it every frame.
    void onUpdateAI(float dt);

    // Placing.
    void addBattleSoldier(std::unique_ptr<RkBattleSoldier> soldier, const engine::Vec2& point);
    void onExpedition(RkBattlePlayer* player);
    // The elements of a defensive layout other than units: bunkers, mines
    // and flags.
    void create(RkPVPOtherTemplate* element);
    // A crater: kind 1 of a mine, kind 2 of a bomb (half size).
    void AddMapImage(int kind, const engine::Vec2& point) override;

    // Removing. Each answers true when the member was found and removed.
    bool onRetreat(RkBattlePlayer* player);
    bool onRetreatByFlee(RkBattlePlayer* player);
    // A member's retreat event: marked for the next step's removal.
    void onRetreat(engine::Ref* event);
    void removeReadyLoadFighter(RkBattleFighter* row);
    void removeEffectUI();

    // Spawning.
    void loadSoliderByUSA();
    void loadFighter();
    void loadFighter(RkBattleFighter* row);
    bool isLoadedUSA(RkBattleOpponent* row) const;
    bool isLoadedFighter(RkBattleFighter* row) const;

    // Scrolling and queries.
    void moveMap(const engine::Vec2& point) override;
    int getWorldMode() const override { return worldMode.get(); }
    int getMineCount() const override { return mineCount.get(); }
    void setMineCount(int count) override { mineCount.set(count); }
    void setChargeSide(int side) override { chargeSide.set(side); }
    void setCloakingMap(int value) override { cloakingMap.set(value); }
    const std::vector<RkEffectsBase*>& getEffects() const override { return effects; }
    const std::vector<RkBattleFighter*>& getCurrFighters() const override { return currFighters; }
    // A plane of the air strike: its squad is kept for the battle and its
    // member flies over the map.
    void addSkillFighter(std::unique_ptr<RkBattleSoldier> squad) override;
    const std::vector<RkBattlePlayer*>& getOtherObjects() const override { return otherObjects; }
    const std::vector<RkBattlePlayer*>& getFighters() const override { return fighters; }
    int getChargeMode() const override { return chargeMode.get(); }
    void setChargeMode(int mode) override { chargeMode.set(mode); }
    int getChargeSide() const override { return chargeSide.get(); }
    int getRelaxSide() const override { return relaxSide.get(); }
    void addBattleResultPlayer(RkBattlePlayer* object) override;
    void removeBattleResultPlayer(RkBattlePlayer* object) override;
    bool getPlayerByPointAndRange(const engine::Vec2& point, float range, int side) const;
    void getPlayerByPointAndRange(std::vector<RkBattlePlayer*>& out, const engine::Vec2& point,
                                  float range, int side) const override;
    bool getPlayerByPointAndRangeNotNPC(const engine::Vec2& point, float range, int side) const;
    bool getPlayerIsCanOccupyOtherObject(const engine::Vec2& point, int side,
                                         bool evenMoving) const override;
    RkBattlePlayer* getEnemyForMinDistance(const engine::Vec2& point, int side) const;
    RkBattlePlayer* getEnemyForMinDistance(RkBattlePlayer* player) const override;
    engine::Vec2 getMinEdgePoint(const engine::Vec2& point) const override;
    bool canMove(int color, const engine::Vec2& point, engine::Vec2* outPoint = nullptr) const;
    bool canAtt(const engine::Vec2& from, const engine::Vec2& to) const override;
    RkBattlePlayer* getOtherObjectPlayer(const std::string& name) const;

    // Member events.
    void onScanMapEvent(engine::Ref* event);
    void onHeardGunshots(engine::Ref* event);
    void onClickWidget(engine::Ref* event);
    // A tap on a map tile; acts on the end of a touch only.
    void onClickMap(engine::Ref* sender, engine::ui::TouchEventType type);
    // A map tap at a map point, as the tile handler takes it.
    void clickMapPoint(const engine::Vec2& point);
    void loseFocus();

    // Tallies.
    void addBattleResult(const std::string& name, int n);
    void addFleeData(const std::string& name, int n);
    void addCHNLossData(const std::string& name, int n);
    void addNPCResultData(const std::string& name, int n) override;
    void addChestsData(const std::string& name, int n);
    int getCHNLossData(const std::string& name) const;
    const std::map<std::string, int>& getKillTally() const { return _kills; }
    const std::map<std::string, int>& getFleeTally() const { return _fled; }
    const std::map<std::string, int>& getLossTally() const { return _losses; }
    const std::map<std::string, int>& getNPCTally() const { return _npcResults; }

    // Deployment: the line-up units not deployed yet.
    void addTempId(int tempId) { undeployedTempIds.push_back(tempId); }
    void removeTempId(int tempId);
    // False for ids of 0 or less. True with out set for an own squad of the
    // id that is on the field or has a withdrawn member; true with out left
    // as it is for a line-up unit never deployed.
    bool hasSoldier(int tempId, RkBattleSoldier** out) const;
    // Writes the outcome back to the player's army (not in PVP).
    void exitBattle();

    // RkBattleWorldState
    int getBattleResult(const std::string& name) const override;
    int getRemainCHNSoldierCount() const override;
    int getNPCResultData(const std::string& name) const override;
    int getFleeData(const std::string& name) const override;
    int getCHNTotalLossCount() const override;
    int getBattleSeconds() const override { return battleSeconds.get(); }
    int getCurrBatch() const override { return currBatch.get(); }
    bool hasEnemySideUnit() const override;
    void loadSoliderByVictory(int index) override;
    bool isBattleRunning() const override { return worldMode.get() == kModeBattle; }
    RkBattleResultCondition* getResultCondition() const override;
    bool hasStartedEscort(int side) const override;

    // RkBattleWorldAccess
    const std::vector<RkBattlePlayer*>& getPlayers() const override { return players; }
    const std::vector<RkBattleSoldier*>& getSoldiers() const override { return _soldierList; }
    const std::vector<engine::Vec2>& getOccupyPoints() const override { return occupyPoints; }
    void addOccupyPoint(const engine::Vec2& point) override { occupyPoints.push_back(point); }
    void removeOccupyPoint(const engine::Vec2& point) override;
    engine::ui::ScrollView* getMapView() const override { return _mapView; }
    RkMapObstacleData* getObstacleData() const override { return _obstacleData.get(); }
    RkBattleItem* getBattleItem() const override { return _battleItem; }
    void onPlayEffect(RkEffectsBase* effect) override;
    void onPlayEffectEnd(RkEffectsBase* effect) override;
    void hitSoldier(RkEffectsBase* effect) override;
    const std::vector<RkBattleFighter*>& getRemainFighters() const override {
        return remainFighters;
    }
    void removeDataFromRemainFighters(RkBattleFighter* row) override;
    void removeDataFromCurrFighters(RkBattleFighter* row) override;
    void removeFighter(RkBattlePlayer* plane) override;

    void onPlayerMoved(RkBattlePlayer* player) override;
    void getPlayersNear(const engine::Vec2& point, float range,
                        std::vector<RkBattlePlayer*>& out) const override;
    // The arrival number of a member on the field; -1 for none.
    int getArrival(RkBattlePlayer* player) const { return _grid.getArrival(player); }
    bool isStarted() const { return _started; }
    float getStartCountdown() const { return _startCountdown; }
    // The seconds before the start; the level's "battle_time" when it loads.
    void setStartCountdown(float seconds) { _startCountdown = seconds; }
    RkBattleSoldier* getSelectedSoldier() const override { return selectedSoldier; }
    void setSelectedSoldier(RkBattleSoldier* soldier) { selectedSoldier = soldier; }
    bool isWiped(const RkBattleSoldier* soldier) const;

    RkBattleSoldier* selectedSoldier = nullptr;
    RkDataPropertyDefaultTemplate<int> worldMode{kModeBattle};
    RkEventProperty<int> mineCount{0};
    RkEventProperty<RkStringStruct> countdownText;
    RkEventProperty<RkStringStruct> killText;
    RkDataPropertyDefaultTemplate<int> currBatch{0};
    RkDataPropertyDefaultTemplate<bool> batchLoaded{false};
    RkEventProperty<int> fighterTime{0};
    RkEventProperty<int> battleSeconds{0};
    RkDataPropertyDefaultTemplate<int> killSoldierCount{0};
    RkDataPropertyDefaultTemplate<int> killPlayerCount{0};
    RkDataPropertyDefaultTemplate<int> mapWidth{0};
    RkDataPropertyDefaultTemplate<int> mapHeight{0};
    RkDataPropertyDefaultTemplate<int> chargeMode{0};
    RkDataPropertyDefaultTemplate<int> chargeSide{-1};
    engine::ui::ImageView* mapImage = nullptr;
    RkDataPropertyDefaultTemplate<int> cloakingMap{0};
    RkDataPropertyDefaultTemplate<int> defenseValue{0};
    RkDataPropertyDefaultTemplate<int> randomAngle{0};
    RkDataPropertyDefaultTemplate<bool> playMusic{false};
    RkDataPropertyDefaultTemplate<bool> hasEnemy{false};
    RkDataPropertyDefaultTemplate<int> relaxSide{0};
    RkEventProperty<bool> paused{false};
    RkDataPropertyDefaultTemplate<int> fleeCount{0};

    std::vector<RkBattlePlayer*> players;
    std::vector<RkBattlePlayer*> otherObjects;
    std::vector<RkBattlePlayer*> fighters;
    std::vector<RkBattlePlayer*> resultPlayers;
    std::vector<engine::Vec2> occupyPoints;
    std::vector<RkEffectsBase*> effects;
    std::vector<engine::ui::ImageView*> trees;
    std::vector<int> undeployedTempIds;
    std::vector<RkBattleOpponent*> loadedOpponents;
    std::vector<RkBattleFighter*> loadedFighters;
    std::vector<RkBattleFighter*> readyFighters;
    std::vector<RkBattleFighter*> remainFighters;
    std::vector<RkBattleFighter*> currFighters;

    // Raised with the squad of a member that fled, with a tapped map point
    // and with the newly selected squad (null to clear).
    RkEventHandlerBase retreatSoldierEvent;
    RkEventHandlerBase clickMapEvent;
    RkEventHandlerBase selectSoldierEvent;
    // Raised with the member when one joins the field and when one leaves
    // it, and with the spawned squad (observers: the timeline, the HUD).
    RkEventHandlerBase playerJoinEvent;
    RkEventHandlerBase playerLeaveEvent;
    // Raised once when the end check ends the battle.
    RkEventHandlerBase battleEndEvent;

private:
    void loadMapObstacle();
    void loadMap();
    void loadTree();
    void loadPVPData();
    void loadOtherObjects();
    void loadNPCByCHN();
    void loadFort();
    void drawLine();
    void initRemainLoadFighters();
    void spawnOpponent(RkBattleOpponent* row);
    void removeDeadAndFled();
    void countWipedSquads();
    void checkEnd();
    void openResultPanel();
    void followMiniMap();
    // Drops the member from every foe list and target, the grid and the
    // pending marks.
    void sweepPlayer(RkBattlePlayer* player);
    void takeOffMap(RkBattlePlayer* player);
    // A fort or bunker takes the field at the point with its AI, its
    // looping clip and a one-member squad the world keeps.
    void placeFort(RkBattlePlayer* fort, int aiRow, const engine::Vec2& at);
    // A map object or flag: loaded, on the map and listed.
    void placeObject(RkBattlePlayer* object, bool showHp, bool visible, int occupiedAnimation,
                     int neutralAnimation);
    // The AIs the world makes itself (no unit kind names them).
    static void attachObjectAI(RkBattlePlayer* object, int canAtt, int canOccupy, int seconds,
                               int detectMode, int hidden);
    // The object's set-up, then the animation of its owner: the neutral one
    // while side 20 holds it, the occupied one otherwise.
    static void setUpObjectAI(RkBattlePlayer* object, int occupiedAnimation, int neutralAnimation);
    static void attachFortAI(RkBattlePlayer* fort, int aiRow);
    static void attachFighterAI(RkBattlePlayer* plane, RkBattleFighter* row);
    // A member of a batch whose key unit went withdraws at its next
    // decision; one still waiting holds its batch open.
    static void orderWithdraw(RkBattlePlayer* member);
    static bool isWithdrawOrdered(RkBattlePlayer* member);
    // The squad runs a skill that takes the point as its target.
    static bool skillTakesPoint(RkBattleSoldier* soldier, const engine::Vec2& point);
    void subscribeMember(RkBattlePlayer* member);
    void releaseMember(RkBattlePlayer* member);
    bool isEnemy(const RkBattlePlayer* player) const;
    void addTally(std::map<std::string, int>& tally, const std::string& name, int n);
    void writeBackHeroes();
    void writeBackSoldiers();
    void writeBackArmaments();

    RkBattleItem* _battleItem = nullptr;
    engine::ui::ScrollView* _mapView = nullptr;
    engine::RefPtr<RkMapObstacleData> _obstacleData;
    std::vector<std::unique_ptr<RkBattleSoldier>> _soldiers;
    std::vector<RkBattleSoldier*> _soldierList;
    std::vector<const RkBattleSoldier*> _wiped;
    // Members marked to leave at the next step's removal.
    std::vector<RkBattlePlayer*> _pendingRetreats;
    RkBattleGrid _grid;
    // Reused by the queries.
    mutable std::vector<RkBattlePlayer*> _near;
    float _startCountdown = 0.f;
    bool _started = false;
    bool _madeAIManager = false;
    bool _ended = false;
    std::optional<long> _battleSeed;
    RkBattleItem* _chosenItem = nullptr;
    long _usedSeed = 0;
    // Whole seconds of the world's own clock (for buffer ends).
    double _elapsed = 0.0;

    std::map<std::string, int> _kills;
    std::map<std::string, int> _fled;
    std::map<std::string, int> _losses;
    std::map<std::string, int> _npcResults;
    std::map<std::string, int> _chests;
};
