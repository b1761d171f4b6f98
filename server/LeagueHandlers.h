#pragma once

class GameServer;
struct GameServerOptions;

// The league: the seasons (300006) and their ranking (300007), the war
// zones (300008) and theirs (300009), the maps a player keeps a defensive
// layout on (300011), the requesting player's own wins and losses on a map
// (300012, counted from the PVP results the server keeps) and on every map
// fought on (300041), the player's save of a layout (230001) and a
// player's layout on a map (230002). Opponents are the league fixture's
// stand-ins and the real players who have saved a layout.
void registerLeagueHandlers(GameServer& server, const GameServerOptions& options);
