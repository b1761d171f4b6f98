/*
 * Plays a battle frame by frame from code. A player record is loaded, start() copies the player's
 * units into the line-up, opens the battle scene and steps through its fade, and then step() or
 * runToEnd() moves the game on while deploy and tap calls act on the HUD and the map between
 * frames. Inputs, joins, departures and the result are kept as text lines, and these lines and a
 * sample of the world after each step go into one hash, by which two runs can be compared. The
 * battle world belongs to the game, so it is reached through world(), which checks that it is
 * still the current one.
 */
#include "app/board/RkBattleSession.h"

#include <rapidjson/document.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/screen/RkBattleScene.h"
#include "Classes/battle/screen/RkMainBattleUI.h"
#include "Classes/battle/screen/RkViewBattleResult.h"
#include "Classes/battle/screen/RkWidgetSoldierFightingList.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedInfo.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedItem.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkBattleResultCondition.h"
#include "Classes/data/RkDownloadUserData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserSoldierFighting.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

namespace {
// A reply that takes longer than this is given up on, and the frame runs.
constexpr double kReplyWaitSeconds = 20.0;
// The fade into the battle scene lasts 0.8 s; a bound on the frames it may
// take, should it never end.
constexpr int kMaxFadeFrames = 600;

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int rounded(float v) {
    return static_cast<int>(std::lround(v));
}

// The server setting's row in the player record; null when it has none.
RkUserConfigItem* settingRow(const char* name) {
    RkUserData* user = RkUserData::peekRkUserData();
    return user ? user->config.getByName(name) : nullptr;
}
}  // namespace

// The newline closes each text, so "ab" followed by "c" does not mix the same bytes as "a"
// followed by "bc".
void RkBattleTimeline::take(const std::string& text) {
    for (unsigned char c : text) mix(c);
    mix('\n');
}

// Goes into both the hash and the list of events, unlike sample(), which feeds the hash alone.
void RkBattleTimeline::record(const std::string& line) {
    take(line);
    _events.push_back(line);
}

void RkBattleTimeline::addInput(const std::string& line) {
    record("input " + line);
}

// Frame 120 in second 4 with the text "join 3 side 1 X" is recorded as "120 4s join 3 side 1 X".
void RkBattleTimeline::addEvent(int frame, int second, const std::string& line) {
    record(RkString::FormatString("%d %ds %s", frame, second, line.c_str()));
}

void RkBattleTimeline::addResult(const RkBattleOutcome& result) {
    record(RkString::FormatString("result ended=%d victory=%d stars=%d second=%d",
                                  result.ended ? 1 : 0, result.victory ? 1 : 0, result.stars,
                                  result.seconds));
}

// Mixes the low byte first by shifting, so the result does not depend on the machine's byte order:
// 258 goes in as 2, 1, 0, 0. The unsigned copy makes the shifts well defined for negative values;
// -1 goes in as four bytes of 255.
void RkBattleTimeline::takeInt(int value) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        mix(static_cast<unsigned char>(bits & 0xffu));
        bits >>= 8;
    }
}

// The choice and order of the values are part of the hash. Adding, dropping or moving one changes
// the hash of battles that have not changed themselves, so hashes kept from earlier runs no longer
// match. Without a world nothing is mixed, not even the frame number.
void RkBattleTimeline::sample(int frame, RkBattleWorld* world) {
    if (!world) return;
    // Numbers go in as they are (names by their text), so a step costs no
    // formatting.
    takeInt(frame);
    takeInt(world->currBatch.get());
    takeInt(world->battleSeconds.get());
    for (RkBattlePlayer* member : world->players) {
        const engine::Vec2& at = member->getPosition();
        // Members are told apart by arrival number, here and for their target, because addresses
        // differ from run to run.
        takeInt(world->getArrival(member));
        takeInt(member->side);
        take(member->playerName);
        takeInt(rounded(at.x));
        takeInt(rounded(at.y));
        takeInt(member->hp.get());
        takeInt(member->battleState.get());
        takeInt(member->aiState.get());
        // A member without a target gives -1.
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
        // The size goes in first, so an entry moving from one tally to the next changes the hash.
        takeInt(static_cast<int>(tally->size()));
        for (const auto& entry : *tally) {
            take(entry.first);
            takeInt(entry.second);
        }
    }
}

