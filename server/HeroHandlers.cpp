/*
 * Answers two requests about heroes: taking a new one by a random draw, and raising the level of
 * one the player owns. A take checks people, room and price against the stored record, pays, draws
 * a template row, adds the hero and replies with what came out. A level-up grows two stats and
 * replies with the hero and a few skills to study next. Both set context.changed once the record
 * has been altered. The reply is a separate document with its own allocator, so values are copied
 * out of the record and not moved.
 */
#include "server/HeroHandlers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "server/GameServer.h"
#include "server/GameTables.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"

namespace {

// Module state of an item the player has obtained.
constexpr int kObtainedState = 2;
// Resource type that is held against a template's "peoples" before a take.
constexpr int kPeopleType = 13;
// Skills a levelled hero is offered to study next.
constexpr int kOfferedSkills = 3;

// The random engine behind the takes. One object is shared by all of them, so with a given seed
// the outcome of a take depends on how many draws came before it.
struct HeroDraw {
    // Tests whether a seed is present, not its value, so a seed of 0 counts as given and still
    // makes the draws repeatable.
    explicit HeroDraw(std::optional<std::uint32_t> seed)
        : engine(seed ? *seed : std::random_device{}()) {}
    std::mt19937 engine;
};

// An absent attribute reads as an empty text, because building a std::string from a null pointer
// is undefined.
std::string text(const tinyxml2::XMLElement& row, const char* name) {
    const char* value = row.Attribute(name);
    return value ? value : "";
}

// As the game reads a template name: the number after its last "_" below
// 5000 is a normal hero (0), up to 9999 an advanced one (1), else 2.
int superType(const tinyxml2::XMLElement& row) {
    const std::string name = text(row, "name");
    const size_t cut = name.rfind('_');
    // A name without "_" counts as 0, and atoi also gives 0 when no digits follow the "_", so both
    // end up as normal heroes. "SUPER_zhao_5001" gives 5001 and is advanced; 10000 gives type 2,
    // which takeHero never asks for.
    const int n = cut == std::string::npos ? 0 : std::atoi(name.c_str() + cut + 1);
    if (n < 5000) return 0;
    return n <= 9999 ? 1 : 2;
}

// The ladder row whose level text begins with the decimal text of n.
const tinyxml2::XMLElement* ladderRow(const tinyxml2::XMLElement* ladder, int n) {
    if (ladder == nullptr) return nullptr;
    const std::string wanted = std::to_string(n);
    for (const tinyxml2::XMLElement* e = ladder->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        const char* level = e->Attribute("level");
        // Compares only the leading characters, so a level text may carry more after the number.
        // The first match in table order wins: for n = 1 a row "1" has to stand ahead of a row
        // "10", which also begins with "1".
        if (level != nullptr && std::strncmp(level, wanted.c_str(), wanted.size()) == 0) return e;
    }
    return nullptr;
}

// Accepts null and gives 0, which takeHero relies on when a ladder is absent.
int childCount(const tinyxml2::XMLElement* parent) {
    int n = 0;
    for (const tinyxml2::XMLElement* e = parent ? parent->FirstChildElement() : nullptr;
         e != nullptr; e = e->NextSiblingElement())
        ++n;
    return n;
}

// A record without a "superHeros" list counts as having no heroes, so a new player passes the cap
// check like anyone else.
int heroCount(const rapidjson::Value& record) {
    auto heroes = record.FindMember("superHeros");
    return heroes != record.MemberEnd() && heroes->value.IsArray()
               ? static_cast<int>(heroes->value.Size())
               : 0;
}

// "Zhao" of "SUPER_zhao_5001", then "Zhao 2", "Zhao 3" ... until no hero of
// the record has the name.
std::string freeHeroName(const rapidjson::Value& record, const std::string& title) {
    std::string base = title;
    const size_t first = base.find('_');
    const size_t last = base.rfind('_');
    // Needs two different underscores. "zhao_5001" has one, so the whole text is kept and becomes
    // "Zhao_5001".
    if (first != std::string::npos && last > first) base = base.substr(first + 1, last - first - 1);
    if (base.empty()) base = "Hero";
    base[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(base[0])));
    std::string name = base;
    for (int n = 2; player_record::findUnit(record, player_record::UnitKind::Hero, name); ++n)
        name = base + " " + std::to_string(n);
    return name;
}

