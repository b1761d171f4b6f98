/*
 * Feeds server replies in JSON to the converter and checks the player file in XML that comes out.
 * Most tests go through convert(), which parses the reply, saves it to the temporary writable
 * directory and loads the saved file again, so the checks see what is on disk and not the
 * converter's own document. Tests of attributes, of replies without a usable value and of saving
 * call the converter directly, because there the intermediate state or a failed save matters.
 * Replies that name tanks need writeTables() first, since tanks are looked up by name.
 */
#include "Classes/data/RkDownloadUserData.h"

#include "engine/Log.h"
#include "tests/data/RkUserTestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <set>
#include <vector>

namespace {

using tinyxml2::XMLElement;

// Holds the reloaded document together with a pointer into it; user is valid only as long as doc
// lives and is not loaded again.
struct Converted {
    tinyxml2::XMLDocument doc;
    XMLElement* user = nullptr;
};

// Converts the reply text, saves it, and reads the file back as the store would.
void convert(const RkUserTestEnv& env, const std::string& reply, Converted& out) {
    // The result goes out through a reference because the ASSERT macros need a function returning
    // void, and an XMLDocument cannot be copied. A failed step leaves user null.
    rapidjson::Document d = RkUserTestEnv::json(reply);
    RkDownloadUserData download;
    download.parse(d);
    ASSERT_TRUE(download.save());
    ASSERT_EQ(out.doc.LoadFile(env.userFile().c_str()), tinyxml2::XML_SUCCESS);
    XMLElement* root = out.doc.FirstChildElement("config");
    ASSERT_NE(root, nullptr);
    out.user = root->FirstChildElement("user");
    ASSERT_NE(out.user, nullptr);
}

// A null element counts as 0, so a count of 0 does not tell a missing list from an empty one.
// Tests that care about the difference compare childTags of the parent.
int childCount(const XMLElement* e) {
    int n = 0;
    for (const XMLElement* c = e ? e->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
        ++n;
    return n;
}

// Keeps document order, so comparing the result with a vector also checks the order of the
// elements. Unlike childCount it needs a non-null element.
std::vector<std::string> childTags(const XMLElement* e) {
    std::vector<std::string> tags;
    for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        tags.push_back(c->Name());
    return tags;
}

// Gives null both for a missing element and for a missing attribute. EXPECT_STREQ then reports a
// mismatch where a direct call on the null element would crash.
const char* att(const XMLElement* e, const char* name) {
    return e ? e->Attribute(name) : nullptr;
}

}  // namespace

TEST(RkDownloadUserDataTest, AttributeConversionRule) {
    // Integers, doubles and strings are written as text, and a JSON null gives an attribute that
    // is present but empty. Booleans, objects and arrays give no attribute at all. 2147483648 is
    // one more than the largest 32-bit int and is left out too, not wrapped to a negative number.
    rapidjson::Document d = RkUserTestEnv::json(
        R"({"int": 42, "neg": -7, "str": "5", "dbl": 1.5, "nul": null, "yes": true,
            "big": 2147483648, "obj": {"a": 1}, "arr": [1]})");
    const struct {
        const char* key;
        const char* expected;  // null: no attribute
    } cases[] = {{"absent", nullptr}, {"int", "42"},   {"neg", "-7"},    {"str", "5"},
                 {"dbl", "1.5"},      {"nul", ""},     {"yes", nullptr}, {"big", nullptr},
                 {"obj", nullptr},    {"arr", nullptr}};
    tinyxml2::XMLDocument doc;
    for (const auto& c : cases) {
        // The element is never linked into the tree, so each case starts without attributes and
        // frees its own node.
        XMLElement* e = doc.NewElement("e");
        RkDownloadUserData::addAttribute(e, d, c.key, "a");
        if (c.expected) {
            ASSERT_NE(att(e, "a"), nullptr) << c.key;
            EXPECT_STREQ(att(e, "a"), c.expected) << c.key;
        } else {
            EXPECT_EQ(att(e, "a"), nullptr) << c.key;
        }
        doc.DeleteNode(e);
    }
    // A JSON value that is not an object writes nothing and does not assert.
    rapidjson::Value nothing;
    XMLElement* e = doc.NewElement("e");
    RkDownloadUserData::addAttribute(e, nothing, "int", "a");
    EXPECT_EQ(att(e, "a"), nullptr);
    doc.DeleteNode(e);
}

