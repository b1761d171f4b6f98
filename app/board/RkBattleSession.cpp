#include "app/board/RkBattleSession.h"

#include <cmath>
#include <cstdio>

#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/ScrollView.h"

namespace {
constexpr float kViewWidth = 1139.f;
constexpr float kViewHeight = 640.f;

int rounded(float v) {
    return static_cast<int>(std::lround(v));
}

// The server setting's row in the player record; null when it has none.
RkUserConfigItem* settingRow(const char* name) {
    RkUserData* user = RkUserData::peekRkUserData();
    return user ? user->config.getByName(name) : nullptr;
}
}  // namespace

void RkBattleTimeline::take(const std::string& text) {
    for (unsigned char c : text) {
        _hash ^= c;
        _hash *= 1099511628211ull;
    }
    _hash ^= '\n';
    _hash *= 1099511628211ull;
}

void RkBattleTimeline::addInput(const std::string& line) {
    take("input " + line);
    _events.push_back("input " + line);
}

void RkBattleTimeline::addEvent(int frame, int second, const std::string& line) {
    const std::string text = RkString::FormatString("%d %ds %s", frame, second, line.c_str());
    take(text);
    _events.push_back(text);
}

void RkBattleTimeline::addResult(const RkBattleTestBoard::Result& result) {
    const std::string text = RkString::FormatString("result ended=%d victory=%d stars=%d second=%d",
                                                    result.ended ? 1 : 0, result.victory ? 1 : 0,
                                                    result.stars, result.seconds);
    take(text);
    _events.push_back(text);
}

void RkBattleTimeline::takeInt(int value) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        _hash ^= bits & 0xffu;
        _hash *= 1099511628211ull;
        bits >>= 8;
    }
}

void RkBattleTimeline::sample(int frame, RkBattleWorld* world) {
    if (!world) return;
    // Numbers go in as they are (names by their text), so a step costs no
    // formatting.
    takeInt(frame);
    takeInt(world->currBatch.get());
    takeInt(world->battleSeconds.get());
    for (RkBattlePlayer* member : world->players) {
        const engine::Vec2& at = member->getPosition();
        takeInt(world->getArrival(member));
        takeInt(member->side);
        take(member->playerName);
        takeInt(rounded(at.x));
        takeInt(rounded(at.y));
        takeInt(member->hp.get());
        takeInt(member->battleState.get());
        takeInt(member->aiState.get());
        takeInt(member->getTarget() ? world->getArrival(member->getTarget()) : -1);
    }
    for (RkBattleSoldier* squad : world->getSoldiers()) {
        takeInt(squad->formationState);
        takeInt(squad->squadAIState);
        takeInt(squad->killCount);
        takeInt(squad->hitCount);
    }
    for (const auto* tally : {&world->getKillTally(), &world->getFleeTally(),
                              &world->getLossTally(), &world->getNPCTally()}) {
        takeInt(static_cast<int>(tally->size()));
        for (const auto& entry : *tally) {
            take(entry.first);
            takeInt(entry.second);
        }
    }
}

std::string RkBattleTimeline::hash() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(_hash));
    return text;
}

RkBattleSession::RkBattleSession(Setup setup) : _setup(std::move(setup)) {}

RkBattleSession::~RkBattleSession() {
    if (_world) {
        _world->playerJoinEvent.releaseEvent(this);
        _world->playerLeaveEvent.releaseEvent(this);
    }
    if (_mapView) {
        _mapView->unscheduleAllCallbacks();
        _mapView->removeFromParent(true);
    }
    _world.reset();
    _mapView.reset();
    if (_savedMaxPeople >= 0) {
        if (RkUserConfigItem* row = settingRow("battle_max_people"))
            row->value.set(RkStringStruct(std::to_string(_savedMaxPeople)));
    }
}

