/*
 * Loads the legions once into a map ordered by id, answers lookups over it and writes the whole
 * map back as one JSON file. load() picks the stored file or the fixture, and the outcome sets
 * _usable, which save() obeys. Lookups hand out pointers into the map, so a caller edits a legion
 * in place and then calls save(); create() and dissolve() also change memory only. Membership is
 * not indexed: a question about a player walks the legions and their people lists.
 */
#include "server/LegionStore.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "server/JsonText.h"

namespace {

const char kStoredName[] = "legions.json";

bool hasPerson(const std::vector<LegionPerson>& people, const std::string& id) {
    return std::any_of(people.begin(), people.end(),
                       [&](const LegionPerson& person) { return person.id == id; });
}

// People without an id are dropped, since hasPerson() matches on the id alone. A missing or
// non-array member reads as an empty list, so a damaged entry costs its people and not the whole
// file.
std::vector<LegionPerson> readPeople(const rapidjson::Value& object, const char* name) {
    std::vector<LegionPerson> people;
    // A stored file may hold anything where a legion belongs.
    if (!object.IsObject()) return people;
    auto list = object.FindMember(name);
    if (list == object.MemberEnd() || !list->value.IsArray()) return people;
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        LegionPerson person{json_text::getString(entry, "id"), json_text::getString(entry, "name"),
                            json_text::getString(entry, "res")};
        if (!person.id.empty()) people.push_back(std::move(person));
    }
    return people;
}

// Writes the three fields that readPeople() reads back. describe() uses it for replies too, so a
// change of keys here alters both the stored file and the reply.
rapidjson::Value writePeople(const std::vector<LegionPerson>& people,
                             rapidjson::Document::AllocatorType& alloc) {
    rapidjson::Value list(rapidjson::kArrayType);
    for (const LegionPerson& person : people) {
        rapidjson::Value entry(rapidjson::kObjectType);
        json_text::setString(entry, "id", person.id, alloc);
        json_text::setString(entry, "name", person.name, alloc);
        json_text::setString(entry, "res", person.res, alloc);
        list.PushBack(entry, alloc);
    }
    return list;
}

}  // namespace

bool Legion::hasMember(const std::string& id) const {
    return hasPerson(members, id);
}

bool Legion::hasApplicant(const std::string& id) const {
    return hasPerson(applicants, id);
}

LegionStore::LegionStore(std::string stateDir, std::string fixturePath)
    : _stateDir(std::move(stateDir)), _fixturePath(std::move(fixturePath)) {}

std::string LegionStore::storedPath() const {
    return _stateDir + "/" + kStoredName;
}

void LegionStore::load() {
    if (_loaded) return;
    // Set before reading, so a failed read is not tried again on a later call.
    _loaded = true;
    std::error_code error;
    const bool stored = !_stateDir.empty() && std::filesystem::exists(storedPath(), error);
    const std::string path = stored ? storedPath() : _fixturePath;
    if (!readFrom(path)) {
        _legions.clear();
        _standInApplicants.clear();
        // A stored file that cannot be read is kept for whoever mends it;
        // without a fixture the legions start empty.
        _usable = !stored;
        engine::log("server: no legions read from %s%s", path.c_str(),
                    stored ? "; legion messages are refused" : "");
        return;
    }
    _usable = true;
    engine::log("server: %zu legion(s) loaded from %s", _legions.size(), path.c_str());
}

// False means the file could not be parsed, and nothing has been changed by then. A parsed object
// without a "legions" array still counts as read and leaves the store with no legions.
bool LegionStore::readFrom(const std::string& path) {
    rapidjson::Document doc;
    if (!json_text::parseObjectFile(path, doc)) return false;
    _sampleId = json_text::getInt(doc, "sampleLegion");
    _standInApplicants = readPeople(doc, "standInApplicants");
    auto legions = doc.FindMember("legions");
    if (legions == doc.MemberEnd() || !legions->value.IsArray()) return true;
    for (const rapidjson::Value& entry : legions->value.GetArray()) {
        Legion legion;
        legion.id = json_text::getInt(entry, "id");
        legion.name = json_text::getString(entry, "name");
        legion.icon = json_text::getString(entry, "icon");
        legion.guildName = json_text::getString(entry, "guildName");
        legion.guildPlace = json_text::getInt(entry, "guildPlace");
        legion.totalPlace = json_text::getInt(entry, "totalPlace");
        legion.leader = json_text::getString(entry, "leader");
        legion.members = readPeople(entry, "members");
        legion.applicants = readPeople(entry, "applicants");
        // Ids must be positive and unique: freshId() counts up from 1 and the map has one place
        // per id. Of two entries with id 4 the first in the file stays and the second is skipped.
        if (legion.id <= 0 || _legions.count(legion.id) != 0) {
            engine::log("server: skipped a legion without a fresh id in %s", path.c_str());
            continue;
        }
        _legions[legion.id] = std::move(legion);
    }
    return true;
}

