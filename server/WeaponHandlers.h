#pragma once

#include <memory>

class GameServer;
class GameTables;

// Equipping a unit (120001), buying (120002) and selling (120003) hand
// weapons, checked against the weapon table and applied to the stored
// record by the rules the game applies to its copy.
void registerWeaponHandlers(GameServer& server, std::shared_ptr<GameTables> tables);
