#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/Geometry.h"
#include "engine/JavaBridge.h"
#include "engine/TempDir.h"
#include "server/PaymentStandIn.h"

class GameClockMirror;
class GameServer;
class RkApplication;
namespace engine {
class Node;
}

// The shared harness of the game's screen and end-to-end tests.
//
// Each harness gives the game a fresh process state: the engine reset, the
// game's statics back at their start values, an asset root of its own in a
// temporary directory (the shipped layouts are linked in, data files are
// what the test writes) and an empty writable directory. With a server it
// starts the stand-in game server in-process on an ephemeral loopback port
// (its data files in a temporary directory of their own) and points the
// game at it.
//
// Typical use:
//   RkGameHarness game;                 // or RkGameHarness game(false) without server
//   game.writeAsset("xml/config.xml", "...");
//   game.boot();                        // the real application launch
//   game.waitUntil([&] { return game.findNode("btnLogin"); });
//   game.tap("btnOK");
//   game.assertIdle();
class RkGameHarness {
public:
    struct Options {
        bool withServer = true;
        // The shipped data set (res/xml and the picture-size table) linked
        // into the game's asset root and the server's data directory.
        bool sampleData = false;
        // The record every new player starts from; empty takes the server's
        // default.
        std::string playerTemplate;
        // New players start with the tutorial's steps and story scenes on;
        // off for the tests of other features, which would otherwise meet
        // its pointer overlays and story dialogs.
        bool tutorial = false;
    };
    // A player of the sample data set some way into the game: 200 medals,
    // the political department at level 2, the hero at updateLv 3, a
    // second hero below full HP, "Group 1" at 2 of 5 men and the instructor
    // lock 17001 at state 2.
    static std::string veteranTemplate();

    // The seed of the in-process server's hero draws.
    static constexpr unsigned kHeroDrawSeed = 24;

    explicit RkGameHarness(bool withServer = true);
    explicit RkGameHarness(const Options& options);
    ~RkGameHarness();
    RkGameHarness(const RkGameHarness&) = delete;
    RkGameHarness& operator=(const RkGameHarness&) = delete;

    const std::string& assetRoot() const { return _assetRoot; }
    const std::string& writableDir() const { return _writableDir; }
    const std::string& serverDataDir() const { return _serverDataDir; }
    void writeAsset(const std::string& relativePath, const std::string& text);
    void writeWritable(const std::string& name, const std::string& text);
    void writeServerData(const std::string& name, const std::string& text);
    std::string readWritable(const std::string& name) const;
    bool writableExists(const std::string& name) const;
    // A minimal text table with the keys the framework shows.
    void writeDefaultTextTable();

    // Creates the application and runs its launch, as the platform does.
    void boot();
    RkApplication* application() const { return _app.get(); }
    GameServer* server() const { return _server.get(); }

    void advanceFrames(int n);
    void advanceSeconds(double seconds);
    // Exactly n frames of 1/60 s, as a battle steps; never waits for a
    // settled scene, which sprite loops never give.
    void stepFrames(int n);
    // Steps frames until pred holds or maxSeconds pass; returns pred().
    bool waitUntil(const std::function<bool()>& pred, double maxSeconds = 10.0);
    // Steps until the server has received count requests of the message
    // type and every reply has been handled by the game.
    bool waitForReplies(int type, size_t count = 1, double maxSeconds = 10.0);
    // No request in flight and no completion waiting for the main thread.
    static bool networkIdle();

    // The first visible node of that name, depth-first, in the incoming
    // scene (during a fade, on top) and then the running scene. A path of
    // names joined by "/" looks for each name below the node found for the
    // one before ("widgetGoods_7/btnBuy").
    engine::Node* findNode(const std::string& name) const;
    // Taps the named node at its centre through the real dispatcher;
    // false when it is missing or the touch was not claimed.
    bool tap(const std::string& name);
    bool typeText(const std::string& name, const std::string& text);
    // Holds a touch on the named node's centre for `seconds` of frames.
    bool longPress(const std::string& name, double seconds);
    // Drags from the named node's centre by `by` (world units) over
    // `frames` frames and lifts the finger there.
    bool drag(const std::string& name, const engine::Vec2& by, int frames);
    // Taps the point `mapPoint` of the node `mapName` inside the scroll view
    // `viewName`, scrolling the view to it first.
    bool tapAtMapPoint(const std::string& viewName, const std::string& mapName,
                       const engine::Vec2& mapPoint);
    void pressBack();
    void pressMenu();

    // Text of a text, bitmap-font text, text field or button title.
    std::string textOf(const std::string& name) const;
    // The notices shown on the running scene, oldest first.
    std::vector<std::string> notices() const;
    std::vector<engine::AudioEngine::Call> effectsPlayed(
        const std::string& path = std::string()) const;
    std::vector<engine::JavaBridge::Call> analytics() const;
    std::vector<std::string> webPagesOpened() const;
    bool quitRequested() const;
    // Waits until the game has asked for a payment (its pay(code) bridge
    // call) and answers it as the app's payment would; the notifications
    // reach the game in the next frame. Needs the server.
    bool answerPayment(PaymentStandIn::Answer answer, double maxSeconds = 10.0);

    // Touch lock released, input enabled and no dialog left current.
    void assertIdle() const;

private:
    static void resetGameState();
    // The visible node of that name; a test failure when there is none.
    engine::Node* requireNode(const std::string& name) const;
    void writeUnderRoot(const std::string& relative, const std::string& text);
    void linkSampleData();

    // Removed last, after the server and the game have let go of it.
    engine::TempDir _root{"rkgame"};
    std::string _assetRoot;
    std::string _writableDir;
    std::string _serverDataDir;
    // The game's clock as the server's threads read it.
    std::unique_ptr<GameClockMirror> _serverClock;
    std::unique_ptr<GameServer> _server;
    std::unique_ptr<PaymentStandIn> _payments;
    std::unique_ptr<RkApplication> _app;
    bool _dropTables = false;
};
