/*
 * Answers the league messages: season and zone lists, rankings, saved layouts, and win and loss
 * records. Handlers that need the fixture go through withLeague, which loads the shared
 * LeagueStore on first use and refuses while it is not usable; the record and layout save handlers
 * skip that gate. A ranking request flows from rankedPlayers, which merges fixture opponents with
 * stored accounts into one sorted list, to rankingReply, which splits that list around the
 * requester. Layouts are deep-copied into the reply, so no reply points into stored data.
 */
#include "server/LeagueHandlers.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/GameServer.h"
#include "server/GameTables.h"
#include "server/JsonText.h"
#include "server/LayoutSave.h"
#include "server/LeagueStore.h"

namespace {

using League = std::shared_ptr<LeagueStore>;
using Tables = std::shared_ptr<GameTables>;

const char kUnavailable[] = "The league is not available now.";
const char kHeadPrefix[] = "image/jt_head/";

// One place of a ranking list.
struct Ranked {
    std::string userId;
    std::string userName;
    std::string icon;
    std::string legionName;
    std::string legionIcon;
    // Zero marks an entry still to be numbered: rankedPlayers adds real players with it and fills
    // it in before sorting.
    int ranking = 0;
};

// Cuts the folder off a stored picture path, so that real players carry a bare name as the
// fixture's opponents do: "image/jt_head/3.png" gives "3.png". A text without the prefix, even a
// shorter one, comes back unchanged.
std::string bareHead(const std::string& res) {
    const std::string prefix = kHeadPrefix;
    return res.compare(0, prefix.size(), prefix) == 0 ? res.substr(prefix.size()) : res;
}

// The stand-ins (of one zone, or all with zone 0) and, after the last of
// them in id order, the real players with a saved layout (who stand in
// the first zone).
std::vector<Ranked> rankedPlayers(const LeagueStore& league, PlayerStore& store, int zone) {
    std::vector<Ranked> out;
    int last = 0;
    for (const LeagueOpponent& o : league.opponents()) {
        // Runs before the zone filter, so the last place is taken over all zones and a real player
        // has the same number in the first zone's list as in the full one. With opponents placed 1
        // and 2 in the first zone and 3 in another, the first real player is 4 in both.
        last = std::max(last, o.ranking);
        if (zone != 0 && o.zone != zone) continue;
        out.push_back({o.userId, o.userName, o.icon, o.legionName, o.legionIcon, o.ranking});
    }
    if (zone == 0 || zone == league.firstZone()) {
        store.forEach([&](const PlayerAccount& account) {
            if (LeagueStore::savedMaps(account).empty()) return;
            out.push_back({account.id, json_text::getString(account.record, "name"),
                           bareHead(json_text::getString(account.record, "res")), "", "", 0});
        });
        // Numbers follow the order in which forEach visits the accounts.
        for (Ranked& player : out) {
            if (player.ranking == 0) player.ranking = ++last;
        }
    }
    // The fixture may list opponents in any order, while rankingReply takes the last element for
    // the lowest place. The stable sort keeps entries with equal places in their listed order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Ranked& a, const Ranked& b) { return a.ranking < b.ranking; });
    return out;
}

// The legion's picture goes under "icon"; the player's own head goes under "peopleIcon", and only
// on request. The allocator must be that of the document that will hold the list, because PushBack
// moves the entry without copying it.
void addPlace(rapidjson::Value& list, const Ranked& player, bool withHead,
              rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value entry(rapidjson::kObjectType);
    json_text::setString(entry, "user_id", player.userId, allocator);
    json_text::setString(entry, "userName", player.userName, allocator);
    json_text::setInt(entry, "ranking", player.ranking, allocator);
    json_text::setString(entry, "legionName", player.legionName, allocator);
    json_text::setString(entry, "icon", player.legionIcon, allocator);
    if (withHead) json_text::setString(entry, "peopleIcon", player.icon, allocator);
    list.PushBack(entry, allocator);
}

// The two lists of a ranking as the requesting player sees them: the
// places at or below the player's own, and those above it. A player who
// has no place stands below everyone; the player is never in the lists.
ServerReply rankingReply(const std::vector<Ranked>& ranked, const std::string& me,
                         bool headsInSmallList) {
    // Starts one past the last place, for a requester who is not in the list: with places 1 to 5
    // that is 6, and all five go to the big list. A requester placed 3 gets 4 and 5 in the small
    // list, 1 and 2 in the big one.
    int mine = ranked.empty() ? 1 : ranked.back().ranking + 1;
    for (const Ranked& player : ranked) {
        if (player.userId == me) mine = player.ranking;
    }
    rapidjson::Document result;
    result.SetObject();
    auto& allocator = result.GetAllocator();
    rapidjson::Value small(rapidjson::kArrayType);
    rapidjson::Value big(rapidjson::kArrayType);
    for (const Ranked& player : ranked) {
        if (player.userId == me) continue;
        if (player.ranking >= mine)
            addPlace(small, player, headsInSmallList, allocator);
        else
            addPlace(big, player, false, allocator);
    }
    result.AddMember("giveLstConSmall", small, allocator);
    result.AddMember("giveLstConBig", big, allocator);
    return ServerReply::ruleSuccess(result);
}

// The list belongs to the fixture's document, so the reply gets its own copy. StringRef keeps only
// a pointer to the name: pass a string literal or text that outlives the reply.
ServerReply listReply(const char* name, const rapidjson::Value& list) {
    rapidjson::Document result;
    result.SetObject();
    rapidjson::Value copy(list, result.GetAllocator());
    result.AddMember(rapidjson::StringRef(name), copy, result.GetAllocator());
    return ServerReply::ruleSuccess(result);
}

ServerReply seasons(LeagueStore& league, MessageContext&) {
    return listReply("pagingLegion", league.seasons());
}

ServerReply zones(LeagueStore& league, MessageContext&) {
    return listReply("allGuild", league.zones());
}

// The season id only decides whether the request is accepted; the ranking is the same for every
// known season and covers all zones.
ServerReply seasonRanking(LeagueStore& league, MessageContext& context) {
    if (!league.hasSeason(json_text::getInt(context.message(), "season_id", -1)))
        return ServerReply::ruleRefusal("There is no such season.");
    return rankingReply(rankedPlayers(league, context.store, 0), context.account->id, false);
}

// A player may ask about a zone they do not stand in: rankingReply then treats them as unplaced
// and puts everyone in the big list.
ServerReply zoneRanking(LeagueStore& league, MessageContext& context) {
    const int zone = json_text::getInt(context.message(), "guild_id", -1);
    if (!league.hasZone(zone)) return ServerReply::ruleRefusal("There is no such war zone.");
    return rankingReply(rankedPlayers(league, context.store, zone), context.account->id, true);
}

ServerReply playerMaps(LeagueStore& league, MessageContext& context) {
    const std::string who = json_text::getString(context.message(), "user_id");
    std::vector<int> maps;
    // Fixture opponents are looked up first, so an id found there hides an account with the same
    // id. Both branches give the map ids ascending, and a known player without layouts gets an
    // empty list.
    if (const LeagueOpponent* opponent = league.opponent(who)) {
        for (const auto& layout : opponent->layouts) maps.push_back(layout.first);
    } else if (const PlayerAccount* account = context.store.find(who)) {
        maps = LeagueStore::savedMaps(*account);
    } else {
        return ServerReply::ruleRefusal("There is no such player.");
    }
    rapidjson::Document result;
    result.SetObject();
    rapidjson::Value ids(rapidjson::kArrayType);
    for (int id : maps) ids.PushBack(id, result.GetAllocator());
    result.AddMember("map_id", ids, result.GetAllocator());
    return ServerReply::ruleSuccess(result);
}

struct MapResults {
    int win = 0;
    int lose = 0;
};

// The requesting player's results by map, from the fights the PVP result
// message counted: a fight with stars is a win.
std::map<int, MapResults> resultsByMap(const PlayerAccount& account) {
    std::map<int, MapResults> out;
    const rapidjson::Value& state = account.battleState;
    if (!state.IsObject()) return out;
    auto results = state.FindMember("pvpResults");
    if (results == state.MemberEnd() || !results->value.IsArray()) return out;
    for (const rapidjson::Value& entry : results->value.GetArray()) {
        // Indexing creates the map's entry with zeros at its first fight, and the conditional
        // picks the counter to raise. Outcomes 3, 0 and 1 on map 7 give two wins and one loss.
        MapResults& map = out[json_text::getInt(entry, "map_id", -1)];
        ++(json_text::getInt(entry, "outcome") > 0 ? map.win : map.lose);
    }
    return out;
}

void setResults(rapidjson::Value& object, int mapId, const MapResults& results,
                rapidjson::Document::AllocatorType& allocator) {
    json_text::setInt(object, "map_id", mapId, allocator);
    json_text::setInt(object, "win", results.win, allocator);
    json_text::setInt(object, "lose", results.lose, allocator);
}

ServerReply mapRecord(GameTables& tables, MessageContext& context) {
    const int mapId = json_text::getInt(context.message(), "map_id", -1);
    if (!tables.pvpMap(mapId)) return ServerReply::ruleRefusal("There is no such map.");
    const std::map<int, MapResults> results = resultsByMap(*context.account);
    auto found = results.find(mapId);
    rapidjson::Document result;
    result.SetObject();
    // A known map without fights is answered with zero wins and losses, not refused.
    setResults(result, mapId, found == results.end() ? MapResults{} : found->second,
               result.GetAllocator());
    return ServerReply::ruleSuccess(result);
}

// Every map the player has fought on, by map id.
ServerReply allMapRecords(MessageContext& context) {
    rapidjson::Document result;
    result.SetObject();
    auto& allocator = result.GetAllocator();
    rapidjson::Value list(rapidjson::kArrayType);
    for (const auto& [mapId, results] : resultsByMap(*context.account)) {
        rapidjson::Value entry(rapidjson::kObjectType);
        setResults(entry, mapId, results, allocator);
        list.PushBack(entry, allocator);
    }
    result.AddMember("lstAllRecord", list, allocator);
    return ServerReply::ruleSuccess(result);
}

// Each of the three lists is present in the reply, and is empty when the layout is null or does
// not hold it as an array.
ServerReply layoutReply(const rapidjson::Value* layout) {
    rapidjson::Document result;
    result.SetObject();
    auto& allocator = result.GetAllocator();
    for (const char* list : {"lstCombat", "soldiersARR", "supersARR"}) {
        rapidjson::Value copy(rapidjson::kArrayType);
        if (layout) {
            auto member = layout->FindMember(list);
            if (member != layout->MemberEnd() && member->value.IsArray())
                copy.CopyFrom(member->value, allocator);
        }
        result.AddMember(rapidjson::StringRef(list), copy, allocator);
    }
    return ServerReply::ruleSuccess(result);
}

// A player's own map without a layout gives empty lists, which the layout
// editor starts from; another player's must hold one.
ServerReply playerLayout(LeagueStore& league, GameTables& tables, MessageContext& context) {
    const std::string who = json_text::getString(context.message(), "youUser_id");
    const int mapId = json_text::getInt(context.message(), "map_id", -1);
    if (!tables.pvpMap(mapId)) return ServerReply::ruleRefusal("There is no such map.");
    // The requester is handled before any lookup, so a missing layout reaches layoutReply as null
    // and comes back as empty lists instead of a refusal.
    if (who == context.account->id)
        return layoutReply(LeagueStore::savedLayout(*context.account, mapId));
    const rapidjson::Value* layout = nullptr;
    if (const LeagueOpponent* opponent = league.opponent(who)) {
        layout = league.layoutOf(*opponent, mapId);
    } else if (const PlayerAccount* account = context.store.find(who)) {
        layout = LeagueStore::savedLayout(*account, mapId);
    } else {
        return ServerReply::ruleRefusal("There is no such player.");
    }
    if (!layout) return ServerReply::ruleRefusal("That player keeps no layout on this map.");
    return layoutReply(layout);
}

// Wraps a handler so that it runs only on a loaded, usable store, which seasons() and zones()
// need. The closure holds its own shared_ptr and so keeps the store alive as long as the handler.
template <class Fn>
MessageHandler withLeague(const League& league, Fn fn) {
    return [league, fn](MessageContext& context) {
        league->load();
        if (!league->usable()) return ServerReply::ruleRefusal(kUnavailable);
        return fn(*league, context);
    };
}

}  // namespace

// One store and one set of tables serve the handlers below, so the fixture is read once for them
// all.
void registerLeagueHandlers(GameServer& server, const GameServerOptions& options) {
    auto league = std::make_shared<LeagueStore>(options.leagueFixturePath);
    auto tables = std::make_shared<GameTables>(options.dataDir);
    server.registerHandler(300006, withLeague(league, seasons));
    server.registerHandler(300007, withLeague(league, seasonRanking));
    server.registerHandler(300008, withLeague(league, zones));
    server.registerHandler(300009, withLeague(league, zoneRanking));
    server.registerHandler(300011, withLeague(league, playerMaps));
    server.registerHandler(300012, [tables](MessageContext& c) { return mapRecord(*tables, c); });
    server.registerHandler(300041, allMapRecords);
    server.registerHandler(230001, [tables](MessageContext& c) { return saveLayout(*tables, c); });
    server.registerHandler(230002, withLeague(league, [tables](LeagueStore& l, MessageContext& c) {
                               return playerLayout(l, *tables, c);
                           }));
}
