/*
 * Answers three kinds of reward request: claiming a gift or achievement, redeeming a gift code and
 * signing in for a calendar day. One RewardDesk serves them all; its load runs as a start check
 * and has to succeed before codes can be looked up. Each handler finds the entry asked for, goes
 * through its refusals, marks the entry or code as used and then lets grantAwards change the
 * player's record. Gift code uses live in a document of the desk, apart from the player records,
 * because some codes can be used up by a single player for everyone.
 */
#include "server/RewardHandlers.h"

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "server/GameServer.h"
#include "server/GameTables.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"

namespace {

using Allocator = rapidjson::Document::AllocatorType;

// Longer texts are refused before the code list is searched.
constexpr size_t kMaxCodeBytes = 64;
const char kUsesFile[] = "gift_code_uses.json";

// The award types the record functions grant: oil, ammunition, money,
// weapons, tanks, people, medals and module unlocks. A hero award needs
// names and pictures that no reward list here carries.
bool grantable(int type) {
    for (int known : {1, 2, 3, 7, 9, 13, 14, 15}) {
        if (type == known) return true;
    }
    return false;
}

// Gives null for a missing member and also for a value that is not an object, so a lookup in a
// record of unexpected shape ends quietly where operator[] would assert.
const rapidjson::Value* memberOf(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

rapidjson::Value* memberOf(rapidjson::Value& object, const char* name) {
    // Casting const away is allowed here because the caller passed a non-const object.
    return const_cast<rapidjson::Value*>(
        memberOf(static_cast<const rapidjson::Value&>(object), name));
}

// Takes the result of memberOf as it is: null or a non-array means no calls, and entries that are
// not objects are skipped.
template <typename Fn>
void forEachIn(rapidjson::Value* list, Fn fn) {
    if (list == nullptr || !list->IsArray()) return;
    for (rapidjson::Value& entry : list->GetArray()) {
        if (entry.IsObject()) fn(entry);
    }
}

// How a claimable entry decides whether it may be taken.
enum class ClaimRule { Requests, Vip, FirstPay };

// Every achievement and gift of a record with its rule, in one walk; ids
// are "activity_id", which the game reads as the entry's "id".
void forEachClaimable(rapidjson::Value& record,
                      const std::function<void(rapidjson::Value&, ClaimRule)>& fn) {
    // Achievements lie one level deeper than gifts: record, "achievement", group,
    // "achievementItems". A missing group is skipped and the others are still walked.
    if (rapidjson::Value* groups = memberOf(record, "achievement")) {
        for (const char* group :
             {"achievementGroupBattle", "achievementGroupBase", "achievementGroupHero"}) {
            if (rapidjson::Value* holder = memberOf(*groups, group)) {
                forEachIn(memberOf(*holder, "achievementItems"),
                          [&](rapidjson::Value& e) { fn(e, ClaimRule::Requests); });
            }
        }
    }
    const struct {
        const char* holder;
        const char* items;
        ClaimRule rule;
    } kLists[] = {{"everyDayGift", "everyDayGiftItems", ClaimRule::Requests},
                  {"growthGifts", "growthGiftItems", ClaimRule::Requests},
                  {"missionGifts", "missionGiftItems", ClaimRule::Requests},
                  {"vipGift", "vipGiftItems", ClaimRule::Vip}};
    for (const auto& list : kLists) {
        if (rapidjson::Value* holder = memberOf(record, list.holder)) {
            forEachIn(memberOf(*holder, list.items),
                      [&](rapidjson::Value& e) { fn(e, list.rule); });
        }
    }
    rapidjson::Value* firstPay = memberOf(record, "gameFirstPayGift");
    // The first payment gift is a single object instead of a list, and it counts only when it has
    // an id.
    if (firstPay != nullptr && firstPay->IsObject() && firstPay->HasMember("activity_id"))
        fn(*firstPay, ClaimRule::FirstPay);
}

// Every award list of a record or code file with a name for the log.
void forEachAwardList(rapidjson::Value& record,
                      const std::function<void(const rapidjson::Value&, const std::string&)>& fn) {
    forEachClaimable(record, [&](rapidjson::Value& entry, ClaimRule) {
        fn(entry, "gift or achievement " + std::to_string(json_text::getInt(entry, "activity_id")));
    });
    // Sign-in days are left out of forEachClaimable, so claim cannot take them; they are added
    // here because their awards need the same check.
    if (rapidjson::Value* sign = memberOf(record, "gameSign")) {
        forEachIn(memberOf(*sign, "signItems"), [&](rapidjson::Value& e) {
            fn(e, "sign-in day " + std::to_string(json_text::getInt(e, "activity_id")));
        });
    }
}

bool awardsGrantable(const rapidjson::Value& holder, const std::string& where) {
    const rapidjson::Value* awards = memberOf(holder, "awards");
    // A holder without an award list has nothing that could fail.
    if (awards == nullptr || !awards->IsArray()) return true;
    for (const rapidjson::Value& award : awards->GetArray()) {
        const int type = json_text::getInt(award, "type");
        if (!grantable(type)) {
            engine::log("server: %s names award type %d, which the server cannot grant",
                        where.c_str(), type);
            // Stops at the first bad award, so one holder gives at most one log line.
            return false;
        }
    }
    return true;
}

std::vector<player_record::Cost> requestsOf(const rapidjson::Value& entry) {
    std::vector<player_record::Cost> costs;
    const rapidjson::Value* requests = memberOf(entry, "requests");
    // No request list means no conditions, which claim then treats as met.
    if (requests == nullptr || !requests->IsArray()) return costs;
    for (const rapidjson::Value& row : requests->GetArray()) {
        costs.push_back({json_text::getInt(row, "type"), json_text::getString(row, "value"),
                         json_text::getInt(row, "num")});
    }
    return costs;
}

// Draws and grants every award of holder's "awards"; each granted award is
// listed in out with the drawn amount as both of its bounds, so the game
// grants exactly what the server did.
void grantAwards(const rapidjson::Value& holder, rapidjson::Document& record, GameTables& tables,
                 rapidjson::Value* out, Allocator* allocator) {
    const rapidjson::Value* awards = memberOf(holder, "awards");
    if (awards == nullptr || !awards->IsArray()) return;
    for (const rapidjson::Value& row : awards->GetArray()) {
        player_record::Award award;
        award.type = json_text::getInt(row, "type");
        award.value = json_text::getString(row, "value");
        award.num = player_record::drawAmount(json_text::getInt(row, "min_num"),
                                              json_text::getInt(row, "max_num"));
        player_record::applyAward(record, award, tables);
        // claim and signIn pass null for both out and allocator, so allocator may be used only
        // past this line. Whoever passes out must pass its allocator too.
        if (out == nullptr) continue;
        rapidjson::Value item(rapidjson::kObjectType);
        json_text::setInt(item, "type", award.type, *allocator);
        json_text::setString(item, "value", award.value, *allocator);
        // With bounds 5 and 10 and a draw of 7, the reply says 7 and 7.
        json_text::setInt(item, "min_num", award.num, *allocator);
        json_text::setInt(item, "max_num", award.num, *allocator);
        out->PushBack(item, *allocator);
    }
}

bool hasControlBytes(const std::string& text) {
    for (unsigned char c : text) {
        // Bytes above 0x7F pass, so codes may hold UTF-8 text.
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// Calendar days on the UTC calendar, counted from 1970-01-01.
bool dayNumberOf(const std::string& date, long& out) {
    int year = 0;
    int month = 0;
    int day = 0;
    char tail = 0;
    // tail catches anything after the day: "2024-3-5" reads 3 values and passes, "2024-3-5x" reads
    // 4 and is refused.
    if (std::sscanf(date.c_str(), "%d-%d-%d%c", &year, &month, &day, &tail) != 3) return false;
    // Starting at 1970 keeps the seconds from going negative, so the division below rounds down.
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    std::tm noon{};
    noon.tm_year = year - 1900;
    noon.tm_mon = month - 1;
    noon.tm_mday = day;
    noon.tm_hour = 12;
    // timegm carries impossible days into the next month instead of failing: 31 April becomes 1
    // May. Reading the date back shows a day of 1 instead of 31, and the date is refused.
    const std::time_t t = timegm(&noon);
    std::tm back{};
    gmtime_r(&t, &back);
    if (back.tm_mday != day) return false;
    // The division drops the time of day: noon on 1970-01-02 is 129600 seconds, which gives day 1.
    out = static_cast<long>(t / 86400);
    return true;
}

std::string dateText(long dayNumber) {
    // The reverse of dayNumberOf. Month and day are padded to two digits, so day 1 gives
    // "1970-01-02"; signIn compares this text with the one the game sends, so the form matters.
    const std::time_t t = static_cast<std::time_t>(dayNumber) * 86400 + 12 * 3600;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday);
    return text;
}

// The state behind the three handlers: the game tables, the gift codes read at start and the uses
// made of them. The code list is not changed after load, so pointers from findCode stay valid
// while a request is handled.
class RewardDesk {
public:
    // Without a state directory the uses path stays empty and uses are held in memory only. The
    // sign-in clock goes before the general one; if neither is set, today asks the system.
    explicit RewardDesk(const GameServerOptions& options)
        : _tables(options.dataDir),
          _codesPath(options.giftCodesPath),
          _usesPath(options.stateDir.empty() ? std::string() : options.stateDir + "/" + kUsesFile),
          _clock(options.signInClock ? options.signInClock : options.clock) {}

    bool load(const rapidjson::Value& playerTemplate);
    ServerReply claim(MessageContext& context);
    ServerReply redeem(MessageContext& context);
    ServerReply signIn(MessageContext& context);

private:
    const rapidjson::Value* findCode(const std::string& code) const;
    bool usedBy(const std::string& code, const std::string& account) const;
    bool usedUp(const rapidjson::Value& code) const;
    bool keepUse(const rapidjson::Value& code, const std::string& account);
    long today() const;

    GameTables _tables;
    std::string _codesPath;
    std::string _usesPath;
    std::function<std::time_t()> _clock;
    // {"codes": [{"code", "once", "used", "awards"}]}
    rapidjson::Document _codes;
    // {"overall": [code], "accounts": {id: [code]}}
    rapidjson::Document _uses;
};

bool RewardDesk::load(const rapidjson::Value& playerTemplate) {
    bool ok = true;
    // The shared walk takes a non-const record because claim changes entries through it; the
    // callback here only reads.
    forEachAwardList(const_cast<rapidjson::Value&>(playerTemplate),
                     [&](const rapidjson::Value& holder, const std::string& where) {
                         // The check stands before "&& ok" so that it still runs after an earlier
                         // failure, and one start logs each holder that has a bad award.
                         ok = awardsGrantable(holder, "the player template's " + where) && ok;
                     });
    if (!json_text::parseObjectFile(_codesPath, _codes) || !memberOf(_codes, "codes") ||
        !_codes["codes"].IsArray()) {
        engine::log("server: gift codes %s are missing or not {\"codes\": [...]}",
                    _codesPath.c_str());
        return false;
    }
    for (const rapidjson::Value& code : _codes["codes"].GetArray()) {
        ok =
            awardsGrantable(code, "gift code \"" + json_text::getString(code, "code") + "\"") && ok;
    }
    // Has to be an object even when nothing is stored yet, as keepUse adds members to it.
    _uses.SetObject();
    if (!_usesPath.empty()) {
        rapidjson::Document stored;
        // Swap takes the parsed values together with their allocator, so they outlive stored.
        if (json_text::parseObjectFile(_usesPath, stored)) _uses.Swap(stored);
    }
    return ok;
}

const rapidjson::Value* RewardDesk::findCode(const std::string& code) const {
    for (const rapidjson::Value& entry : _codes["codes"].GetArray()) {
        // The match is exact, including case. If a code is listed twice, the first entry counts.
        if (json_text::getString(entry, "code") == code) return &entry;
    }
    return nullptr;
}

bool listHolds(const rapidjson::Value* list, const std::string& text) {
    if (list == nullptr || !list->IsArray()) return false;
    for (const rapidjson::Value& entry : list->GetArray()) {
        if (entry.IsString() && text == entry.GetString()) return true;
    }
    return false;
}

bool RewardDesk::usedBy(const std::string& code, const std::string& account) const {
    const rapidjson::Value* accounts = memberOf(_uses, "accounts");
    // Asked for codes of either kind, so an account redeems a given code once whatever its "once"
    // says.
    return accounts != nullptr && listHolds(memberOf(*accounts, account.c_str()), code);
}

bool RewardDesk::usedUp(const rapidjson::Value& code) const {
    // Other codes are limited per account by usedBy and never run out as a whole.
    if (json_text::getString(code, "once") != "overall") return false;
    const rapidjson::Value* marked = memberOf(code, "used");
    // The code file itself can mark a code as spent, apart from the uses recorded here.
    if (marked != nullptr && marked->IsBool() && marked->GetBool()) return true;
    return listHolds(memberOf(_uses, "overall"), json_text::getString(code, "code"));
}

// Records the use under the account and, for an "overall" code, in the shared list as well. After
// account "u1" redeems such a code "AB", the document holds {"accounts": {"u1": ["AB"]},
// "overall": ["AB"]}. False means the file could not be written; without a path, keeping it in
// memory counts as success.
bool RewardDesk::keepUse(const rapidjson::Value& code, const std::string& account) {
    Allocator& allocator = _uses.GetAllocator();
    const std::string text = json_text::getString(code, "code");
    auto push = [&](rapidjson::Value& holder, const std::string& key) {
        // Key and text are copied with the allocator, because the strings they come from do not
        // live as long as _uses.
        if (!holder.HasMember(key.c_str()))
            holder.AddMember(rapidjson::Value(key.c_str(), allocator),
                             rapidjson::Value(rapidjson::kArrayType), allocator);
        holder[key.c_str()].PushBack(rapidjson::Value(text.c_str(), allocator), allocator);
    };
    if (!_uses.HasMember("accounts"))
        _uses.AddMember("accounts", rapidjson::Value(rapidjson::kObjectType), allocator);
    push(_uses["accounts"], account);
    if (json_text::getString(code, "once") == "overall") push(_uses, "overall");
    return _usesPath.empty() || json_text::writeFileAtomically(_usesPath, json_text::write(_uses));
}

long RewardDesk::today() const {
    // Counts days on the same UTC calendar as dayNumberOf, so signIn can compare the two directly.
    const std::time_t now = _clock ? _clock() : std::time(nullptr);
    return static_cast<long>(now / 86400);
}

ServerReply RewardDesk::claim(MessageContext& context) {
    rapidjson::Document& record = context.account->record;
    const int bagId = json_text::getInt(*context.msg, "bagId", -1);
    rapidjson::Value* found = nullptr;
    ClaimRule rule = ClaimRule::Requests;
    // The walk cannot be stopped early, so the null test keeps the first match and the rule that
    // belongs to it.
    forEachClaimable(record, [&](rapidjson::Value& entry, ClaimRule r) {
        if (found == nullptr && json_text::getInt(entry, "activity_id", -1) == bagId) {
            found = &entry;
            rule = r;
        }
    });
    if (found == nullptr) return ServerReply::ruleRefusal("There is no such award");
    if (json_text::getInt(*found, "state") != 0)
        return ServerReply::ruleRefusal("This award is already taken");
    // Requests are conditions, not a price: they are checked with missing, and nothing is paid.
    if (rule == ClaimRule::Requests &&
        !player_record::missing(record, requestsOf(*found), 1.0f).empty()) {
        return ServerReply::ruleRefusal("The conditions of this award are not met");
    }
    if (rule == ClaimRule::Vip &&
        json_text::getInt(record, "vip_level") < json_text::getInt(*found, "vip_level")) {
        return ServerReply::ruleRefusal("Your VIP level is too low for this gift");
    }
    if (rule == ClaimRule::FirstPay && json_text::getInt(record, "pay_times") <= 0)
        return ServerReply::ruleRefusal("This gift comes with your first payment");
    // Everything that can refuse the claim lies above, so a refusal leaves the record as it was.
    // The non-zero state is what turns away a second claim.
    json_text::setInt(*found, "state", 1, record.GetAllocator());
    grantAwards(*found, record, _tables, nullptr, nullptr);
    context.changed = true;
    rapidjson::Document result;
    result.SetObject();
    json_text::setInt(result, "bagId", bagId, result.GetAllocator());
    return ServerReply::ruleSuccess(result);
}

ServerReply RewardDesk::redeem(MessageContext& context) {
    const std::string text = json_text::getString(*context.msg, "CDK");
    if (text.empty()) return ServerReply::ruleRefusal("Enter a gift code");
    if (text.size() > kMaxCodeBytes || hasControlBytes(text))
        return ServerReply::ruleRefusal("This is not a gift code");
    const rapidjson::Value* code = findCode(text);
    if (code == nullptr) return ServerReply::ruleRefusal("Unknown gift code");
    // Asked before usedUp, so the player who spent an "overall" code hears that they used it
    // themselves, not that it is used up.
    if (usedBy(text, context.account->id))
        return ServerReply::ruleRefusal("You have used this gift code already");
    if (usedUp(*code)) return ServerReply::ruleRefusal("This gift code has been used up");
    // The use is saved before anything is granted: when saving fails, the player gets no awards,
    // and a stop in between cannot lead to the code being granted twice.
    if (!keepUse(*code, context.account->id))
        return ServerReply::refused("the server could not save");
    rapidjson::Document result;
    result.SetObject();
    rapidjson::Value awards(rapidjson::kArrayType);
    // The list is built with result's allocator because AddMember moves it into result without
    // copying.
    grantAwards(*code, context.account->record, _tables, &awards, &result.GetAllocator());
    result.AddMember("awards", awards, result.GetAllocator());
    context.changed = true;
    return ServerReply::ruleSuccess(result);
}

ServerReply RewardDesk::signIn(MessageContext& context) {
    const rapidjson::Value& msg = *context.msg;
    rapidjson::Document& record = context.account->record;
    // The id picks the calendar entry. A "name" of 1 signs in for today, and 0 makes up a missed
    // day for a price.
    const int id = json_text::getInt(msg, "id", -1);
    const int name = json_text::getInt(msg, "name", -1);
    rapidjson::Value* sign = memberOf(record, "gameSign");
    rapidjson::Value* entry = nullptr;
    forEachIn(sign ? memberOf(*sign, "signItems") : nullptr, [&](rapidjson::Value& e) {
        if (entry == nullptr && json_text::getInt(e, "activity_id", -1) == id) entry = &e;
    });
    if (entry == nullptr || (name != 0 && name != 1))
        return ServerReply::ruleRefusal("There is no such sign-in day");
    long start = 0;
    if (!dayNumberOf(json_text::getString(record, "signDate"), start))
        return ServerReply::ruleRefusal("Your sign-in calendar has no start day");
    // An entry's "date" is an offset from the record's start day: a start of 2024-03-01 and a date
    // of 4 give 2024-03-05. The game sends the day it means as text, and both must agree.
    const long day = start + json_text::getInt(*entry, "date");
    if (json_text::getString(msg, "time") != dateText(day))
        return ServerReply::ruleRefusal("The day does not match this sign-in entry");
    if (json_text::getInt(*entry, "state") != 0)
        return ServerReply::ruleRefusal("You have signed in for this day already");
    const long now = today();
    // With future days refused here, the day that reaches the make-up branch is today or earlier,
    // and today is turned away there.
    if (day > now) return ServerReply::ruleRefusal("This day has not come yet");
    if (name == 1 && day != now) return ServerReply::ruleRefusal("This day is not today");
    if (name == 0) {
        if (day == now) return ServerReply::ruleRefusal("Today needs no making up");
        // Whatever the key suggests, the price is charged as type 3, which is money.
        const int price = json_text::getInt(*sign, "recover_signin_diamond");
        // Paying comes after the other refusals because it changes the record; when the money is
        // short, pay changes nothing.
        if (!player_record::pay(record, {{3, "", price}}, 1.0f))
            return ServerReply::ruleRefusal("Not enough money to make up the day");
    }
    // Read after the make-up price and before the awards, so the reply carries the balance without
    // what this day grants. Type 3 is a known resource, so there is a value to read.
    const int money = *player_record::resource(record, 3);
    json_text::setInt(*entry, "state", 1, record.GetAllocator());
    grantAwards(*entry, record, _tables, nullptr, nullptr);
    context.changed = true;
    rapidjson::Document result;
    result.SetObject();
    json_text::setString(result, "time", dateText(day), result.GetAllocator());
    json_text::setInt(result, "money", money, result.GetAllocator());
    return ServerReply::ruleSuccess(result);
}

}  // namespace

void registerRewardHandlers(GameServer& server, const GameServerOptions& options) {
    // Each lambda holds a share of the desk, so it lives as long as the server keeps one of them,
    // and the handlers see the codes that the start check loaded.
    auto desk = std::make_shared<RewardDesk>(options);
    server.addStartCheck(
        [desk](const rapidjson::Value& playerTemplate) { return desk->load(playerTemplate); });
    server.registerHandler(140001, [desk](MessageContext& c) { return desk->claim(c); });
    server.registerHandler(140002, [desk](MessageContext& c) { return desk->redeem(c); });
    server.registerHandler(150001, [desk](MessageContext& c) { return desk->signIn(c); });
}