TEST(RkDownloadUserDataTest, WeaponsSplitIntoStockAndTanks) {
    RkUserTestEnv env;
    env.writeTables();
    Converted c;
    convert(env,
            R"({"value": {"weapons": [{"name": "TANK_T1", "type": 401, "count": 3},
                                      {"name": "WEAPON_M1", "count": 5},
                                      {"name": "WEAPON_M10", "type": 0, "count": 2}]}})",
            c);
    // The entry with type 401 becomes tanks, while a missing type and type 0 both mean stock. A
    // stock entry stays one element with its count, but a tank entry with count 3 becomes three
    // elements, one per tank.
    XMLElement* weapons = c.user->FirstChildElement("weapons");
    XMLElement* tanks = c.user->FirstChildElement("tanks");
    ASSERT_EQ(childCount(weapons), 2);
    EXPECT_STREQ(att(weapons->FirstChildElement("weapon"), "name"), "WEAPON_M1");
    EXPECT_STREQ(att(weapons->FirstChildElement("weapon"), "count"), "5");
    ASSERT_EQ(childCount(tanks), 3);
    // The set drops duplicates, so three distinct ids are needed for it to reach size 3.
    std::set<int> ids;
    for (XMLElement* t = tanks->FirstChildElement("item"); t; t = t->NextSiblingElement()) {
        ids.insert(t->IntAttribute("id"));
        EXPECT_STREQ(att(t, "name"), "TANK_T1");
        // The reply gives only name, type and count; the conversion has to supply hp, speed and
        // the other values.
        EXPECT_EQ(t->IntAttribute("hp"), 900);
        EXPECT_FLOAT_EQ(t->FloatAttribute("speed"), 1.25f);
        EXPECT_EQ(t->IntAttribute("peoples"), 4);
        EXPECT_EQ(t->IntAttribute("time"), 120);
        EXPECT_EQ(t->IntAttribute("lock_id"), 1003);
    }
    EXPECT_EQ(ids.size(), 3u) << "each tank gets its own id";
}

// Many capped entries still make no more tanks than the whole reply may.
TEST(RkDownloadUserDataTest, TanksAreBoundedAcrossTheWholeReply) {
    RkUserTestEnv env;
    env.writeTables();
    std::string entries;
    // Each entry is first capped at 200. Five of them reach the total of 1000, so the sixth has
    // 200 cut to 0, which is the message checked below, and the last two add nothing.
    for (int i = 0; i < 8; ++i) {
        if (i) entries += ",";
        entries += R"({"name": "TANK_T1", "type": 401, "count": 2147483647})";
    }
    // Placed after the tanks on purpose: reaching the total must not end the reading of the list.
    entries += R"(, {"name": "WEAPON_M1", "count": 5})";
    Converted c;
    convert(env, R"({"value": {"weapons": [)" + entries + "]}}", c);
    EXPECT_EQ(childCount(c.user->FirstChildElement("tanks")), RkDownloadUserData::kMaxTanksInTotal);
    EXPECT_EQ(childCount(c.user->FirstChildElement("weapons")), 1) << "the stock is still read";
    EXPECT_TRUE(engine::LogCapture::contains(
        "tank count 200 of \"TANK_T1\" cut to 0; at most 1000 tanks in all"))
        << engine::LogCapture::text();
}

