#pragma once

class GameServer;

// Login (160001), registration (160002), nickname and avatar (300044) and
// a random nickname (300046).
void registerAccountHandlers(GameServer& server);
