/*
 * Converts the server's JSON player record into an XML document and writes it to a file. parse()
 * takes over the reply and builds a "config" root holding the "user" section and the settings;
 * save() or saveTo() then stores the result. The object is itself the XML document, so the nodes
 * it makes belong to it. Each section creates its container element before it looks at the JSON,
 * so absent data leaves an empty element rather than none. parse() appends a root each time, so
 * one object serves one reply.
 */
#include "Classes/data/RkDownloadUserData.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkUserFileWriter.h"
#include "Classes/data/RkUserJson.h"
#include "Classes/data/RkUserTank.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using RkUserJson::member;

// With entity processing on, tinyxml2 escapes characters such as & and quotes when it prints the
// document, so a nickname containing them still yields well-formed XML.
RkDownloadUserData::RkDownloadUserData()
    : tinyxml2::XMLDocument(true, tinyxml2::PRESERVE_WHITESPACE) {}

RkDownloadUserData::~RkDownloadUserData() = default;

// Keeps absent and null apart: a missing key writes no attribute, while a JSON null writes an
// empty one. Numbers keep their kind, as 5 is an int and 5.0 a double. Booleans, arrays and
// objects write nothing. Setting a name that the element already has replaces its value.
void RkDownloadUserData::addAttribute(Element* element, const Value& object, const char* jsonKey,
                                      const char* attName) {
    if (!element) return;
    const Value* m = member(object, jsonKey);
    if (!m) return;
    if (m->IsInt()) {
        element->SetAttribute(attName, m->GetInt());
    } else if (m->IsString()) {
        element->SetAttribute(attName, m->GetString());
    } else if (m->IsDouble()) {
        element->SetAttribute(attName, m->GetDouble());
    } else if (m->IsNull()) {
        element->SetAttribute(attName, "");
    }
}

// The element is linked at once as the last child, so the order of calls is the order in the saved
// file, and attributes or children can be added to it afterwards.
tinyxml2::XMLElement* RkDownloadUserData::addNode(Element* parent, const char* tag) {
    Element* e = NewElement(tag);
    if (parent) {
        parent->InsertEndChild(e);
    } else {
        InsertEndChild(e);
    }
    return e;
}

// A missing key or a value that is not an array counts as an empty list, without a log line. One
// bad entry is logged and skipped, and the entries after it are still handled.
template <class F>
void RkDownloadUserData::forEachObject(const Value& v, const char* key, F&& add) {
    const Value* list = member(v, key);
    if (!list || !list->IsArray()) return;
    for (const Value& entry : list->GetArray()) {
        if (entry.IsObject()) {
            add(entry);
        } else {
            engine::log("user record: skipped an entry of \"%s\" that is not an object", key);
        }
    }
}

void RkDownloadUserData::parse(rapidjson::Document& reply) {
    // The swap moves the parsed tree without copying it. Clearing _reply first means the caller
    // gets back a null document, not an earlier reply.
    _reply.SetNull();
    _reply.Swap(reply);
    const Value* v = RkUserJson::object(_reply, "value");
    // Returning before the root is made leaves the document without elements, so a caller can tell
    // this case by the missing root.
    if (!v) {
        engine::log("user record: the reply has no object \"value\"; nothing is written");
        return;
    }
    Element* root = addNode(nullptr, "config");
    addUser(root, *v);
    addConfig(root, *v);
}

// RkDataBase::loadFile() looks in this folder first, so a later load of the same name prefers the
// saved copy to the packaged one. parse() has to run before this.
bool RkDownloadUserData::save(std::string* cause) {
    return saveTo(engine::FileUtils::getInstance().getWritablePath() + fileName(), cause);
}

bool RkDownloadUserData::saveTo(const std::string& path, std::string* cause) {
    return RkUserFileWriter::save(*this, path, cause);
}

