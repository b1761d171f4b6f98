#pragma once

#include <string>

class GameServer;

// Entering a battle (210001), a battle's result (210002) and a PVP result
// (300029), checked against the tables of the data directory and applied to
// the stored record.
void registerBattleHandlers(GameServer& server, const std::string& dataDir);
