/*
 * Gives a test the real game in a scratch directory, with its own assets, writable folder and
 * server data. The constructor fills the folders, resets the engine and the game's global state,
 * and on request starts a GameServer and points the game at it; boot() then launches the
 * application. From there a test steps frames, finds nodes by name, taps, types or drags, and
 * waits for conditions or for replies in the server's log. The destructor takes things down in a
 * fixed order: transfers, scenes, application, global state and finally the server.
 */
#include "tests/support/RkGameHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedInfo.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkApplication.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkDialogBase.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkPendingRequestStore.h"
#include "Classes/framework/RkQuickShop.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/framework/RkWorldBubbleMessage.h"
#include "Classes/tutorial/RkInductionData.h"
#include "Classes/tutorial/RkTutorialOverlays.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutCache.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Testing.h"
#include "engine/TextureCache.h"
#include "engine/WebView.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "server/GameClockMirror.h"
#include "server/GameServer.h"
#include "tests/support/RkTestAssetRoot.h"

namespace fs = std::filesystem;

namespace {
// The harness's folders under its scratch directory.
const char* const kAssetsDir = "assets/";
// Ends in a slash, like the folder names beside it, because file names are appended without a
// separator.
const char* const kWritableDir = "writable/";
const char* const kServerDataDir = "serverdata/";

// Depth first, with a node tested before its children, so the first match in child order wins. A
// hidden node ends the search of its whole branch: a button that is itself visible but sits in a
// hidden panel is not found, just as a player could not see it.
engine::Node* findVisible(engine::Node* node, const std::string& name) {
    if (!node || !node->isVisible()) {
        return nullptr;
    }
    if (node->name() == name) {
        return node;
    }
    for (engine::Node* child : node->children()) {
        if (engine::Node* hit = findVisible(child, name)) {
            return hit;
        }
    }
    return nullptr;
}
}  // namespace

RkGameHarness::RkGameHarness(bool withServer)
    : RkGameHarness([withServer] {
          // A delegating constructor can't run statements before it hands over, so a lambda called
          // on the spot fills the options.
          Options options;
          options.withServer = withServer;
          return options;
      }()) {}

std::string RkGameHarness::veteranTemplate() {
    return std::string(RK_SERVER_FIXTURES) + "/veteran_template.json";
}

RkGameHarness::RkGameHarness(const Options& harnessOptions) {
    const bool withServer = harnessOptions.withServer;
    // ASSERT macros contain a return and can't be used in a constructor, so the failure is
    // recorded and construction goes on.
    if (!_root.ok()) ADD_FAILURE() << "no temporary directory for the harness";
    _assetRoot = _root.path() + "assets";
    // Keeps its trailing slash, unlike the asset and server folders, since writableExists()
    // appends the file name directly.
    _writableDir = _root.path() + kWritableDir;
    _serverDataDir = _root.path() + "serverdata";
    fs::create_directories(_assetRoot + "/xml");
    fs::create_directories(_writableDir);
    fs::create_directories(_serverDataDir);
    // The screens' layouts are the shipped ones (linked one by one, so a
    // test can add fixture layouts beside them); data files are the test's.
    fs::create_directories(_assetRoot + "/layouts");
    // With an error code passed in, a missing folder gives an iterator that is already at its end:
    // the loop is skipped and nothing is thrown.
    std::error_code noLayouts;
    for (const auto& entry :
         fs::directory_iterator(std::string(RK_RES_DIR) + "/layouts", noLayouts)) {
        fs::create_symlink(entry.path(),
                           _assetRoot + "/layouts/" + entry.path().filename().string());
    }
    if (harnessOptions.sampleData) {
        linkSampleData();
        // Tables another test loaded from its own files must not stand in.
        _dropTables = true;
        RkTestAssetRoot::destroyTables();
    }

    engine::testkit::resetEngine();
    engine::FileUtils::getInstance().setAssetRoot(_assetRoot);
    engine::FileUtils::getInstance().setWritablePath(_writableDir);
    // Has to come before the server part below, because it sets both base URLs back to their
    // default and would undo the addresses given to the game there.
    resetGameState();

    if (withServer) {
        GameServerOptions options;
        options.dataDir = _serverDataDir;
        // The lowest cost libsodium accepts. Hashing passwords at full strength would slow down
        // each registration and login in the tests.
        options.pwhashOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
        options.pwhashMemLimit = crypto_pwhash_MEMLIMIT_MIN;
        // An empty path leaves the server's own default template in place.
        if (!harnessOptions.playerTemplate.empty())
            options.templatePath = harnessOptions.playerTemplate;
        options.tutorial = harnessOptions.tutorial;
        // The server asks this mirror for the time instead of reading a clock of its own. It is
        // kept in a member because the reader is used for as long as the server runs.
        _serverClock = std::make_unique<GameClockMirror>();
        options.clock = _serverClock->reader();
        // Hero draws repeat from run to run.
        options.heroDrawSeed = kHeroDrawSeed;
        _server = std::make_unique<GameServer>(options);
        if (!_server->start()) {
            ADD_FAILURE() << "the stand-in server did not start";
            _server.reset();
        } else {
            // Set after start() has succeeded, so the game is never pointed at a server that is
            // not running.
            RkBattleHttpData::getHttpData()->setServerBaseUrl(_server->baseUrl());
            _payments = std::make_unique<PaymentStandIn>(*_server);
            RkBattleHttpData::getHttpData()->setWebBaseUrl(_server->baseUrl());
        }
    }
}