// Sixteen hex digits and the terminator fill the 17 characters; leading zeros keep the width
// fixed.
std::string RkBattleTimeline::hash() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(_hash));
    return text;
}

RkBattleSession::RkBattleSession(Setup setup) : _setup(std::move(setup)) {}

RkBattleSession::~RkBattleSession() {
    // If the game has moved on to another world, world() is null and the old event sources are
    // left alone.
    if (RkBattleWorld* current = world()) {
        current->playerJoinEvent.releaseEvent(this);
        current->playerLeaveEvent.releaseEvent(this);
    }
    // Puts back the people limit that start() replaced, because the player record outlives this
    // session. This also covers a start() that failed after the change.
    if (_savedMaxPeople >= 0) {
        if (RkUserConfigItem* row = settingRow("battle_max_people"))
            row->value.set(RkStringStruct(std::to_string(_savedMaxPeople)));
    }
}

// Wraps the record in a reply shaped like the server's and hands it to the game's own download
// code, so the record is parsed and saved by the same classes as a downloaded one.
bool RkBattleSession::loadPlayer(const std::string& recordPath, const std::string& userId,
                                 std::string& error) {
    std::ifstream in(recordPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document record;
    record.Parse(text.str().c_str());
    // A file that cannot be opened leaves the stream failed, and an empty one is a parse error;
    // both end here, as does JSON whose top level is not an object.
    if (!in || record.HasParseError() || !record.IsObject()) {
        error = "cannot read the player record " + recordPath;
        return false;
    }
    rapidjson::Document reply;
    reply.Parse(R"({"code":1,"msg":"","type":160001})");
    // An id in the file wins; userId fills in only when there is none.
    if (!record.HasMember("id"))
        record.AddMember("id", rapidjson::Value(userId.c_str(), record.GetAllocator()),
                         record.GetAllocator());
    // Each rapidjson document owns its values through its own allocator, so the record is copied
    // into the reply's allocator instead of being moved.
    reply.AddMember("value", rapidjson::Value(record, reply.GetAllocator()), reply.GetAllocator());
    RkDownloadUserData download;
    download.parse(reply);
    if (!download.save() || !RkUserData::loadAfterLogin()) {
        error = "cannot load the player record " + recordPath;
        return false;
    }
    return true;
}

// Rebuilds the line-up from nothing: heroes with health left, squads with men left up to
// maxSquads, and tanks that are not in production. One tempId, shared by the unit and its copy,
// links the two; numbers run on from 1 through all three kinds, and -1 marks a unit that stays
// behind. With two heroes, three squads and maxSquads 2, the heroes get 1 and 2, the squads 3, 4
// and -1, and the first tank 5.
void RkBattleSession::copyLineUp(RkUserData* user, int maxSquads) {
    RkUserSoldierFighting* lineUp = user ? user->soldier_fighting.getObject() : nullptr;
    if (!lineUp) return;
    RkWidgetSoldierFightingList::emptyLineUpList(lineUp->super);
    RkWidgetSoldierFightingList::emptyLineUpList(lineUp->soldier);
    RkWidgetSoldierFightingList::emptyLineUpList(lineUp->gunnerys);
    RkWidgetSoldierFightingList::emptyLineUpList(lineUp->tanks);
    int next = 1;
    for (RkUserSuper* hero : user->super.getRows()) {
        hero->tempId = -1;
        if (hero->curr_hp.get() <= 0) continue;
        RkUserSuper* copy = RkUserSuper::createRkUserSuper(*hero, lineUp->super.getXmlElement());
        if (!copy) continue;
        hero->tempId = copy->tempId = next++;
        lineUp->super.add(copy);
    }
    for (RkUserSoldier* squad : user->soldier.getRows()) {
        squad->tempId = -1;
        if (squad->curr_peoples.get() <= 0 || maxSquads <= 0) continue;
        RkUserSoldier* copy =
            RkUserSoldier::createRkUserSoldier(*squad, lineUp->soldier.getXmlElement());
        if (!copy) continue;
        // Counted after the copy is made, so a squad that could not be copied takes no place.
        --maxSquads;
        // The battle makes the squad's members from its template name,
        // which the record's copy leaves out.
        copy->getXmlRoot()->SetAttribute("title", squad->title.getString().c_str());
        squad->tempId = copy->tempId = next++;
        lineUp->soldier.add(copy);
    }
    for (RkUserTank* tank : user->tanks.getRows()) {
        tank->tempId = -1;
        if (tank->isInProduction()) continue;
        RkUserTank* copy = RkUserTank::createRkUserTank(*tank, lineUp->tanks.getXmlElement());
        if (!copy) continue;
        tank->tempId = copy->tempId = next++;
        lineUp->tanks.add(copy);
    }
}

// The order matters: the people limit, the battle's names, the line-up, the seed and the level are
// all set before the battle scene is created. On failure error says why, and the changes to the
// player record remain, apart from the people limit, which the destructor restores.
bool RkBattleSession::start(std::string& error) {
    RkUserData* user = RkUserData::peekRkUserData();
    if (!user || !engine::Director::getInstance().runningScene()) {
        error = !user ? "no player record" : "no running scene";
        return false;
    }
    if (_setup.maxPeople > 0) {
        if (RkUserConfigItem* row = settingRow("battle_max_people")) {
            // The old limit is read before the row is overwritten; the destructor needs it.
            _savedMaxPeople = user->getConfigData("battle_max_people");
            row->value.set(RkStringStruct(std::to_string(_setup.maxPeople)));
        }
    }
    // A map name alone decides that this is a player-against-player battle; with an empty one,
    // mode, group and name choose the level.
    const bool pvp = !_setup.pvpMap.empty();
    user->isPVP.set(pvp);
    user->pvpMapName.set(RkStringStruct(_setup.pvpMap));
    user->battleMode.set(_setup.battleMode);
    user->currBattleGroupName.set(RkStringStruct(_setup.group));
    user->currBattleName.set(RkStringStruct(_setup.name));
    _timeline.addInput(pvp ? "pvp " + _setup.pvpMap
                           : RkString::FormatString("battle %d %s/%s", _setup.battleMode,
                                                    _setup.group.c_str(), _setup.name.c_str()));
    copyLineUp(user);
    // A battle still on the screen is left at once, as for the home screen:
    // it would otherwise step on, and draw, while the new one fades in.
    if (RkMainBattleUI::getCurrMainBattleUI())
        engine::Director::getInstance().replaceScene(engine::Scene::create(), 0.f);
    // Without a seed of its own the battle takes one from the generator as
    // it stands (seeded at start-up).
    const long seed = _setup.seed ? *_setup.seed : RkUtility::getRandom();
    RkBattleWorld::setNextBattle(RkBattleWorld::NextBattle{seed, _setup.level});
    // The seed is recorded even when it was drawn at random, so that the same battle can be
    // started again by giving it in the setup.
    _timeline.addInput(RkString::FormatString("seed %ld", seed));
    RkGameSceneBase::changeScene(RkBattleScene::create());
    RkBattleWorld* made = RkBattleWorld::getCurrWorld();
    if (!made || !hud() || !made->getBattleItem()) {
        error = "no such level";
        return false;
    }
    // Set once the level is known to exist, so world() stays null after a failed start. It must
    // also come before the onJoin() calls below, which record nothing without a world.
    _world = made;
    // A tempId above 0 means that copyLineUp() took the unit along, so the recorded input names
    // just the units in the line-up.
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
    for (RkUserTank* tank : user->tanks.getRows()) {
        if (tank->tempId > 0) _timeline.addInput("tank " + tank->name.getString());
    }
    // The level's own units joined while the HUD loaded the map.
    for (RkBattlePlayer* member : made->players) onJoin(member);
    // Subscribed after the loop over the members already there, so that each of those is recorded
    // once, by the loop.
    made->playerJoinEvent.addEvent(this, &RkBattleSession::onJoin);
    made->playerLeaveEvent.addEvent(this, &RkBattleSession::onLeave);
    // Input reaches the battle once the fade is over.
    for (int i = 0; i < kMaxFadeFrames && engine::Director::getInstance().isTransitioning(); ++i)
        step();
    return true;
}

// Compares addresses without following the stored pointer, so it can be asked after the battle has
// gone; it then gives null.
RkBattleWorld* RkBattleSession::world() const {
    return _world && RkBattleWorld::getCurrWorld() == _world ? _world : nullptr;
}

RkMainBattleUI* RkBattleSession::hud() const {
    return RkMainBattleUI::getCurrMainBattleUI();
}

RkWidgetSoldierPlayedInfo* RkBattleSession::panel() const {
    RkMainBattleUI* current = hud();
    return current ? current->getPlayedInfo() : nullptr;
}

// Replies arrive in real time while the game advances by fixed steps. Holding the frame until no
// request is in flight keeps the frame on which a reply lands from depending on how fast the
// server was. The steady clock keeps the limit right when the system time is changed.
void RkBattleSession::waitForReplies() {
    const auto waitStart = std::chrono::steady_clock::now();
    while (engine::HttpClient::getInstance().getInFlightCount() > 0 &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - waitStart).count() <
               kReplyWaitSeconds) {
        usleep(200);
    }
}

