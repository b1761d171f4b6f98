#include <rapidjson/document.h>
#include <sys/stat.h>

#include <string>

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkMD5.h"
#include "Classes/base/RkHomeScene.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkStartScene.h"
#include "Classes/framework/RkViewWaiting.h"
#include "Classes/online/RkPasswordVault.h"
#include "Classes/online/RkViewLogin.h"
#include "Classes/online/RkWidgetLoginHeader.h"
#include "engine/JavaBridge.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ui/CheckBox.h"
#include "server/GameServer.h"
#include "tests/online/RkLoginTest.h"

namespace {

std::vector<engine::JavaBridge::Call> callsTo(const std::string& method) {
    return engine::JavaBridge::getInstance().getCallsTo(method);
}

bool boxTicked(RkGameHarness& game) {
    auto* box = dynamic_cast<engine::ui::CheckBox*>(game.findNode("cbxSavePwd"));
    return box && box->isSelected();
}

bool hasNotice(RkGameHarness& game, const std::string& text) {
    for (const std::string& notice : game.notices()) {
        if (notice == text) return true;
    }
    return false;
}

}  // namespace

TEST_F(RkLoginTest, RegistrationThenNicknameAndHeadOpenTheHomeScene) {
    game->server()->registerHandler(RkViewLogin::kRandomNicknameType, [](MessageContext&) {
        return ServerReply::withText("{\"code\":1,\"Name\":\"Falcon4242\"}");
    });
    bootToLogin();
    registerToNicknamePage("pilot_001", "secret_01");

    EXPECT_EQ(lastField(RkViewLogin::kRegisterType, "id"), "pilot_001");
    EXPECT_EQ(lastField(RkViewLogin::kRegisterType, "pwd"), RkMD5("secret_01").toString());
    EXPECT_EQ(lastField(RkViewLogin::kRegisterType, "name"), "");
    EXPECT_EQ(lastField(RkViewLogin::kRegisterType, "code"), "");
    EXPECT_EQ(stored("userName"), "pilot_001");
    EXPECT_EQ(RkBattleHttpData::getHttpData()->getUserId(), "pilot_001");
    EXPECT_FALSE(RkBattleHttpData::getHttpData()->getSignValue().empty());
    EXPECT_TRUE(game->writableExists("user.xml"));
    EXPECT_TRUE(RkGameSceneBase::getCanLoadXML());
    // The nickname page opens with the name the server gave the new player.
    const std::string given = RkUserData::getRkUserData()->nickname.getString();
    EXPECT_FALSE(given.empty());
    EXPECT_EQ(game->textOf("txtInputName"), given);
    EXPECT_TRUE(runningSceneIs<RkStartScene>());
    EXPECT_EQ(loginView()->getPasswordHash(), RkMD5("secret_01").toString());

    ASSERT_TRUE(game->tap("btnRegetNickname"));
    ASSERT_TRUE(game->waitForReplies(RkViewLogin::kRandomNicknameType));
    game->advanceFrames(1);
    EXPECT_EQ(game->textOf("txtInputName"), "Falcon4242");

    ASSERT_TRUE(game->typeText("txtInputName", "Kestrel_9"));
    ASSERT_TRUE(game->tap("header_3"));
    ASSERT_TRUE(game->tap("btnResetNickname"));
    ASSERT_TRUE(game->waitForReplies(RkViewLogin::kSetNicknameType));
    rapidjson::Document msg;
    msg.Parse(lastField(RkViewLogin::kSetNicknameType, "msg").c_str());
    ASSERT_TRUE(msg.IsObject());
    EXPECT_STREQ(msg["name"].GetString(), "Kestrel_9");
    EXPECT_STREQ(msg["icon"].GetString(), "3.png");

    ASSERT_TRUE(waitForScene<RkHomeScene>());
    EXPECT_EQ(RkUserData::getRkUserData()->nickname.getString(), "Kestrel_9");
    auto chat = callsTo("createChatAccountOnServer");
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].args,
              (engine::JavaBridge::Args{"pilot_001", "Kestrel_9", RkMD5("secret_01").toString()}));
    EXPECT_TRUE(callsTo("loginChatServer").empty());
    // The box was never ticked: nothing is remembered.
    EXPECT_EQ(stored("password"), "");
    // The home screen takes input once its opening has played.
    EXPECT_TRUE(waitForInput());
    game->assertIdle();
    // No log line, of the game or of the server, holds a secret of the
    // account or the session.
    ASSERT_FALSE(engine::LogCapture::text().empty());
    for (const std::string& secret : {RkBattleHttpData::getHttpData()->getSignValue(),
                                      std::string("secret_01"), RkMD5("secret_01").toString()}) {
        EXPECT_FALSE(engine::LogCapture::contains(secret)) << secret;
    }
}