RkGameHarness::~RkGameHarness() {
    // Transfers are cancelled first, so no reply comes in for scenes that are being taken down.
    engine::HttpClient::getInstance().cancelAll();
    engine::Director::getInstance().reset();
    // The director was given a plain pointer to the application, so it has to let go of it before
    // the object is deleted in the next step.
    engine::Director::getInstance().setAppHandler(nullptr);
    _app.reset();
    resetGameState();
    // Tables read from the sample data would otherwise outlive this harness and be found by a test
    // that brings its own files.
    if (_dropTables) RkTestAssetRoot::destroyTables();
    if (_server) {
        _server->stop();
    }
}

// Puts the game's process-wide state back to a fresh start. It runs both when a harness is built
// and when it goes, so a test neither inherits state from the one before nor leaves its own
// behind. A singleton or static hook added to the game that keeps state between scenes needs its
// reset here.
void RkGameHarness::resetGameState() {
    RkGameSceneBase::resetSceneState();
    RkUILayout::resetLockTouchNum();
    RkQuickShop::reset();
    RkPendingRequestStore::getStore().clear();
    RkApplication::setDialogExit(nullptr);
    RkConfigData::destroyRkConfigData();
    RkUserData::destroyRkUserData();
    RkJniHelper::removeHelper();
    RkJniHelper::setPaymentReceiver(nullptr);
    RkUtility::resetRandom();
    RkInductionData::getRkInductionData()->setInductionCheck(nullptr);
    RkInductionData::getRkInductionData()->setScenarioCheck(nullptr);
    RkInductionData::getRkInductionData()->resetTutorialData();
    RkTutorialOverlays::reset();
    RkWidgetSoldierPlayedInfo::setPausePanelCreator(nullptr);
    RkBattleHttpData* http = RkBattleHttpData::getHttpData();
    // The port of a stopped server is of no use to the next test, so both addresses go back to the
    // default, and the user id and sign that belonged to that server are emptied below.
    http->setServerBaseUrl(RkBattleHttpData::defaultBaseUrl());
    http->setWebBaseUrl(RkBattleHttpData::defaultBaseUrl());
    http->setUserId("");
    http->setSignValue("");
    engine::JavaBridge::getInstance().reset();
    engine::AudioEngine::getInstance().reset();
    engine::WebView::clearAllLoadedUrls();
    engine::KeyValueStore::resetInstance(true);
    engine::TextureCache::getInstance().removeAllTextures();
}