void RkBattleSession::step() {
    waitForReplies();
    // The first frame passes no time and later ones a fixed amount, so the battle does not depend
    // on the speed of the machine. Frames of the opening fade are counted too, which is why inputs
    // after start() carry frame numbers above 0 when there was a fade.
    engine::Director::getInstance().step(_frame == 0 ? 0.f : kFrame);
    ++_frame;
    _timeline.sample(_frame, world());
    // Comes after the sample, so the result line follows the state of the frame that ended the
    // battle.
    takeResult();
}

// The battle counts as ended when its result panel exists. The first call that finds one fixes the
// result, and later calls return at once, so it is recorded a single time. Victory means at least
// one star.
void RkBattleSession::takeResult() {
    RkBattleWorld* current = world();
    if (_result.ended || !current || !RkViewBattleResult::getCurrRkViewBattleResult()) return;
    _result.ended = true;
    _result.seconds = current->battleSeconds.get();
    if (RkBattleResultCondition* conditions = current->getResultCondition()) {
        _result.stars = conditions->victoryStar();
        _result.victory = _result.stars > 0;
    }
    _timeline.addResult(_result);
}

// Returns the number of frames stepped, 0 if the battle had already ended. A return of maxFrames
// does not tell whether the end was reached; ask ended().
int RkBattleSession::runToEnd(int maxFrames) {
    int stepped = 0;
    while (stepped < maxFrames && !ended()) {
        step();
        ++stepped;
    }
    return stepped;
}

