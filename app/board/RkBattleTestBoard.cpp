/*
 * Lets a battle run without the real side and result panels: it takes the line-up from a player
 * record, puts its units into the world and keeps the outcome. listLineUp hands out the deployment
 * ids that deploy looks up, so it has to come first, with the same user and world. The result
 * panel reaches both the world and the board through their current-instance getters, so both must
 * be alive when it opens. Each registration is a single slot that the newest object takes over.
 */
#include "app/board/RkBattleTestBoard.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkBattleResultCondition.h"
#include "Classes/data/RkDownloadUserData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserTank.h"

namespace {
RkBattleTestBoard* sBoard = nullptr;
}  // namespace

RkTestWinBoard::RkTestWinBoard() {
    setCurrPlayedInfo(this);
}

RkTestWinBoard::~RkTestWinBoard() {
    // A newer board may hold the slot by now; clearing it without this check would unregister that
    // one.
    if (getCurrPlayedInfo() == this) setCurrPlayedInfo(nullptr);
}

RkWinConditionLine* RkTestWinBoard::getWinConditionItem(RkBattleResultConditionItem* item) {
    // Asking for an unknown item inserts an empty pointer, filled on the next line. The line lives
    // on the heap, so the returned pointer stays good until the board is destroyed.
    std::unique_ptr<Line>& line = _lines[item];
    if (!line) line = std::make_unique<Line>();
    return line.get();
}

int RkTestWinBoard::finishedCount() const {
    return static_cast<int>(std::count_if(
        _lines.begin(), _lines.end(), [](const auto& entry) { return entry.second->isFinish(); }));
}

RkLineUpHudLink::RkLineUpHudLink() {
    setCurrLink(this);
}

RkLineUpHudLink::~RkLineUpHudLink() {
    if (getCurrLink() == this) setCurrLink(nullptr);
}

void RkLineUpHudLink::deployed(RkBattleSoldier* squad) {
    // Waiting units are only counted, not identified. With 3 waiting and none listed, a squad
    // leaves the total at 3, while null lowers it to 2.
    if (_undeployed > 0) --_undeployed;
    if (squad) _listed.push_back(squad);
}

bool RkLineUpHudLink::hasPlayedItem(RkBattleSoldier* squad) const {
    return std::find(_listed.begin(), _listed.end(), squad) != _listed.end();
}

void RkLineUpHudLink::removePlayedItem(RkBattleSoldier* squad) {
    auto found = std::find(_listed.begin(), _listed.end(), squad);
    if (found != _listed.end()) _listed.erase(found);
}

int RkLineUpHudLink::getCurrSoldierCount() const {
    return _undeployed + static_cast<int>(_listed.size());
}

bool RkLineUpHudLink::show(const std::string& text, bool unique) {
    // Only the text shown just before counts as a repeat: with unique set, A, A is kept once, but
    // A, B, A is kept three times.
    if (unique && text == _lastText) return false;
    _lastText = text;
    _announcements.push_back(text);
    return true;
}

RkTestResultPanel* RkTestResultPanel::create() {
    return engine::createWithInit<RkTestResultPanel>();
}

void RkTestResultPanel::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    RkBattleWorld* world = RkBattleWorld::getCurrWorld();
    RkBattleTestBoard* board = RkBattleTestBoard::getCurrBoard();
    // Without a world or a board nothing is recorded, and the board's result keeps ended at false.
    if (!world || !board) return;
    RkBattleTestBoard::Result result;
    result.ended = true;
    result.seconds = world->battleSeconds.get();
    RkBattleItem* level = world->getBattleItem();
    RkBattleResultCondition* conditions = level ? level->getResultCondition() : nullptr;
    if (conditions) {
        // Victory follows from the stars alone. A level without conditions still counts as ended,
        // with no stars and no victory.
        result.stars = conditions->victoryStar();
        result.victory = result.stars > 0;
    }
    board->recordResult(result);
}

RkBattleTestBoard::RkBattleTestBoard() {
    sBoard = this;
    RkBattleWorld::setResultPanelCreator(
        []() -> RkUILayout* { return RkTestResultPanel::create(); });
}

RkBattleTestBoard::~RkBattleTestBoard() {
    if (sBoard == this) {
        sBoard = nullptr;
        RkBattleWorld::setResultPanelCreator(nullptr);
    }
}

