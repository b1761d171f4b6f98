/*
 * Loads the league fixture into memory once and answers lookups on it, and also reads the layouts
 * that accounts keep in their battle state. load comes first: it runs read, which checks the
 * fixture's lists, then loads the layouts and then the opponents, whose layout names must already
 * be known. A failure at any step discards what was read and leaves the store unusable. Layout and
 * opponent lookups return pointers into the store or the account, so callers must not keep them
 * past a change of the owner.
 */
#include "server/LeagueStore.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/Log.h"
#include "server/JsonText.h"
#include "server/PlayerStore.h"

namespace {

bool listHasId(const rapidjson::Value& list, const char* key, int id) {
    if (!list.IsArray()) return false;
    for (const rapidjson::Value& entry : list.GetArray()) {
        if (entry.IsObject() && json_text::getInt(entry, key, -1) == id) return true;
    }
    return false;
}

// A map id written as the text of a JSON key; -1 when it is not one.
int mapIdOf(const std::string& key) {
    // At most nine digits keep atoi in range: 999999999 fits a 32-bit int, while ten digits could
    // overflow. "12" gives 12; "", "-3" and "4a" give -1.
    if (key.empty() || key.size() > 9) return -1;
    for (char c : key) {
        if (c < '0' || c > '9') return -1;
    }
    return std::atoi(key.c_str());
}

// Null when nothing was saved or the stored value is not an object; savedLayout and savedMaps both
// take that as no layouts.
const rapidjson::Value* savedLayouts(const PlayerAccount& account) {
    if (!account.battleState.IsObject()) return nullptr;
    auto layouts = account.battleState.FindMember("pvpLayouts");
    if (layouts == account.battleState.MemberEnd() || !layouts->value.IsObject()) return nullptr;
    return &layouts->value;
}

}  // namespace

LeagueStore::LeagueStore(std::string fixturePath) : _fixturePath(std::move(fixturePath)) {}

void LeagueStore::load() {
    if (_loaded) return;
    // Set before reading, so a failed read is not tried again at each message.
    _loaded = true;
    _usable = read();
    if (!_usable) {
        engine::log("server: the league fixture %s cannot be used", _fixturePath.c_str());
        // read may have stopped halfway, so the partly filled layouts and opponents are dropped.
        _opponents.clear();
        _layouts.clear();
        _fixture.SetObject();
    }
}

bool LeagueStore::read() {
    if (!json_text::parseObjectFile(_fixturePath, _fixture)) return false;
    // Checked here because seasons(), zones() and readOpponents index these members directly, and
    // rapidjson's operator[] requires the member to exist.
    for (const char* list : {"seasons", "zones", "opponents"}) {
        auto member = _fixture.FindMember(list);
        if (member == _fixture.MemberEnd() || !member->value.IsArray()) return false;
    }
    return readLayouts() && readOpponents();
}

bool LeagueStore::readLayouts() {
    auto layouts = _fixture.FindMember("layouts");
    if (layouts == _fixture.MemberEnd() || !layouts->value.IsObject()) return false;
    const std::filesystem::path dir = std::filesystem::path(_fixturePath).parent_path();
    for (auto& entry : layouts->value.GetObject()) {
        if (!entry.value.IsObject()) return false;
        auto layout = std::make_unique<rapidjson::Document>();
        const std::string file = json_text::getString(entry.value, "file");
        if (!file.empty()) {
            // Only a file beside the fixture.
            if (file.find('/') != std::string::npos || file.find("..") != std::string::npos ||
                !json_text::parseObjectFile((dir / file).string(), *layout)) {
                engine::log("server: the league layout file %s cannot be read", file.c_str());
                return false;
            }
        } else {
            // A deep copy into the layout's own allocator, so that inline layouts and those read
            // from files are owned in the same way.
            layout->CopyFrom(entry.value, layout->GetAllocator());
        }
        for (const char* list : {"lstCombat", "soldiersARR", "supersARR"}) {
            auto member = layout->FindMember(list);
            if (member == layout->MemberEnd() || !member->value.IsArray()) return false;
        }
        layout->RemoveMember("code");
        layout->RemoveMember("msg");
        _layouts[entry.name.GetString()] = std::move(layout);
    }
    return true;
}

