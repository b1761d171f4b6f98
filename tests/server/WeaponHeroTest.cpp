/*
 * Checks the requests that trade weapons (120002 buys, 120003 sells), equip units (120001), draw
 * heroes (130001) and level them (300061). Each test sends a message, then compares both the inner
 * answer and the stored record, so a reply that promises something the server did not save is
 * caught. The helpers held(), stock(), unitInt() and unitText() load the record again on each
 * call, while edit() and setInt() change it beforehand to set a case up. The table of forged
 * requests asks for the opposite: a refusal with a text and a record that stays the same to the
 * letter.
 */
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "server/JsonText.h"
#include "server/PlayerRecord.h"
#include "tests/server/ServerFixture.h"

namespace {

// The stand-in server on the shipped tables with one player of the default
// record: hero Zhang (Thompson), squads Group 1 and 2 (Garand, 5 men) and
// Group 3 (Bazooka, 3 men), stock Thompson 2, Garand 10, Bazooka 3.
class WeaponHeroTest : public ServerFixture {
protected:
    void SetUp() override {
        // Set ahead of the base SetUp() so that it is in place when the server gets its options.
        // The fixed seed makes the hero draws repeat from run to run.
        _configure = [](GameServerOptions& options) { options.heroDrawSeed = 7; };
        ServerFixture::SetUp();
        for (const char* name : {"weapon.xml", "super.xml", "skill.xml", "userLevelConfig.xml",
                                 "buildingUpgrade.xml"}) {
            std::ifstream in(std::string(RK_RES_DIR) + "/xml/" + name);
            std::stringstream text;
            text << in.rdbuf();
            writeDataFile(name, text.str());
        }
        _sign = signIn(kPlayer, "password1");
    }

    rapidjson::Document message(int type, const std::string& msg) {
        rapidjson::Document reply = send(kPlayer, _sign, type, msg);
        EXPECT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
        return parseValueText(reply);
    }

public:
    // Public because the table of forged requests calls edit() and setInt() through a
    // WeaponHeroTest reference. A test body is a member of a derived class, and C++ does not let
    // it reach protected members through a reference to the base.
    void edit(const std::function<void(rapidjson::Document&)>& change) {
        editRecord(kPlayer, change);
    }
    rapidjson::Document stored() { return storedRecord(kPlayer); }
    // A resource missing from the record gives -1, so it can't pass for a balance of 0.
    int held(int type) { return player_record::resource(stored(), type).value_or(-1); }
    int stock(const std::string& name) { return player_record::weaponCount(stored(), name); }
    int unitInt(player_record::UnitKind kind, const std::string& unit, const char* key) {
        // The record needs a local of its own: findUnit() returns a pointer into it, and stored()
        // hands out a fresh document that would otherwise be gone before the entry is read.
        rapidjson::Document record = stored();
        const rapidjson::Value* entry = player_record::findUnit(record, kind, unit);
        return entry ? json_text::getInt(*entry, key) : -1;
    }
    std::string unitText(player_record::UnitKind kind, const std::string& unit, const char* key) {
        // Kept in a local for the same reason as in unitInt(). An unknown unit reads as an empty
        // text.
        rapidjson::Document record = stored();
        const rapidjson::Value* entry = player_record::findUnit(record, kind, unit);
        return entry ? json_text::getString(*entry, key) : "";
    }
    // Reaches members at the top level of the record; values inside a hero or squad are changed
    // through edit() and findUnit().
    void setInt(const char* key, int value) {
        edit([&](rapidjson::Document& record) {
            json_text::setInt(record, key, value, record.GetAllocator());
        });
    }

protected:
    static constexpr const char* kPlayer = "quartermaster";
    std::string _sign;
};

using player_record::UnitKind;

// The "lock_id" of a skill of the sample table.
int skillLock(const std::string& skill) {
    // Reads the lock id straight from the shipped table, so the expected value does not come from
    // the server under test. The table must load and have a "skills" element; an unknown skill
    // gives -1.
    tinyxml2::XMLDocument doc;
    doc.LoadFile((std::string(RK_RES_DIR) + "/xml/skill.xml").c_str());
    for (const tinyxml2::XMLElement* e =
             doc.RootElement()->FirstChildElement("skills")->FirstChildElement();
         e != nullptr; e = e->NextSiblingElement()) {
        if (skill == e->Attribute("name")) return e->IntAttribute("lock_id");
    }
    return -1;
}

// For example, trade("WEAPON_thompson", 3) gives
// {"weapon_name":"WEAPON_thompson","count":3,"type":0}. The count goes in as a number; the case
// with a text count writes its message by hand.
std::string trade(const std::string& name, int count, int type = 0) {
    return R"({"weapon_name":")" + name + R"(","count":)" + std::to_string(count) + R"(,"type":)" +
           std::to_string(type) + "}";
}

// The kind is "super" for a hero and "soldier" for a squad. The names are not escaped for JSON, so
// they must hold no quote or backslash.
std::string equip(const std::string& kind, const std::string& unit, const std::string& weapon) {
    return R"({"soldier_type":")" + kind + R"(","soldier_name":")" + unit + R"(","weapon_name":")" +
           weapon + R"("})";
}