void RkGameHarness::linkSampleData() {
    // Linked one by one, like the layouts, so a test can still replace a
    // single file; the server serves the same files, so the start-up sync
    // finds every copy current.
    std::error_code noData;
    for (const auto& entry : fs::directory_iterator(std::string(RK_RES_DIR) + "/xml", noData)) {
        const std::string name = entry.path().filename().string();
        fs::create_symlink(entry.path(), _assetRoot + "/xml/" + name);
        // The game looks for its tables under xml/, while the server's copies lie directly in its
        // data folder.
        fs::create_symlink(entry.path(), _serverDataDir + "/" + name);
    }
    // The error code keeps a link that can't be made from throwing; the harness then carries on
    // without the file.
    fs::create_symlink(std::string(RK_RES_DIR) + "/picture-sizes.txt",
                       _assetRoot + "/picture-sizes.txt", noData);
}

void RkGameHarness::writeUnderRoot(const std::string& relative, const std::string& text) {
    // A shipped layout is linked in; a test's own file replaces the link,
    // never the shipped file behind it.
    std::error_code ignored;
    fs::remove(_root.path() + relative, ignored);
    _root.write(relative, text);
}

void RkGameHarness::writeAsset(const std::string& relativePath, const std::string& text) {
    writeUnderRoot(kAssetsDir + relativePath, text);
    // A layout the test rewrites is read again at its next load.
    engine::LayoutCache::getInstance().removePath(_root.path() + kAssetsDir + relativePath);
}

void RkGameHarness::writeWritable(const std::string& name, const std::string& text) {
    writeUnderRoot(kWritableDir + name, text);
}

void RkGameHarness::writeServerData(const std::string& name, const std::string& text) {
    writeUnderRoot(kServerDataDir + name, text);
}

std::string RkGameHarness::readWritable(const std::string& name) const {
    return _root.read(kWritableDir + name);
}

bool RkGameHarness::writableExists(const std::string& name) const {
    return fs::exists(_writableDir + name);
}

void RkGameHarness::writeDefaultTextTable() {
    writeAsset("xml/config.xml",
               "<data version=\"1\">\n"
               "  <strings>\n"
               "    <string name=\"MSG_NET_ERROR\" value=\"Network error\"/>\n"
               "    <string name=\"MSG_EXIT\" value=\"Leave the game?\"/>\n"
               "    <string name=\"DIALOG_TITLE\" value=\"Notice\"/>\n"
               "  </strings>\n"
               "</data>\n");
    // A table that is already loaded would hide the new file, so it is dropped and the next lookup
    // reads this one.
    RkConfigData::destroyRkConfigData();
}

void RkGameHarness::boot() {
    _app = std::make_unique<RkApplication>();
    // The director must know its handler before launch(), which starts the application through it.
    engine::Director::getInstance().setAppHandler(_app.get());
    EXPECT_TRUE(engine::Director::getInstance().launch());
}

void RkGameHarness::advanceFrames(int n) {
    engine::testkit::advanceFrames(n);
}

void RkGameHarness::advanceSeconds(double seconds) {
    engine::testkit::advanceSeconds(seconds);
}

void RkGameHarness::stepFrames(int n) {
    engine::testkit::stepFixedFrames(n);
}

// Steps the game until the condition holds, under two limits. maxSeconds is game time, added up
// from the frame time of each step: at 1/60 s a frame, 10 seconds are about 600 steps. The 30
// seconds of real time catch what the first limit can't, a transfer that never ends, since the
// game's clock does not move then. The condition is asked again on each round, so it should be
// cheap and change nothing.
bool RkGameHarness::waitUntil(const std::function<bool()>& pred, double maxSeconds) {
    engine::Director& director = engine::Director::getInstance();
    const auto realDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    double waited = 0.0;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > realDeadline) {
            return false;
        }
        // While a transfer is under way the game's clock stands still, so
        // a slow loopback never eats into timers the test is watching.
        if (engine::HttpClient::getInstance().getInFlightCount() > 0) {
            // A short sleep leaves the processor to the server's side of the loopback instead of
            // spinning.
            usleep(1000);
            continue;
        }
        if (waited >= maxSeconds || !director.step()) {
            // Asked once more, because the step that just returned false may still have brought
            // the condition about.
            return pred();
        }
        waited += director.frameTime();
    }
    return true;
}

