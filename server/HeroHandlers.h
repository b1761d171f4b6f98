#pragma once

#include <cstdint>
#include <memory>
#include <optional>

class GameServer;
class GameTables;

// Taking a hero (130001) and levelling one (300061), checked against the
// hero table, the take ladders and the political department's cap and
// applied to the stored record. Draws come from a generator seeded with
// drawSeed when given (tests), else from the system's entropy.
void registerHeroHandlers(GameServer& server, std::shared_ptr<GameTables> tables,
                          std::optional<std::uint32_t> drawSeed);
