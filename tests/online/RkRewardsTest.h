#pragma once

#include <string>

#include <rapidjson/document.h>

#include "tests/support/RkBootedGameTest.h"

namespace engine {
class Node;
}

// The reward screens reached as a player reaches them: the shipped data
// files, the stand-in server with its starting player, registration and
// the home screen.
class RkRewardsTest : public RkBootedGameTest {
protected:
    static constexpr const char* kPlayer = "veteran_01";

    void SetUp() override;
    void TearDown() override;

    void reachHome() { ASSERT_NO_FATAL_FAILURE(registerToHome(kPlayer, "secret_01")); }
    // A copy of the player's record as the server stores it.
    rapidjson::Document storedRecord() const;
    // Changes the stored record (the game's copy stays as it is).
    void editStoredRecord(const std::function<void(rapidjson::Document&)>& change);
    size_t requestsOf(int type) const;

    // The node of that name inside the named node, both searched from the
    // running scene; null when either is missing.
    static engine::Node* nodeIn(const std::string& outer, const std::string& name);
    // Taps a node through the dispatcher and lets one frame pass.
    bool tapNode(engine::Node* node);
    // Closes the current dialog with its "btnClose" and waits until it is
    // gone and input is back.
    void closeDialog();
};
