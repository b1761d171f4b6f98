#pragma once

#include <tinyxml2.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/battle/RkBattleWorldAccess.h"
#include "engine/Node.h"
#include "engine/Ref.h"

class RkBattleItem;

// A battle world of plain lists for the battle's tests: it answers every
// query by walking its lists, records what the units ask of it, and is the
// registered world while it lives.
class RkTestBattleWorld : public RkBattleWorldAccess {
public:
    RkTestBattleWorld();
    ~RkTestBattleWorld() override;
    RkTestBattleWorld(const RkTestBattleWorld&) = delete;
    RkTestBattleWorld& operator=(const RkTestBattleWorld&) = delete;

    // The world answers the member's scans and gunshots as the battle does:
    // a scan looks at every other member in order and stops at the first
    // that starts a fight; a gunshot is heard by every member.
    void listen(RkBattlePlayer* member);
    // The removal of the world's step: members marked withdrawn (state 7)
    // leave the lists and their squads, and their outer nodes the map.
    void removeWithdrawn();

    // A level row of the given map name and playable area, owned here.
    RkBattleItem* makeLevel(const std::string& img, int width, int height, int offX = 0,
                            int offY = 0);
    // Obstacle data read from the text of an obstacle file.
    RkMapObstacleData* loadObstacles(const std::string& text);

    const std::vector<RkBattlePlayer*>& getPlayers() const override { return players; }
    const std::vector<RkBattleSoldier*>& getSoldiers() const override { return soldiers; }
    const std::vector<engine::Vec2>& getOccupyPoints() const override { return occupyPoints; }
    void addOccupyPoint(const engine::Vec2& point) override { occupyPoints.push_back(point); }
    void removeOccupyPoint(const engine::Vec2& point) override;
    engine::ui::ScrollView* getMapView() const override { return mapView; }
    RkMapObstacleData* getObstacleData() const override { return obstacles.get(); }
    RkBattleItem* getBattleItem() const override { return level; }
    void onPlayEffect(RkEffectsBase* effect) override {
        playedEffects.push_back(effect);
        effects.push_back(effect);
        if (onEffectPlayed) onEffectPlayed(effect);
    }
    void onPlayEffectEnd(RkEffectsBase* effect) override {
        endedEffects.push_back(effect);
        auto found = std::find(effects.begin(), effects.end(), effect);
        if (found != effects.end()) effects.erase(found);
        if (onEffectEnded) onEffectEnded(effect);
    }
    void hitSoldier(RkEffectsBase* effect) override {
        hits.push_back(effect);
        if (onHitSoldier) onHitSoldier(effect);
    }
    int getBattleSeconds() const override { return battleSeconds; }
    const std::vector<RkBattleFighter*>& getRemainFighters() const override {
        return remainFighters;
    }
    void removeDataFromRemainFighters(RkBattleFighter* row) override;
    void removeDataFromCurrFighters(RkBattleFighter* row) override;
    void removeFighter(RkBattlePlayer* plane) override {
        removedFighters.push_back(plane);
        if (onRemoveFighter) onRemoveFighter(plane);
    }

    const std::vector<RkBattlePlayer*>& getOtherObjects() const override { return otherObjects; }
    const std::vector<RkBattlePlayer*>& getFighters() const override { return fighters; }
    int getChargeMode() const override { return chargeMode; }
    void setChargeMode(int mode) override { chargeMode = mode; }
    int getChargeSide() const override { return chargeSide; }
    int getRelaxSide() const override { return relaxSide; }
    RkBattlePlayer* getEnemyForMinDistance(RkBattlePlayer* member) const override;
    engine::Vec2 getMinEdgePoint(const engine::Vec2& point) const override;
    bool canAtt(const engine::Vec2& from, const engine::Vec2& to) const override;
    bool getPlayerIsCanOccupyOtherObject(const engine::Vec2& point, int side,
                                         bool evenMoving) const override;
    void addBattleResultPlayer(RkBattlePlayer* object) override { resultPlayers.push_back(object); }
    void removeBattleResultPlayer(RkBattlePlayer* object) override;
    void addNPCResultData(const std::string& name, int n) override;
    int getWorldMode() const override { return worldMode; }
    int getMineCount() const override { return mineCount; }
    void setMineCount(int count) override {
        mineCount = count;
        ++mineCountChanges;
    }
    void setChargeSide(int value) override { chargeSide = value; }
    void setCloakingMap(int value) override { cloakingMap = value; }
    RkBattleSoldier* getSelectedSoldier() const override { return selectedSoldier; }
    void moveMap(const engine::Vec2& point) override { mapCentres.push_back(point); }
    const std::vector<RkEffectsBase*>& getEffects() const override { return effects; }
    const std::vector<RkBattleFighter*>& getCurrFighters() const override { return currFighters; }
    // Owned here; the outer nodes go onto the scene set in `fighterParent`.
    void addSkillFighter(std::unique_ptr<RkBattleSoldier> squad) override;

    std::vector<RkBattlePlayer*> players;
    std::vector<RkBattleSoldier*> soldiers;
    std::vector<RkBattlePlayer*> otherObjects;
    std::vector<RkBattlePlayer*> fighters;
    std::vector<RkBattlePlayer*> resultPlayers;
    // The escort and capture tally, by name in order.
    std::map<std::string, int> npcResults;
    int chargeMode = 0;
    int chargeSide = -1;
    int relaxSide = 0;
    std::vector<engine::Vec2> occupyPoints;
    engine::ui::ScrollView* mapView = nullptr;
    engine::RefPtr<RkMapObstacleData> obstacles;
    RkBattleItem* level = nullptr;
    int battleSeconds = 0;
    std::vector<RkBattleFighter*> remainFighters;
    std::vector<RkBattleFighter*> currFighters;

    std::vector<RkEffectsBase*> playedEffects;
    // Those still playing: in at the start, out at the end.
    std::vector<RkEffectsBase*> effects;
    std::vector<RkEffectsBase*> endedEffects;
    std::vector<RkEffectsBase*> hits;
    std::vector<RkBattlePlayer*> removedFighters;
    int worldMode = kModeBattle;
    int mineCount = 0;
    int mineCountChanges = 0;
    int cloakingMap = 0;
    RkBattleSoldier* selectedSoldier = nullptr;
    std::vector<engine::Vec2> mapCentres;
    std::vector<std::unique_ptr<RkBattleSoldier>> skillFighters;
    engine::Node* fighterParent = nullptr;
    // Run as effects start and end (the world puts them on and takes them
    // off the map, in a test).
    std::function<void(RkEffectsBase*)> onEffectPlayed;
    std::function<void(RkEffectsBase*)> onEffectEnded;
    // Runs for each hit test an effect asks for (the world's hit rule, in a
    // test).
    std::function<void(RkEffectsBase*)> onHitSoldier;
    // Runs when a plane is taken away (a member's release, in a test).
    std::function<void(RkBattlePlayer*)> onRemoveFighter;

private:
    class Listener;

    std::unique_ptr<tinyxml2::XMLDocument> _levelDocument;
    engine::RefPtr<Listener> _listener;
    engine::RefPtr<RkBattleItem> _level;
};
