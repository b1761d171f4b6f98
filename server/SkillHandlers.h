#pragma once

#include <string>

class GameServer;

// Studying (110001), forgetting (110002) and upgrading (110003) a unit's
// skill, checked against the tables of the data directory and applied to
// the stored record.
void registerSkillHandlers(GameServer& server, const std::string& dataDir);
