// The league view's requests and the replies it applies.
#include "Classes/Utility/RkJsonData.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/online/RkPVPLayoutCopy.h"
#include "Classes/online/RkReplyFields.h"
#include "Classes/online/RkViewLeagueSelect.h"
#include "Classes/online/RkWidgetPVPMapSelectItem.h"
#include "engine/Log.h"
#include "engine/Timeline.h"

using RkReplyFields::arrayOf;
using RkReplyFields::intOf;

void RkViewLeagueSelect::netGetAllLs() {
    RkNetWorkScene::sendGameMessageAndWait(RkJsonData(), kSeasonsType);
}

// Asks for the people ranked in one season. The answer comes back as kSeasonRankingType and
// refills _seasonPeople.
void RkViewLeagueSelect::netGetLsOpponents(int seasonId) {
    RkJsonData json;
    json.add("season_id", seasonId);
    RkNetWorkScene::sendGameMessageAndWait(json, kSeasonRankingType);
}

void RkViewLeagueSelect::netGetAllZq() {
    RkNetWorkScene::sendGameMessageAndWait(RkJsonData(), kZonesType);
}

void RkViewLeagueSelect::netGetZqOpponents(int zoneId) {
    RkJsonData json;
    // The zone ranking sends season_id 0 next to the zone's id in guild_id, whereas
    // netGetLsOpponents sends a season_id alone.
    json.add("season_id", 0);
    json.add("guild_id", zoneId);
    RkNetWorkScene::sendGameMessageAndWait(json, kZoneRankingType);
}

void RkViewLeagueSelect::netGetOppMaps(const std::string& userId) {
    RkJsonData json;
    json.add("user_id", userId);
    RkNetWorkScene::sendGameMessageAndWait(json, kOpponentMapsType);
}

void RkViewLeagueSelect::netGetOppPVPMapEditData(const std::string& userId, int mapId) {
    RkJsonData json;
    json.add("youUser_id", userId);
    json.add("map_id", mapId);
    // Noted for onNetCallOppPVPMapEditDataEvent, which compares it with the lock_id of the chosen
    // row. It goes back to 0 once a layout reply is refused or handled.
    _layoutAskedFor = mapId;
    RkNetWorkScene::sendGameMessageAndWait(json, kLayoutType);
}

void RkViewLeagueSelect::onNetCallEvent(engine::Ref* event) {
    rapidjson::Document value;
    int type = 0;
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    // Worked out before readOwnReply, because the early return below must know whether it was the
    // layout request that failed.
    const bool layoutReply = reply && RkNetWorkScene::getReplyType(*reply) == kLayoutType;
    if (!RkScreenReply::readOwnReply(event,
                                     {kLayoutType, kSeasonsType, kSeasonRankingType, kZonesType,
                                      kZoneRankingType, kOpponentMapsType},
                                     value, &type)) {
        // A refused layout is no longer on its way.
        if (layoutReply) _layoutAskedFor = 0;
        return;
    }
    switch (type) {
        case kSeasonsType:
            onNetCallGetAllLsEvent(value);
            break;
        case kSeasonRankingType:
            onNetCallGetLsOpponentsEvent(value);
            break;
        case kZonesType:
            onNetCallGetAllZqEvent(value);
            break;
        case kZoneRankingType:
            onNetCallGetZqOpponentsEvent(value);
            break;
        case kOpponentMapsType:
            onNetCallGetOppMapsEvent(value);
            break;
        // Of the six types listed above, five have a case of their own, so what lands here is
        // kLayoutType. A type added to that list needs its own case, or it would be read as a
        // layout.
        default:
            onNetCallOppPVPMapEditDataEvent(value);
            break;
    }
}

void RkViewLeagueSelect::onNetCallGetAllLsEvent(const rapidjson::Value& value) {
    const rapidjson::Value* list = arrayOf(value, "pagingLegion");
    if (!list) return;
    for (const rapidjson::Value& entry : list->GetArray()) {
        int id = 0;
        // An entry without an integer season_id is skipped, since the id is what changeSeason and
        // the ranking request work with.
        if (!intOf(entry, "season_id", id)) continue;
        auto season = engine::RefPtr<RkPVPLeagueSeason>(new RkPVPLeagueSeason());
        // The RefPtr holds a reference of its own, so the one that came with new is given back
        // here. Without this the season would never be freed.
        season->release();
        season->seasonId.set(id);
        season->seasonName.set(RkStringStruct(RkNetWorkScene::getReplyText(entry, "seasonName")));
        _seasons.push_back(season);
    }
    // The first season in reply order becomes the current one. With no usable entry nothing is
    // selected.
    if (!_seasons.empty()) changeSeason(_seasons.front()->seasonId.get());
}