TEST(RkDownloadUserDataTest, TankCountsAreBoundedAndUnknownTanksSkipped) {
    // A huge count is capped, while a negative count and a count given as a string both make no
    // tanks. A null log means that no message is checked for that case. Type 301 is looked up as a
    // tank as well, and fails because GUN_G1 has no tank row.
    const struct {
        const char* entry;
        int tanks;
        const char* log;
    } cases[] = {
        {R"({"name": "TANK_T2", "type": 402, "count": 2147483647})",
         RkDownloadUserData::kMaxTanksPerEntry, "capped"},
        {R"({"name": "TANK_T2", "type": 402, "count": -4})", 0, nullptr},
        {R"({"name": "TANK_T2", "type": 402, "count": "3"})", 0, nullptr},
        {R"({"name": "TANK_NONE", "type": 401, "count": 2})", 0, "no tank row for \"TANK_NONE\""},
        {R"({"name": "GUN_G1", "type": 301, "count": 1})", 0, "no tank row for \"GUN_G1\""},
    };
    for (const auto& k : cases) {
        RkUserTestEnv env;
        env.writeTables();
        Converted c;
        convert(env, std::string(R"({"value": {"weapons": [)") + k.entry + "]}}", c);
        EXPECT_EQ(childCount(c.user->FirstChildElement("tanks")), k.tanks) << k.entry;
        // An entry that yields no tanks is dropped and does not fall back into the stock.
        EXPECT_EQ(childCount(c.user->FirstChildElement("weapons")), 0) << k.entry;
        if (k.log) {
            EXPECT_TRUE(engine::LogCapture::contains(k.log)) << engine::LogCapture::text();
        }
    }
}

TEST(RkDownloadUserDataTest, RenamedMembers) {
    RkUserTestEnv env;
    Converted c;
    convert(env,
            R"({"value": {"name": "Nick", "signDate": "2026-12-25",
                "inductions": [{"lock_id": 12, "state": 1}],
                "superHeros": [{"id": 3, "hp": 80, "maxHp": 120, "updateLv": 4, "headImg": "h1",
                                "super_skills": [{"name": "S1", "level": 2}], "smdList": [{"mapId": 9}]}]}})",
            c);
    // The old member name must be gone as well, otherwise the value would stand in the file twice
    // under different names.
    EXPECT_STREQ(att(c.user, "nickname"), "Nick");
    EXPECT_EQ(att(c.user, "name"), nullptr);
    EXPECT_STREQ(att(c.user, "sign_in_date"), "2026-12-25");
    XMLElement* step = c.user->FirstChildElement("induction")->FirstChildElement("item");
    EXPECT_STREQ(att(step, "id"), "12");
    EXPECT_EQ(att(step, "lock_id"), nullptr);
    XMLElement* hero = c.user->FirstChildElement("super")->FirstChildElement("item");
    // The meaning of hp shifts between the two formats: in the reply it is the current value, in
    // the file it is the maximum. Here hp 80 becomes curr_hp and maxHp 120 becomes hp, so copying
    // hp straight across would lower the hero's maximum to 80.
    EXPECT_STREQ(att(hero, "curr_hp"), "80");
    EXPECT_STREQ(att(hero, "hp"), "120");
    // updateLv is written under two names, toLevel and its own, and both must carry the same
    // value.
    EXPECT_STREQ(att(hero, "toLevel"), "4");
    EXPECT_STREQ(att(hero, "updateLv"), "4");
    EXPECT_STREQ(att(hero, "head_img"), "h1");
    EXPECT_STREQ(att(hero->FirstChildElement("skills")->FirstChildElement("item"), "name"), "S1");
    EXPECT_STREQ(att(hero->FirstChildElement("smdList")->FirstChildElement("item"), "mapId"), "9");
}

