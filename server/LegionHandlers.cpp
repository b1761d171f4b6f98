/*
 * Handles the legion messages and the two help page actions that found a legion or apply to one.
 * Membership lives in the shared LegionStore, while the "legion" number in a player's record
 * repeats their post, so a handler that changes a post updates both. Such a handler makes its
 * checks first, then edits the store in memory and sets positions through setPosition, which saves
 * the account, and saves the legions last. The wrappers load the store on first use and refuse
 * while it is not usable.
 */
#include "server/LegionHandlers.h"

#include <algorithm>
#include <memory>

#include "server/GameServer.h"
#include "server/HelpPage.h"
#include "server/JsonText.h"
#include "server/LegionStore.h"

namespace {

using Legions = std::shared_ptr<LegionStore>;

constexpr int kAccept = 1;
constexpr int kRefuse = 2;
const char kUnavailable[] = "Legions are not available now.";

// The text can be joined by hand because its one variable part is an integer, which needs no
// escaping.
ServerReply done(int ret) {
    return ServerReply::withText("{\"code\":1,\"msg\":\"\",\"ret\":" + std::to_string(ret) + "}");
}

// The "legion" position in a stored record, for the players who have an
// account (the sample legion's people are stand-ins).
void setPosition(PlayerStore& store, const std::string& id, int position) {
    PlayerAccount* account = store.find(id);
    if (!account) return;
    // The value becomes part of the record, so it must be made with the record's own allocator.
    json_text::setInt(account->record, "legion", position, account->record.GetAllocator());
    store.save(*account);
}

// Copies the id, name and picture into the form the legion's lists hold; a later edit of the
// account does not change the copy.
LegionPerson personOf(const PlayerAccount& account) {
    return {account.id, json_text::getString(account.record, "name"),
            json_text::getString(account.record, "res")};
}

// Returns straight after erasing, because erase invalidates the iterator. At most one entry goes,
// and an absent id changes nothing.
void erasePerson(std::vector<LegionPerson>& people, const std::string& id) {
    for (auto it = people.begin(); it != people.end(); ++it) {
        if (it->id == id) {
            people.erase(it);
            return;
        }
    }
}

// The stored object holds "state" and, for a player the legions do not
// list, whatever else the account keeps ("lstOpinion"); members are
// answered from their legion, with their "position".
ServerReply legionState(LegionStore& legions, MessageContext& context) {
    const std::string& me = context.account->id;
    rapidjson::Document value;
    // The order settles the answer: membership wins over a waiting application, and the account's
    // stored object is used only when neither holds.
    if (const Legion* legion = legions.ofMember(me)) {
        LegionStore::describe(*legion, me, value);
    } else if (legions.ofApplicant(me)) {
        value.SetObject();
        json_text::setInt(value, "state", 1, value.GetAllocator());
    } else {
        // Works on a copy, so the defaulted "state" and the "code" added below do not end up in
        // the account.
        value.CopyFrom(context.account->legion, value.GetAllocator());
        if (!value.IsObject()) value.SetObject();
        if (!value.HasMember("state")) json_text::setInt(value, "state", 0, value.GetAllocator());
    }
    json_text::setInt(value, "code", 1, value.GetAllocator());
    return ServerReply::withText(json_text::write(value));
}

ServerReply dissolve(LegionStore& legions, MessageContext& context) {
    const std::string& me = context.account->id;
    Legion* legion = legions.ofMember(me);
    if (!legion) return ServerReply::ruleRefusal("You are not in a legion.");
    if (legion->leader != me)
        return ServerReply::ruleRefusal("Only the leader can dissolve the legion.");
    // Positions are cleared while the legion's lists are still there to walk; the legion is not
    // used after the dissolve call below. Applicants are reset as well, and people without an
    // account are passed over by setPosition.
    for (const LegionPerson& person : legion->members) setPosition(context.store, person.id, 0);
    for (const LegionPerson& person : legion->applicants) setPosition(context.store, person.id, 0);
    legions.dissolve(legion->id);
    if (!legions.save()) return ServerReply::refused("the server could not save");
    return done(1);
}

ServerReply leave(LegionStore& legions, MessageContext& context) {
    const std::string& me = context.account->id;
    Legion* legion = legions.ofMember(me);
    if (!legion) return ServerReply::ruleRefusal("You are not in a legion.");
    // If the leader could leave, dissolve and removeMember would refuse everyone, since both need
    // a leader who is also a member.
    if (legion->leader == me)
        return ServerReply::ruleRefusal("The leader cannot leave; dissolve the legion instead.");
    erasePerson(legion->members, me);
    setPosition(context.store, me, 0);
    if (!legions.save()) return ServerReply::refused("the server could not save");
    return done(1);
}

ServerReply removeMember(LegionStore& legions, MessageContext& context) {
    const std::string& me = context.account->id;
    const std::string target = json_text::getString(*context.msg, "user_id");
    Legion* legion = legions.ofMember(me);
    if (!legion) return ServerReply::ruleRefusal("You are not in a legion.");
    if (legion->leader != me)
        return ServerReply::ruleRefusal("Only the leader can remove members.");
    // The leader is a member too, so the membership check below would not stop this.
    if (target == me) return ServerReply::ruleRefusal("You cannot remove yourself.");
    if (!legion->hasMember(target))
        return ServerReply::ruleRefusal("That player is not a member of your legion.");
    erasePerson(legion->members, target);
    setPosition(context.store, target, 0);
    if (!legions.save()) return ServerReply::refused("the server could not save");
    return done(1);
}

ServerReply answerApplication(LegionStore& legions, MessageContext& context) {
    const rapidjson::Value& msg = *context.msg;
    const std::string& me = context.account->id;
    const std::string target = json_text::getString(msg, "user_id");
    const int sign = json_text::getInt(msg, "sign");
    // Looked up by hand because a missing or non-integer "type" must be refused while the number 0
    // is accepted; a default value could not tell them apart.
    auto type = msg.FindMember("type");
    if (type == msg.MemberEnd() || !type->value.IsInt() || type->value.GetInt() != 0)
        return ServerReply::ruleRefusal("Unknown kind of answer.");
    if (sign != kAccept && sign != kRefuse) return ServerReply::ruleRefusal("Unknown answer.");
    Legion* legion = legions.find(json_text::getInt(msg, "objective"));
    if (!legion) return ServerReply::ruleRefusal("There is no such legion.");
    if (legion->leader != me)
        return ServerReply::ruleRefusal("Only the leader can answer applications.");
    auto applicant = std::find_if(legion->applicants.begin(), legion->applicants.end(),
                                  [&](const LegionPerson& person) { return person.id == target; });
    if (applicant == legion->applicants.end())
        return ServerReply::ruleRefusal("That player has not applied to your legion.");
    // Copied before the erase, which invalidates the iterator while the person is still needed for
    // the members list.
    const LegionPerson person = *applicant;
    legion->applicants.erase(applicant);
    // A refusal only drops the application; no position has to be undone, since joinLegion sets
    // none.
    if (sign == kAccept) {
        legion->members.push_back(person);
        setPosition(context.store, person.id, LegionStore::kMemberPosition);
    }
    if (!legions.save()) return ServerReply::refused("the server could not save");
    // The reply repeats the decision: 1 for accepted, 2 for refused.
    return done(sign);
}

// Any player's post in a legion: 0 outside one, 1 member, 5 leader. A
// player is known by an account or by a place in a legion.
ServerReply legionPost(LegionStore& legions, MessageContext& context) {
    const std::string who = json_text::getString(context.message(), "user_id");
    if (who.empty() ||
        (!context.store.find(who) && !legions.ofMember(who) && !legions.ofApplicant(who))) {
        return ServerReply::ruleRefusal("There is no such player.");
    }
    return ServerReply::withText(
        "{\"code\":1,\"msg\":\"\",\"position\":" + std::to_string(legions.positionOf(who)) + "}");
}

// Being in a legion and waiting for one both block a new legion, so a player cannot lead one while
// an application is open elsewhere.
HelpPageOutcome createLegion(LegionStore& legions, PlayerAccount& account, PlayerStore& store) {
    if (legions.ofMember(account.id) || legions.ofApplicant(account.id))
        return {409, "You are already in a legion or waiting to join one."};
    const LegionPerson leader = personOf(account);
    // A player named Ann gets "Ann's Legion"; without a name the account id takes its place.
    const std::string name = (leader.name.empty() ? account.id : leader.name) + "'s Legion";
    legions.create(leader, name);
    setPosition(store, account.id, LegionStore::kLeaderPosition);
    if (!legions.save()) return {500, "The legion could not be saved."};
    return {200, "Your legion " + name + " is made; you lead it."};
}

// Files the application with the sample legion, the only one this action offers. The applicant's
// position stays as it is until answerApplication accepts.
HelpPageOutcome joinLegion(LegionStore& legions, PlayerAccount& account, PlayerStore& /*store*/) {
    if (legions.ofMember(account.id) || legions.ofApplicant(account.id))
        return {409, "You are already in a legion or waiting to join one."};
    Legion* legion = legions.sample();
    if (!legion) return {404, "No legion takes applications now."};
    legion->applicants.push_back(personOf(account));
    if (!legions.save()) return {500, "The application could not be saved."};
    return {200, "Your application to " + legion->name + " is filed."};
}

// The store is read at the first message that needs it, under the
// server's lock.
template <class Fn>
MessageHandler withLegions(const Legions& legions, Fn fn) {
    return [legions, fn](MessageContext& context) {
        legions->load();
        if (!legions->usable()) return ServerReply::ruleRefusal(kUnavailable);
        return fn(*legions, context);
    };
}

// Does for page actions what withLegions does for messages, with a 503 outcome as the refusal.
// HelpPageOutcome is spelled out because a lambda cannot deduce its return type from a bare braced
// list.
template <class Fn>
PageAction pageWithLegions(const Legions& legions, Fn fn) {
    return [legions, fn](PlayerAccount& account, PlayerStore& store) {
        legions->load();
        if (!legions->usable()) return HelpPageOutcome{503, kUnavailable};
        return fn(*legions, account, store);
    };
}

}  // namespace

// Messages and page actions share one store, so a legion made on the page is seen by the next
// message. The wrappers hold the shared_ptr and keep the store alive after this function returns.
void registerLegionHandlers(GameServer& server, const GameServerOptions& options) {
    auto legions = std::make_shared<LegionStore>(options.stateDir, options.legionFixturePath);
    server.registerHandler(300021, withLegions(legions, legionState));
    server.registerHandler(300025, withLegions(legions, dissolve));
    server.registerHandler(300026, withLegions(legions, leave));
    server.registerHandler(300027, withLegions(legions, removeMember));
    server.registerHandler(300028, withLegions(legions, answerApplication));
    server.registerHandler(300030, withLegions(legions, legionPost));
    server.registerPageAction(2001, pageWithLegions(legions, createLegion));
    server.registerPageAction(2002, pageWithLegions(legions, joinLegion));
}