TEST_F(RkLoginTest, RememberedNameAndPasswordLogInAndOpenHomeAtOnce) {
    createAccount("veteran_01", "longpass_1");
    engine::KeyValueStore::getInstance().setString("userName", "veteran_01");
    engine::KeyValueStore::getInstance().setString(
        "password", RkPasswordVault(game->writableDir()).protect("longpass_1"));
    bootToLogin();
    EXPECT_EQ(game->textOf("txtInputUsername"), "veteran_01");
    EXPECT_EQ(game->textOf("txtInputPassword"), "longpass_1");
    EXPECT_TRUE(boxTicked(*game));
    EXPECT_TRUE(loginView()->getSavePassword());

    ASSERT_TRUE(game->tap("btnLogin"));
    ASSERT_TRUE(game->waitForReplies(RkViewLogin::kLoginType));
    EXPECT_EQ(lastField(RkViewLogin::kLoginType, "pwd"), RkMD5("longpass_1").toString());
    // A login goes home without the nickname page.
    ASSERT_TRUE(waitForScene<RkHomeScene>());
    EXPECT_EQ(requestCount(RkViewLogin::kSetNicknameType), 0u);
    auto chat = callsTo("loginChatServer");
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].args[0], "veteran_01");
    EXPECT_EQ(chat[0].args[2], RkMD5("longpass_1").toString());

    const std::string kept = stored("password");
    EXPECT_FALSE(kept.empty());
    EXPECT_EQ(kept.find("longpass_1"), std::string::npos);
    EXPECT_EQ(RkPasswordVault(game->writableDir()).unprotect(kept),
              std::optional<std::string>("longpass_1"));
    EXPECT_EQ(stored("userName"), "veteran_01");
    EXPECT_TRUE(waitForInput());
    game->assertIdle();
}

TEST_F(RkLoginTest, ClearingTheBoxBeforeLoginStoresAnEmptyPassword) {
    createAccount("veteran_02", "longpass_2");
    engine::KeyValueStore::getInstance().setString(
        "password", RkPasswordVault(game->writableDir()).protect("longpass_2"));
    bootToLogin();
    ASSERT_TRUE(boxTicked(*game));
    ASSERT_TRUE(game->tap("cbxSavePwd"));
    EXPECT_FALSE(loginView()->getSavePassword());
    submit("btnLogin", "veteran_02", "longpass_2", RkViewLogin::kLoginType);
    ASSERT_TRUE(waitForScene<RkHomeScene>());
    EXPECT_EQ(stored("password"), "");
}

TEST_F(RkLoginTest, TickingTheBoxAtRegistrationRemembersThePasswordSealed) {
    bootToLogin();
    ASSERT_TRUE(game->tap("cbxSavePwd"));
    EXPECT_TRUE(loginView()->getSavePassword());
    registerToNicknamePage("pilot_002", "secret_02");
    ASSERT_TRUE(game->tap("btnResetNickname"));
    ASSERT_TRUE(waitForScene<RkHomeScene>());
    const std::string kept = stored("password");
    EXPECT_NE(kept, "secret_02");
    EXPECT_EQ(RkPasswordVault(game->writableDir()).unprotect(kept),
              std::optional<std::string>("secret_02"));
}