bool LegionStore::save() const {
    if (!_usable) return false;
    // Legions kept in memory only have nothing to write, which counts as success.
    if (_stateDir.empty()) return true;
    rapidjson::Document doc;
    doc.SetObject();
    auto& alloc = doc.GetAllocator();
    json_text::setInt(doc, "sampleLegion", _sampleId, alloc);
    doc.AddMember("standInApplicants", writePeople(_standInApplicants, alloc), alloc);
    rapidjson::Value legions(rapidjson::kArrayType);
    for (const auto& entry : _legions) {
        const Legion& legion = entry.second;
        rapidjson::Value object(rapidjson::kObjectType);
        json_text::setInt(object, "id", legion.id, alloc);
        json_text::setString(object, "name", legion.name, alloc);
        json_text::setString(object, "icon", legion.icon, alloc);
        json_text::setString(object, "guildName", legion.guildName, alloc);
        json_text::setInt(object, "guildPlace", legion.guildPlace, alloc);
        json_text::setInt(object, "totalPlace", legion.totalPlace, alloc);
        json_text::setString(object, "leader", legion.leader, alloc);
        object.AddMember("members", writePeople(legion.members, alloc), alloc);
        object.AddMember("applicants", writePeople(legion.applicants, alloc), alloc);
        // PushBack and AddMember move their value and leave the source null, so object must not be
        // read after this.
        legions.PushBack(object, alloc);
    }
    doc.AddMember("legions", legions, alloc);
    // Absolute, so that the engine's file layer never reads it as an asset.
    std::error_code error;
    const std::string path = std::filesystem::absolute(storedPath(), error).string();
    // error is tested first, so nothing is written when the path could not be made absolute.
    if (error || !engine::FileUtils::getInstance().writeStringToFile(json_text::write(doc), path)) {
        engine::log("server: cannot save the legions to %s", storedPath().c_str());
        return false;
    }
    return true;
}

// The pointer stays good while other legions come and go, as map nodes do not move; it ends with
// dissolve() of this id.
Legion* LegionStore::find(int id) {
    auto found = _legions.find(id);
    return found == _legions.end() ? nullptr : &found->second;
}

// Legions are searched from the lowest id up, so a player listed in two is found in the lower one.
Legion* LegionStore::ofMember(const std::string& userId) {
    for (auto& entry : _legions) {
        if (entry.second.hasMember(userId)) return &entry.second;
    }
    return nullptr;
}

Legion* LegionStore::ofApplicant(const std::string& userId) {
    for (auto& entry : _legions) {
        if (entry.second.hasApplicant(userId)) return &entry.second;
    }
    return nullptr;
}

// Membership is tested before leadership, so a leader id that is missing from the members list
// gives 0.
int LegionStore::positionOf(const std::string& userId) {
    const Legion* legion = ofMember(userId);
    if (!legion) return 0;
    return legion->leader == userId ? kLeaderPosition : kMemberPosition;
}

// Ids 1, 2 and 5 give 6. With 1, 2 and the largest int, the walk below stops at the third entry
// and gives 3.
int LegionStore::freshId() const {
    if (_legions.empty()) return 1;
    const int highest = _legions.rbegin()->first;
    if (highest < std::numeric_limits<int>::max()) return highest + 1;
    // A stored file may hold the largest id; then the lowest free one (ids
    // are positive and the map keeps them in order).
    int id = 1;
    for (const auto& entry : _legions) {
        if (entry.first != id) break;
        ++id;
    }
    return id;
}

// Does not check whether the leader already belongs to a legion; ofMember() answers that
// beforehand.
Legion& LegionStore::create(const LegionPerson& leader, const std::string& name) {
    const int id = freshId();
    Legion& legion = _legions[id];
    legion.id = id;
    legion.name = name;
    legion.icon = "image/jt_logo/2.png";
    legion.guildName = name;
    legion.guildPlace = 0;
    // The new entry is already in the map here, so the third legion gets place 3.
    legion.totalPlace = static_cast<int>(_legions.size());
    legion.leader = leader.id;
    legion.members.push_back(leader);
    // A copy, so answering an applicant of this legion leaves the shared list whole for the next
    // one.
    legion.applicants = _standInApplicants;
    return legion;
}

// An unknown id does nothing. Pointers and references to the dissolved legion are invalid
// afterwards.
void LegionStore::dissolve(int id) {
    _legions.erase(id);
}

// Whatever out held is replaced. A player who is not the leader gets the member position, even one
// outside the legion, so membership has to be settled before the call.
void LegionStore::describe(const Legion& legion, const std::string& userId,
                           rapidjson::Document& out) {
    out.SetObject();
    auto& alloc = out.GetAllocator();
    json_text::setInt(out, "state", 2, alloc);
    rapidjson::Value header(rapidjson::kObjectType);
    json_text::setInt(header, "id", legion.id, alloc);
    json_text::setString(header, "name", legion.name, alloc);
    json_text::setString(header, "icon", legion.icon, alloc);
    out.AddMember("legion", header, alloc);
    json_text::setString(out, "guildName", legion.guildName, alloc);
    json_text::setInt(out, "guildPlace", legion.guildPlace, alloc);
    json_text::setInt(out, "totalPlace", legion.totalPlace, alloc);
    out.AddMember("teammates", writePeople(legion.members, alloc), alloc);
    out.AddMember("ApplyFor", writePeople(legion.applicants, alloc), alloc);
    json_text::setInt(out, "position", legion.leader == userId ? kLeaderPosition : kMemberPosition,
                      alloc);
}
