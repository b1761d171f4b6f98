/*
 * Checks the JSON record of the starting player against the XML data set, without running a
 * server. One helper parses the record, and another gathers the values of one attribute of an XML
 * file into a set, in which the tests look up the names and ids of the record. A table pairs each
 * setting name with the form its value must have. Repeats are checked as well: a setting name may
 * stand in the list once, and a reward id may belong to one reward.
 */
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "server/JsonText.h"

// The starting player must name only units, weapons, buildings, skills and
// modules that the sample data set defines, and carry every server setting
// the game reads from its configuration list.
namespace {

bool loadTemplate(rapidjson::Document& record) {
    return json_text::parseObjectFile(std::string(RK_SERVER_FIXTURES) + "/player_template.json",
                                      record);
}

// Walks the tree with an explicit stack and takes the attribute from elements at every depth, so
// nested rows count too. For a missing file the failure is recorded and the set stays empty, which
// makes the lookups fail as well.
std::set<std::string> namesIn(const std::string& file, const char* attribute) {
    std::set<std::string> names;
    tinyxml2::XMLDocument doc;
    EXPECT_EQ(doc.LoadFile((std::string(RK_RES_DIR) + "/xml/" + file).c_str()),
              tinyxml2::XML_SUCCESS)
        << file;
    std::vector<const tinyxml2::XMLElement*> stack{doc.RootElement()};
    while (!stack.empty()) {
        const tinyxml2::XMLElement* element = stack.back();
        stack.pop_back();
        // Only the root can be null, when the document is empty; the loop below pushes no null
        // child.
        if (element == nullptr) continue;
        if (const char* value = element->Attribute(attribute)) names.insert(value);
        for (auto* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            stack.push_back(child);
        }
    }
    return names;
}

TEST(TemplateTest, StartingPlayerNamesExistInTheSampleData) {
    rapidjson::Document record;
    ASSERT_TRUE(loadTemplate(record));

    auto soldiers = namesIn("soldier.xml", "name");
    auto supers = namesIn("super.xml", "name");
    auto weapons = namesIn("weapon.xml", "name");
    auto buildings = namesIn("buildingUpgrade.xml", "name");
    auto skills = namesIn("skill.xml", "name");
    auto modules = namesIn("module.xml", "id");

    // Squads and heroes share a shape: a title of their own table, a weapon
    // and a list of skills.
    const struct {
        const char* list;
        const char* skillList;
        const std::set<std::string>& titles;
    } units[] = {{"soldiers", "soldier_skills", soldiers}, {"superHeros", "super_skills", supers}};
    for (const auto& kind : units) {
        for (const auto& unit : record[kind.list].GetArray()) {
            EXPECT_TRUE(kind.titles.count(json_text::getString(unit, "title")))
                << json_text::getString(unit, "title");
            EXPECT_TRUE(weapons.count(json_text::getString(unit, "weapon_name")));
            for (const auto& skill : unit[kind.skillList].GetArray()) {
                EXPECT_TRUE(skills.count(json_text::getString(skill, "name")));
            }
        }
    }
    for (const auto& weapon : record["weapons"].GetArray()) {
        EXPECT_TRUE(weapons.count(json_text::getString(weapon, "name")))
            << json_text::getString(weapon, "name");
    }
    // Without this check an empty list would pass the loop below.
    EXPECT_EQ(record["buildings"].Size(), 8u);
    for (const auto& building : record["buildings"].GetArray()) {
        EXPECT_TRUE(buildings.count(json_text::getString(building, "name")));
    }
    for (const auto& free : record["skillFreeCounts"].GetArray()) {
        EXPECT_TRUE(skills.count(json_text::getString(free, "name")));
    }
    for (const auto& module : record["moduels"].GetArray()) {
        // XML attributes are text, so the integer id is turned into text for the lookup.
        EXPECT_TRUE(modules.count(std::to_string(json_text::getInt(module, "id"))));
    }
}

// How the game reads a setting: a missing row silently reads 0, so a typo
// here would switch a feature off without any notice.
enum class SettingKind {
    Switch,   // "0" or "1"
    Count,    // a whole number above 0
    Decimal,  // a number of 0 or more, fractions allowed
    Picture,  // a path with exactly one "%d" for the facing
};

struct Setting {
    const char* name;
    SettingKind kind;
};

// A setting that is not listed here is not checked, so the table has to follow what the game
// reads.
const Setting kSettingsTheGameReads[] = {
    {"add_hp", SettingKind::Count},
    {"battle_max_people", SettingKind::Count},
    {"battle_instance_enter_max_count", SettingKind::Count},
    {"playMusic", SettingKind::Switch},
    {"playEffect", SettingKind::Switch},
    {"battle_defense", SettingKind::Count},
    {"battle_show_line", SettingKind::Switch},
    {"battle_show_usa", SettingKind::Switch},
    {"battle_katyusha_diamond", SettingKind::Count},
    {"battle_airsupport_diamond", SettingKind::Count},
    {"katyusha_width", SettingKind::Count},
    {"katyusha_height", SettingKind::Count},
    {"katyusha_row", SettingKind::Count},
    {"katyusha_col", SettingKind::Count},
    {"katyusha_attack_count", SettingKind::Count},
    {"katyusha_attack_interval", SettingKind::Count},
    {"fighter_cd", SettingKind::Count},
    {"fighter_img", SettingKind::Picture},
    {"fighter_att", SettingKind::Count},
    {"fighter_att_angle", SettingKind::Count},
    {"fort_hp", SettingKind::Count},
    {"fort_att", SettingKind::Count},
    {"fort_att_angle", SettingKind::Count},
    {"levelUp", SettingKind::Decimal},
    {"cure_speedup_money", SettingKind::Count},
    {"world_map_mouse_click_show_time", SettingKind::Decimal},
    {"induction", SettingKind::Switch},
    {"scenario", SettingKind::Switch},
};

// Accepts the text only when strtol stops at its end: 12 passes, 12x does not. Empty text needs
// its own test, because strtol would stop at its end at once and give 0. out may be written even
// when the result is false.
bool wholeNumber(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return *end == '\0';
}

bool readsAs(SettingKind kind, const std::string& value) {
    long n = 0;
    switch (kind) {
        case SettingKind::Switch:
            return value == "0" || value == "1";
        case SettingKind::Count:
            // wholeNumber runs first, so n is compared only after it was read. 0 is refused, being
            // also what a missing row reads as.
            return wholeNumber(value, n) && n > 0;
        case SettingKind::Decimal: {
            char* end = nullptr;
            double d = std::strtod(value.c_str(), &end);
            // Takes 0 and 0.5 but refuses -1 and 0.5x. Empty text is tested apart, since strtod
            // would give 0 for it.
            return !value.empty() && *end == '\0' && d >= 0.0;
        }
        case SettingKind::Picture: {
            size_t at = value.find("%d");
            // The first percent sign must belong to %d and no other may follow: a%d.png passes,
            // a%%d.png fails the second test and %d_%d.png the third.
            return at != std::string::npos && value.find('%') == at &&
                   value.find('%', at + 1) == std::string::npos;
        }
    }
    return false;
}

TEST(TemplateTest, StartingPlayerCarriesEveryServerSettingTheGameReads) {
    rapidjson::Document record;
    ASSERT_TRUE(loadTemplate(record));
    // Each condition guards the next, because operator[] of RapidJSON asserts when the member is
    // absent.
    ASSERT_TRUE(record.HasMember("config") && record["config"].HasMember("configItems") &&
                record["config"]["configItems"].IsArray());
    // emplace keeps the first value of a repeated name, so the checks below judge the row that the
    // game takes.
    std::map<std::string, std::string> settings;
    for (const auto& item : record["config"]["configItems"].GetArray()) {
        std::string name = json_text::getString(item, "name");
        // The game takes the first row of a name; a second one would be ignored.
        EXPECT_TRUE(settings.emplace(name, json_text::getString(item, "value")).second)
            << "twice: " << name;
    }
    for (const auto& setting : kSettingsTheGameReads) {
        auto it = settings.find(setting.name);
        if (it == settings.end()) {
            // Records the failure and goes on, so one run lists all the missing settings.
            ADD_FAILURE() << "missing server setting " << setting.name;
            continue;
        }
        EXPECT_TRUE(readsAs(setting.kind, it->second)) << setting.name << " = " << it->second;
    }
    // Every shot of a rocket barrage lands on its own point of the rows x
    // columns grid, so there can be no more shots than points.
    long shots = 0, rows = 0, cols = 0;
    // For a missing name operator[] adds an empty text, which wholeNumber refuses, so the test
    // stops before the comparison.
    ASSERT_TRUE(wholeNumber(settings["katyusha_attack_count"], shots));
    ASSERT_TRUE(wholeNumber(settings["katyusha_row"], rows));
    ASSERT_TRUE(wholeNumber(settings["katyusha_col"], cols));
    // A grid of 3 rows and 4 columns, for example, allows at most 12 shots.
    EXPECT_LE(shots, rows * cols);
}

}  // namespace

