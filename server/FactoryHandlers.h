#pragma once

#include <string>

class GameServer;

// Producing a tank (120004), checked against the weapon and level tables of
// the data directory and applied to the stored record. Guns are made by
// the game alone and never asked for.
void registerFactoryHandlers(GameServer& server, const std::string& dataDir);
