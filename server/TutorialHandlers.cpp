#include "server/TutorialHandlers.h"

#include <memory>

#include <tinyxml2.h>

#include "server/GameServer.h"
#include "server/GameTables.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"

namespace {

// Whether id names a step ("inductions") or a scene ("scenarios") of the
// tutorial data file.
bool isTutorialId(GameTables& tables, int id) {
    const tinyxml2::XMLDocument* doc = tables.document("induction.xml");
    const tinyxml2::XMLElement* root = doc != nullptr ? doc->RootElement() : nullptr;
    if (root == nullptr) return false;
    for (const char* list : {"inductions", "scenarios"}) {
        const tinyxml2::XMLElement* items = root->FirstChildElement(list);
        for (const tinyxml2::XMLElement* item = items != nullptr ? items->FirstChildElement()
                                                                 : nullptr;
             item != nullptr; item = item->NextSiblingElement()) {
            if (item->IntAttribute("id", 0) == id) return true;
        }
    }
    return false;
}

ServerReply completeStep(GameTables& tables, MessageContext& context) {
    const int id = json_text::getInt(context.message(), "lock_id", 0);
    if (id <= 0 || !isTutorialId(tables, id))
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
    auto tables = std::make_shared<GameTables>(dataDir);
    server.registerHandler(
        150003, [tables](MessageContext& context) { return completeStep(*tables, context); });
}
