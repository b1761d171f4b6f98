#pragma once

#include <string>

#include "tests/base/RkHomeTest.h"

// The home screen on the shipped sample data set, reached through
// registration like a new player; the server's record starts from the
// default template or, for RkVeteranHomeTest, from the veteran one.
class RkSampleHomeTest : public RkHomeTest {
protected:
    RkGameHarness::Options harnessOptions() const override;
    virtual std::string playerTemplate() const { return ""; }

    // The server's stored record of the player, as JSON text.
    std::string storedRecord() const;
    // Taps a button of the home screen and waits until the view is in.
    void openView(const std::string& button);
    // Taps by name and steps until input reaches the game again.
    void tapAndWait(const std::string& node);
    // Whether an analytics call carried the event name or value.
    bool analyticsCarry(const std::string& text) const;
    // Steps frames (not game time alone: a held-back reply takes wall time)
    // until count requests of the type have come and every reply is handled.
    void waitForHeldReply(int type, size_t count);
    // Quits through the exit dialog and gives the player file it saved.
    std::string quitAndReadPlayerFile();
};

class RkVeteranHomeTest : public RkSampleHomeTest {
protected:
    std::string playerTemplate() const override { return RkGameHarness::veteranTemplate(); }
};
