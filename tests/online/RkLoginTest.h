#pragma once

#include <string>

#include "engine/Director.h"
#include "tests/support/RkBootedGameTest.h"

class RkViewLogin;
class RkWidgetLoginHeader;

// The game booted with its real logo and login views against the
// in-process stand-in server, with a small text table of its own.
class RkLoginTest : public RkBootedGameTest {
protected:
    static const char* const kFormatFailure;
    static const char* const kNetError;

    void SetUp() override;

    // Boots and waits until the login page takes input.
    void bootToLogin();
    // Steps until input reaches the game (no fade, lock or waiting indicator).
    bool waitForInput();
    // Steps until the running scene is of type T and no fade is left.
    template <class T>
    bool waitForScene();
    template <class T>
    bool runningSceneIs() const;

    RkViewLogin* loginView() const;
    RkWidgetLoginHeader* head(int id) const;
    std::string stored(const std::string& key) const;
    // The requests of a type the server received, as decoded form fields.
    size_t requestCount(int type) const;
    std::string lastField(int type, const std::string& field) const;
};

template <class T>
bool RkLoginTest::runningSceneIs() const {
    engine::Director& director = engine::Director::getInstance();
    return !director.isTransitioning() && dynamic_cast<T*>(director.runningScene()) != nullptr;
}

template <class T>
bool RkLoginTest::waitForScene() {
    return game->waitUntil([this] { return runningSceneIs<T>(); });
}