namespace {

// Achievements and gifts share the claim message 140001, so one id names
// one of them only; every achievement has its name and description texts.
TEST(TemplateTest, RewardIdsAreUniqueAndAchievementsHaveTheirTexts) {
    rapidjson::Document record;
    ASSERT_TRUE(loadTemplate(record));
    const std::set<std::string> texts = namesIn("config.xml", "name");
    std::map<int, int> uses;
    // Adds the ids of one list to uses. A failed ASSERT leaves only this lambda and not the test.
    // An entry without an id counts as -1, which the check for ids above 0 reports.
    auto count = [&](const rapidjson::Value& holder, const char* items) {
        ASSERT_TRUE(holder.IsObject() && holder.HasMember(items)) << items;
        for (const rapidjson::Value& entry : holder[items].GetArray())
            ++uses[json_text::getInt(entry, "activity_id", -1)];
    };
    size_t achievements = 0;
    for (const char* group :
         {"achievementGroupBattle", "achievementGroupBase", "achievementGroupHero"}) {
        const rapidjson::Value& holder = record["achievement"][group];
        count(holder, "achievementItems");
        std::set<int> states;
        for (const rapidjson::Value& entry : holder["achievementItems"].GetArray()) {
            const std::string name = json_text::getString(entry, "name");
            // The text keys are built from the name: an entry called X needs X_NAME and X_DESC.
            EXPECT_TRUE(texts.count(name + "_NAME")) << name;
            EXPECT_TRUE(texts.count(name + "_DESC")) << name;
            states.insert(json_text::getInt(entry, "state"));
            ++achievements;
        }
        // Equality asks each group for at least one entry of both states and allows no third
        // state.
        EXPECT_EQ(states, (std::set<int>{0, 1})) << group << ": open and claimed ones";
    }
    EXPECT_GE(achievements, 6u);
    count(record["everyDayGift"], "everyDayGiftItems");
    count(record["growthGifts"], "growthGiftItems");
    count(record["vipGift"], "vipGiftItems");
    count(record["missionGifts"], "missionGiftItems");
    // This gift is a single object and not a list, so its id is counted directly.
    ++uses[json_text::getInt(record["gameFirstPayGift"], "activity_id", -1)];
    for (const auto& [id, n] : uses) {
        EXPECT_GT(id, 0);
        EXPECT_EQ(n, 1) << "id " << id;
    }
    // Seven sign-in days from the registration day.
    const rapidjson::Value& days = record["gameSign"]["signItems"];
    ASSERT_EQ(days.Size(), 7u);
    // date is an offset and not a calendar day: the first entry holds 0 and the last 6, in list
    // order.
    for (rapidjson::SizeType i = 0; i < days.Size(); ++i)
        EXPECT_EQ(json_text::getInt(days[i], "date"), static_cast<int>(i));
    EXPECT_GT(json_text::getInt(record["gameSign"], "recover_signin_diamond"), 0);
}

}  // namespace
