#include <string>

#include "Classes/Utility/RkMD5.h"
#include "Classes/framework/RkStartScene.h"
#include "Classes/online/RkViewLogin.h"
#include "tests/online/RkLoginTest.h"

namespace {

std::string md5(const std::string& text) {
    return RkMD5(text).toString();
}

}  // namespace

TEST(RkViewLoginForm, LoginAndRegistrationBodiesAreByteExactAtAFixedTime) {
    const std::string hash = md5("secret_01");
    EXPECT_EQ(RkViewLogin::accountBody(RkViewLogin::kLoginType, "pilot_001", hash, 1700000000),
              "type=160001&id=pilot_001&pwd=" + hash +
                  "&time=1700000000&sign=" + md5("160001pilot_001" + hash + "1700000000"));
    EXPECT_EQ(RkViewLogin::accountBody(RkViewLogin::kRegisterType, "pilot_001", hash, 1700000000),
              "type=160002&id=pilot_001&pwd=" + hash + "&name=&code=&time=1700000000&sign=" +
                  md5("160002pilot_001" + hash + "1700000000"));
}

TEST(RkViewLoginForm, SamePasswordSameHashWhileTheSignatureFollowsTheTime) {
    const std::string hash = md5("secret_01");
    const std::string early =
        RkViewLogin::accountBody(RkViewLogin::kLoginType, "pilot_001", hash, 1700000000);
    const std::string late =
        RkViewLogin::accountBody(RkViewLogin::kLoginType, "pilot_001", hash, 1700000001);
    EXPECT_NE(early.find("&pwd=" + hash + "&"), std::string::npos);
    EXPECT_NE(late.find("&pwd=" + hash + "&"), std::string::npos);
    EXPECT_EQ(early.find("secret_01"), std::string::npos);
    EXPECT_NE(early.substr(early.find("&sign=")), late.substr(late.find("&sign=")));
}

// Values are percent-encoded; the signature is over the plain values.
TEST(RkViewLoginForm, ValuesCannotAddOrChangeFields) {
    const std::string hash = md5("x");
    const std::string body =
        RkViewLogin::accountBody(RkViewLogin::kLoginType, "abcdef&type=160002", hash, 7);
    EXPECT_EQ(body, "type=160001&id=abcdef%26type%3D160002&pwd=" + hash +
                        "&time=7&sign=" + md5("160001abcdef&type=160002" + hash + "7"));
}

// A name must be a whole of 6 to 15 letters, digits or underscores; a
// password needs such a run of six somewhere and may hold anything else.
TEST_F(RkLoginTest, NamesAndPasswordsAreCheckedBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        const char* password;
        bool sent;
    };
    const Case cases[] = {
        {"abc-def", "secret_01", false},
        {"abcdef", "secret_01", true},
        {"ab&cdefgh", "secret_01", false},
        {"abcdefghijklmnop", "secret_01", false},
        {"abcdefghijklmno", "secret_01", true},
        {"abcdef&type=160002", "secret_01", false},
        {"abcdef\n", "secret_01", false},
        {"", "secret_01", false},
        {"Pilot_2024", "abc", false},
        {"Pilot_2024", "pass word1", false},
        {"Pilot_2024", "pass_word1", true},
        {"Pilot_2024", "Kestrel-42!", true},
        {"Pilot_2024", "a long pass_phrase with spaces", true},
        {"Pilot_2024", "abc-def!", false},
    };
    bootToLogin();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        ASSERT_TRUE(waitForInput());
        const size_t before = requestCount(RkViewLogin::kLoginType);
        ASSERT_TRUE(game->typeText("txtInputUsername", c.name));
        ASSERT_TRUE(game->typeText("txtInputPassword", c.password));
        ASSERT_TRUE(game->tap("btnLogin"));
        if (c.sent) {
            ASSERT_TRUE(game->waitForReplies(RkViewLogin::kLoginType, before + 1));
            EXPECT_EQ(lastField(RkViewLogin::kLoginType, "id"), c.name);
            EXPECT_EQ(lastField(RkViewLogin::kLoginType, "pwd"), md5(c.password));
        } else {
            game->advanceFrames(2);
            ASSERT_FALSE(game->notices().empty());
            EXPECT_EQ(game->notices().back(), kFormatFailure);
            EXPECT_EQ(requestCount(RkViewLogin::kLoginType), before);
        }
        EXPECT_TRUE(runningSceneIs<RkStartScene>());
    }
    // The registration button checks the same way.
    ASSERT_TRUE(game->typeText("txtInputUsername", "abcdef&type=160001"));
    ASSERT_TRUE(game->typeText("txtInputPassword", "secret_01"));
    ASSERT_TRUE(game->tap("btnRegister"));
    game->advanceFrames(2);
    EXPECT_EQ(game->notices().back(), kFormatFailure);
    EXPECT_EQ(requestCount(RkViewLogin::kRegisterType), 0u);
}