bool RkGameHarness::networkIdle() {
    // Both parts are needed: a finished transfer is no longer in flight, but its callback may
    // still be waiting in the queue for the main thread.
    return engine::HttpClient::getInstance().getInFlightCount() == 0 &&
           engine::MainThreadQueue::getInstance().pending() == 0;
}

// The count covers the log since it was last cleared, not since this call. A test that expects one
// more request passes the earlier number plus one, as submit() in the booted-game fixture does.
// The log alone is not enough, since the server can note a request before the game has handled the
// reply, so the network must be idle as well.
bool RkGameHarness::waitForReplies(int type, size_t count, double maxSeconds) {
    if (!_server) {
        return false;
    }
    return waitUntil(
        [&] { return _server->requests().ofType(type).size() >= count && networkIdle(); },
        maxSeconds);
}

// Takes a plain name or a path such as "panel/row/btn", where each part may lie at any depth below
// the one before. Only the first match of a part is followed: if the first "row" holds no "btn", a
// second "row" is not tried and the result is null.
engine::Node* RkGameHarness::findNode(const std::string& name) const {
    const size_t slash = name.find('/');
    const std::string first = name.substr(0, slash);
    engine::Director& director = engine::Director::getInstance();
    // During a transition the scene coming in is searched first, so a name that both scenes use
    // gives the node the player is about to see.
    engine::Node* hit = findVisible(director.incomingScene(), first);
    if (!hit) hit = findVisible(director.runningScene(), first);
    for (size_t start = slash; hit && start != std::string::npos;) {
        const size_t next = name.find('/', start + 1);
        // For "a/b/c" the first round has start 1 and next 3 and cuts out "b". In the last round
        // next is npos, so the length is far larger than what is left and substr() stops at the
        // end, giving "c".
        const std::string part = name.substr(start + 1, next - start - 1);
        engine::Node* below = nullptr;
        // The search begins at the children and not at the match itself, so "list/list" means a
        // second node of that name inside the first.
        for (engine::Node* child : hit->children()) {
            if ((below = findVisible(child, part))) break;
        }
        hit = below;
        start = next;
    }
    return hit;
}

// A missing node is recorded as a failure that does not stop the test, and null is returned, so
// callers still have to check the pointer.
engine::Node* RkGameHarness::requireNode(const std::string& name) const {
    engine::Node* node = findNode(name);
    if (!node) ADD_FAILURE() << "no visible node named " << name;
    return node;
}

bool RkGameHarness::tap(const std::string& name) {
    engine::Node* node = requireNode(name);
    return node && engine::testkit::tap(node);
}

bool RkGameHarness::longPress(const std::string& name, double seconds) {
    engine::Node* node = requireNode(name);
    return node && engine::testkit::longPress(node, seconds);
}

bool RkGameHarness::drag(const std::string& name, const engine::Vec2& by, int frames) {
    engine::Node* node = requireNode(name);
    if (!node) return false;
    // The drag starts at the node's centre in world coordinates, and the offset is added in the
    // same units.
    const engine::Vec2 from = node->worldBoundingBox().center();
    return engine::testkit::drag(from, from + by, frames);
}

bool RkGameHarness::tapAtMapPoint(const std::string& viewName, const std::string& mapName,
                                  const engine::Vec2& mapPoint) {
    // The cast gives null both for a missing node and for one that is no scroll view. The map is
    // looked up before either is tested, so one run reports both names if both are missing.
    auto* view = dynamic_cast<engine::ui::ScrollView*>(requireNode(viewName));
    engine::Node* map = requireNode(mapName);
    if (!view || !map) {
        ADD_FAILURE() << viewName << " is no scroll view holding " << mapName;
        return false;
    }
    return engine::testkit::tapAtMapPoint(view, map, mapPoint);
}