TEST_F(WeaponHeroTest, BuyingPaysTheCountAndSellingRefundsSixtyPercentOfIt) {
    rapidjson::Document result = message(120002, trade("WEAPON_thompson", 3));
    EXPECT_EQ(json_text::getString(result, "weapon_name"), "WEAPON_thompson");
    EXPECT_EQ(json_text::getInt(result, "count"), 3);
    // 50 ammunition and 5 oil apiece.
    EXPECT_EQ(held(2), 2850);
    // Both balances start at 3000: three Thompsons cost 3 x 50 = 150 ammunition, leaving 2850, and
    // 3 x 5 = 15 oil, leaving 2985.
    EXPECT_EQ(held(1), 2985);
    EXPECT_EQ(stock("WEAPON_thompson"), 5);

    result = message(120003, trade("WEAPON_thompson", 2));
    EXPECT_EQ(json_text::getInt(result, "count"), 2);
    // Two Thompsons cost 100 ammunition and 10 oil, and sixty percent of that comes back: 2850 +
    // 60 = 2910 and 2985 + 6 = 2991.
    EXPECT_EQ(held(2), 2910);
    EXPECT_EQ(held(1), 2991);
    EXPECT_EQ(stock("WEAPON_thompson"), 3);

    // A weapon the player has none of yet gets its entry.
    message(120002, trade("WEAPON_springfield", 1));
    EXPECT_EQ(stock("WEAPON_springfield"), 1);
}

TEST_F(WeaponHeroTest, EquippingMovesTheWeaponsAsTheGameDoes) {
    rapidjson::Document result = message(120001, equip("super", "Zhang", "WEAPON_garand"));
    EXPECT_EQ(json_text::getString(result, "soldier_type"), "super");
    EXPECT_EQ(json_text::getString(result, "soldier_name"), "Zhang");
    EXPECT_EQ(json_text::getString(result, "weapon_name"), "WEAPON_garand");
    // The hero returns one Thompson and its HP trades the Thompson's 20 for
    // the Garand's 10.
    EXPECT_EQ(unitInt(UnitKind::Hero, "Zhang", "hp"), 310);
    EXPECT_EQ(unitText(UnitKind::Hero, "Zhang", "weapon_name"), "WEAPON_garand");
    // One hero takes one weapon, so the Thompsons go from 2 to 3 and the Garands from 10 to 9.
    EXPECT_EQ(stock("WEAPON_thompson"), 3);
    EXPECT_EQ(stock("WEAPON_garand"), 9);

    // A rocket squad of 3 takes three Garands and returns two of its three
    // bazookas; its type follows the rifle.
    message(120001, equip("soldier", "Group 3", "WEAPON_garand"));
    // Goes on from the 9 Garands the hero left: 9 - 3 = 6. The bazookas rise from 3 to 5, not 6,
    // as one of the squad's three does not come back.
    EXPECT_EQ(stock("WEAPON_garand"), 6);
    EXPECT_EQ(stock("WEAPON_bazooka"), 5);
    EXPECT_EQ(unitInt(UnitKind::Squad, "Group 3", "type"), 11);
}

TEST_F(WeaponHeroTest, ANameWithFormCharactersReachesTheServerAsOneField) {
    // The hero is renamed in storage first, so the request finds its unit only if the whole name
    // arrives. In a form body "&" ends a field and "=" ends its key, so an unescaped name would be
    // cut off at "Zh".
    edit([](rapidjson::Document& record) {
        rapidjson::Value* hero = player_record::findUnit(record, UnitKind::Hero, "Zhang");
        json_text::setString(*hero, "name", "Zh&ng=1", record.GetAllocator());
    });
    message(120001, equip("super", "Zh&ng=1", "WEAPON_garand"));
    EXPECT_EQ(unitText(UnitKind::Hero, "Zh&ng=1", "weapon_name"), "WEAPON_garand");
}

// One request the server must refuse. The label names the case in a failure, type and msg are sent
// as they stand, and the callback, where there is one, changes the stored record first.
struct Forged {
    const char* what;
    int type;
    std::string msg;
    std::function<void(WeaponHeroTest&)> before;
};

