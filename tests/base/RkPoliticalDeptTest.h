#pragma once

#include <string>

#include "Classes/base/RkViewPoliticalDept.h"
#include "Classes/data/RkUserData.h"
#include "server/GameServer.h"
#include "tests/base/RkSampleHomeTest.h"

// The political department on the sample data, opened from the home
// screen's menu as a player opens it.
template <class Base>
class RkPoliticalDeptTestOf : public Base {
protected:
    RkViewPoliticalDept* view() const {
        engine::Node* root = this->game->findNode("PoliticalUI");
        return root ? dynamic_cast<RkViewPoliticalDept*>(root->parent()) : nullptr;
    }
    void openPolitical() {
        this->reachHome();
        this->openView("btnSuper");
    }
    size_t sent(int type) const { return this->game->server()->requests().ofType(type).size(); }
    static RkUserData* user() { return RkUserData::getRkUserData(); }
    // The sample file of res/xml.
    static std::string sampleFile(const std::string& name);
    // Writes a data file for the game and the server alike.
    void writeData(const std::string& name, const std::string& text) {
        this->game->writeAsset("xml/" + name, text);
        this->game->writeServerData(name, text);
    }
    std::string lastNotice() const {
        auto notices = this->game->notices();
        return notices.empty() ? std::string() : notices.back();
    }
};