void RkDownloadUserData::addUser(Element* root, const Value& v) {
    Element* user = addNode(root, "user");
    addAttribute(user, v, "id");
    // The reply's "name" is stored as "nickname"; code that reads the file must ask for the
    // latter.
    addAttribute(user, v, "name", "nickname");
    for (const char* key : {"pay_times",
                            "vip_level",
                            "diamond",
                            "oil_max",
                            "curr_oil",
                            "ammos_max",
                            "curr_ammos",
                            "peoples_max",
                            "curr_peoples",
                            "medal",
                            "debris",
                            "last_take_super_time",
                            "take_super_count",
                            "last_easter_super_time",
                            "easter_super_count",
                            "res",
                            "level",
                            "curr_super_take_level",
                            "curr_super_take_level_adv",
                            "super_take_adv_failure_times"}) {
        addAttribute(user, v, key);
    }
    addAttribute(user, v, "signDate", "sign_in_date");
    addAttribute(user, v, "first_pay_gift");
    addAttribute(user, v, "exp");
    addAttribute(user, v, "legion");

    // The sections do not read each other's output; their order here decides just the order of the
    // child elements.
    addUserInduction(user, v);
    addUserModuel(user, v);
    addUserBuild(user, v);
    addUserSuper(user, v);
    addUserSoldier(user, v);
    Element* fighting = addNode(user, "soldier_fighting");
    // These four lists start out empty, since nothing in the reply is copied into them.
    for (const char* tag : {"super", "soldier", "gunnerys", "tanks"}) addNode(fighting, tag);
    addUserPVPNode(user);
    addUserWeapons(user, v);
    addUserBattles(user, v);
    addUserFirstPayGift(user, v);
    addUserActivityGift(user);
    addUserVipGift(user, v);
    addUserMissionGift(user, v);
    addUserEverydayGift(user, v);
    addUserGrowthGift(user, v);
    addUserSignIn(user, v);
    addUserAchievement(user, v);
    addUserSkillFreeCount(user, v);
    addUserBattleInstanceCounts(user, v);
    addUserGunnerys(user);
}

void RkDownloadUserData::addUserInduction(Element* user, const Value& v) {
    addList(user, v, "inductions", "induction", "item", {{"lock_id", "id"}, {"state", "state"}});
}

void RkDownloadUserData::addUserModuel(Element* user, const Value& v) {
    addList(user, v, "moduels", "moduel", "item", {{"id", "id"}, {"state", "state"}});
}

void RkDownloadUserData::addUserBuild(Element* user, const Value& v) {
    addList(
        user, v, "buildings", "building", "build",
        {{"name", "name"}, {"level", "level"}, {"upgrade_over_datetime", "upgrade_over_datetime"}});
}

// Copies each hero with its skills and its map list. Several keys change their name on the way, so
// an attribute in the file cannot be assumed to mean what the same key means in the reply.
void RkDownloadUserData::addUserSuper(Element* user, const Value& v) {
    Element* list = addNode(user, "super");
    forEachObject(v, "superHeros", [&](const Value& e) {
        Element* item = addNode(list, "item");
        for (const char* key : {"id", "name", "title", "level"}) addAttribute(item, e, key);
        // "updateLv" is read twice: here it is stored as "toLevel", and further down it is passed
        // again without a new name.
        addAttribute(item, e, "updateLv", "toLevel");
        for (const char* key : {"type", "weapon_name", "curr_peoples", "peoples_max"}) {
            addAttribute(item, e, key);
        }
        // "hp" changes meaning here: a reply with maxHp 120 and hp 80 becomes hp="120" and
        // curr_hp="80". Soldiers are not renamed this way; their "hp" is passed on as it is.
        addAttribute(item, e, "maxHp", "hp");
        addAttribute(item, e, "hp", "curr_hp");
        for (const char* key :
             {"hp_off", "def", "def_off", "speed", "speed_off", "dodge", "dodge_off", "att",
              "att_off", "hit", "hit_off", "weapon_pref", "weapon_pref_add", "ai_name"}) {
            addAttribute(item, e, key);
        }
        addAttribute(item, e, "headImg", "head_img");
        addAttribute(item, e, "updateLv");
        addUserSoldierSkill(item, e, "super_skills");
        addUserSuperBattleMap(item, e);
    });
}