// Picks evenly among the rows of one type, or gives null when there is none; takeHero then falls
// back to the first row of the table.
const tinyxml2::XMLElement* drawTemplate(const tinyxml2::XMLElement* supers, int type,
                                         HeroDraw& draw) {
    std::vector<const tinyxml2::XMLElement*> pool;
    for (const tinyxml2::XMLElement* e = supers ? supers->FirstChildElement() : nullptr;
         e != nullptr; e = e->NextSiblingElement()) {
        if (superType(*e) == type) pool.push_back(e);
    }
    // Must come before the distribution is built: size() - 1 of an empty pool would wrap round to
    // a huge upper bound.
    if (pool.empty()) return nullptr;
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    return pool[pick(draw.engine)];
}

// Copies the skills deeply into out's allocator, since they belong to the record and out to the
// reply. Anything but an array becomes an empty list, so the member is present in either case.
void addSkillList(rapidjson::Value& out, const char* name, const rapidjson::Value& skills,
                  rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value list(rapidjson::kArrayType);
    if (skills.IsArray()) {
        for (const rapidjson::Value& skill : skills.GetArray())
            list.PushBack(rapidjson::Value(skill, allocator), allocator);
    }
    out.AddMember(rapidjson::Value(name, allocator), list, allocator);
}

// Whatever can refuse the take stands before or at the payment, so nobody pays for a take that is
// then turned down. The steps after it use a fallback instead: the first row when the pool is
// empty, 0 for the "hp" of an unknown weapon. Keep new refusals above the payment.
ServerReply takeHero(GameTables& tables, HeroDraw& draw, MessageContext& context) {
    const rapidjson::Value& msg = context.message();
    auto kindMember = msg.FindMember("name");
    if (kindMember == msg.MemberEnd() || !kindMember->value.IsInt() ||
        (kindMember->value.GetInt() != 0 && kindMember->value.GetInt() != 1))
        return ServerReply::ruleRefusal("Unknown kind of take");
    const bool advanced = kindMember->value.GetInt() == 1;
    rapidjson::Document& record = context.account->record;

    const tinyxml2::XMLElement* supers = tables.heroTemplates();
    const tinyxml2::XMLElement* first = supers ? supers->FirstChildElement() : nullptr;
    if (first == nullptr) return ServerReply::ruleRefusal("There are no heroes to take");
    // The draw has not happened yet, so the need of the first row stands for whichever hero comes
    // out.
    if (player_record::resource(record, kPeopleType).value_or(0) <
        first->IntAttribute("peoples", 0))
        return ServerReply::ruleRefusal("Not enough people to take a hero");

    const tinyxml2::XMLElement* dept = tables.building("BUILDING_SUPER");
    // A player without the building is treated as having it at level 0.
    const int cap =
        tables.heroCap(player_record::buildingLevel(record, "BUILDING_SUPER").value_or(0));
    if (dept == nullptr || !player_record::isUnlocked(record, dept->IntAttribute("lock_id", 0)) ||
        heroCount(record) >= cap)
        return ServerReply::ruleRefusal("There is no room for another hero");

    const char* countKey = advanced ? "curr_super_take_level_adv" : "curr_super_take_level";
    const int taken = json_text::getInt(record, countKey);
    const tinyxml2::XMLElement* ladder = tables.takeLadder(advanced);
    const int maxLevel = ladder ? ladder->IntAttribute("max_level", 0) : 0;
    // n is the ladder row that prices this take. With "max_level" 0 the ladder has no end and the
    // last row keeps its price: with 8 rows and 12 takes done, n is min(13, 8) = 8.
    int n = taken + 1;
    if (maxLevel == 0) {
        n = std::min(n, childCount(ladder));
    } else if (n >= maxLevel) {
        return ServerReply::ruleRefusal("No takes left");
    }
    // Free and paid takes share one counter. With "max_free_count" 2 the takes made at counts 0
    // and 1 are free, and the first paid one looks up row 3, not row 1.
    const bool free = ladder != nullptr && taken < ladder->IntAttribute("max_free_count", 0);
    if (!free) {
        const tinyxml2::XMLElement* row = ladderRow(ladder, n);
        // Also catches a missing ladder, which is never free and has no rows. Beyond this block
        // ladder is therefore not null, and the advanced branch uses it unchecked.
        if (row == nullptr) return ServerReply::ruleRefusal("This take has no price");
        if (!player_record::pay(record, player_record::costList(row), 1.0f))
            return ServerReply::ruleRefusal("Not enough to take a hero");
    }

    int type = 0;
    if (advanced) {
        const int failures = json_text::getInt(record, "super_take_adv_failure_times");
        const int maxFailures = ladder->IntAttribute("max_failure_times", 0);
        // The roll is 0 to 99, so a "hit_probability" of 30 hits on 0 to 29, which is 30 in 100; 0
        // never hits and 100 always does.
        std::uniform_int_distribution<int> percent(0, 99);
        const bool hit = percent(draw.engine) < ladder->IntAttribute("hit_probability", 0);
        // Misses in a row are limited. With "max_failure_times" 3 the stored count can climb to 3,
        // and the next take is then advanced whatever the roll; 0 turns this guarantee off.
        type = hit || (maxFailures > 0 && failures >= maxFailures) ? 1 : 0;
        // Type 1 starts the count of misses afresh, and a miss adds one. The count lives in the
        // record, so it carries over between requests.
        json_text::setInt(record, "super_take_adv_failure_times", type == 1 ? 0 : failures + 1,
                          record.GetAllocator());
    }
    const tinyxml2::XMLElement* row = drawTemplate(supers, type, draw);
    if (row == nullptr) row = first;
    const std::string title = text(*row, "name");
    const std::string name = freeHeroName(record, title);
    const std::string head = text(*row, "icon");
    const tinyxml2::XMLElement* weapon = tables.weaponExact(text(*row, "weapon_name"));
    rapidjson::Value& hero = player_record::addHeroFromTemplate(
        record, *row, name, head, weapon ? weapon->IntAttribute("hp", 0) : 0);
    // Marks the module behind each of the new hero's skills as obtained. Reading "super_skills" by
    // index needs the member to exist, so addHeroFromTemplate has to write it even when there are
    // no skills.
    for (const rapidjson::Value& skill : hero["super_skills"].GetArray()) {
        if (const tinyxml2::XMLElement* skillRow =
                tables.skill(json_text::getString(skill, "name")))
            player_record::raiseModuleState(record, skillRow->IntAttribute("lock_id", 0),
                                            kObtainedState);
    }
    // Counted for free takes too, otherwise the free ones would not run out.
    json_text::setInt(record, countKey, taken + 1, record.GetAllocator());
    context.changed = true;

    rapidjson::Document result;
    result.SetObject();
    auto& allocator = result.GetAllocator();
    // The kind of take asked for, by which the game routes the reply.
    json_text::setString(result, "super_type", advanced ? "1" : "0", allocator);
    json_text::setString(result, "title", title, allocator);
    json_text::setString(result, "name", name, allocator);
    json_text::setString(result, "HeadImg", head, allocator);
    rapidjson::Value values(rapidjson::kObjectType);
    json_text::setInt(values, "maxHp", json_text::getInt(hero, "maxHp"), allocator);
    json_text::setInt(values, "hp", json_text::getInt(hero, "hp"), allocator);
    json_text::setInt(values, "att", json_text::getInt(hero, "att"), allocator);
    result.AddMember("superHero", values, allocator);
    addSkillList(result, "skList", hero["super_skills"], allocator);
    if (advanced) {
        // Read after the payment, so the reply carries the balance that is left.
        json_text::setInt(result, "diamond", player_record::resource(record, 3).value_or(0),
                          allocator);
    } else {
        json_text::setInt(result, "medal", player_record::resource(record, 14).value_or(0),
                          allocator);
    }
    return ServerReply::ruleSuccess(result);
}

