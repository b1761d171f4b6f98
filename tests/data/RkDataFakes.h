/*
 * Replaces the game services that the data classes reach through global access points, so that
 * tests can set their answers and read back what was asked of them. Most fakes register themselves
 * in the constructor and register null in the destructor, so keep at most one of each kind alive:
 * the end of a second one would not bring the first back. Inputs and records are public fields,
 * which a test fills before the call and inspects after it. Pointers handed out refer to objects
 * owned by the fake or by the test and must not outlive them.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/battle/ai/RkBatAIBase.h"
#include "Classes/data/RkBattleWorldState.h"
#include "Classes/data/RkPlayerAccess.h"
#include "Classes/data/RkScenarioCheck.h"
#include "Classes/data/RkUnitAIFactory.h"
#include "Classes/data/RkUserHooks.h"
#include "Classes/data/RkWinConditionBoard.h"

// Stand-ins for the player record, the running scene, the battle world,
// the side panel, the tutorial and the battle's AI maker, each installed
// for the lifetime of the object.
class FakePlayer : public RkPlayerAccess {
public:
    FakePlayer() { install(this); }
    ~FakePlayer() override { install(nullptr); }

    // A resource that was never set reads as 0, and the lookup adds no entry, so a test can still
    // compare the whole map.
    int getResource(int code) const override {
        auto found = resources.find(code);
        return found == resources.end() ? 0 : found->second;
    }
    // A missing code starts from 0. There is no lower limit, so a delta of -5 on an unset resource
    // leaves -5.
    void addResource(int code, int delta) override { resources[code] += delta; }
    bool hasSuperWithTitle(const std::string& title) const override {
        for (const std::string& t : heroTitles) {
            if (t == title) return true;
        }
        return false;
    }
    // Returns -1 for a building the player does not have, which keeps it apart from a building at
    // level 0.
    int getBuildingLevel(const std::string& name) const override {
        auto found = buildings.find(name);
        return found == buildings.end() ? -1 : found->second;
    }
    // An entry with value 0 counts as locked, just like a missing entry.
    bool isUnlock(int id) const override {
        auto found = modules.find(id);
        return found != modules.end() && found->second != 0;
    }
    void unlockModule(int id) override { modules[id] = 1; }
    // Both overloads append to one list, which keeps the order of creation. This one records
    // "name/head" and ignores the template; the other leaves a fixed marker, so a test can tell
    // which was called.
    void createSuper(RkSuperTemplate*, const std::string& name, const std::string& head) override {
        createdHeroes.push_back(name + "/" + head);
    }
    void createSuper(RkSuperTemplate*) override { createdHeroes.push_back("(template)"); }
    void createWeapon(const std::string& name, int count) override { stock[name] += count; }
    void createTank(RkTankTemplate*) override { ++tanks; }
    // Lowers existing entries only, so an unknown name does not appear in the stock. The count may
    // go below zero.
    void lowerWeaponStock(const std::string& name, int count) override {
        auto found = stock.find(name);
        if (found != stock.end()) found->second -= count;
    }
    std::string getConfigText(const std::string& name) const override {
        auto found = config.find(name);
        return found == config.end() ? std::string() : found->second;
    }
    // Gives out the fake's own document, so what the tested code writes into it can be read here
    // until the fake is destroyed.
    tinyxml2::XMLDocument* getPlayerDocument() override { return &document; }

    std::map<int, int> resources;
    std::vector<std::string> heroTitles;
    std::map<std::string, int> buildings;
    std::map<int, int> modules;
    std::vector<std::string> createdHeroes;
    std::map<std::string, int> stock;
    int tanks = 0;
    std::map<std::string, std::string> config;
    tinyxml2::XMLDocument document;
};

// One message as it was passed in; the text is kept raw, even when isKey is set.
struct Notice {
    int kind;
    std::string text;
    bool isKey;
};

class FakeHooks : public RkUserHooks {
public:
    FakeHooks() { install(this); }
    ~FakeHooks() override { install(nullptr); }
    void showBubbleMsg(int kind, const std::string& text, bool isKey) override {
        notices.push_back({kind, text, isKey});
    }

    std::vector<Notice> notices;
};

// Answers battle queries from plain fields. The defaults describe a battle in progress, with one
// own unit left and enemies still present.
class FakeWorld : public RkBattleWorldState {
public:
    FakeWorld() { setCurrWorld(this); }
    ~FakeWorld() override { setCurrWorld(nullptr); }

    // Shared lookup for the three tallies. It uses find because operator[] cannot be called on a
    // const map, and a missing name counts as 0.
    static int of(const std::map<std::string, int>& tally, const std::string& name) {
        auto found = tally.find(name);
        return found == tally.end() ? 0 : found->second;
    }
    int getBattleResult(const std::string& name) const override { return of(kills, name); }
    int getRemainCHNSoldierCount() const override { return remainOwn; }
    int getNPCResultData(const std::string& name) const override { return of(npc, name); }
    int getFleeData(const std::string& name) const override { return of(fled, name); }
    int getCHNTotalLossCount() const override { return losses; }
    int getBattleSeconds() const override { return seconds; }
    int getCurrBatch() const override { return batch; }
    bool hasEnemySideUnit() const override { return enemyLeft; }
    // Spawns nothing; it notes the index, so a test can check both the order and the number of
    // requests.
    void loadSoliderByVictory(int index) override { spawnedFor.push_back(index); }
    bool isBattleRunning() const override { return running; }
    RkBattleResultCondition* getResultCondition() const override { return condition; }
    // One side at most can match. With the initial value 0, asking about side 0 answers true.
    bool hasStartedEscort(int side) const override { return side == startedEscortSide; }

    std::map<std::string, int> kills;
    std::map<std::string, int> npc;
    std::map<std::string, int> fled;
    int remainOwn = 1;
    int losses = 0;
    int seconds = 0;
    int batch = 0;
    bool enemyLeft = true;
    bool running = true;
    // Borrowed: the test that sets it must keep the condition alive while the world is in use.
    RkBattleResultCondition* condition = nullptr;
    int startedEscortSide = 0;
    std::vector<int> spawnedFor;
};

class FakeLine : public RkWinConditionLine {
public:
    bool isFinish() const override { return finished != 0; }
    // Counts every call, even one that repeats the same value, so a test can detect a line being
    // set more often than needed.
    void setFinish(int value) override {
        finished = value;
        ++sets;
    }
    int finished = 0;
    int sets = 0;
};

// Shows one line per victory item, in item order.
class FakeBoard : public RkWinConditionBoard {
public:
    FakeBoard() { setCurrPlayedInfo(this); }
    ~FakeBoard() override { setCurrPlayedInfo(nullptr); }
    RkWinConditionLine* getWinConditionItem(RkBattleResultConditionItem* item) override {
        // Uses find so that asking about an unknown item returns null instead of creating a line.
        // Map entries do not move, so a returned pointer stays valid while other lines are added.
        auto found = lines.find(item);
        return found == lines.end() ? nullptr : &found->second;
    }
    std::map<RkBattleResultConditionItem*, FakeLine> lines;
};

class FakeScenarios : public RkScenarioCheck {
public:
    FakeScenarios() { install(this); }
    ~FakeScenarios() override { install(nullptr); }
    void checkScenarios() override {
        // Counted before the callback, so onRun already sees the current run in the total. The
        // test for an empty callback matters because calling an empty std::function throws.
        ++runs;
        if (onRun) onRun();
    }
    int runs = 0;
    std::function<void()> onRun;
};

// Records which AI kinds were asked for and with which tuning row.
class FakeAIFactory : public RkUnitAIFactory {
public:
    FakeAIFactory() { install(this); }
    ~FakeAIFactory() override { install(nullptr); }
    RkBatAIBase* createAI(RkUnitAIKind kind, RkAITemplate* row) override {
        // The three lists grow together, so index i in each of them belongs to the same request.
        kinds.push_back(kind);
        rows.push_back(row);
        // An AI that makes no decision, held until the factory goes.
        made.emplace_back(new RkBatAIBase());
        // Drops the reference that came with new, leaving the list entry as the sole owner. The
        // caller gets a borrowed pointer.
        made.back()->release();
        return made.back().get();
    }
    std::vector<RkUnitAIKind> kinds;
    std::vector<RkAITemplate*> rows;
    std::vector<engine::RefPtr<RkBatAIBase>> made;
};
