#pragma once

#include <rapidjson/document.h>

#include <string>

#include "Classes/Utility/RkTimeSource.h"
#include "engine/Ref.h"
#include "tests/data/RkDataTestEnv.h"

class RkUserData;

// Counts the raises of the sources it is subscribed to.
class RkUserEventCounter : public engine::Ref {
public:
    void on(engine::Ref*) { ++count; }
    int count = 0;
};

// The table test environment with the small tables the player record
// reads and the login road, so the player-record tests never depend on the
// shipped data set.
class RkUserTestEnv : public RkDataTestEnv {
public:
    RkUserTestEnv() : RkDataTestEnv("rk-player-") {}
    ~RkUserTestEnv() { RkTimeSource::set(nullptr); }

    std::string userFile() const { return writable() + "user.xml"; }

    // The small tables the player record reads: weapons, guns and tanks;
    // soldier and hero templates; building levels; modules; level caps;
    // merit titles; battle groups.
    void writeTables() const;
    // The login road: the reply becomes "user.xml" and the store binds it.
    void login(const std::string& reply) const;
    // writeTables(), then login(reply); the bound store.
    RkUserData* loggedIn(const std::string& reply) const;
    // Fixes the game clock (seconds since 1970).
    static void setNow(long seconds);

    // A fixture of tests/data/fixtures, read whole.
    static std::string fixture(const std::string& name);
    static rapidjson::Document json(const std::string& text);
};
