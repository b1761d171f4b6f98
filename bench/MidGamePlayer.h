#pragma once

// A mid-game player on the shipped data set for the benchmarks: 8
// buildings, 20 heroes (wounded), 30 squads, 200 weapon stock entries and
// 100 module states, from the tests' login reply with its unit names
// changed to those of the shipped tables.

#include <fstream>
#include <sstream>
#include <string>

#include <rapidjson/document.h>

#include "Classes/data/RkDownloadUserData.h"

inline void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The test fixture's reply, with its unit names changed to those of the
// shipped data set so that every unit finds its template.
inline const std::string& midGameReply() {
    static const std::string reply = [] {
        std::ifstream in(std::string(RK_RES_DIR) +
                         "/../tests/data/fixtures/login_reply_midgame.json");
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        const char* soldiers[] = {"SOLDIER_rocket",  "SOLDIER_assault", "SOLDIER_rocket",
                                  "SOLDIER_assault", "SOLDIER_rocket",  "SOLDIER_assault"};
        for (int i = 1; i <= 6; ++i)
            replaceAll(text, "SOLDIER_TYPE_" + std::to_string(i), soldiers[i - 1]);
        const char* heroes[] = {"SUPER_zhang_1001", "SUPER_li_1002", "SUPER_wang_1003",
                                "SUPER_zhao_5001", "SUPER_chen_5002"};
        for (int i = 0; i < 5; ++i)
            replaceAll(text, "SUPER_HERO_" + std::to_string(1001 + i), heroes[i]);
        const char* tanks[] = {"TANK_pershing", "TANK_sherman", "TANK_priest", "TANK_katyusha"};
        for (int i = 1; i <= 4; ++i)
            replaceAll(text, "TANK_T" + std::to_string(i) + "\"", std::string(tanks[i - 1]) + "\"");
        return text;
    }();
    return reply;
}

inline void writeUserFile() {
    rapidjson::Document reply;
    reply.Parse(midGameReply().c_str());
    RkDownloadUserData download;
    download.parse(reply);
    download.save();
}
