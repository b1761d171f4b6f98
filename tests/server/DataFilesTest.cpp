/*
 * Checks the two requests that hand out data files: one lists the XML files with checksum and
 * version, the other returns the text of a single file. Both are posted without signing in. The
 * fixture is used as it is, and the tests write files straight into its data directory, which
 * starts without any XML.
 */
#include <gtest/gtest.h>

#include "Classes/Utility/RkMD5.h"
#include "server/FormFields.h"
#include "server/JsonText.h"
#include "tests/server/ServerFixture.h"

namespace {

using DataFilesTest = ServerFixture;

TEST_F(DataFilesTest, ListGivesNameMd5AndRootVersionOfEveryXmlFile) {
    const std::string alpha = "<?xml version=\"1.0\"?>\n<data version=\"7\"><a/></data>\n";
    const std::string beta = "<data><b/></data>";
    // Written in reverse order, so the expected list shows sorting by name and not by creation.
    writeDataFile("beta.xml", beta);
    writeDataFile("alpha.xml", alpha);
    writeDataFile("notes.txt", "not listed");

    rapidjson::Document reply = postJson("xmlsafedata.do", "");
    ASSERT_EQ(json_text::getInt(reply, "code"), 1);
    EXPECT_EQ(json_text::getInt(reply, "type"), 200001);
    const rapidjson::Value& list = reply["value"];
    ASSERT_TRUE(list.IsArray());
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(json_text::getString(list[0], "xmlName"), "alpha.xml");
    EXPECT_EQ(json_text::getString(list[0], "md5"), RkMD5(alpha).toString());
    EXPECT_EQ(json_text::getInt(list[0], "version", -1), 7);
    EXPECT_EQ(json_text::getString(list[1], "xmlName"), "beta.xml");
    // beta.xml has no version attribute; the field must still be sent, as 0, because a missing one
    // would read as -1.
    EXPECT_EQ(json_text::getInt(list[1], "version", -1), 0);
}

TEST_F(DataFilesTest, EmptyDirectoryGivesAnEmptyList) {
    rapidjson::Document reply = postJson("xmlsafedata.do", "");
    ASSERT_TRUE(reply["value"].IsArray());
    EXPECT_EQ(reply["value"].Size(), 0u);
}

TEST_F(DataFilesTest, ContentIsTheFileTextItself) {
    // The entity, line breaks and non-ASCII bytes must come back exactly as written.
    const std::string text =
        "<data version=\"2\">\n  <row name=\"a&amp;b\" text=\"\xE6\x88\x98\"/>\n</data>\n";
    writeDataFile("rows.xml", text);
    rapidjson::Document reply =
        postJson("xmlcontent.do", "msg=" + encodeValue("{\"name\":\"rows.xml\"}"));
    ASSERT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
    EXPECT_EQ(json_text::getInt(reply, "type"), 200002);
    EXPECT_EQ(json_text::getString(reply, "value"), text);
}

TEST_F(DataFilesTest, NamesOutsideTheListAreRefused) {
    writeDataFile("rows.xml", "<data/>");
    // Only listed names are served, so a path that climbs out of the directory is refused even
    // though it ends in .xml. After the loop come a message that is not an object and a body with
    // no message.
    for (const char* name :
         {"missing.xml", "../state/x.xml", "/etc/passwd", "..", "notes.txt", ""}) {
        std::string msg = std::string("{\"name\":") + json_text::quote(name) + "}";
        rapidjson::Document reply = postJson("xmlcontent.do", "msg=" + encodeValue(msg));
        EXPECT_EQ(json_text::getInt(reply, "code", -1), 0) << name;
        EXPECT_FALSE(json_text::getString(reply, "msg").empty()) << name;
    }
    EXPECT_EQ(json_text::getInt(postJson("xmlcontent.do", "msg=" + encodeValue("[1]")), "code", -1),
              0);
    EXPECT_EQ(json_text::getInt(postJson("xmlcontent.do", ""), "code", -1), 0);
}

}  // namespace