bool RkBattleSession::ended() const {
    return _result.ended;
}

// False when the panel, its list or the button is missing, or when the tap is not taken.
bool RkBattleSession::tapPanelButton(const char* name) {
    RkWidgetSoldierPlayedInfo* desk = panel();
    engine::Node* list = desk ? desk->findInChildByName("lstSkill") : nullptr;
    engine::Node* button = list ? list->childByName(name) : nullptr;
    return button && engine::testkit::tap(button);
}

// Selects the first entry not yet deployed that has this tempId; 0 accepts any such entry, which
// is free for this use because copyLineUp() numbers from 1. The click handler is called directly
// instead of tapping a screen point, so the entry need not be scrolled into view.
RkWidgetSoldierPlayedItem* RkBattleSession::tapWaitingEntry(int tempId) {
    RkWidgetSoldierPlayedInfo* desk = panel();
    auto* list =
        desk ? dynamic_cast<engine::ui::ListView*>(desk->findInChildByName("lstSoldier")) : nullptr;
    if (!list) return nullptr;
    for (engine::ui::Widget* widget : list->items()) {
        auto* entry = dynamic_cast<RkWidgetSoldierPlayedItem*>(widget);
        if (!entry || entry->isDeployed() || (tempId != 0 && entry->getTempId() != tempId))
            continue;
        entry->onClickEvent(entry, engine::ui::TouchEventType::Ended);
        return entry;
    }
    return nullptr;
}