void RkDownloadUserData::addUserSuperBattleMap(Element* hero, const Value& v) {
    addList(hero, v, "smdList", "smdList", "item", {{"mapId", "mapId"}});
}

void RkDownloadUserData::addUserSoldier(Element* user, const Value& v) {
    Element* list = addNode(user, "soldier");
    forEachObject(v, "soldiers", [&](const Value& e) {
        Element* item = addNode(list, "item");
        for (const char* key : {"name",         "title",       "level",
                                "type",         "weapon_name", "other_weapon_name",
                                "curr_peoples", "peoples_max", "hp",
                                "hp_off",       "def",         "def_off",
                                "speed",        "speed_off",   "dodge",
                                "dodge_off",    "att",         "att_off",
                                "hit",          "hit_off",     "ai_name"}) {
            addAttribute(item, e, key);
        }
        addUserSoldierSkill(item, e, "soldier_skills");
    });
}

// Heroes and soldiers use different JSON keys, "super_skills" and "soldier_skills", but both end
// up under a "skills" element, so a reader can treat the two kinds of unit alike.
void RkDownloadUserData::addUserSoldierSkill(Element* unit, const Value& v, const char* key) {
    addList(unit, v, key, "skills", "item", {{"name", "name"}, {"level", "level"}});
}

void RkDownloadUserData::addUserPVPNode(Element* user) {
    Element* pvp = addNode(user, "pvp");
    for (const char* tag : {"super", "soldier", "tank", "other"}) addNode(pvp, tag);
}

// Splits one JSON array over two elements. An entry of type 0 becomes a single "weapon" that
// carries its count; an entry of another type is expanded into separate tanks.
void RkDownloadUserData::addUserWeapons(Element* user, const Value& v) {
    Element* weapons = addNode(user, "weapons");
    Element* tanks = addNode(user, "tanks");
    // The allowance is shared by all entries of the array: addUserTank() takes it by reference and
    // lowers it, so earlier entries are served first.
    int tanksLeft = kMaxTanksInTotal;
    forEachObject(v, "weapons", [&](const Value& e) {
        if (RkUserJson::integer(e, "type") != 0) {
            addUserTank(tanks, e, tanksLeft);
            return;
        }
        Element* weapon = addNode(weapons, "weapon");
        addAttribute(weapon, e, "name");
        addAttribute(weapon, e, "count");
    });
}

// Applies two limits in turn, first the one for a single entry, then what is left of the total. If
// an entry could hold 10 and 4 were left, a count of 25 would drop to 10 and then to 4.
void RkDownloadUserData::addUserTank(Element* tanks, const Value& entry, int& tanksLeft) {
    const Value* name = member(entry, "name");
    if (!name || !name->IsString()) {
        engine::log("user record: a tank entry without a name is skipped");
        return;
    }
    int count = RkUserJson::integer(entry, "count");
    if (count > kMaxTanksPerEntry) {
        engine::log("user record: tank count %d of \"%s\" capped at %d", count, name->GetString(),
                    kMaxTanksPerEntry);
        count = kMaxTanksPerEntry;
    }
    // Zero and negative counts end here, before the tank table is consulted and before the
    // allowance is touched. Subtracting a negative count would raise the allowance.
    if (count <= 0) return;
    const RkTankTemplate* row = RkArmamentData::getRkArmamentData()->getTank(name->GetString());
    // A name without a row is dropped before the subtraction below, so unknown tanks use up none
    // of the allowance.
    if (!row) {
        engine::log("user record: no tank row for \"%s\"; skipped", name->GetString());
        return;
    }
    // Once the allowance is spent, count becomes 0 and the loop below makes no element; the entry
    // is still logged.
    if (count > tanksLeft) {
        engine::log("user record: tank count %d of \"%s\" cut to %d; at most %d tanks in all",
                    count, name->GetString(), tanksLeft, kMaxTanksInTotal);
        count = tanksLeft;
    }
    tanksLeft -= count;
    // The reply gives a number, but the file holds one element for each tank: a count of 3 makes
    // three items, each with its own randomly drawn id and the values of the same table row.
    for (int i = 0; i < count; ++i) {
        Element* item = addNode(tanks, "item");
        item->SetAttribute("id", static_cast<int>(RkUtility::getRandom()));
        RkUserArmament::writeRowValues(*row, item);
    }
}