TEST_F(WeaponHeroTest, ForgedRequestsAreRefusedAndChangeNothing) {
    // The default record decides several rows: with 2 Thompsons in stock, selling 3 is one too
    // many, and 9999 of them at 50 ammunition apiece would cost 499950 against the 3000 at hand.
    const std::vector<Forged> cases = {
        {"buy an unknown weapon", 120002, trade("WEAPON_thomp", 1), nullptr},
        {"buy a tank kind", 120002, trade("WEAPON_thompson", 1, 1), nullptr},
        {"buy none", 120002, trade("WEAPON_thompson", 0), nullptr},
        {"buy too many", 120002, trade("WEAPON_thompson", 10000), nullptr},
        {"buy a count as text", 120002, R"({"weapon_name":"WEAPON_thompson","count":"3","type":0})",
         nullptr},
        {"buy beyond the means", 120002, trade("WEAPON_thompson", 9999), nullptr},
        {"sell an unknown weapon", 120003, trade("WEAPON_colt", 1), nullptr},
        {"sell none", 120003, trade("WEAPON_thompson", 0), nullptr},
        {"sell more than held", 120003, trade("WEAPON_thompson", 3), nullptr},
        {"sell a weapon not held", 120003, trade("WEAPON_springfield", 1), nullptr},
        {"equip a tank", 120001, equip("tank", "Zhang", "WEAPON_garand"), nullptr},
        {"equip an unknown unit", 120001, equip("super", "Zhan", "WEAPON_garand"), nullptr},
        {"equip an unknown weapon", 120001, equip("super", "Zhang", "WEAPON_gar"), nullptr},
        {"equip the weapon held", 120001, equip("super", "Zhang", "WEAPON_thompson"), nullptr},
        {"equip with too few in stock", 120001, equip("soldier", "Group 1", "WEAPON_thompson"),
         nullptr},
        {"equip a heavy weapon on riflemen", 120001, equip("soldier", "Group 1", "WEAPON_browning"),
         [](WeaponHeroTest& t) {
             // Nine Brownings are more than enough for the five men of Group 1, so a short stock
             // can't be what gets this request refused.
             t.edit([](rapidjson::Document& record) {
                 player_record::addWeaponStock(record, "WEAPON_browning", 9);
             });
         }},
        {"take an unknown kind", 130001, R"({"name":2})", nullptr},
        {"take a kind as text", 130001, R"({"name":"0"})", nullptr},
        {"take without people", 130001, R"({"name":0})",
         [](WeaponHeroTest& t) { t.setInt("curr_peoples", 0); }},
        {"take past the top take", 130001, R"({"name":0})",
         [](WeaponHeroTest& t) { t.setInt("curr_super_take_level", 2); }},
        {"take without the price", 130001, R"({"name":0})",
         [](WeaponHeroTest& t) {
             t.setInt("curr_super_take_level", 1);
             t.setInt("curr_oil", 199);
         }},
        {"take with no room", 130001, R"({"name":1})",
         [](WeaponHeroTest& t) {
             t.edit([](rapidjson::Document& record) {
                 // A deep copy made with the record's own allocator, because PushBack() moves the
                 // value into the array and it has to live as long as the record. The new name
                 // keeps the two heroes apart.
                 rapidjson::Value copy(record["superHeros"][0], record.GetAllocator());
                 json_text::setString(copy, "name", "Twin", record.GetAllocator());
                 record["superHeros"].PushBack(copy, record.GetAllocator());
             });
         }},
        {"level an unknown hero", 300061, R"({"name":"Zhan"})", nullptr},
        {"level a hero at its top", 300061, R"({"name":"Zhang"})", nullptr},
    };
    for (const Forged& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs before the snapshot below, so the callback's own change does not count as one made
        // by the request. A row with nullptr holds an empty function, which must not be called.
        if (c.before) c.before(*this);
        const std::string before = storedRecordText(kPlayer);
        rapidjson::Document reply = send(kPlayer, _sign, c.type, c.msg);
        ASSERT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
        rapidjson::Document value = parseValueText(reply);
        // The default of -1 makes an answer without a code fail here, where a default of 0 would
        // pass for a refusal.
        EXPECT_EQ(json_text::getInt(value, "code", -1), 0) << json_text::write(value);
        EXPECT_FALSE(json_text::getString(value, "msg").empty());
        EXPECT_EQ(storedRecordText(kPlayer), before);
    }
}

