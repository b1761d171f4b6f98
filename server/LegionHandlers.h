#pragma once

class GameServer;
struct GameServerOptions;

// The legions: the player's legion state (300021), dissolving (300025),
// leaving (300026), removing a member (300027), answering an application
// (300028) and any player's post in a legion (300030), and the help pages
// that make a legion (2001) and apply to the sample legion (2002). The
// legions are kept beside the accounts in the options' state directory.
void registerLegionHandlers(GameServer& server, const GameServerOptions& options);