void RkDownloadUserData::addUserBattles(Element* user, const Value& v) {
    Element* battles = addNode(user, "battles");
    forEachObject(v, "battleGroups", [&](const Value& e) { addUserBattlesGroup(battles, e); });
}

// Both levels use "name" in the file: the group takes it from "groupName", and each item from
// "battleId". The stars move from "pass_star" to "star".
void RkDownloadUserData::addUserBattlesGroup(Element* battles, const Value& group) {
    Element* g = addNode(battles, "group");
    addAttribute(g, group, "groupName", "name");
    forEachObject(group, "passNumbers", [&](const Value& e) {
        Element* item = addNode(g, "item");
        addAttribute(item, e, "battleId", "name");
        addAttribute(item, e, "pass_star", "star");
    });
}

void RkDownloadUserData::addUserFirstPayGift(Element* user, const Value& v) {
    // This element shares its name with a key that addUser() passes as an attribute of the same
    // user; XML keeps attributes and child elements apart. Without "gameFirstPayGift" it has no
    // "award" child either.
    Element* gift = addNode(user, "first_pay_gift");
    if (const Value* g = RkUserJson::object(v, "gameFirstPayGift")) addGift(gift, *g, false);
}

// Takes no reply data, so the element starts out empty.
void RkDownloadUserData::addUserActivityGift(Element* user) {
    addNode(user, "activity_gift");
}

// The items sit one level down, in "vipGiftItems" of the "vipGift" object. Each is a plain gift
// without requests, plus the VIP level it belongs to.
void RkDownloadUserData::addUserVipGift(Element* user, const Value& v) {
    Element* list = addNode(user, "vip_gift");
    const Value* holder = RkUserJson::object(v, "vipGift");
    if (!holder) return;
    forEachObject(*holder, "vipGiftItems", [&](const Value& e) {
        Element* item = addNode(list, "item");
        addGift(item, e, false);
        addAttribute(item, e, "vip_level");
    });
}

// Shared by the gift lists whose items carry requests. tag names the element in the file, while
// holderKey and items lead to the array: "missionGifts", then "missionGiftItems", fills
// "mission_gift".
void RkDownloadUserData::addReqGiftList(Element* user, const Value& v, const char* tag,
                                        const char* holderKey, const char* items) {
    Element* list = addNode(user, tag);
    const Value* holder = RkUserJson::object(v, holderKey);
    if (!holder) return;
    forEachObject(*holder, items, [&](const Value& e) { addGift(addNode(list, "item"), e, true); });
}

void RkDownloadUserData::addUserMissionGift(Element* user, const Value& v) {
    addReqGiftList(user, v, "mission_gift", "missionGifts", "missionGiftItems");
}

void RkDownloadUserData::addUserEverydayGift(Element* user, const Value& v) {
    addReqGiftList(user, v, "everyday_gift", "everyDayGift", "everyDayGiftItems");
}

void RkDownloadUserData::addUserGrowthGift(Element* user, const Value& v) {
    addReqGiftList(user, v, "growth_gift", "growthGifts", "growthGiftItems");
}

void RkDownloadUserData::addUserSignIn(Element* user, const Value& v) {
    Element* signIn = addNode(user, "sign_in");
    const Value* sign = RkUserJson::object(v, "gameSign");
    if (!sign) return;
    // This value applies to the whole list, so it goes on "sign_in" itself and not on an item.
    addAttribute(signIn, *sign, "recover_signin_diamond");
    forEachObject(*sign, "signItems", [&](const Value& e) {
        Element* item = addNode(signIn, "item");
        addAttribute(item, e, "date");
        // addGift() copies "state" again from the same entry; the second write replaces the first
        // with an equal value.
        addAttribute(item, e, "state");
        addGift(item, e, false);
    });
}

