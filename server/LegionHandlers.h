#pragma once

class GameServer;

// The player's legion state (300021).
void registerLegionHandlers(GameServer& server);
