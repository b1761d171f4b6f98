/*
 * Checks learning, upgrading and forgetting skills through the messages 110001, 110003 and 110002,
 * then reads resources and skill levels from the stored record. Small skill and instructor tables
 * replace the data files, so every price is a known number. Tests shape the record with edit
 * before a message, and a refused message must leave the record text as it was. The upgrade and
 * reset tests study the skill first, since both requests need a learned one.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "server/JsonText.h"
#include "server/PlayerRecord.h"
#include "tests/server/ServerFixture.h"

namespace {

// In the tests below resource type 14 is the medals, 1 the oil and 2 the ammos. A study costs the
// skill's whole shopping list, an upgrade costs the row of the level already learned, and a reset
// costs reset_consume_medal. SKILL_12 cannot be forgotten, and SKILL_DEAR asks for more oil than
// the player has.
const char kSkills[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<data version="1">
  <skills reset_consume_medal="50">
    <item name="SKILL_1" lock_id="14001" can_forget="1" can_study="1" instructor="INSTRUCTOR_A">
      <shopping><item type="14" value="" num="10"/><item type="1" value="" num="5"/></shopping>
    </item>
    <item name="SKILL_12" lock_id="14001" can_forget="0" can_study="1" instructor="INSTRUCTOR_B">
      <shopping><item type="1" value="" num="7"/></shopping>
    </item>
    <item name="SKILL_LOCKED" lock_id="99999" can_forget="1" can_study="1"/>
    <item name="SKILL_SUPPORT" lock_id="14001" can_forget="1" can_study="-1"/>
    <item name="SKILL_DEAR" lock_id="14001" can_forget="1" can_study="1">
      <shopping><item type="1" value="" num="999999"/></shopping>
    </item>
  </skills>
  <upgrade max_level="3">
    <item level="1"><item type="2" value="" num="7"/><item type="1" value="" num="100"/></item>
    <item level="2"><item type="2" value="" num="15"/></item>
    <item level="3"><item type="2" value="" num="31"/></item>
  </upgrade>
</data>)";

// A skill names its instructor, and the lock_id here is the module whose state decides the
// discount: state 2 of module 17001 halves the upgrades of SKILL_1.
const char kInstructors[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<data version="1"><instructor>
  <item name="INSTRUCTOR_A" lock_id="17001"/>
  <item name="INSTRUCTOR_B" lock_id="17002"/>
</instructor></data>)";

// name carries the kind, and super_name carries the unit's name for squads as well as heroes.
// Nothing is escaped, so the parts must not contain quotes.
std::string skillMsg(const std::string& kind, const std::string& unit, const std::string& skill) {
    return R"({"name":")" + kind + R"(","super_name":")" + unit + R"(","skillName":")" + skill +
           R"("})";
}

class SkillTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        writeDataFile("skill.xml", kSkills);
        writeDataFile("instructor.xml", kInstructors);
        _sign = signIn(kPlayer, "password1");
        edit([](rapidjson::Document& record) {
            json_text::setInt(record, "medal", 100, record.GetAllocator());
        });
    }

    // The outer code 1 only says that the message was accepted. Whether the skill request
    // succeeded is told by the code of the returned document.
    rapidjson::Document message(int type, const std::string& msg) {
        rapidjson::Document reply = send(kPlayer, _sign, type, msg);
        EXPECT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
        return parseValueText(reply);
    }

    void edit(const std::function<void(rapidjson::Document&)>& change) {
        editRecord(kPlayer, change);
    }
    std::string storedText() { return storedRecordText(kPlayer); }

    // Parse copies the strings, so the document stays valid after the temporary text is gone.
    rapidjson::Document stored() {
        rapidjson::Document copy;
        copy.Parse(storedText().c_str());
        return copy;
    }

    int held(int type) { return player_record::resource(stored(), type).value_or(-1); }

    // The learned level of a unit's skill; 0 when it has not learned it.
    int learnedLevel(player_record::UnitKind kind, const std::string& unit,
                     const std::string& skill) {
        // entry points into this local record, which has to live until the level has been read.
        rapidjson::Document record = stored();
        const rapidjson::Value* entry = player_record::findUnit(record, kind, unit);
        // -1 tells an unknown unit from a known one that lacks the skill.
        if (!entry) return -1;
        const char* list =
            kind == player_record::UnitKind::Squad ? "soldier_skills" : "super_skills";
        auto skills = entry->FindMember(list);
        if (skills == entry->MemberEnd()) return 0;
        for (const rapidjson::Value& learned : skills->value.GetArray()) {
            if (json_text::getString(learned, "name") == skill)
                return json_text::getInt(learned, "level");
        }
        return 0;
    }

    void setModuleState(int id, int state) {
        edit([&](rapidjson::Document& record) {
            player_record::raiseModuleState(record, id, state);
        });
    }

    static constexpr const char* kPlayer = "student01";
    std::string _sign;
};

using player_record::UnitKind;

TEST_F(SkillTest, StudyPaysTheShoppingListWholeAndAddsLevelOne) {
    // The instructor takes nothing off a study.
    setModuleState(17001, 2);
    rapidjson::Document result = message(110001, skillMsg("soldier", "Group 1", "SKILL_1"));
    ASSERT_EQ(json_text::getInt(result, "code"), 1) << json_text::write(result);
    EXPECT_EQ(json_text::getString(result, "soldier_type"), "soldier");
    EXPECT_EQ(json_text::getString(result, "soldier_id"), "Group 1");
    EXPECT_EQ(json_text::getString(result, "skill_name"), "SKILL_1");
    // With the halving of state 2 the study would cost 5 medals and 2 oil. It costs the full 10
    // and 5, so 100 medals become 90 and 3000 oil become 2995.
    EXPECT_EQ(held(14), 90);
    EXPECT_EQ(held(1), 2995);
    EXPECT_EQ(learnedLevel(UnitKind::Squad, "Group 1", "SKILL_1"), 1);

    // The hero knows "SKILL_12", which is not "SKILL_1".
    result = message(110001, skillMsg("super", "Zhang", "SKILL_1"));
    ASSERT_EQ(json_text::getInt(result, "code"), 1) << json_text::write(result);
    EXPECT_EQ(learnedLevel(UnitKind::Hero, "Zhang", "SKILL_1"), 1);
    EXPECT_EQ(held(14), 80);

    // The next login brings the skill.
    rapidjson::Document login = loginUser(kPlayer, "password1");
    // The closing quote matters: without it the hero's SKILL_12 would match too.
    EXPECT_NE(json_text::write(login["value"]).find("\"SKILL_1\""), std::string::npos);
}

TEST_F(SkillTest, UpgradePaysTheLadderRowAtTheInstructorsMultiplier) {
    // ammos and oil are the amounts taken. Row 1 asks for 7 and 100, which state 2 turns into 3
    // and 50; row 2 asks for 15, which becomes 7.
    const struct {
        int instructorState;
        int level;
        int ammos;
        int oil;
    } cases[] = {
        {1, 1, 7, 100},  // no instructor: the whole row
        {2, 1, 3, 50},   // the instructor halves and floors each amount
        {1, 2, 15, 0},
        {2, 2, 7, 0},
    };
    message(110001, skillMsg("soldier", "Group 1", "SKILL_1"));
    int level = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.instructorState) + " at level " + std::to_string(c.level));
        // Sets level and state for every row, so no row depends on the upgrade before it: the
        // first ends at level 2, and the second starts from 1 again.
        edit([&](rapidjson::Document& record) {
            for (rapidjson::Value& unit : record["soldiers"].GetArray()) {
                if (json_text::getString(unit, "name") != "Group 1") continue;
                for (rapidjson::Value& learned : unit["soldier_skills"].GetArray()) {
                    if (json_text::getString(learned, "name") == "SKILL_1")
                        json_text::setInt(learned, "level", c.level, record.GetAllocator());
                }
            }
            for (rapidjson::Value& entry : record["moduels"].GetArray()) {
                // The state goes 1, 2, 1, 2 over the rows, so it is written directly, down as well
                // as up. A module missing from the list is not added.
                if (json_text::getInt(entry, "id") == 17001)
                    json_text::setInt(entry, "state", c.instructorState, record.GetAllocator());
            }
        });
        const int ammos = held(2), oil = held(1);
        rapidjson::Document result = message(110003, skillMsg("soldier", "Group 1", "SKILL_1"));
        ASSERT_EQ(json_text::getInt(result, "code"), 1) << json_text::write(result);
        EXPECT_EQ(ammos - held(2), c.ammos);
        EXPECT_EQ(oil - held(1), c.oil);
        EXPECT_EQ(learnedLevel(UnitKind::Squad, "Group 1", "SKILL_1"), c.level + 1);
        level = c.level + 1;
    }
    EXPECT_EQ(level, 3);
}

TEST_F(SkillTest, WithoutATopLevelTheLearnedLevelsOwnRowPricesTheNext) {
    std::string skills = kSkills;
    // 13 is the length of the replaced text with its quotes. If the table did not contain it, find
    // would give npos and replace would throw.
    skills.replace(skills.find("max_level=\"3\""), 13, "max_level=\"0\"");
    // Written after the sign-in and without a restart, so the server has to price the next
    // messages from the new table.
    writeDataFile("skill.xml", skills);
    message(110001, skillMsg("soldier", "Group 1", "SKILL_1"));
    const int ammos = held(2);
    rapidjson::Document result = message(110003, skillMsg("soldier", "Group 1", "SKILL_1"));
    ASSERT_EQ(json_text::getInt(result, "code"), 1) << json_text::write(result);
    // The row of level 1 asks for 7 ammos; the row of level 2 would have cost 15.
    EXPECT_EQ(ammos - held(2), 7);
    EXPECT_EQ(learnedLevel(UnitKind::Squad, "Group 1", "SKILL_1"), 2);
}

TEST_F(SkillTest, ResetTakesExactlyTheMedalsAndRemovesTheSkill) {
    message(110001, skillMsg("soldier", "Group 1", "SKILL_1"));
    // Exactly the price of a reset, so having just enough must be accepted and leave 0.
    edit([](rapidjson::Document& record) {
        json_text::setInt(record, "medal", 50, record.GetAllocator());
    });
    rapidjson::Document result = message(110002, skillMsg("soldier", "Group 1", "SKILL_1"));
    ASSERT_EQ(json_text::getInt(result, "code"), 1) << json_text::write(result);
    EXPECT_EQ(held(14), 0);
    EXPECT_EQ(learnedLevel(UnitKind::Squad, "Group 1", "SKILL_1"), 0);
    // The squad's other skills stay.
    EXPECT_EQ(learnedLevel(UnitKind::Squad, "Group 1", "SKILL_02"), 1);
}

TEST_F(SkillTest, ForgedRequestsAreRefusedAndLeaveTheRecordAsItWas) {
    // Gives Group 1 the skill for the rows that need a learned one. Group 2 stays without it.
    message(110001, skillMsg("soldier", "Group 1", "SKILL_1"));
    // Units are matched by whole name within their kind, so neither Group nor a hero sent as a
    // soldier is found. The hero knows SKILL_12 and medals are left for a reset, so can_forget is
    // what refuses that row.
    const struct {
        const char* what;
        std::function<void(rapidjson::Document&)> setUp;
        int type;
        std::string msg;
    } cases[] = {
        {"unknown kind", nullptr, 110001, skillMsg("tank", "Group 1", "SKILL_12")},
        {"unknown unit", nullptr, 110001, skillMsg("soldier", "Group 9", "SKILL_12")},
        {"a prefix of a unit's name", nullptr, 110001, skillMsg("soldier", "Group", "SKILL_12")},
        {"a hero named as a squad", nullptr, 110001, skillMsg("soldier", "Zhang", "SKILL_1")},
        {"unknown skill", nullptr, 110001, skillMsg("soldier", "Group 2", "SKILL_9")},
        {"a locked skill", nullptr, 110001, skillMsg("soldier", "Group 2", "SKILL_LOCKED")},
        {"a support skill", nullptr, 110001, skillMsg("soldier", "Group 2", "SKILL_SUPPORT")},
        {"already learned", nullptr, 110001, skillMsg("soldier", "Group 1", "SKILL_1")},
        {"costs not payable", nullptr, 110001, skillMsg("soldier", "Group 2", "SKILL_DEAR")},
        {"upgrade of a skill not learned", nullptr, 110003,
         skillMsg("soldier", "Group 2", "SKILL_1")},
        {"upgrade at the top level",
         [](rapidjson::Document& record) {
             for (rapidjson::Value& unit : record["soldiers"].GetArray()) {
                 if (json_text::getString(unit, "name") != "Group 1") continue;
                 // Level 3 equals max_level. The ladder does have a row for level 3, so the limit
                 // refuses the upgrade and not a missing price.
                 for (rapidjson::Value& learned : unit["soldier_skills"].GetArray())
                     json_text::setInt(learned, "level", 3, record.GetAllocator());
             }
         },
         110003, skillMsg("soldier", "Group 1", "SKILL_1")},
        {"upgrade not payable",
         [](rapidjson::Document& record) {
             json_text::setInt(record, "curr_ammos", 6, record.GetAllocator());
         },
         110003, skillMsg("soldier", "Group 1", "SKILL_1")},
        {"reset of a skill that cannot be forgotten", nullptr, 110002,
         skillMsg("super", "Zhang", "SKILL_12")},
        {"reset without medals",
         [](rapidjson::Document& record) {
             // One medal short of the 50 that a reset costs.
             json_text::setInt(record, "medal", 49, record.GetAllocator());
         },
         110002, skillMsg("soldier", "Group 1", "SKILL_1")},
        {"reset of a skill not learned", nullptr, 110002,
         skillMsg("soldier", "Group 2", "SKILL_1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setUp) edit(c.setUp);
        // Read after the row's own edit and compared as text, so a refused request must not take
        // even one part of a price.
        const std::string before = storedText();
        rapidjson::Document result = message(c.type, c.msg);
        EXPECT_EQ(json_text::getInt(result, "code"), 0);
        EXPECT_FALSE(json_text::getString(result, "msg").empty());
        EXPECT_EQ(storedText(), before);
    }
}

}  // namespace