TEST(RkDownloadUserDataTest, EveryListElementIsWrittenEvenWhenAbsent) {
    RkUserTestEnv env;
    Converted c;
    convert(env, R"({"value": {"id": "u1"}})", c);
    // The order counts here, because the vectors are compared element by element. A list added to
    // the converter has to be added at the same place in this table.
    const std::vector<std::string> expected = {"induction",
                                               "moduel",
                                               "building",
                                               "super",
                                               "soldier",
                                               "soldier_fighting",
                                               "pvp",
                                               "weapons",
                                               "tanks",
                                               "battles",
                                               "first_pay_gift",
                                               "activity_gift",
                                               "vip_gift",
                                               "mission_gift",
                                               "everyday_gift",
                                               "growth_gift",
                                               "sign_in",
                                               "achievement",
                                               "skill_free_count",
                                               "battle_instance_count",
                                               "gunnerys"};
    EXPECT_EQ(childTags(c.user), expected);
    for (const std::string& tag : expected) {
        XMLElement* e = c.user->FirstChildElement(tag.c_str());
        // These two are not plain lists: they have a fixed set of sub-elements that is written
        // even when the reply has no data for them. The other elements must be empty.
        if (tag == "soldier_fighting") {
            EXPECT_EQ(childTags(e),
                      (std::vector<std::string>{"super", "soldier", "gunnerys", "tanks"}));
        } else if (tag == "pvp") {
            EXPECT_EQ(childTags(e),
                      (std::vector<std::string>{"super", "soldier", "tank", "other"}));
        } else {
            EXPECT_EQ(childCount(e), 0) << tag;
        }
    }
    // This config element is a sibling of user inside the root of the same name. The check passes
    // whether it is empty or absent.
    EXPECT_EQ(childCount(c.doc.FirstChildElement("config")->FirstChildElement("config")), 0);
}

TEST(RkDownloadUserDataTest, AchievementGroupsAlwaysWrittenOnceAchievementIsPresent) {
    RkUserTestEnv env;
    Converted c;
    convert(env,
            R"({"value": {"achievement": {"achievementGroupHero": {"achievementItems": [
                {"activity_id": 7, "state": 0, "name": "A", "level": 2,
                 "awards": [{"type": 1, "value": "", "min_num": 5, "max_num": 9}],
                 "requests": [{"type": 11, "value": "BUILDING_SOLDIER", "num": 3}]}]}}}})",
            c);
    // One group in the reply is enough to get all three group elements, with the other two empty.
    // Without the achievement member, or with one that is not an object, the achievement element
    // has no children.
    XMLElement* a = c.user->FirstChildElement("achievement");
    EXPECT_EQ(childTags(a), (std::vector<std::string>{"battle_achievement", "base_achievement",
                                                      "hero_achievement"}));
    EXPECT_EQ(childCount(a->FirstChildElement("battle_achievement")), 0);
    EXPECT_EQ(childCount(a->FirstChildElement("base_achievement")), 0);
    XMLElement* item = a->FirstChildElement("hero_achievement")->FirstChildElement("item");
    ASSERT_NE(item, nullptr);
    // activity_id is written as id, and the plural lists awards and requests become award and
    // request.
    EXPECT_STREQ(att(item, "id"), "7");
    EXPECT_STREQ(att(item, "level"), "2");
    EXPECT_STREQ(att(item->FirstChildElement("award")->FirstChildElement("item"), "max_num"), "9");
    EXPECT_STREQ(att(item->FirstChildElement("request")->FirstChildElement("item"), "value"),
                 "BUILDING_SOLDIER");
}