void RkDownloadUserData::addUserAchievement(Element* user, const Value& v) {
    Element* achievement = addNode(user, "achievement");
    const Value* groups = RkUserJson::object(v, "achievement");
    // Without the "achievement" object none of the three group elements is made. With it all three
    // are, and a group that the reply leaves out stays empty.
    if (!groups) return;
    const struct {
        const char* tag;
        const char* key;
    } kGroups[] = {{"battle_achievement", "achievementGroupBattle"},
                   {"base_achievement", "achievementGroupBase"},
                   {"hero_achievement", "achievementGroupHero"}};
    for (const auto& g : kGroups) {
        Element* list = addNode(achievement, g.tag);
        if (const Value* group = RkUserJson::object(*groups, g.key)) {
            forEachObject(*group, "achievementItems",
                          [&](const Value& e) { addGift(addNode(list, "item"), e, true); });
        }
    }
}

void RkDownloadUserData::addUserSkillFreeCount(Element* user, const Value& v) {
    addList(user, v, "skillFreeCounts", "skill_free_count", "skill",
            {{"name", "name"}, {"free_count", "free_count"}});
}

void RkDownloadUserData::addUserBattleInstanceCounts(Element* user, const Value& v) {
    addList(user, v, "battleInstanceCounts", "battle_instance_count", "item",
            {{"name", "name"}, {"count", "count"}});
}

// Guns have no list of their own in the server's record; the element exists
// so that guns made in the game can be appended and saved with the file.
void RkDownloadUserData::addUserGunnerys(Element* user) {
    addNode(user, "gunnerys");
}

// The common part of every gift: "activity_id" is stored as "id", and an "award" element is added
// even if it stays empty. "request" appears just when withRequests is true, so readers of the
// other gifts must not count on it.
void RkDownloadUserData::addGift(Element* gift, const Value& v, bool withRequests) {
    addAttribute(gift, v, "activity_id", "id");
    for (const char* key : {"state", "name", "level", "title", "icon", "desc"}) {
        addAttribute(gift, v, key);
    }
    addAward(gift, v);
    if (withRequests) addRequest(gift, v);
}

void RkDownloadUserData::addAward(Element* gift, const Value& v) {
    Element* award = addNode(gift, "award");
    forEachObject(v, "awards", [&](const Value& e) { addAwardItem(award, e); });
}

// An award has a range, "min_num" to "max_num", where a request has the single amount "num".
void RkDownloadUserData::addAwardItem(Element* award, const Value& v) {
    Element* item = addNode(award, "item");
    for (const char* key : {"type", "value", "min_num", "max_num"}) addAttribute(item, v, key);
}

void RkDownloadUserData::addRequest(Element* gift, const Value& v) {
    Element* request = addNode(gift, "request");
    forEachObject(v, "requests", [&](const Value& e) { addRequestItem(request, e); });
}

// These are the attribute names that RkConsumeItem::init() binds.
void RkDownloadUserData::addRequestItem(Element* request, const Value& v) {
    Element* item = addNode(request, "item");
    for (const char* key : {"type", "value", "num"}) addAttribute(item, v, key);
}

void RkDownloadUserData::addConfig(Element* root, const Value& v) {
    // Stands in for a missing holder, so that addList() still runs and leaves an empty "config"
    // element. That element lies inside the root of the same name, which makes the path
    // config/config/item.
    static const Value kNone;
    const Value* holder = RkUserJson::object(v, "config");
    addList(root, holder ? *holder : kNone, "configItems", "config", "item",
            {{"name", "name"}, {"value", "value"}});
}

// Handles lists whose entries need nothing but attributes copied. The list element is made before
// the array is read, and each object in the array adds one itemTag child: two objects under
// "buildings" give a "building" element with two "build" children.
void RkDownloadUserData::addList(Element* parent, const Value& v, const char* key, const char* tag,
                                 const char* itemTag, std::initializer_list<Rename> attributes) {
    Element* list = addNode(parent, tag);
    forEachObject(v, key, [&](const Value& e) {
        Element* item = addNode(list, itemTag);
        for (const Rename& a : attributes) addAttribute(item, e, a.json, a.attribute);
    });
}