RkBattleTestBoard* RkBattleTestBoard::getCurrBoard() {
    return sBoard;
}

void RkBattleTestBoard::listLineUp(RkUserData* user, RkBattleWorld* world) {
    if (!user || !world) return;
    // Ids restart at 1 on each call while _listedCount adds up, so the two agree only when a board
    // lists one line-up.
    int next = 1;
    const auto list = [&](auto* unit) {
        unit->tempId = next++;
        world->addTempId(unit->tempId);
        _hudLink.listUnit();
        ++_listedCount;
    };
    for (RkUserSuper* hero : user->super.getRows()) {
        // A skipped unit uses up no id. Two heroes with HP, three squads with men and one free
        // tank get 1-2, 3-5 and 6.
        if (hero->curr_hp.get() > 0) list(hero);
    }
    for (RkUserSoldier* squad : user->soldier.getRows()) {
        if (squad->curr_peoples.get() > 0) list(squad);
    }
    for (RkUserTank* tank : user->tanks.getRows()) {
        if (!tank->isInProduction()) list(tank);
    }
}

bool RkBattleTestBoard::deploy(RkUserData* user, RkBattleWorld* world, int tempId) {
    // An id already in _deployed is refused, so a unit enters the field at most once per board.
    if (!user || !world || tempId <= 0 ||
        std::find(_deployed.begin(), _deployed.end(), tempId) != _deployed.end()) {
        return false;
    }
    std::unique_ptr<RkBattleSoldier> squad;
    if (RkUserSuper* hero = user->getSuperByTempId(tempId)) {
        squad = RkBattleSoldier::create(hero);
    } else if (RkUserSoldier* owned = user->getSoldierByTempId(tempId)) {
        squad = RkBattleSoldier::create(owned);
    } else if (RkUserTank* tank = user->getTankByTempId(tempId)) {
        squad = RkBattleSoldier::create(tank);
    } else {
        return false;
    }
    squad->tempId = tempId;
    RkBattleItem* level = world->getBattleItem();
    engine::Vec2 at(world->mapWidth.get() * 0.5f, world->mapHeight.get() * 0.5f);
    if (level && !level->rally_point.getRows().empty())
        at = level->rally_point.getRows().front()->getPoint();
    _deployed.push_back(tempId);
    world->removeTempId(tempId);
    // The pointer and the member check are taken before the move, because squad is null
    // afterwards.
    RkBattleSoldier* placed = squad.get();
    const bool hasMembers = !squad->getPlayers().empty();
    world->addBattleSoldier(std::move(squad), at);
    // A squad without members still stops waiting but is not listed on the panel.
    _hudLink.deployed(hasMembers ? placed : nullptr);
    return true;
}

void RkBattleTestBoard::deployAll(RkUserData* user, RkBattleWorld* world) {
    // The ids have no gaps, and deploy refuses those already used, so this can follow single
    // deployments.
    for (int id = 1; id <= _listedCount; ++id) deploy(user, world, id);
}

bool RkBattleTestBoard::loadPlayer(const std::string& recordPath, const std::string& userId,
                                   std::string& error) {
    std::ifstream in(recordPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document record;
    record.Parse(text.str().c_str());
    // A file that did not open shows in the stream's state; an empty one shows as a parse error.
    if (!in || record.HasParseError() || !record.IsObject()) {
        error = "cannot read the player record " + recordPath;
        return false;
    }
    rapidjson::Document reply;
    reply.Parse(R"({"code":1,"msg":"","type":160001})");
    // An id already in the record wins; userId only fills in a missing one.
    if (!record.HasMember("id"))
        record.AddMember("id", rapidjson::Value(userId.c_str(), record.GetAllocator()),
                         record.GetAllocator());
    // Copied with the reply's allocator, since the record's own memory belongs to the other
    // document.
    reply.AddMember("value", rapidjson::Value(record, reply.GetAllocator()), reply.GetAllocator());
    RkDownloadUserData download;
    download.parse(reply);
    // The load runs only after a successful save, as it depends on the player file just written.
    if (!download.save() || !RkUserData::loadAfterLogin()) {
        error = "cannot load the player record " + recordPath;
        return false;
    }
    return true;
}
