#pragma once

#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

// A member of a legion or a player applying to one, as the legion reply
// lists them.
struct LegionPerson {
    std::string id;
    std::string name;
    std::string res;
};

struct Legion {
    int id = 0;
    std::string name;
    std::string icon;
    std::string guildName;
    int guildPlace = 0;
    int totalPlace = 0;
    std::string leader;
    // The leader is among the members.
    std::vector<LegionPerson> members;
    std::vector<LegionPerson> applicants;

    bool hasMember(const std::string& id) const;
    bool hasApplicant(const std::string& id) const;
};

// The server's legions, kept in "legions.json" of the state directory and
// written whole (a temporary file renamed over it) after every change. The first
// start over a state directory without that file seeds the legions from the
// fixture, which also names the sample legion that the join page applies
// to and the stand-in applicants a new legion starts with. With no state
// directory the legions live in memory only. Not thread-safe: the server
// serialises access.
class LegionStore {
public:
    static constexpr int kMemberPosition = 1;
    static constexpr int kLeaderPosition = 5;

    LegionStore(std::string stateDir, std::string fixturePath);

    // Reads the stored legions, or the fixture. An unreadable stored file
    // is logged and leaves the store unusable, so that it is never written
    // over; an unreadable fixture leaves it empty. Runs once; later calls
    // do nothing.
    void load();
    bool usable() const { return _usable; }
    bool save() const;

    Legion* find(int id);
    // The legion the player is a member (or the leader) of.
    Legion* ofMember(const std::string& userId);
    Legion* ofApplicant(const std::string& userId);
    Legion* sample() { return find(_sampleId); }
    // 0 outside a legion, else the member or leader position.
    int positionOf(const std::string& userId);

    // A legion led by the player, with the stand-in applicants, under the
    // id after the highest (the lowest free one when that is the largest).
    Legion& create(const LegionPerson& leader, const std::string& name);
    void dissolve(int id);

    // The legion-state reply value of a member ("state" 2 and "position").
    static void describe(const Legion& legion, const std::string& userId, rapidjson::Document& out);

private:
    bool readFrom(const std::string& path);
    int freshId() const;
    std::string storedPath() const;

    std::string _stateDir;
    std::string _fixturePath;
    bool _loaded = false;
    bool _usable = false;
    std::map<int, Legion> _legions;
    std::vector<LegionPerson> _standInApplicants;
    int _sampleId = 0;
};