// The input is recorded before it is tried, so a refused one is in the timeline and the hash as
// well. The entry has to be selected before the button is pressed, and success is judged by the
// entry being deployed afterwards. The check for a tempId above 0 keeps 0 from selecting just any
// entry.
bool RkBattleSession::deploy(int tempId) {
    _timeline.addInput(RkString::FormatString("deploy %d at frame %d", tempId, _frame));
    RkWidgetSoldierPlayedItem* entry = tempId > 0 ? tapWaitingEntry(tempId) : nullptr;
    return entry && tapPanelButton("btnPlayed") && entry->isDeployed();
}

// Selects some waiting entry first, so it returns false when none is left. True means that the
// button took the tap; the entries are not checked one by one.
bool RkBattleSession::deployAll() {
    _timeline.addInput(RkString::FormatString("deploy all at frame %d", _frame));
    return tapWaitingEntry(0) && tapPanelButton("btnAllPlayed");
}

// The point is in map coordinates. The record holds it rounded, while the tap uses the exact
// values.
bool RkBattleSession::tapMap(const engine::Vec2& point) {
    _timeline.addInput(RkString::FormatString("tap %d,%d at frame %d", rounded(point.x),
                                              rounded(point.y), _frame));
    RkMainBattleUI* current = hud();
    auto* view = current ? current->findWidget<engine::ui::ScrollView>("svMap") : nullptr;
    return view && engine::testkit::tapAtMapPoint(view, view->innerContainer(), point);
}

// The arrival number is the one shown in the join lines. The event is raised on the member itself,
// without a tap on the map.
bool RkBattleSession::tapMember(int arrival) {
    _timeline.addInput(RkString::FormatString("tap member %d at frame %d", arrival, _frame));
    RkBattleWorld* current = world();
    if (!current) return false;
    for (RkBattlePlayer* member : current->players) {
        if (current->getArrival(member) != arrival) continue;
        // Returns straight after the event, as a handler may change the list of players that the
        // loop is walking.
        member->clickEvent.raiseEvent(member);
        return true;
    }
    return false;
}

// Called by the join event and directly by start() for the members already there.
void RkBattleSession::onJoin(engine::Ref* event) {
    auto* member = dynamic_cast<RkBattlePlayer*>(event);
    RkBattleWorld* current = world();
    if (!member || !current) return;
    _timeline.addEvent(_frame, current->battleSeconds.get(),
                       RkString::FormatString("join %d side %d %s", current->getArrival(member),
                                              member->side, member->playerName.c_str()));
}

void RkBattleSession::onLeave(engine::Ref* event) {
    auto* member = dynamic_cast<RkBattlePlayer*>(event);
    RkBattleWorld* current = world();
    if (!member || !current) return;
    // Leaving in the withdrawn state is recorded as "fled"; every other departure is "gone".
    const bool fled = member->battleState.get() == kSoldierWithdrawn;
    _timeline.addEvent(_frame, current->battleSeconds.get(),
                       RkString::FormatString("%s %d side %d %s", fled ? "fled" : "gone",
                                              current->getArrival(member), member->side,
                                              member->playerName.c_str()));
}