// Whatever is in the store, the view shows either the password sealed under
// this install's key or nothing at all.
TEST_F(RkLoginTest, OnlyASealedPasswordIsReadBack) {
    struct Case {
        const char* what;
        std::string entry;
        bool remembered;
    };
    const Case cases[] = {
        {"nothing stored", "", false},
        {"the password as typed", "longpass_3", false},
        {"a damaged entry", "v1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", false},
        {"a sealed entry", "sealed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        std::string entry = c.entry;
        if (entry == "sealed") entry = RkPasswordVault(game->writableDir()).protect("longpass_3");
        engine::KeyValueStore::getInstance().setString("password", entry);
        bootToLogin();
        EXPECT_EQ(game->textOf("txtInputPassword"), c.remembered ? "longpass_3" : "");
        EXPECT_EQ(boxTicked(*game), c.remembered);
        EXPECT_EQ(game->textOf("txtInputUsername"), "");
    }
}

TEST_F(RkLoginTest, WrongPasswordShowsTheNoticeAndStaysOnLogin) {
    createAccount("veteran_04", "rightpass1");
    bootToLogin();
    submit("btnLogin", "veteran_04", "wrongpass1", RkViewLogin::kLoginType);
    EXPECT_TRUE(hasNotice(*game, "wrong password"));
    game->advanceSeconds(1.0);
    EXPECT_TRUE(runningSceneIs<RkStartScene>());
    EXPECT_FALSE(RkGameSceneBase::getCanLoadXML());
    EXPECT_EQ(stored("userName"), "");
    EXPECT_EQ(RkBattleHttpData::getHttpData()->getUserId(), "");
    game->assertIdle();

    // The player tries again.
    submit("btnLogin", "veteran_04", "rightpass1", RkViewLogin::kLoginType);
    EXPECT_TRUE(waitForScene<RkHomeScene>());
}

TEST_F(RkLoginTest, LoginReplyWithABrokenRecordStaysOnLoginWithANotice) {
    const char* const broken[] = {
        "\"not a record\"",
        "{\"id\":\"veteran_05\"}",
        "{\"sign\":\"abc\"}",
        "{\"id\":5,\"sign\":\"abc\"}",
        "[1,2,3]",
    };
    bootToLogin();
    for (const char* value : broken) {
        SCOPED_TRACE(value);
        std::string fragment = value;
        game->server()->registerHandler(RkViewLogin::kLoginType, [fragment](MessageContext&) {
            return ServerReply::withValue(fragment);
        });
        engine::LogCapture::clear();
        submit("btnLogin", "veteran_05", "longpass_5", RkViewLogin::kLoginType);
        EXPECT_TRUE(hasNotice(*game, kNetError));
        EXPECT_TRUE(engine::LogCapture::contains("the account reply carries no usable record"));
        game->advanceSeconds(1.0);
        EXPECT_TRUE(runningSceneIs<RkStartScene>());
        EXPECT_FALSE(RkGameSceneBase::getCanLoadXML());
        EXPECT_EQ(RkBattleHttpData::getHttpData()->getUserId(), "");
        EXPECT_EQ(stored("userName"), "");
        EXPECT_TRUE(callsTo("loginChatServer").empty());
        game->assertIdle();
    }
}

TEST_F(RkLoginTest, PlayerFileThatCannotBeWrittenStaysOnLoginWithANotice) {
    createAccount("veteran_06", "longpass_6");
    bootToLogin();
    // Another player's file left behind must not be taken for this one's.
    const std::string stale = "<config><user id=\"someone_else\" nickname=\"Old\"/></config>";
    game->writeWritable("user.xml", stale);
    // A directory where the temporary file must go makes the write fail.
    const std::string blocker = game->writableDir() + "user.xml.tmp";
    ASSERT_EQ(::mkdir(blocker.c_str(), 0700), 0);
    submit("btnLogin", "veteran_06", "longpass_6", RkViewLogin::kLoginType);
    // The player is told what keeps the file from being written, not that
    // the network failed.
    EXPECT_TRUE(hasNotice(
        *game, "The player file cannot be saved (cannot create user.xml.tmp: File exists)"));
    EXPECT_FALSE(hasNotice(*game, kNetError));
    game->advanceSeconds(1.0);
    EXPECT_TRUE(runningSceneIs<RkStartScene>());
    EXPECT_FALSE(RkGameSceneBase::getCanLoadXML());
    EXPECT_EQ(RkBattleHttpData::getHttpData()->getUserId(), "");
    EXPECT_EQ(game->readWritable("user.xml"), stale);
    game->assertIdle();

    // Once the file can be written the same login goes through.
    ASSERT_EQ(::rmdir(blocker.c_str()), 0);
    submit("btnLogin", "veteran_06", "longpass_6", RkViewLogin::kLoginType);
    EXPECT_TRUE(waitForScene<RkHomeScene>());
}

// A directory named like the player file: one with contents is named in the
// notice and left alone, an empty one is replaced by the file.
TEST_F(RkLoginTest, DirectoryInThePlayerFilesPlaceIsNamedOrReplaced) {
    createAccount("veteran_07", "longpass_7");
    bootToLogin();
    const std::string blocker = game->writableDir() + "user.xml";
    ASSERT_EQ(::mkdir(blocker.c_str(), 0700), 0);
    game->writeWritable("user.xml/notes.txt", "someone's notes");
    submit("btnLogin", "veteran_07", "longpass_7", RkViewLogin::kLoginType);
    EXPECT_TRUE(hasNotice(
        *game, "The player file cannot be saved (user.xml is a directory that is not empty)"));
    game->advanceSeconds(1.0);
    EXPECT_TRUE(runningSceneIs<RkStartScene>());
    EXPECT_EQ(game->readWritable("user.xml/notes.txt"), "someone's notes");
    game->assertIdle();

    ASSERT_EQ(::unlink((blocker + "/notes.txt").c_str()), 0);
    submit("btnLogin", "veteran_07", "longpass_7", RkViewLogin::kLoginType);
    EXPECT_TRUE(waitForScene<RkHomeScene>());
    EXPECT_NE(game->readWritable("user.xml").find("veteran_07"), std::string::npos);
}

TEST_F(RkLoginTest, RefusedNicknameShowsTheServerMessageAndStays) {
    bootToLogin();
    registerToNicknamePage("pilot_006", "secret_06");
    ASSERT_TRUE(game->typeText("txtInputName", ""));
    ASSERT_TRUE(game->tap("btnResetNickname"));
    ASSERT_TRUE(game->waitForReplies(RkViewLogin::kSetNicknameType));
    game->advanceFrames(1);
    EXPECT_TRUE(hasNotice(*game, "invalid nickname"));
    game->advanceSeconds(1.0);
    EXPECT_TRUE(runningSceneIs<RkStartScene>());
    // Written before sending; it stays until the next attempt.
    EXPECT_EQ(RkUserData::getRkUserData()->nickname.getString(), "");
    EXPECT_TRUE(callsTo("createChatAccountOnServer").empty());

    ASSERT_TRUE(game->typeText("txtInputName", "Kestrel_6"));
    ASSERT_TRUE(game->tap("btnResetNickname"));
    EXPECT_TRUE(waitForScene<RkHomeScene>());
}

TEST_F(RkLoginTest, NicknameThatTheAppRefusesIsDroppedSilently) {
    bootToLogin();
    registerToNicknamePage("pilot_007", "secret_07");
    const std::string given = RkUserData::getRkUserData()->nickname.getString();
    engine::JavaBridge::getInstance().registerMethod(
        RkJniHelper::getBridgeClassName(), "matchesString", "(Ljava/lang/String;)Z", true);
    const size_t notices = game->notices().size();
    ASSERT_TRUE(game->typeText("txtInputName", "Rude_Name"));
    ASSERT_TRUE(game->tap("btnResetNickname"));
    game->advanceSeconds(1.0);
    EXPECT_EQ(requestCount(RkViewLogin::kSetNicknameType), 0u);
    EXPECT_EQ(RkUserData::getRkUserData()->nickname.getString(), given);
    EXPECT_EQ(game->notices().size(), notices);
    EXPECT_TRUE(runningSceneIs<RkStartScene>());
}

TEST_F(RkLoginTest, HeadOneIsChosenUntilAnotherIsTapped) {
    bootToLogin();
    registerToNicknamePage("pilot_008", "secret_08");
    ASSERT_NE(head(1), nullptr);
    EXPECT_TRUE(head(1)->isSelected());
    EXPECT_EQ(loginView()->getSelectedHeader(), head(1));
    for (int id = 2; id <= 5; ++id) EXPECT_FALSE(head(id)->isSelected()) << id;

    ASSERT_TRUE(game->tap("header_3"));
    EXPECT_FALSE(head(1)->isSelected());
    EXPECT_TRUE(head(3)->isSelected());
    // Tapping the chosen head again keeps it chosen.
    ASSERT_TRUE(game->tap("header_3"));
    EXPECT_TRUE(head(3)->isSelected());
    EXPECT_EQ(loginView()->getSelectedHeader(), head(3));
    ASSERT_TRUE(game->tap("header_1"));
    EXPECT_FALSE(head(3)->isSelected());

    ASSERT_TRUE(game->tap("btnResetNickname"));
    ASSERT_TRUE(game->waitForReplies(RkViewLogin::kSetNicknameType));
    EXPECT_NE(lastField(RkViewLogin::kSetNicknameType, "msg").find("\"icon\":\"1.png\""),
              std::string::npos);
}

TEST_F(RkLoginTest, ReplyOfAnotherTypeOnlyClosesTheWaitingIndicator) {
    bootToLogin();
    RkViewWaiting::showWaiting();
    ASSERT_TRUE(RkViewWaiting::isWaiting());
    rapidjson::Document doc;
    doc.Parse("{\"code\":1,\"type\":120002,\"value\":\"{}\"}");
    RkNetReplyEvent event(&doc);
    RkNetWorkScene::getNetWorkScene()->getReplyEventSource().raiseEvent(&event);
    EXPECT_FALSE(RkViewWaiting::isWaiting());
    game->advanceSeconds(1.0);
    EXPECT_TRUE(runningSceneIs<RkStartScene>());
    EXPECT_TRUE(game->notices().empty());
    EXPECT_FALSE(RkGameSceneBase::getCanLoadXML());
    game->assertIdle();
}

TEST_F(RkLoginTest, RandomNicknameRefusedByTheServerChangesNothing) {
    game->server()->registerHandler(RkViewLogin::kRandomNicknameType, [](MessageContext&) {
        return ServerReply::withText("{\"code\":0,\"Name\":\"Falcon4242\"}");
    });
    bootToLogin();
    registerToNicknamePage("pilot_011", "secret_11");
    const std::string given = game->textOf("txtInputName");
    ASSERT_TRUE(game->tap("btnRegetNickname"));
    ASSERT_TRUE(game->waitForReplies(RkViewLogin::kRandomNicknameType));
    game->advanceFrames(1);
    EXPECT_EQ(game->textOf("txtInputName"), given);
    // The suggestion does not make the player wait.
    EXPECT_FALSE(RkViewWaiting::isWaiting());
    EXPECT_TRUE(game->notices().empty());
}

// Only the password's hash is sent, so a password may hold any character
// as long as it has a run of six allowed ones.
TEST_F(RkLoginTest, APasswordWithPunctuationRegistersAndLogsInAgain) {
    bootToLogin();
    registerToNicknamePage("pilot_012", "Kestrel-42!");
    EXPECT_EQ(lastField(RkViewLogin::kRegisterType, "pwd"), RkMD5("Kestrel-42!").toString());
    ASSERT_TRUE(game->tap("btnResetNickname"));
    ASSERT_TRUE(waitForScene<RkHomeScene>());

    // The next start opens the login view with the account's name.
    RkGameSceneBase::changeScene(RkStartScene::create());
    ASSERT_TRUE(waitForScene<RkStartScene>());
    ASSERT_NE(loginView(), nullptr);
    EXPECT_EQ(game->textOf("txtInputUsername"), "pilot_012");
    submit("btnLogin", "pilot_012", "Kestrel-42!", RkViewLogin::kLoginType);
    EXPECT_EQ(lastField(RkViewLogin::kLoginType, "pwd"), RkMD5("Kestrel-42!").toString());
    ASSERT_TRUE(waitForScene<RkHomeScene>());
    EXPECT_FALSE(hasNotice(*game, kFormatFailure));
    EXPECT_TRUE(waitForInput());
    game->assertIdle();
}
