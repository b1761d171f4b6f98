#pragma once

#include <string>

class GameServer;

// A tutorial step or story scene done (150003): its id, a step or scene of
// the data directory's "induction.xml", is kept with state 1 in the stored
// record's "inductions", which the next login brings back to the game.
void registerTutorialHandlers(GameServer& server, const std::string& dataDir);
