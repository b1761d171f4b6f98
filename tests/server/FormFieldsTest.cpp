/*
 * Checks how form bodies are split and percent-decoded, first on bare strings and then through a
 * running server. The HTTP case sends a nickname full of reserved characters and follows it from
 * the signed message into the request log and the stored account.
 */
#include "server/FormFields.h"

#include <gtest/gtest.h>

#include "server/JsonText.h"
#include "tests/server/ServerFixture.h"

namespace {

struct DecodeCase {
    const char* body;
    const char* name;
    const char* value;
};

TEST(FormFieldsTest, DecodesValuesOfEveryKind) {
    const DecodeCase cases[] = {
        {"msg=a%26b", "msg", "a&b"},
        {"msg=a%3Db", "msg", "a=b"},
        {"msg=100%25", "msg", "100%"},
        {"msg=%E6%88%98%E5%A3%AB", "msg", "\xE6\x88\x98\xE5\xA3\xAB"},
        {"msg=a+b", "msg", "a b"},
        {"msg=%7B%22k%22%3A1%7D", "msg", "{\"k\":1}"},
        {"a=1&msg=&b=2", "msg", ""},
        {"flag&msg=x", "flag", ""},
        {"msg=first&msg=second", "msg", "first"},
        {"msg=a=b", "msg", "a=b"},
        {"&&msg=x&&", "msg", "x"},
    };
    // A null pointer means the field is absent, while "msg=" and a bare "flag" are present with an
    // empty value. A repeated name yields its first value, and only the first "=" separates, so
    // "msg=a=b" gives "a=b".
    for (const DecodeCase& c : cases) {
        auto form = FormFields::parse(c.body);
        ASSERT_TRUE(form) << c.body;
        const std::string* value = form->get(c.name);
        ASSERT_NE(value, nullptr) << c.body;
        EXPECT_EQ(*value, c.value) << c.body;
    }
}

TEST(FormFieldsTest, RefusesMalformedBodies) {
    for (const char* body : {"msg=%zz", "msg=%4", "msg=%", "=value", "a=1&=2", "msg=%G1"}) {
        EXPECT_FALSE(FormFields::parse(body)) << body;
    }
    // An empty body is a valid form with no entries, unlike "=value", whose name is empty.
    auto empty = FormFields::parse("");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->entries().empty());
}

TEST(FormFieldsTest, EncodedValuesComeBackUnchanged) {
    // Left raw, "&" would end the value, "+" would turn into a space and "%d " would be a broken
    // escape.
    const std::string value = "a&b=c%d +\xE6\x88\x98\x01~._-";
    auto form = FormFields::parse("v=" + encodeValue(value));
    ASSERT_TRUE(form);
    EXPECT_EQ(*form->get("v"), value);
}

using FormOverHttpTest = ServerFixture;

// The game percent-encodes the JSON in "msg"; the server signs and reads
// the plain text, so a nickname with "&", "=", "%" and non-ASCII survives.
TEST_F(FormOverHttpTest, SignedMessageWithSpecialCharactersIsDecodedBeforeChecking) {
    std::string sign = signIn("special_user", "password1");
    const std::string nickname = "A&B=C%D \xE6\x88\x98";
    std::string msg = "{\"icon\":\"2.png\",\"name\":\"A&B=C%D \xE6\x88\x98\"}";
    rapidjson::Document reply = send("special_user", sign, 300044, msg);
    ASSERT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
    EXPECT_EQ(json_text::getInt(parseValueText(reply), "code"), 1);

    auto logged = _server->requests().ofType(300044);
    ASSERT_EQ(logged.size(), 1u);
    ASSERT_NE(logged[0].field("msg"), nullptr);
    EXPECT_EQ(*logged[0].field("msg"), msg);
    // The callback returns false, so a true result is not its own value passed on; it goes with
    // the account being found.
    bool seen = _server->withAccount("special_user", [&](PlayerAccount& account) {
        EXPECT_EQ(json_text::getString(account.record, "name"), nickname);
        return false;
    });
    EXPECT_TRUE(seen);
}

}  // namespace
