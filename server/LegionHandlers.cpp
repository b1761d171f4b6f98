#include "server/LegionHandlers.h"

#include "server/GameServer.h"
#include "server/JsonText.h"

namespace {

// The stored legion object holds "state" and, for a member, "legion"
// {"id","name","icon"}, "guildName", "guildPlace", "totalPlace",
// "teammates" and "ApplyFor" at its top level, beside "state"; a player
// without a legion may have "lstOpinion". The reply is that object with
// "code" 1.
ServerReply legionState(MessageContext& context) {
    rapidjson::Document value;
    value.CopyFrom(context.account->legion, value.GetAllocator());
    if (!value.IsObject()) value.SetObject();
    json_text::setInt(value, "code", 1, value.GetAllocator());
    if (!value.HasMember("state")) json_text::setInt(value, "state", 0, value.GetAllocator());
    return ServerReply::withText(json_text::write(value));
}

}  // namespace

void registerLegionHandlers(GameServer& server) {
    server.registerHandler(300021, legionState);
}