bool LeagueStore::readOpponents() {
    for (const rapidjson::Value& entry : _fixture["opponents"].GetArray()) {
        if (!entry.IsObject()) return false;
        LeagueOpponent opponent;
        opponent.userId = json_text::getString(entry, "user_id");
        opponent.userName = json_text::getString(entry, "userName");
        opponent.icon = json_text::getString(entry, "icon");
        opponent.legionName = json_text::getString(entry, "legionName");
        opponent.legionIcon = json_text::getString(entry, "legionIcon");
        opponent.zone = json_text::getInt(entry, "zone");
        opponent.ranking = json_text::getInt(entry, "ranking");
        // The search covers the opponents read so far, so a repeated id fails the fixture. The
        // this-> is needed because the local variable hides the method.
        if (opponent.userId.empty() || this->opponent(opponent.userId)) return false;
        auto layouts = entry.FindMember("layouts");
        if (layouts != entry.MemberEnd() && layouts->value.IsObject()) {
            for (auto& layout : layouts->value.GetObject()) {
                const int mapId = mapIdOf(layout.name.GetString());
                // An entry "3": "fort" becomes layouts[3] = "fort", provided readLayouts has
                // stored a "fort". One bad key or unknown name rejects the whole fixture.
                if (mapId < 0 || !layout.value.IsString() ||
                    !_layouts.count(layout.value.GetString())) {
                    engine::log("server: league opponent %s names an unknown layout",
                                opponent.userId.c_str());
                    return false;
                }
                opponent.layouts[mapId] = layout.value.GetString();
            }
        }
        _opponents.push_back(std::move(opponent));
    }
    return true;
}

// Testing _usable first keeps seasons() from being called on an unread or emptied fixture.
bool LeagueStore::hasSeason(int id) const {
    return _usable && listHasId(seasons(), "season_id", id);
}

bool LeagueStore::hasZone(int id) const {
    return _usable && listHasId(zones(), "id", id);
}

// The first zone in the fixture's order, not the one with the lowest id; 0 when there is none.
int LeagueStore::firstZone() const {
    if (!_usable || zones().Empty() || !zones()[0].IsObject()) return 0;
    return json_text::getInt(zones()[0], "id");
}

const LeagueOpponent* LeagueStore::opponent(const std::string& userId) const {
    auto found = std::find_if(_opponents.begin(), _opponents.end(),
                              [&](const LeagueOpponent& o) { return o.userId == userId; });
    return found == _opponents.end() ? nullptr : &*found;
}

// Goes from map id to layout name and from name to document, so several opponents can share one
// layout.
const rapidjson::Value* LeagueStore::layoutOf(const LeagueOpponent& opponent, int mapId) const {
    auto name = opponent.layouts.find(mapId);
    if (name == opponent.layouts.end()) return nullptr;
    auto layout = _layouts.find(name->second);
    return layout == _layouts.end() ? nullptr : layout->second.get();
}

const rapidjson::Value* LeagueStore::savedLayout(const PlayerAccount& account, int mapId) {
    const rapidjson::Value* layouts = savedLayouts(account);
    if (!layouts) return nullptr;
    auto layout = layouts->FindMember(std::to_string(mapId).c_str());
    if (layout == layouts->MemberEnd() || !layout->value.IsObject()) return nullptr;
    return &layout->value;
}

std::vector<int> LeagueStore::savedMaps(const PlayerAccount& account) {
    std::vector<int> maps;
    const rapidjson::Value* layouts = savedLayouts(account);
    if (!layouts) return maps;
    for (auto& layout : layouts->GetObject()) {
        const int mapId = mapIdOf(layout.name.GetString());
        if (mapId >= 0 && layout.value.IsObject()) maps.push_back(mapId);
    }
    // Members come in their stored order, which need not be numeric; "10" saved before "9" still
    // gives 9, 10.
    std::sort(maps.begin(), maps.end());
    return maps;
}
