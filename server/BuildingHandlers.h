#pragma once

#include <ctime>
#include <string>

#include <rapidjson/document.h>

class GameServer;
class GameTables;

// Upgrading (100001) and speeding up (100002) a building, refilling a squad
// (130004) and healing a hero at once (130002), checked against the tables
// of the data directory and applied to the stored record. Upgrades whose
// end has come are completed first, and at every login.
void registerBuildingHandlers(GameServer& server, const std::string& dataDir);

namespace building_rules {

// Completes every upgrade of the record whose end is at or before now:
// level + 1, the reached level's "unlock_ids" as module state 1 and, for
// the army camp, the squads its new level holds. True when one completed.
bool completeDueUpgrades(rapidjson::Document& record, GameTables& tables, std::time_t now);

// The record's local-time form of a moment ("%d-%02d-%02d %02d:%02d:%02d"),
// and the moment of such a text; false when it does not parse.
std::string localText(std::time_t moment);
bool parseLocal(const std::string& text, std::time_t& out);

}  // namespace building_rules
