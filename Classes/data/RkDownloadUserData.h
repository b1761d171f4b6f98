#pragma once

#include <rapidjson/document.h>
#include <tinyxml2.h>

#include <initializer_list>
#include <string>

// Turns the player's whole record, as the login or registration reply carries
// it, into the player file "user.xml". This class owns the layout of that
// file; the state store binds to the elements written here. Short-lived: the
// login view makes one per reply, parses, saves and drops it.
class RkDownloadUserData : public tinyxml2::XMLDocument {
public:
    // At most this many tank records are made from one stock entry: the count
    // is server data and an absurd value must not exhaust memory or hang the
    // login. Far above what a player can own (the factory caps guns and tanks
    // together by building level).
    static constexpr int kMaxTanksPerEntry = 200;
    // And at most this many from the whole reply, however many entries it
    // lists.
    static constexpr int kMaxTanksInTotal = 1000;

    RkDownloadUserData();
    ~RkDownloadUserData() override;

    // Takes over the reply (the caller's document is left null) and builds the
    // document. A reply without an object "value" builds nothing.
    void parse(rapidjson::Document& reply);
    // Writes writable directory + "user.xml" atomically; false when the file
    // could not be written (the previous file, if any, is then untouched),
    // with the reason in cause when given.
    bool save(std::string* cause = nullptr);
    // The same to an explicit path.
    bool saveTo(const std::string& path, std::string* cause = nullptr);

    static const char* fileName() { return "user.xml"; }

    // The one value-conversion rule behind every attribute of the file:
    // absent -> nothing; signed 32-bit integer -> decimal; string -> as is;
    // floating point -> the XML library's double text; null -> ""; anything
    // else (bool, out-of-range integer, object, array) -> nothing.
    static void addAttribute(tinyxml2::XMLElement* element, const rapidjson::Value& object,
                             const char* jsonKey, const char* attName);
    static void addAttribute(tinyxml2::XMLElement* element, const rapidjson::Value& object,
                             const char* key) {
        addAttribute(element, object, key, key);
    }

    tinyxml2::XMLElement* addNode(tinyxml2::XMLElement* parent, const char* tag);

private:
    using Value = rapidjson::Value;
    using Element = tinyxml2::XMLElement;

    void addUser(Element* root, const Value& v);
    void addUserInduction(Element* user, const Value& v);
    void addUserModuel(Element* user, const Value& v);
    void addUserBuild(Element* user, const Value& v);
    void addUserSuper(Element* user, const Value& v);
    void addUserSuperBattleMap(Element* hero, const Value& v);
    void addUserSoldier(Element* user, const Value& v);
    void addUserSoldierSkill(Element* unit, const Value& v, const char* key);
    void addUserPVPNode(Element* user);
    void addUserWeapons(Element* user, const Value& v);
    // Makes the entry's tanks within both bounds; tanksLeft is what the
    // reply may still make, lowered by what this entry made.
    void addUserTank(Element* tanks, const Value& entry, int& tanksLeft);
    void addUserBattles(Element* user, const Value& v);
    void addUserBattlesGroup(Element* battles, const Value& group);
    void addUserFirstPayGift(Element* user, const Value& v);
    void addUserActivityGift(Element* user);
    void addUserVipGift(Element* user, const Value& v);
    void addUserMissionGift(Element* user, const Value& v);
    void addUserEverydayGift(Element* user, const Value& v);
    void addUserGrowthGift(Element* user, const Value& v);
    void addUserSignIn(Element* user, const Value& v);
    void addUserAchievement(Element* user, const Value& v);
    void addUserSkillFreeCount(Element* user, const Value& v);
    void addUserBattleInstanceCounts(Element* user, const Value& v);
    void addUserGunnerys(Element* user);
    void addConfig(Element* root, const Value& v);

    // A gift's attributes and its awards (and requests when asked).
    void addGift(Element* gift, const Value& v, bool withRequests);
    void addReqGiftList(Element* user, const Value& v, const char* tag, const char* holder,
                        const char* items);
    void addAward(Element* gift, const Value& v);
    void addAwardItem(Element* award, const Value& v);
    void addRequest(Element* gift, const Value& v);
    void addRequestItem(Element* request, const Value& v);

    struct Rename {
        const char* json;
        const char* attribute;
    };
    // A list element `tag` under parent, with one itemTag child per object
    // of v[key] carrying the given attributes.
    void addList(Element* parent, const Value& v, const char* key, const char* tag,
                 const char* itemTag, std::initializer_list<Rename> attributes);

    // Calls add(child) for every object element of v[key] when it is an
    // array; entries that are not objects are skipped with a log line.
    template <class F>
    void forEachObject(const Value& v, const char* key, F&& add);

    rapidjson::Document _reply;
};