TEST(RkDownloadUserDataTest, MidGameReplyConvertsWithoutTheSigningValue) {
    RkUserTestEnv env;
    env.writeTables();
    Converted c;
    convert(env, RkUserTestEnv::fixture("login_reply_midgame.json"), c);
    // The exact counts tie this test to the reply file; a change to its lists has to be followed
    // here.
    EXPECT_EQ(childCount(c.user->FirstChildElement("building")), 8);
    EXPECT_EQ(childCount(c.user->FirstChildElement("super")), 20);
    EXPECT_EQ(childCount(c.user->FirstChildElement("soldier")), 30);
    EXPECT_EQ(childCount(c.user->FirstChildElement("weapons")), 200);
    EXPECT_EQ(childCount(c.user->FirstChildElement("tanks")), 9);
    EXPECT_EQ(childCount(c.user->FirstChildElement("moduel")), 100);
    EXPECT_EQ(childCount(c.user->FirstChildElement("sign_in")), 7);
    // The sign_in element carries an attribute of its own beside its seven items.
    EXPECT_STREQ(att(c.user->FirstChildElement("sign_in"), "recover_signin_diamond"), "20");
    EXPECT_STREQ(att(c.user->FirstChildElement("vip_gift")->LastChildElement("item"), "vip_level"),
                 "4");
    EXPECT_EQ(childCount(c.doc.FirstChildElement("config")->FirstChildElement("config")), 6);
    // The leading space and the equals sign limit the search to an attribute called exactly sign,
    // so sign_in_date does not match. The second search looks for the value itself, in case it was
    // written under another name.
    EXPECT_EQ(env.readWritable("user.xml").find(" sign="), std::string::npos);
    EXPECT_EQ(env.readWritable("user.xml").find("0f3c9a1d2b7e4c5a"), std::string::npos);
}

TEST(RkDownloadUserDataTest, WrongTypesGiveEmptyListsAndNoCrash) {
    RkUserTestEnv env;
    Converted c;
    convert(env,
            R"({"value": {"buildings": "none", "moduels": [5, {"id": 3, "state": 1}, null],
                "vipGift": [1], "gameSign": "x", "achievement": 3, "config": {"configItems": {}},
                "superHeros": [{"super_skills": 4, "smdList": "m"}], "diamond": "12"}})",
            c);
    EXPECT_EQ(childCount(c.user->FirstChildElement("building")), 0);
    // Of the three entries only the object survives; the number 5 and the null are skipped with a
    // log line, and the good entry between them is still converted.
    EXPECT_EQ(childCount(c.user->FirstChildElement("moduel")), 1);
    EXPECT_TRUE(engine::LogCapture::contains("skipped an entry of \"moduels\""));
    EXPECT_EQ(childCount(c.user->FirstChildElement("vip_gift")), 0);
    EXPECT_EQ(childCount(c.user->FirstChildElement("sign_in")), 0);
    // Zero children, so a number in place of the object does not bring out the three group
    // elements either.
    EXPECT_EQ(childCount(c.user->FirstChildElement("achievement")), 0);
    XMLElement* hero = c.user->FirstChildElement("super")->FirstChildElement("item");
    // The hero itself is kept when its nested lists have the wrong type; only those lists end up
    // empty.
    EXPECT_EQ(childCount(hero->FirstChildElement("skills")), 0);
    EXPECT_EQ(childCount(hero->FirstChildElement("smdList")), 0);
    // A string is accepted where a number is usual and is copied as it stands.
    EXPECT_STREQ(att(c.user, "diamond"), "12");
}

TEST(RkDownloadUserDataTest, ReplyWithoutValueWritesAnEmptyFile) {
    // The four replies are an object without value, a value that is an array, a value that is a
    // string, and a reply that is not an object at all.
    for (const char* reply :
         {R"({"code": 3})", R"({"value": [1, 2]})", R"({"value": "text"})", "[]"}) {
        RkUserTestEnv env;
        rapidjson::Document d = RkUserTestEnv::json(reply);
        RkDownloadUserData download;
        download.parse(d);
        // parse() moves the content out of the caller's document, which rapidjson leaves as null,
        // so a reply cannot be parsed a second time from the same document.
        EXPECT_TRUE(d.IsNull()) << "the reply is taken over";
        EXPECT_EQ(download.FirstChildElement(), nullptr) << reply;
        // Saving an empty document counts as success and leaves a file of zero length.
        EXPECT_TRUE(download.save());
        EXPECT_EQ(env.readWritable("user.xml"), "") << reply;
    }
}

