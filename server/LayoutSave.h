#pragma once

#include "server/GameServer.h"

class GameTables;

// The player's save of a defensive layout (230001), checked against the
// PVP map table and the stored record before anything is kept: the map is
// known, every unit is the player's own and placed once, every point lies
// inside the map, forts face 1 to 4, forts and mines stay within the map's
// limits and the flags number exactly its "flag_count". A good save
// replaces the map's layout, kept in the layout reply's form ("lstCombat",
// "soldiersARR", "supersARR", squads numbered within the layout), and
// brings the heroes' "smdList" in step; a refusal keeps nothing and says
// what was wrong.
ServerReply saveLayout(GameTables& tables, MessageContext& context);
