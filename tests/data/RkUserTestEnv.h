#pragma once

#include <rapidjson/document.h>

#include <string>

#include "engine/Ref.h"

// Counts the raises of the sources it is subscribed to.
class RkUserEventCounter : public engine::Ref {
public:
    void on(engine::Ref*) { ++count; }
    int count = 0;
};

// A throw-away asset root and writable directory for the player-record
// tests: the tables a test needs are written into it as small files, so the
// tests never depend on the shipped data set.
class RkUserTestEnv {
public:
    RkUserTestEnv();
    ~RkUserTestEnv();
    RkUserTestEnv(const RkUserTestEnv&) = delete;
    RkUserTestEnv& operator=(const RkUserTestEnv&) = delete;

    const std::string& root() const { return _root; }
    std::string writable() const { return _root + "writable/"; }
    std::string userFile() const { return writable() + "user.xml"; }

    // Writes text to a path under the asset root ("xml/weapon.xml").
    void writeAsset(const std::string& relative, const std::string& text) const;
    void writeWritable(const std::string& name, const std::string& text) const;
    std::string readWritable(const std::string& name) const;

    // The small tables the player record reads: weapons, guns and tanks;
    // soldier and hero templates; building levels; modules; level caps;
    // merit titles; battle groups.
    void writeTables() const;
    // The login road: the reply becomes "user.xml" and the store binds it.
    void login(const std::string& reply) const;
    // Fixes the game clock (seconds since 1970).
    static void setNow(long seconds);

    // A fixture of tests/data/fixtures, read whole.
    static std::string fixture(const std::string& name);
    static rapidjson::Document json(const std::string& text);

private:
    std::string _root;
    std::string _oldAssetRoot;
    std::string _oldWritable;
};