TEST(RkDownloadUserDataTest, FailedSaveKeepsTheOldFileAndReportsFailure) {
    RkUserTestEnv env;
    env.writeWritable("user.xml", "<config><user diamond=\"5\"/></config>");
    // A directory where the temporary file must go makes the write fail.
    ASSERT_EQ(::mkdir((env.userFile() + ".tmp").c_str(), 0700), 0);
    rapidjson::Document d = RkUserTestEnv::json(R"({"value": {"diamond": 9}})");
    RkDownloadUserData download;
    download.parse(d);
    EXPECT_FALSE(download.save());
    EXPECT_TRUE(engine::LogCapture::contains("file save error! "));
    // The new text goes to the temporary file first, so a failure there never touches the player
    // file.
    EXPECT_EQ(env.readWritable("user.xml"), "<config><user diamond=\"5\"/></config>");
    ::rmdir((env.userFile() + ".tmp").c_str());
    // The same object is saved again without another parse, which shows that a failed save keeps
    // the converted data for a retry.
    EXPECT_TRUE(download.save());
    EXPECT_NE(env.readWritable("user.xml").find("diamond=\"9\""), std::string::npos);
}

// Whatever bytes the server sends as a nickname, the file written from them
// is one that an XML reader accepts.
TEST(RkDownloadUserDataTest, TextThatXmlDoesNotAllowIsWrittenAsReplacementCharacters) {
    RkUserTestEnv env;
    Converted c;
    // The control character is sent as a JSON escape, the other bytes raw. The control character
    // and the lone FF give one replacement each, and the valid two-byte sequence C3 A9 stays as it
    // is. C0 AF is an overlong form that UTF-8 forbids, and gives two replacements, one per byte.
    convert(env, "{\"value\": {\"name\": \"Ace\\u0001\xFF\xC3\xA9\", \"id\": \"\xC0\xAF\"}}", c);
    // The UTF-8 bytes of U+FFFD, the replacement character.
    const std::string bad = "\xEF\xBF\xBD";
    const std::string file = env.readWritable("user.xml");
    EXPECT_NE(file.find("nickname=\"Ace" + bad + bad + "\xC3\xA9\""), std::string::npos) << file;
    EXPECT_NE(file.find("id=\"" + bad + bad + "\""), std::string::npos) << file;
    EXPECT_EQ(att(c.user, "nickname"), "Ace" + bad + bad + "\xC3\xA9");
}

TEST(RkDownloadUserDataTest, ADirectoryAtThePlayerFileIsReplacedWhenEmptyAndNamedWhenNot) {
    RkUserTestEnv env;
    rapidjson::Document d = RkUserTestEnv::json(R"({"value": {"diamond": 9}})");
    RkDownloadUserData download;
    download.parse(d);

    ASSERT_EQ(::mkdir(env.userFile().c_str(), 0700), 0);
    // A file inside the directory keeps it from being replaced, and must survive the failed save.
    env.writeWritable("user.xml/keep.txt", "not the game's");
    std::string cause;
    EXPECT_FALSE(download.save(&cause));
    // The caller gets the bare reason; the log has the same words after a "user file: " prefix.
    EXPECT_EQ(cause, "user.xml is a directory that is not empty");
    EXPECT_TRUE(
        engine::LogCapture::contains("user file: user.xml is a directory that is not empty"));
    EXPECT_EQ(env.readWritable("user.xml/keep.txt"), "not the game's");

    // With its one file gone the directory is empty, and the same save now puts a regular file in
    // its place.
    ASSERT_EQ(::unlink((env.userFile() + "/keep.txt").c_str()), 0);
    EXPECT_TRUE(download.save(&cause));
    EXPECT_NE(env.readWritable("user.xml").find("diamond=\"9\""), std::string::npos);
}