bool RkGameHarness::typeText(const std::string& name, const std::string& text) {
    // Looked up with findNode() so that a missing node and a node of another type lead to the same
    // single failure message.
    auto* field = dynamic_cast<engine::ui::TextField*>(findNode(name));
    if (!field) {
        ADD_FAILURE() << "no text field named " << name;
        return false;
    }
    // Sets the text on the field directly; no key events are sent.
    field->setString(text);
    return true;
}

void RkGameHarness::pressBack() {
    // Press and release go out back to back with no frame between them, so the game sees a short
    // tap of the key and not a hold.
    engine::EventDispatcher::getInstance().key(engine::KeyCode::Back, true);
    engine::EventDispatcher::getInstance().key(engine::KeyCode::Back, false);
}

void RkGameHarness::pressMenu() {
    engine::EventDispatcher::getInstance().key(engine::KeyCode::Menu, true);
    engine::EventDispatcher::getInstance().key(engine::KeyCode::Menu, false);
}

std::string RkGameHarness::textOf(const std::string& name) const {
    engine::Node* node = findNode(name);
    // A cast of a null node gives null too, so a missing node falls through to the empty text at
    // the end. An empty result therefore does not prove that the node exists.
    if (auto* text = dynamic_cast<engine::ui::Text*>(node)) return text->getString();
    if (auto* bitmap = dynamic_cast<engine::ui::BitmapText*>(node)) return bitmap->getString();
    if (auto* field = dynamic_cast<engine::ui::TextField*>(node)) return field->getString();
    if (auto* button = dynamic_cast<engine::ui::Button*>(node)) return button->titleText();
    return std::string();
}

std::vector<std::string> RkGameHarness::notices() const {
    RkGameSceneBase* running = RkGameSceneBase::getRuningScene();
    RkWorldBubbleMessage* list = running ? running->getNoticeList() : nullptr;
    return list ? list->getMessageTexts() : std::vector<std::string>();
}

std::vector<engine::AudioEngine::Call> RkGameHarness::effectsPlayed(const std::string& path) const {
    std::vector<engine::AudioEngine::Call> effects;
    for (const auto& call : engine::AudioEngine::getInstance().getCalls()) {
        // An empty path lets each effect through; other calls, such as those for music, are left
        // out either way.
        if (call.op == engine::AudioEngine::Op::PlayEffect && (path.empty() || call.path == path)) {
            effects.push_back(call);
        }
    }
    return effects;
}

bool RkGameHarness::answerPayment(PaymentStandIn::Answer answer, double maxSeconds) {
    if (!_payments) {
        ADD_FAILURE() << "no server to confirm payments";
        return false;
    }
    // The game needs some frames before its payment request arrives, so this waits for one and
    // gives up with false if none comes in time.
    if (!waitUntil([this] { return _payments->nextRequest().has_value(); }, maxSeconds))
        return false;
    const bool answered = _payments->answer(answer);
    // One frame lets the game take up the answer before the test looks at the result.
    advanceFrames(1);
    return answered;
}

std::vector<engine::JavaBridge::Call> RkGameHarness::analytics() const {
    return engine::JavaBridge::getInstance().getCallsTo("GameEvent");
}

std::vector<std::string> RkGameHarness::webPagesOpened() const {
    return engine::WebView::allLoadedUrls();
}

bool RkGameHarness::quitRequested() const {
    return engine::Director::getInstance().isQuitRequested();
}

void RkGameHarness::assertIdle() const {
    // EXPECT and not ASSERT, so one run reports each thing left over. The lock count must be
    // exactly 0: a negative one means more unlocks than locks, which waitForHomeInput() would let
    // pass.
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
    EXPECT_TRUE(engine::EventDispatcher::getInstance().isEnabled());
    EXPECT_EQ(RkDialogBase::getCurrDialog(), nullptr);
}