// Compares names only; the level at which the hero holds the skill does not matter.
bool knowsSkill(const rapidjson::Value& hero, const std::string& skillName) {
    auto skills = hero.FindMember("super_skills");
    if (skills == hero.MemberEnd() || !skills->value.IsArray()) return false;
    for (const rapidjson::Value& skill : skills->value.GetArray()) {
        if (json_text::getString(skill, "name") == skillName) return true;
    }
    return false;
}

// Raises a hero, found by name, by one level as long as it is below its own "updateLv". A hero
// without that member has a limit of 0 and is refused from level 0 on.
ServerReply levelUpHero(GameTables& tables, MessageContext& context) {
    rapidjson::Document& record = context.account->record;
    rapidjson::Value* hero = player_record::findUnit(
        record, player_record::UnitKind::Hero, json_text::getString(context.message(), "name"));
    if (hero == nullptr) return ServerReply::ruleRefusal("You have no such hero");
    const int level = json_text::getInt(*hero, "level");
    if (level >= json_text::getInt(*hero, "updateLv"))
        return ServerReply::ruleRefusal("This hero cannot rise further yet");
    const double growth = player_record::settingReal(record, "levelUp");
    auto& allocator = record.GetAllocator();
    for (const char* stat : {"maxHp", "att"}) {
        const int value = json_text::getInt(*hero, stat);
        // The gain is rounded down and builds on the value already raised: at a growth of 0.1, 105
        // gains 10 and becomes 115, then gains 11 and becomes 126. A value of 9 would gain
        // nothing.
        json_text::setInt(*hero, stat, value + static_cast<int>(std::floor(value * growth)),
                          allocator);
    }
    json_text::setInt(*hero, "level", level + 1, allocator);
    context.changed = true;

    rapidjson::Document result;
    result.SetObject();
    auto& out = result.GetAllocator();
    rapidjson::Value values(rapidjson::kObjectType);
    // The reply's "hp" is the raised maximum, not the hero's stored "hp", which this function
    // leaves as it was.
    json_text::setInt(values, "hp", json_text::getInt(*hero, "maxHp"), out);
    json_text::setInt(values, "att", json_text::getInt(*hero, "att"), out);
    json_text::setInt(values, "level", level + 1, out);
    addSkillList(values, "super_skills",
                 player_record::unitSkills(record, *hero, player_record::UnitKind::Hero), out);
    result.AddMember("sHero", values, out);
    rapidjson::Value offers(rapidjson::kArrayType);
    const tinyxml2::XMLElement* skills = tables.skillList();
    // Takes skills in table order and stops at kOfferedSkills, so the table's order decides which
    // are seen first. Fewer, or none, are offered when not enough qualify.
    for (const tinyxml2::XMLElement* e = skills ? skills->FirstChildElement() : nullptr;
         e != nullptr && static_cast<int>(offers.Size()) < kOfferedSkills;
         e = e->NextSiblingElement()) {
        const std::string name = text(*e, "name");
        // The default of -1 leaves out a skill whose row has no "can_study"; 0 and above pass.
        if (e->IntAttribute("can_study", -1) < 0 ||
            !player_record::isUnlocked(record, e->IntAttribute("lock_id", 0)) ||
            knowsSkill(*hero, name))
            continue;
        rapidjson::Value offer(rapidjson::kObjectType);
        json_text::setString(offer, "name", name, out);
        json_text::setInt(offer, "level", 1, out);
        offers.PushBack(offer, out);
    }
    result.AddMember("skList", offers, out);
    return ServerReply::ruleSuccess(result);
}

}  // namespace

// The handlers hold shared pointers by value, so the tables and the engine live as long as the
// handlers do. The engine is made once here, not per request, so a seeded series runs on from take
// to take.
void registerHeroHandlers(GameServer& server, std::shared_ptr<GameTables> tables,
                          std::optional<std::uint32_t> drawSeed) {
    auto draw = std::make_shared<HeroDraw>(drawSeed);
    server.registerHandler(130001, [tables, draw](MessageContext& context) {
        return takeHero(*tables, *draw, context);
    });
    server.registerHandler(
        300061, [tables](MessageContext& context) { return levelUpHero(*tables, context); });
}
