/*
 * Settles battles on the server: a message names a battle or a fight, the tables supply its row,
 * and the player's record pays or receives. Entering checks the lock, the daily entries and the
 * line-up, takes ammunition and oil, and leaves an "entered" mark in the account's battle state.
 * The result message must match that mark and uses it up, so one entry yields one result. PVP
 * results have no mark and are checked against a list of those already counted. Handlers set
 * context.changed once they have altered the account.
 */
#include "server/BattleHandlers.h"

#include <memory>
#include <vector>

#include <tinyxml2.h>

#include "server/GameServer.h"
#include "server/GameTables.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"

namespace {

using player_record::UnitKind;

// The game applies award amounts as this percentage of the drawn number;
// the stand-in server always grants them whole.
constexpr int kAwardPercent = 100;
// Upper bound for the stars of a battle result and for the outcome of a PVP result; 0 means no
// victory in both.
constexpr int kMaxStars = 3;
// A PVP rival is a player id, which registration keeps to this length.
constexpr size_t kMaxRivalBytes = 64;

// Refusals keep the envelope good, which also lets the battle screens
// offer another try.
ServerReply refusal(const std::string& msg) {
    return ServerReply::resultRefused(msg);
}

ServerReply success(rapidjson::Document& result) {
    return ServerReply::resultAccepted(result);
}

// What the picked units add to a battle's entry.
struct LineUp {
    // Men are held against the level's min_peoples, while ammos and oil are added to the level's
    // own costs.
    int people = 0;
    int ammos = 0;
    int oil = 0;
};

// Squad and hero names as the game lists them: "," after every name.
std::vector<std::string> nameList(const std::string& text) {
    // Empty pieces are skipped and a last name without its comma still counts: "A,,B," and "A,B"
    // both give A and B.
    std::vector<std::string> names;
    size_t start = 0;
    while (start < text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) names.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

// Adds the picked squads, heroes and tanks to lineUp with the costs the
// game counts for them; the text of the first problem otherwise.
std::string readLineUp(const rapidjson::Value& msg, const rapidjson::Value& record,
                       GameTables& tables, LineUp& lineUp) {
    // The first unknown name ends the reading with lineUp partly filled, so the caller must not
    // use the totals when a text comes back.
    for (const std::string& name : nameList(json_text::getString(msg, "soldiers"))) {
        const rapidjson::Value* squad = player_record::findUnit(record, UnitKind::Squad, name);
        if (squad == nullptr) return "You have no squad named " + name;
        lineUp.people += json_text::getInt(*squad, "curr_peoples");
        lineUp.ammos += json_text::getInt(*squad, "ammos");
        lineUp.oil += json_text::getInt(*squad, "oil");
    }
    // Heroes add men and oil but no ammunition.
    for (const std::string& name : nameList(json_text::getString(msg, "supers"))) {
        const rapidjson::Value* hero = player_record::findUnit(record, UnitKind::Hero, name);
        if (hero == nullptr) return "You have no hero named " + name;
        lineUp.people += json_text::getInt(*hero, "curr_peoples");
        lineUp.oil += json_text::getInt(*hero, "oil");
    }
    auto tanks = msg.FindMember("tanks");
    // A message without a tank list is a valid line-up of squads and heroes alone.
    if (tanks == msg.MemberEnd() || !tanks->value.IsArray()) return "";
    for (const rapidjson::Value& entry : tanks->value.GetArray()) {
        std::string name = json_text::getString(entry, "name");
        // The fallback of -1 falls into the malformed branch, so an entry without a count is not
        // mistaken for one that picks no tanks.
        int count = json_text::getInt(entry, "count", -1);
        if (count < 0) return "Malformed tank entry";
        // Skipped before the table is asked, so an entry with count 0 passes whatever its name.
        if (count == 0) continue;
        const tinyxml2::XMLElement* row = tables.tank(name);
        // The count is held to what the record owns before it multiplies the row's costs. Three
        // tanks of 2 men and 5 oil each add 6 men and 15 oil.
        if (row == nullptr || player_record::tankCount(record, name) < count)
            return "You do not have " + std::to_string(count) + " of " + name;
        lineUp.people += count * row->IntAttribute("peoples", 0);
        lineUp.ammos += count * row->IntAttribute("ammos", 0);
        lineUp.oil += count * row->IntAttribute("oil", 0);
    }
    return "";
}

// Gives the battle state as an object, replacing anything else with an empty one, so callers can
// look up and add members. Values put into it must come from battleState's own allocator, not from
// the record's or the reply's.
rapidjson::Value& battleState(PlayerAccount& account) {
    if (!account.battleState.IsObject()) account.battleState.SetObject();
    return account.battleState;
}

// All three names must agree. The closing test turns down a mark that is no object even if the
// names compared equal.
bool sameBattle(const rapidjson::Value& entered, const rapidjson::Value& msg) {
    for (const char* key : {"battle_group", "battle_name", "battle_type"}) {
        if (json_text::getString(entered, key) != json_text::getString(msg, key)) return false;
    }
    return entered.IsObject();
}

// Draws every award of a level row, grants it and lists it in the reply's
// form. The reply carries no hero names or pictures, so the game makes no
// hero from a hero award it receives there, and neither does the server.
rapidjson::Value grantAwards(const tinyxml2::XMLElement& level, rapidjson::Document& record,
                             GameTables& tables, rapidjson::Document::AllocatorType& allocator) {
    // The list is built with the caller's allocator, so it must end up in the document that
    // allocator belongs to. The record is changed along the way, whether or not the caller keeps
    // the list.
    rapidjson::Value list(rapidjson::kArrayType);
    const tinyxml2::XMLElement* awards = level.FirstChildElement("award");
    if (awards == nullptr) return list;
    for (const tinyxml2::XMLElement* row = awards->FirstChildElement(); row != nullptr;
         row = row->NextSiblingElement()) {
        player_record::Award award;
        award.type = row->IntAttribute("type", 0);
        // A missing attribute comes back as a null pointer, from which a std::string must not be
        // built.
        award.value = row->Attribute("value") ? row->Attribute("value") : "";
        int low = row->IntAttribute("min_num", 0);
        int high = row->IntAttribute("max_num", 0);
        int drawn = player_record::drawAmount(low, high);
        // Integer arithmetic: at 100 percent a draw of 7 gives 700 / 100 = 7. A lower percentage
        // would round fractions down.
        award.num = kAwardPercent * drawn / 100;
        player_record::applyAward(record, award, tables);

        rapidjson::Value item(rapidjson::kObjectType);
        json_text::setInt(item, "type", award.type, allocator);
        json_text::setString(item, "value", award.value, allocator);
        // The reply lists the drawn number, not the scaled one, because exitBattle sends the
        // percentage next to the list as addictionType.
        json_text::setInt(item, "num", drawn, allocator);
        json_text::setInt(item, "min_num", low, allocator);
        json_text::setInt(item, "max_num", high, allocator);
        list.PushBack(item, allocator);
    }
    return list;
}

// Runs the checks first and the payment after them, then counts the entry and writes the mark. A
// refusal therefore comes before any entry is counted or an earlier mark is replaced.
ServerReply enterBattle(GameTables& tables, MessageContext& context) {
    const rapidjson::Value& msg = *context.msg;
    const std::string list = json_text::getString(msg, "battle_type");
    const std::string group = json_text::getString(msg, "battle_group");
    const std::string name = json_text::getString(msg, "battle_name");
    const tinyxml2::XMLElement* level = tables.battle(list, group, name);
    if (level == nullptr) return refusal("There is no such battle");
    rapidjson::Document& record = context.account->record;
    if (!player_record::isUnlocked(record, level->IntAttribute("lock_id", 0)))
        return refusal("This battle is not open yet");
    const bool instance = list == "instances";
    const int used = player_record::instanceCount(record, name);
    // Only battles of the "instances" list have an entry limit. With a limit of 3 and 3 entries
    // used, 3 - 3 = 0 and the fourth is refused.
    if (instance &&
        player_record::settingInt(record, "battle_instance_enter_max_count") - used <= 0) {
        return refusal("No entries of this instance are left today");
    }
    LineUp lineUp;
    std::string problem = readLineUp(msg, record, tables, lineUp);
    if (!problem.empty()) return refusal(problem);
    if (lineUp.people < level->IntAttribute("min_peoples", 0))
        return refusal("Too few men for this battle");
    // Cost type 2 is ammunition and type 1 oil, the same codes the balances are read with below. A
    // line-up needing 30 ammunition on a level that asks 20 pays 50.
    const std::vector<player_record::Cost> costs{
        {2, "", lineUp.ammos + level->IntAttribute("ammos", 0)},
        {1, "", lineUp.oil + level->IntAttribute("oil", 0)}};
    if (!player_record::pay(record, costs, 1.0f))
        return refusal("Not enough ammunition or oil for this battle");
    // Counted after the payment went through, so a player who cannot pay loses no entry.
    if (instance) player_record::setInstanceCount(record, name, used + 1);

    // The result that follows must name this battle; entering another one
    // first gives this one up.
    rapidjson::Value& state = battleState(*context.account);
    // The battle state is a document of its own, and the mark's strings must live as long as it
    // does.
    auto& stateAllocator = context.account->battleState.GetAllocator();
    rapidjson::Value entered(rapidjson::kObjectType);
    json_text::setString(entered, "battle_group", group, stateAllocator);
    json_text::setString(entered, "battle_name", name, stateAllocator);
    json_text::setString(entered, "battle_type", list, stateAllocator);
    // AddMember appends without looking for the same name, so the old mark has to go first or a
    // lookup could still find it.
    state.RemoveMember("entered");
    state.AddMember("entered", entered, stateAllocator);
    context.changed = true;

    rapidjson::Document result;
    result.SetObject();
    // Read after the payment, so the game receives the balances that are left.
    json_text::setInt(result, "ammos", *player_record::resource(record, 2), result.GetAllocator());
    json_text::setInt(result, "oil", *player_record::resource(record, 1), result.GetAllocator());
    return success(result);
}

// Takes the result of the battle that enterBattle marked. The level is looked up again from the
// names in the message, which sameBattle has matched with the mark.
ServerReply exitBattle(GameTables& tables, MessageContext& context) {
    const rapidjson::Value& msg = *context.msg;
    rapidjson::Value& state = battleState(*context.account);
    auto entered = state.FindMember("entered");
    if (entered == state.MemberEnd() || !sameBattle(entered->value, msg))
        return refusal("This battle was not entered, or its result is already counted");
    // Missing stars become -1 and are refused. This happens before the mark is removed, so a
    // malformed result does not use up the entry.
    const int stars = json_text::getInt(msg, "star", -1);
    if (stars < 0 || stars > kMaxStars) return refusal("Malformed battle result");
    const std::string group = json_text::getString(msg, "battle_group");
    const std::string name = json_text::getString(msg, "battle_name");
    // Removed before anything is granted, so the same result sent again finds no mark and is
    // refused. The iterator to the mark is not valid after this.
    state.RemoveMember("entered");
    context.changed = true;

    rapidjson::Document result;
    result.SetObject();
    rapidjson::Document& record = context.account->record;
    // If the tables have no such level, the result is still accepted, with an empty award list and
    // no stars.
    const tinyxml2::XMLElement* level =
        tables.battle(json_text::getString(msg, "battle_type"), group, name);
    rapidjson::Value awards(rapidjson::kArrayType);
    // Stars and awards count for a victory only, as in the game.
    if (level != nullptr && stars > 0) {
        // The awards are allocated from the reply because they are moved into it below.
        awards = grantAwards(*level, record, tables, result.GetAllocator());
        player_record::addBattleStar(record, group, name, stars);
    }
    result.AddMember("awards", awards, result.GetAllocator());
    json_text::setInt(result, "addictionType", kAwardPercent, result.GetAllocator());
    return success(result);
}

// The game fights PVP battles without an entry message, so each result is
// counted once per season, map and rival.
bool pvpResultCounted(const rapidjson::Value& state, int season, int mapId,
                      const std::string& rival) {
    // Season, map and rival form the key; outcome and integral are left out of it, so a second
    // report of the same fight with another outcome is also refused.
    auto results = state.FindMember("pvpResults");
    if (results == state.MemberEnd() || !results->value.IsArray()) return false;
    for (const rapidjson::Value& entry : results->value.GetArray()) {
        if (json_text::getInt(entry, "id") == season &&
            json_text::getInt(entry, "map_id") == mapId &&
            json_text::getString(entry, "rival") == rival) {
            return true;
        }
    }
    return false;
}

// Validates the whole message before touching the battle state, then records the fight and grants
// the map's awards. A lost fight is recorded too, so it cannot be reported again as a win.
ServerReply pvpResult(GameTables& tables, MessageContext& context) {
    const rapidjson::Value& msg = *context.msg;
    PlayerAccount& account = *context.account;
    if (json_text::getString(msg, "user_id") != account.id)
        return refusal("The result names another player");
    const int season = json_text::getInt(msg, "id", -1);
    const int mapId = json_text::getInt(msg, "map_id", -1);
    const std::string rival = json_text::getString(msg, "rival");
    const int outcome = json_text::getInt(msg, "outcome", -1);
    const int integral = json_text::getInt(msg, "integral", -1);
    // The fallback of -1 makes a missing season, outcome or integral fail here. An outcome of 0 to
    // 3 passes, and the type must be exactly 1.
    if (season < 0 || rival.empty() || rival.size() > kMaxRivalBytes || outcome < 0 ||
        outcome > kMaxStars || integral < 0 || json_text::getInt(msg, "type") != 1) {
        return refusal("Malformed battle result");
    }
    const tinyxml2::XMLElement* map = tables.pvpMap(mapId);
    if (map == nullptr) return refusal("There is no such map");
    rapidjson::Value& state = battleState(account);
    if (pvpResultCounted(state, season, mapId, rival))
        return refusal("This fight's result is already counted");

    auto& allocator = account.battleState.GetAllocator();
    rapidjson::Value entry(rapidjson::kObjectType);
    json_text::setInt(entry, "id", season, allocator);
    json_text::setInt(entry, "map_id", mapId, allocator);
    json_text::setString(entry, "rival", rival, allocator);
    json_text::setInt(entry, "outcome", outcome, allocator);
    json_text::setInt(entry, "integral", integral, allocator);
    // The first counted fight creates the list, since operator[] below needs the member to exist.
    if (!state.HasMember("pvpResults"))
        state.AddMember("pvpResults", rapidjson::Value(rapidjson::kArrayType), allocator);
    state["pvpResults"].PushBack(entry, allocator);

    // After a won fight the game grants the map's own awards.
    rapidjson::Document result;
    result.SetObject();
    // The returned list is dropped and the reply stays an empty object; the call is made for its
    // effect on the record.
    if (outcome > 0) grantAwards(*map, account.record, tables, result.GetAllocator());
    // Set for a lost fight as well, because the list of counted results has grown.
    context.changed = true;
    return success(result);
}

}  // namespace

void registerBattleHandlers(GameServer& server, const std::string& dataDir) {
    // One set of tables serves the three handlers. Each lambda holds a shared pointer, so the
    // tables live as long as any of the handlers does.
    auto tables = std::make_shared<GameTables>(dataDir);
    server.registerHandler(
        210001, [tables](MessageContext& context) { return enterBattle(*tables, context); });
    server.registerHandler(
        210002, [tables](MessageContext& context) { return exitBattle(*tables, context); });
    server.registerHandler(
        300029, [tables](MessageContext& context) { return pvpResult(*tables, context); });
}
