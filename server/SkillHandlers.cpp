/*
 * Lets a unit learn a skill, raise its level or forget it, with the cost taken from the player's
 * record. The three handlers share one course: readTarget resolves the message into a SkillTarget,
 * the handler checks its own rules, pay takes the cost, and then the unit's skill list is changed.
 * Because pay comes after the other checks, a refusal charges nothing. The target holds pointers
 * into the record, so they are good just as long as the lists they point into stay unchanged.
 */
#include "server/SkillHandlers.h"

#include <algorithm>
#include <memory>

#include <tinyxml2.h>

#include "server/GameServer.h"
#include "server/GameTables.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"

namespace {

using player_record::UnitKind;

// Module state of an item the player has obtained (an instructor met).
constexpr int kObtainedState = 2;

// What the three messages name: the unit by kind and exact name, the skill
// row by exact name, and the unit's learned entry of that skill (null when
// it has not learned it).
struct SkillTarget {
    UnitKind kind = UnitKind::Squad;
    // The unit and the learned entry belong to the record and the row to the tables; the target
    // owns none of them.
    rapidjson::Value* unit = nullptr;
    const tinyxml2::XMLElement* row = nullptr;
    rapidjson::Value* learned = nullptr;
    std::string skillName;
};

// The target of a message, or the text of the first problem.
std::string readTarget(GameTables& tables, MessageContext& context, SkillTarget& target) {
    // An empty return value means success. A skill the unit has not learned is no problem here:
    // learned stays null and each handler decides what that means.
    const rapidjson::Value& msg = *context.msg;
    const std::string kind = json_text::getString(msg, "name");
    if (kind == "soldier") {
        target.kind = UnitKind::Squad;
    } else if (kind == "super") {
        target.kind = UnitKind::Hero;
    } else {
        return "Unknown kind of unit";
    }
    rapidjson::Document& record = context.account->record;
    target.unit =
        player_record::findUnit(record, target.kind, json_text::getString(msg, "super_name"));
    if (target.unit == nullptr) return "You have no such unit";
    target.skillName = json_text::getString(msg, "skillName");
    target.row = tables.skill(target.skillName);
    if (target.row == nullptr) return "There is no such skill";
    // Read without making the list, so a refusal leaves the record as it was.
    auto skills =
        target.unit->FindMember(target.kind == UnitKind::Squad ? "soldier_skills" : "super_skills");
    // A unit without a skill list simply knows no skills, so this counts as success.
    if (skills == target.unit->MemberEnd() || !skills->value.IsArray()) return "";
    for (rapidjson::Value& entry : skills->value.GetArray()) {
        // The loop runs to the end, so if a name stood in the list twice, the last entry would be
        // taken.
        if (json_text::getString(entry, "name") == target.skillName) target.learned = &entry;
    }
    return "";
}

void removeLearned(rapidjson::Document& record, SkillTarget& target) {
    rapidjson::Value& skills = player_record::unitSkills(record, *target.unit, target.kind);
    for (auto it = skills.Begin(); it != skills.End(); ++it) {
        // Compared by address, so exactly the entry readTarget found is removed. This needs the
        // list to be unchanged since then.
        if (&*it == target.learned) {
            skills.Erase(it);
            return;
        }
    }
}

ServerReply studySkill(GameTables& tables, MessageContext& context) {
    SkillTarget target;
    std::string problem = readTarget(tables, context, target);
    if (!problem.empty()) return ServerReply::ruleRefusal(problem);
    rapidjson::Document& record = context.account->record;
    // The study panel offers rows with "can_study" at least 0 whose lock is open.
    if (target.row->IntAttribute("can_study", 0) < 0)
        return ServerReply::ruleRefusal("This skill cannot be studied");
    // Lock and duplicate checks stand before the payment, so a skill that is closed or already
    // known costs nothing.
    if (!player_record::isUnlocked(record, target.row->IntAttribute("lock_id", 0)))
        return ServerReply::ruleRefusal("This skill is not open yet");
    if (target.learned != nullptr) return ServerReply::ruleRefusal("The unit knows this skill");
    if (!player_record::pay(
            record, player_record::costList(target.row->FirstChildElement("shopping")), 1.0f))
        return ServerReply::ruleRefusal("Not enough to study this skill");

    // The entry goes into the record, so it uses the record's allocator. unitSkills is called now,
    // after the payment, because it may create the list.
    auto& allocator = record.GetAllocator();
    rapidjson::Value learned(rapidjson::kObjectType);
    json_text::setString(learned, "name", target.skillName, allocator);
    json_text::setInt(learned, "level", 1, allocator);
    player_record::unitSkills(record, *target.unit, target.kind).PushBack(learned, allocator);
    context.changed = true;

    rapidjson::Document result;
    result.SetObject();
    // Repeats the kind as the message gave it, "soldier" or "super".
    json_text::setString(result, "soldier_type", json_text::getString(*context.msg, "name"),
                         result.GetAllocator());
    json_text::setString(result, "soldier_id", json_text::getString(*target.unit, "name"),
                         result.GetAllocator());
    json_text::setString(result, "skill_name", target.skillName, result.GetAllocator());
    return ServerReply::ruleSuccess(result);
}

ServerReply upgradeSkill(GameTables& tables, MessageContext& context) {
    SkillTarget target;
    std::string problem = readTarget(tables, context, target);
    if (!problem.empty()) return ServerReply::ruleRefusal(problem);
    if (target.learned == nullptr)
        return ServerReply::ruleRefusal("The unit has not learned this skill");
    rapidjson::Document& record = context.account->record;
    const tinyxml2::XMLElement* ladder = tables.skillUpgrades();
    // 0 stands for no top level, which is also the case when the ladder or its "max_level" is
    // missing.
    const int maxLevel = ladder ? ladder->IntAttribute("max_level", 0) : 0;
    const int level = json_text::getInt(*target.learned, "level");
    // With a top level of 10, level 9 may still rise and level 10 is refused.
    if (maxLevel != 0 && level >= maxLevel)
        return ServerReply::ruleRefusal("This skill is at its top level");
    // Without a top level the learned level's own row prices the next one.
    const tinyxml2::XMLElement* price =
        tables.skillUpgrade(maxLevel == 0 ? level : std::min(level, maxLevel));
    // Where no top level is set, a missing price row is what ends the climb.
    if (price == nullptr)
        return ServerReply::ruleRefusal("This skill has no price for its next level");

    // A skill without an instructor, or with one the tables lack, is upgraded at the full price.
    const char* teacherName = target.row->Attribute("instructor");
    const tinyxml2::XMLElement* teacher = tables.instructor(teacherName ? teacherName : "");
    const bool taught =
        teacher != nullptr &&
        player_record::moduleState(record, teacher->IntAttribute("lock_id", 0)) == kObtainedState;
    // An instructor the player has obtained halves the cost: a price of 100 is charged with factor
    // 0.5, as 50.
    if (!player_record::pay(record, player_record::costList(price), taught ? 0.5f : 1.0f))
        return ServerReply::ruleRefusal("Not enough to upgrade this skill");
    // Raised by one per message, from the level that was priced above.
    json_text::setInt(*target.learned, "level", level + 1, record.GetAllocator());
    context.changed = true;
    rapidjson::Document result;
    return ServerReply::ruleSuccess(result);
}

ServerReply resetSkill(GameTables& tables, MessageContext& context) {
    SkillTarget target;
    std::string problem = readTarget(tables, context, target);
    if (!problem.empty()) return ServerReply::ruleRefusal(problem);
    if (target.learned == nullptr)
        return ServerReply::ruleRefusal("The unit has not learned this skill");
    // A row without "can_forget" counts as 0, so a skill has to be marked before it can be
    // forgotten.
    if (target.row->IntAttribute("can_forget", 0) == 0)
        return ServerReply::ruleRefusal("This skill cannot be forgotten");
    rapidjson::Document& record = context.account->record;
    const tinyxml2::XMLElement* list = tables.skillList();
    // Without the list or its attribute the cost is 0 medals.
    const int medals = list ? list->IntAttribute("reset_consume_medal", 0) : 0;
    if (!player_record::pay(record, {{14, "", medals}}, 1.0f))
        return ServerReply::ruleRefusal("Not enough medals");
    // The whole entry goes, level included, and nothing paid earlier is returned. Studying the
    // skill again starts at level 1.
    removeLearned(record, target);
    context.changed = true;
    rapidjson::Document result;
    return ServerReply::ruleSuccess(result);
}

}  // namespace

void registerSkillHandlers(GameServer& server, const std::string& dataDir) {
    // The three lambdas share this one set of tables, which lives until the last of them is gone.
    auto tables = std::make_shared<GameTables>(dataDir);
    server.registerHandler(
        110001, [tables](MessageContext& context) { return studySkill(*tables, context); });
    server.registerHandler(
        110002, [tables](MessageContext& context) { return resetSkill(*tables, context); });
    server.registerHandler(
        110003, [tables](MessageContext& context) { return upgradeSkill(*tables, context); });
}