bool RkBattleSession::start(std::string& error) {
    RkUserData* user = RkUserData::peekRkUserData();
    engine::Scene* scene = engine::Director::getInstance().runningScene();
    if (!user || !scene) {
        error = !user ? "no player record" : "no running scene";
        return false;
    }
    if (_setup.maxPeople > 0) {
        if (RkUserConfigItem* row = settingRow("battle_max_people")) {
            _savedMaxPeople = user->getConfigData("battle_max_people");
            row->value.set(RkStringStruct(std::to_string(_setup.maxPeople)));
        }
    }
    const bool pvp = !_setup.pvpMap.empty();
    user->isPVP.set(pvp);
    user->pvpMapName.set(RkStringStruct(_setup.pvpMap));
    user->battleMode.set(_setup.battleMode);
    user->currBattleGroupName.set(RkStringStruct(_setup.group));
    user->currBattleName.set(RkStringStruct(_setup.name));
    _timeline.addInput(pvp ? "pvp " + _setup.pvpMap
                           : RkString::FormatString("battle %d %s/%s", _setup.battleMode,
                                                    _setup.group.c_str(), _setup.name.c_str()));

    _mapView = engine::RefPtr<engine::ui::ScrollView>(engine::ui::ScrollView::create());
    _mapView->setContentSize(engine::Size(kViewWidth, kViewHeight));
    scene->addChild(_mapView.get());
    _world = engine::RefPtr<RkBattleWorld>(engine::createWithInit<RkBattleWorld>());
    _world->playerJoinEvent.addEvent(this, &RkBattleSession::onJoin);
    _world->playerLeaveEvent.addEvent(this, &RkBattleSession::onLeave);
    _world->setMapView(_mapView.get());
    // Without a seed of its own the battle takes one from the generator as
    // it stands (seeded at start-up).
    const long seed = _setup.seed ? *_setup.seed : RkUtility::getRandom();
    _world->setBattleSeed(seed);
    _timeline.addInput(RkString::FormatString("seed %ld", seed));
    if (_setup.level) {
        _world->setBattleItem(_setup.level);
    } else {
        _world->loadBattleItem();
    }
    if (!_world->getBattleItem()) {
        error = "no such level";
        return false;
    }
    _world->loadWorld();
    _board.listLineUp(user, _world.get());
    for (RkUserSuper* hero : user->super.getRows()) {
        if (hero->tempId > 0)
            _timeline.addInput("hero " + hero->title.getString() + " " + hero->name.getString());
    }
    for (RkUserSoldier* squad : user->soldier.getRows()) {
        if (squad->tempId > 0)
            _timeline.addInput(RkString::FormatString("squad %s %s %d", squad->title.getCString(),
                                                      squad->name.getCString(),
                                                      squad->curr_peoples.get()));
    }
    RkBattleWorld* world = _world.get();
    // As the HUD schedules them, after the level's own units.
    _mapView->schedule([world](float dt) { world->onUpdateAI(dt); }, "world_step", 0.0001f);
    _mapView->schedule(
        [world](float) {
            if (world->isStarted() && !world->paused.get()) world->battleSeconds.add(1);
        },
        "battle_clock", 1.f);
    return true;
}

void RkBattleSession::step() {
    engine::Director::getInstance().step(_frame == 0 ? 0.f : kFrame);
    ++_frame;
    _timeline.sample(_frame, _world.get());
    if (ended() && !_resultTaken) {
        _resultTaken = true;
        _timeline.addResult(_board.result());
    }
}

int RkBattleSession::runToEnd(int maxFrames) {
    int stepped = 0;
    while (stepped < maxFrames && !ended()) {
        step();
        ++stepped;
    }
    return stepped;
}

bool RkBattleSession::ended() const {
    return _board.result().ended;
}

bool RkBattleSession::deploy(int tempId) {
    _timeline.addInput(RkString::FormatString("deploy %d at frame %d", tempId, _frame));
    return _board.deploy(RkUserData::peekRkUserData(), _world.get(), tempId);
}

void RkBattleSession::deployAll() {
    _timeline.addInput(RkString::FormatString("deploy all at frame %d", _frame));
    _board.deployAll(RkUserData::peekRkUserData(), _world.get());
}

void RkBattleSession::tapMap(const engine::Vec2& point) {
    _timeline.addInput(RkString::FormatString("tap %d,%d at frame %d", rounded(point.x),
                                              rounded(point.y), _frame));
    _world->clickMapPoint(point);
}

bool RkBattleSession::tapMember(int arrival) {
    _timeline.addInput(RkString::FormatString("tap member %d at frame %d", arrival, _frame));
    for (RkBattlePlayer* member : _world->players) {
        if (_world->getArrival(member) != arrival) continue;
        member->clickEvent.raiseEvent(member);
        return true;
    }
    return false;
}

void RkBattleSession::onJoin(engine::Ref* event) {
    auto* member = dynamic_cast<RkBattlePlayer*>(event);
    if (!member) return;
    _timeline.addEvent(_frame, _world->battleSeconds.get(),
                       RkString::FormatString("join %d side %d %s", _world->getArrival(member),
                                              member->side, member->playerName.c_str()));
}

void RkBattleSession::onLeave(engine::Ref* event) {
    auto* member = dynamic_cast<RkBattlePlayer*>(event);
    if (!member) return;
    const bool fled = member->battleState.get() == kSoldierWithdrawn;
    _timeline.addEvent(_frame, _world->battleSeconds.get(),
                       RkString::FormatString("%s %d side %d %s", fled ? "fled" : "gone",
                                              _world->getArrival(member), member->side,
                                              member->playerName.c_str()));
}
