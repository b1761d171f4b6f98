/*
 * Builds a login reply around the fixture player and passes it through the game's own download
 * parser, save and load, so tests start from the state those steps produce.
 */
#include "tests/support/RkTemplatePlayer.h"

#include <fstream>
#include <sstream>

#include <rapidjson/document.h>

#include "Classes/data/RkDownloadUserData.h"
#include "Classes/data/RkUserData.h"

namespace rktest {

std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(RK_SERVER_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool loginTemplatePlayer(const std::string& id) {
    rapidjson::Document record;
    record.Parse(readFixture("player_template.json").c_str());
    if (!record.IsObject()) return false;
    record.AddMember("id", rapidjson::Value(id.c_str(), record.GetAllocator()),
                     record.GetAllocator());
    rapidjson::Document reply;
    reply.Parse(R"({"code":1,"msg":"","type":160001})");
    // Copies the record into the reply's allocator, since a value must live in the memory pool of
    // the document holding it.
    reply.AddMember("value", rapidjson::Value(record, reply.GetAllocator()), reply.GetAllocator());
    RkDownloadUserData download;
    download.parse(reply);
    return download.save() && RkUserData::loadAfterLogin() != nullptr;
}

}  // namespace rktest
