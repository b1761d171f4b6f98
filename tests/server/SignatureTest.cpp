/*
 * Checks which text a request has to sign before the server accepts it. Each case joins the parts
 * without separators, takes their MD5, posts it in a form body and compares the code of the reply.
 * Game messages sign the account id, message type, signing value from the sign-in and time;
 * account requests sign the type, id, password hash and time. A wrong part or a wrong order must
 * give code 0.
 */
#include <gtest/gtest.h>

#include "Classes/Utility/RkMD5.h"
#include "server/JsonText.h"
#include "tests/server/ServerFixture.h"

namespace {

using SignatureTest = ServerFixture;

// One row of signed parts. The exact row signs signer01, 300046, the player's sign and 1700000500,
// the same time that its body carries.
struct GameSignCase {
    const char* what;
    // Parts of the signed text; the body always carries the true values.
    std::string signedId, signedType, signedValue, signedTime;
    std::string bodyTime;
    int code;
};

TEST_F(SignatureTest, GameMessageSignatureIsIdTypeSigningValueAndTime) {
    std::string sign = signIn("signer01", "password1");
    // Makes other_user a real account for the row that signs with its id.
    signIn("other_user", "password2");
    const std::string type = "300046";
    const GameSignCase cases[] = {
        {"exact", "signer01", type, sign, "1700000500", "1700000500", 1},
        {"time in body differs", "signer01", type, sign, "1700000500", "1700000501", 0},
        {"wrong signing value", "signer01", type, sign + "x", "1700000500", "1700000500", 0},
        {"other type signed", "signer01", "300044", sign, "1700000500", "1700000500", 0},
        {"other user signed", "other_user", type, sign, "1700000500", "1700000500", 0},
        {"empty signing value", "signer01", type, "", "1700000500", "1700000500", 0},
    };
    for (const GameSignCase& c : cases) {
        std::string signature =
            RkMD5(c.signedId + c.signedType + c.signedValue + c.signedTime).toString();
        rapidjson::Document reply =
            postJson("send.do", gameBody("signer01", signature, type, "{}", c.bodyTime));
        // The default of -1 keeps a reply without a code from passing as a refusal.
        EXPECT_EQ(json_text::getInt(reply, "code", -1), c.code) << c.what;
        EXPECT_EQ(json_text::getInt(reply, "type"), 300046) << c.what;
        if (c.code == 0) {
            EXPECT_FALSE(json_text::getString(reply, "msg").empty()) << c.what;
        }
    }
    // The upper-case form of a correct signature is another text.
    std::string upper = RkMD5("signer01" + type + sign + "1").toString();
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(json_text::getInt(postJson("send.do", gameBody("signer01", upper, type, "{}", "1")),
                                "code", -1),
              0);
}

TEST_F(SignatureTest, UnknownUserIsRefused) {
    // No account exists to supply a signing value, so abc takes its place.
    std::string signature = RkMD5(std::string("nobody_here") + "300046" + "abc" + "1").toString();
    rapidjson::Document reply =
        postJson("send.do", gameBody("nobody_here", signature, "300046", "{}", "1"));
    EXPECT_EQ(json_text::getInt(reply, "code", -1), 0);
    EXPECT_FALSE(json_text::getString(reply, "msg").empty());
}

struct AccountSignCase {
    const char* what;
    int type;
    std::string signedText;
    int code;
};

TEST_F(SignatureTest, AccountSignatureIsTypeIdPasswordHashAndTime) {
    const std::string pwd = RkMD5("password1").toString();
    const std::string time = "1700000105";
    // The order of the rows matters: the refused registrations must not create account01, the
    // exact one then creates it, and the login rows need it to exist.
    const AccountSignCase cases[] = {
        {"register, wrong order", 160002, "account01" + std::string("160002") + pwd + time, 0},
        {"register, missing time", 160002, "160002account01" + pwd, 0},
        {"register, exact", 160002, "160002account01" + pwd + time, 1},
        {"login, signed as registration", 160001, "160002account01" + pwd + time, 0},
        {"login, exact", 160001, "160001account01" + pwd + time, 1},
    };
    for (const AccountSignCase& c : cases) {
        std::string body = "type=" + std::to_string(c.type) + "&id=account01&pwd=" + pwd;
        // Registration sends two more fields, which stay outside the signature.
        if (c.type == 160002) body += "&name=&code=";
        body += "&time=" + time + "&sign=" + RkMD5(c.signedText).toString();
        rapidjson::Document reply = postJson(c.type == 160002 ? "register.do" : "login.do", body);
        EXPECT_EQ(json_text::getInt(reply, "code", -1), c.code)
            << c.what << ": " << json_text::write(reply);
        EXPECT_EQ(json_text::getInt(reply, "type"), c.type) << c.what;
    }
}

}  // namespace