TEST_F(WeaponHeroTest, AFreeExcellentTakeAddsAHeroOfANormalTemplate) {
    rapidjson::Document result = message(130001, R"({"name":0})");
    EXPECT_EQ(json_text::getString(result, "super_type"), "0");
    const std::string title = json_text::getString(result, "title");
    const std::string name = json_text::getString(result, "name");
    EXPECT_TRUE(title == "SUPER_zhang_1001" || title == "SUPER_li_1002" ||
                title == "SUPER_wang_1003")
        << title;
    EXPECT_EQ(json_text::getString(result, "HeadImg"), "image/super/" + title + ".png");
    EXPECT_EQ(json_text::getInt(result, "medal", -1), 0);
    // Points into result, which therefore has to stay unchanged while the values are compared.
    const rapidjson::Value& values = result["superHero"];
    // Full HP: the template's and its weapon's.
    EXPECT_GT(json_text::getInt(values, "hp"), json_text::getInt(values, "maxHp"));
    EXPECT_EQ(unitInt(UnitKind::Hero, name, "hp"), json_text::getInt(values, "hp"));
    // The record already has a hero named Zhang, and units are looked up by name, so the new one
    // must be called something else even when the draw gives the Zhang template.
    EXPECT_NE(name, "Zhang");
    EXPECT_EQ(held(13), 99);
    // The oil still stands at its starting 3000: the first take is free. The take level below goes
    // up all the same, so the next one is no longer the first.
    EXPECT_EQ(held(1), 3000);
    rapidjson::Document record = stored();
    EXPECT_EQ(json_text::getInt(record, "curr_super_take_level"), 1);
    // Each skill the hero arrives with must be marked in the stored record as well, under the lock
    // id the shipped table gives for it.
    for (const rapidjson::Value& skill : result["skList"].GetArray()) {
        const std::string skillName = json_text::getString(skill, "name");
        SCOPED_TRACE(skillName);
        EXPECT_EQ(player_record::moduleState(record, skillLock(skillName)), 2);
    }
}

TEST_F(WeaponHeroTest, AnAdvancedTakeHitsForSureAfterTheFailuresAllowed) {
    // Five failed takes on record make this one hit for certain, so the outcome does not hang on
    // the seed.
    setInt("super_take_adv_failure_times", 5);
    rapidjson::Document result = message(130001, R"({"name":1})");
    EXPECT_EQ(json_text::getString(result, "super_type"), "1");
    const std::string title = json_text::getString(result, "title");
    EXPECT_TRUE(title == "SUPER_zhao_5001" || title == "SUPER_chen_5002") << title;
    // The reply carries the diamonds left after the take, not its price, which is why storage
    // shows the same number.
    EXPECT_EQ(json_text::getInt(result, "diamond"), 450);
    EXPECT_EQ(held(3), 450);
    rapidjson::Document record = stored();
    // A hit sets the failure count back to 0. The advanced takes also count their level in a
    // member of their own, apart from the one the free take raises.
    EXPECT_EQ(json_text::getInt(record, "super_take_adv_failure_times"), 0);
    EXPECT_EQ(json_text::getInt(record, "curr_super_take_level_adv"), 1);
}

TEST_F(WeaponHeroTest, LevellingGrowsTheHeroByTheSettingAndOffersSkillsToStudy) {
    edit([](rapidjson::Document& record) {
        // The default hero is at its top level, as the refused row for Zhang in the forged
        // requests shows, so the limit is raised to let one level through.
        json_text::setInt(*player_record::findUnit(record, UnitKind::Hero, "Zhang"), "updateLv", 3,
                          record.GetAllocator());
        player_record::raiseModuleState(record, 14005, 1);
    });
    rapidjson::Document result = message(300061, R"({"name":"Zhang"})");
    const rapidjson::Value& hero = result["sHero"];
    EXPECT_EQ(json_text::getInt(hero, "level"), 2);
    EXPECT_EQ(json_text::getInt(hero, "hp"), 330);
    EXPECT_EQ(json_text::getInt(hero, "att"), 22);
    EXPECT_EQ(hero["super_skills"].Size(), 2u);
    EXPECT_EQ(unitInt(UnitKind::Hero, "Zhang", "maxHp"), 330);
    // Levelling lifts the maximum to 330 but does not heal: 320 is the HP the hero had before, the
    // same figure from which the equipping test gets 310 by trading 20 for 10.
    EXPECT_EQ(unitInt(UnitKind::Hero, "Zhang", "hp"), 320);
    const rapidjson::Value& offers = result["skList"];
    // Up to three offers; the test sets an upper bound and names that must not appear, not a fixed
    // list, because the choice is drawn.
    EXPECT_LE(offers.Size(), 3u);
    for (const rapidjson::Value& offer : offers.GetArray()) {
        const std::string skill = json_text::getString(offer, "name");
        EXPECT_NE(skill, "SKILL_05");
        EXPECT_NE(skill, "SKILL_12");
    }
}

}  // namespace
