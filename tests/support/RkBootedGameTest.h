#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/RkGameHarness.h"

// A fixture for tests that boot the real application against the stand-in
// server and walk through its first screens: a fresh harness and player
// store per test, and the logo and login creators the launch registers
// dropped afterwards, so no test sees another's.
class RkBootedGameTest : public ::testing::Test {
protected:
    using TextRows = std::vector<std::pair<std::string, std::string>>;

    void SetUp() override;
    void TearDown() override;
    // What SetUp builds the harness with; fixtures on the sample data set
    // override it.
    virtual RkGameHarness::Options harnessOptions() const { return {}; }

    // The text table: one string per row (key, text); the loaded table is
    // dropped so the next lookup reads this one.
    void writeTextTable(const TextRows& rows);
    // Input reaches the game: no fade, no waiting indicator, dispatcher on.
    static bool inputReachesGame();
    // Types both account fields and taps the button once input reaches the
    // game; waits for the reply.
    void submit(const std::string& button, const std::string& name, const std::string& password,
                int replyType);
    // Makes an account on the server the way the game registers, without
    // the game.
    void createAccount(const std::string& name, const std::string& password);
    // Registers through the login view and waits until the nickname page
    // has slid in and takes input.
    void registerToNicknamePage(const std::string& name, const std::string& password);
    // Boots, registers, takes the nickname and lands on the settled home
    // screen.
    void registerToHome(const std::string& name, const std::string& password,
                        const std::string& nickname = "Captain");
    // No fade, no waiting indicator, input on and no home menu-bar clip
    // playing.
    bool waitForHomeInput(double maxSeconds = 10.0);

    std::unique_ptr<RkGameHarness> game;
};