void RkViewLeagueSelect::onNetCallGetAllZqEvent(const rapidjson::Value& value) {
    const rapidjson::Value* list = arrayOf(value, "allGuild");
    if (!list) return;
    for (const rapidjson::Value& entry : list->GetArray()) {
        int id = 0;
        if (!intOf(entry, "id", id)) continue;
        auto zone = engine::RefPtr<RkPVPLeagueZone>(new RkPVPLeagueZone());
        // Same ownership step as for the seasons: after it the RefPtr alone keeps the zone alive.
        zone->release();
        zone->id.set(id);
        zone->name.set(RkStringStruct(RkNetWorkScene::getReplyText(entry, "name")));
        _zones.push_back(zone);
    }
    if (!_zones.empty()) changeZone(_zones.front()->id.get());
}

void RkViewLeagueSelect::onNetCallGetLsOpponentsEvent(const rapidjson::Value& value) {
    // Comes before the refill, so that an opponent chosen from the old ranking does not outlive
    // it.
    clearOpponentOf(kContentLeague);
    fillRanking(_seasonPeople, value);
    _leagueListDrawn = true;
    drawRanking(_seasonPeople, "svLsUser", "widgetLs", this);
}

void RkViewLeagueSelect::onNetCallGetZqOpponentsEvent(const rapidjson::Value& value) {
    clearOpponentOf(kContentZone);
    fillRanking(_zonePeople, value);
    drawRanking(_zonePeople, "svCgsUser", "widgetCgs", _zoneNode);
}

void RkViewLeagueSelect::onNetCallGetOppMapsEvent(const rapidjson::Value& value) {
    if (!_chosenOpponent) {
        engine::log("league: maps of an opponent no longer chosen are dropped");
        return;
    }
    // Stays empty when map_id is missing or is no array, and elements that are not integers are
    // left out: [3, "x", 7] gives 3 and 7. loadOppMaps is called in either case.
    std::vector<int> ids;
    if (const rapidjson::Value* list = arrayOf(value, "map_id")) {
        for (const rapidjson::Value& id : list->GetArray()) {
            if (id.IsInt()) ids.push_back(id.GetInt());
        }
    }
    loadOppMaps(ids);
}

void RkViewLeagueSelect::onNetCallOppPVPMapEditDataEvent(const rapidjson::Value& value) {
    const int asked = _layoutAskedFor;
    // Cleared before the checks, so every way out of this method uses the request up.
    _layoutAskedFor = 0;
    RkPVPBattleItem* row = _chosenMapCard ? _chosenMapCard->map.get() : nullptr;
    // The player may pick another card while the layout is on its way. If map 12 was asked for and
    // the card now chosen has lock_id 15, the two differ and the layout is dropped.
    if (!_chosenOpponent || !row || row->lock_id.get() != asked) {
        engine::log("league: a layout for a choice no longer shown is dropped");
        return;
    }
    RkPVPData* pvp = RkUserData::getRkUserData()->pvp.getObject();
    if (!pvp) {
        engine::log("league: the player record has no PVP layout to fill");
        return;
    }
    // The layout goes into the player's own PVP data. Skipped entries are only counted for the log
    // and do not stop the battle from being prepared.
    const RkPVPLayoutCopy::Result copied = RkPVPLayoutCopy::copy(value, *row, *pvp);
    engine::log("league: layout copied (%d squads, %d heroes, %d objects, %d skipped)",
                copied.squads, copied.heroes, copied.others, copied.skipped);
    // The map and the rival are set before startFlag and before the clip, so they are in place
    // when onCloseNavEnd runs at the clip's end.
    _battleMap = row;
    _battleRival = _chosenOpponent->userId.get().text;
    startFlag.set(1);
    engine::Timeline::playOnceThen(getTimeline(), getActionName(1), [this] { onCloseNavEnd(); });
}
