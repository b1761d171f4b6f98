/*
 * Makes one tank per request: checks the tables and the record, takes the payment, then adds the
 * tank. Each failed check ends in a rule refusal, and the payment comes after the others so that a
 * refused request costs nothing. The handler keeps the tables alive through a shared pointer, as
 * it outlives the registering call.
 */
#include "server/FactoryHandlers.h"

#include <memory>

#include <tinyxml2.h>

#include "server/GameServer.h"
#include "server/GameTables.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"

namespace {

// Module state of a model the player has obtained.
constexpr int kObtainedState = 2;

// Guns and tanks the player owns; the record keeps no guns, which the game
// makes and holds by itself.
int ownedMachines(const rapidjson::Value& record) {
    int count = 0;
    auto weapons = record.FindMember("weapons");
    if (weapons == record.MemberEnd() || !weapons->value.IsArray()) return 0;
    for (const rapidjson::Value& entry : weapons->value.GetArray()) {
        // Type 0 is left out: entries of type 0 count 9, type 1 count 2 and type 2 count 1 give 3.
        if (json_text::getInt(entry, "type") != 0) count += json_text::getInt(entry, "count");
    }
    return count;
}

ServerReply produceTank(GameTables& tables, MessageContext& context) {
    const rapidjson::Value& msg = *context.msg;
    rapidjson::Document& record = context.account->record;
    const std::string name = json_text::getString(msg, "name");
    const tinyxml2::XMLElement* row = tables.tankExact(name);
    if (row == nullptr) return ServerReply::ruleRefusal("There is no such tank");
    // The default of -1 makes a missing count fail like any other number but 1.
    if (json_text::getInt(msg, "count", -1) != 1)
        return ServerReply::ruleRefusal("One tank is made at a time");
    if (player_record::moduleState(record, row->IntAttribute("lock_id", 0)) != kObtainedState)
        return ServerReply::ruleRefusal("This tank cannot be made yet");
    // One more is about to be added, so equality already refuses: with a cap of 5, a player with 4
    // may make the fifth. A player without the building is held to the cap of level 0.
    if (ownedMachines(record) >=
        tables.factoryCap(
            player_record::buildingLevel(record, "BUILDING_GUNNERY_AND_TANK").value_or(0)))
        return ServerReply::ruleRefusal("The factory cannot hold more");
    if (!player_record::pay(record, {{13, "", row->IntAttribute("peoples", 0)}}, 1.0f))
        return ServerReply::ruleRefusal("Not enough people to produce this");
    player_record::addTanks(record, name, row->IntAttribute("type", 0), 1);
    // Tells the server to save the record once this handler returns.
    context.changed = true;

    rapidjson::Document result;
    result.SetObject();
    json_text::setString(result, "name", name, result.GetAllocator());
    json_text::setInt(result, "count", 1, result.GetAllocator());
    return ServerReply::ruleSuccess(result);
}

}  // namespace

void registerFactoryHandlers(GameServer& server, const std::string& dataDir) {
    auto tables = std::make_shared<GameTables>(dataDir);
    server.registerHandler(
        120004, [tables](MessageContext& context) { return produceTank(*tables, context); });
}
