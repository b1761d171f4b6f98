/*
 * Handles one message: the step id is checked against the tables and marked in the account's
 * record, and the reply carries the same id back. The reply is a success whether or not the mark
 * was new; only a new one sets context.changed.
 */
#include "server/TutorialHandlers.h"

#include <memory>

#include "server/GameServer.h"
#include "server/GameTables.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"

namespace {

ServerReply completeStep(GameTables& tables, MessageContext& context) {
    // A missing id reads as 0 and is refused with the unknown ones.
    const int id = json_text::getInt(context.message(), "lock_id", 0);
    if (id <= 0 || !tables.tutorialItem(id))
        return ServerReply::ruleRefusal("There is no such tutorial step");
    // The game may send a step again after a reconnection; it stays done.
    if (player_record::markInductionDone(context.account->record, id)) context.changed = true;

    rapidjson::Document result;
    result.SetObject();
    json_text::setInt(result, "lock_id", id, result.GetAllocator());
    return ServerReply::ruleSuccess(result);
}

}  // namespace

void registerTutorialHandlers(GameServer& server, const std::string& dataDir) {
    // The handler's copy of the shared pointer keeps the tables alive after this function returns.
    auto tables = std::make_shared<GameTables>(dataDir);
    server.registerHandler(
        150003, [tables](MessageContext& context) { return completeStep(*tables, context); });
}
