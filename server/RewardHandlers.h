#pragma once

struct GameServerOptions;
class GameServer;

// Claiming an achievement or a gift (140001), redeeming a gift code
// (140002) and the daily sign-in (150001), checked and applied on the
// stored record.
//
// The gift-code file is an object {"codes": [...]}; each code is
// {"code", "once": "account" or "overall", "used": true when an
// "overall" code is already taken, "awards": [{"type", "value",
// "min_num", "max_num"}]}. Its uses are kept in "gift_code_uses.json" of
// the state directory, so they survive a restart.
//
// The server refuses to start when the gift-code file cannot be read or
// when it or the player template names an award type it cannot grant.
void registerRewardHandlers(GameServer& server, const GameServerOptions& options);
