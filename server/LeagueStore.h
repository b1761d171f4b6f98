#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

struct PlayerAccount;

// A stand-in opponent of the league lists, with the defensive layout it
// keeps on each PVP map (by map id, the name of a layout of the fixture).
struct LeagueOpponent {
    std::string userId;
    std::string userName;
    // A bare head picture name ("3.png").
    std::string icon;
    std::string legionName;
    std::string legionIcon;
    int zone = 0;
    int ranking = 0;
    std::map<int, std::string> layouts;
};

// The league's seasons, war zones and stand-in opponents, read once from
// the league fixture (read-only: the stand-ins never change). A layout of
// the fixture is written inline or names a file beside the fixture
// ({"file": "pvp_defence_layout.json"}), in the form of the layout reply
// ("lstCombat", "soldiersARR", "supersARR").
//
// The layouts of real players live in their accounts' server-only battle
// state under "pvpLayouts" (map id as text to the layout), where the
// layout save puts them.
class LeagueStore {
public:
    explicit LeagueStore(std::string fixturePath);

    // Reads the fixture once; an unreadable fixture, or one whose opponent
    // names a layout it lacks, leaves the store unusable (logged).
    void load();
    bool usable() const { return _usable; }

    const rapidjson::Value& seasons() const { return _fixture["seasons"]; }
    const rapidjson::Value& zones() const { return _fixture["zones"]; }
    bool hasSeason(int id) const;
    bool hasZone(int id) const;
    int firstZone() const;
    const std::vector<LeagueOpponent>& opponents() const { return _opponents; }
    const LeagueOpponent* opponent(const std::string& userId) const;
    // The stand-in's layout on the map; null when it keeps none there.
    const rapidjson::Value* layoutOf(const LeagueOpponent& opponent, int mapId) const;

    static const rapidjson::Value* savedLayout(const PlayerAccount& account, int mapId);
    // The maps the player has saved a layout for, ascending.
    static std::vector<int> savedMaps(const PlayerAccount& account);

private:
    bool read();
    bool readLayouts();
    bool readOpponents();

    std::string _fixturePath;
    bool _loaded = false;
    bool _usable = false;
    rapidjson::Document _fixture;
    std::map<std::string, std::unique_ptr<rapidjson::Document>> _layouts;
    std::vector<LeagueOpponent> _opponents;
};
