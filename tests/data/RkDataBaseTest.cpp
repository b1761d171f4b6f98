/*
 * Tests the shared base of the XML data tables: choosing a file, loading it, reading attributes,
 * and building elements for rows. loadFile only picks the path and records the checksum, loadData
 * parses a document and keeps it, and reloadFile parses the file again. After a failed load the
 * root is null, and the static helpers accept that null and return neutral values. Rows work the
 * other way round, creating elements inside a document that the caller owns.
 */
#include "Classes/data/RkDataBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Utility/RkMD5.h"
#include "Classes/data/RkDataObjectBase.h"
#include "tests/Utility/RkEventRecorder.h"
#include "tests/data/RkDataBaseTestDir.h"

namespace {

// Counts element children only; text and comments are skipped. The parent must not be null.
int countChildren(const tinyxml2::XMLElement* parent) {
    int n = 0;
    for (auto* c = parent->FirstChildElement(); c; c = c->NextSiblingElement()) ++n;
    return n;
}

class RkDataBaseTest : public RkDataBaseTestDir {};

TEST_F(RkDataBaseTest, LoadDataKeepsTheDocumentRootAndVersion) {
    writeAsset("xml/a.xml", "<root version=\"7\"><strings/><item n=\"1\"/></root>");
    RkDataBase data;
    RkEventHandlerBase source;
    RkEventRecorder<tinyxml2::XMLDocument*> reader;
    // The recorder stores each document it is handed, so the later check on "seen" proves one
    // notification per load, carrying the very document that the table keeps.
    source.addEvent(&reader, &RkEventRecorder<tinyxml2::XMLDocument*>::onEvent);
    data.setDocumentEventSource(&source);

    EXPECT_TRUE(data.loadData("xml/a.xml"));
    EXPECT_EQ(data.getFilePath().getString(), "xml/a.xml");
    EXPECT_EQ(reader.seen, std::vector<tinyxml2::XMLDocument*>{data.getDocument()});
    ASSERT_NE(data.getXmlRoot(), nullptr);
    EXPECT_STREQ(data.getXmlRoot()->Name(), "root");
    EXPECT_EQ(data.getVersion(), "7");
    // The tag search goes past the "strings" element that comes first, and compares whole names,
    // so "ite" does not match "item".
    EXPECT_NE(data.findChildByTag("item"), nullptr);
    EXPECT_EQ(data.findChildByTag("ite"), nullptr);
    EXPECT_FALSE(engine::LogCapture::contains("file load error!"));
}

TEST_F(RkDataBaseTest, MissingOrMalformedFileLogsOnceAndLeavesNoRoot) {
    // Both ways to fail must look the same to the caller. The broken file is written on both
    // passes, but only the second one opens it.
    for (const char* path : {"xml/missing.xml", "xml/broken.xml"}) {
        writeAsset("xml/broken.xml", "<root version=\"1\"><open></root>");
        engine::LogCapture::clear();
        RkDataBase data;
        EXPECT_FALSE(data.loadData(path));
        // Comparing the full log text, rather than searching in it, is what proves that the line
        // appears exactly once.
        EXPECT_EQ(engine::LogCapture::text(), std::string("file load error! ") + path + " \n")
            << path;
        EXPECT_EQ(data.getXmlRoot(), nullptr);
        EXPECT_EQ(data.getVersion(), "");
        EXPECT_EQ(data.findChildByTag("strings"), nullptr);
        // The null root is passed on purpose: callers may chain these helpers after a failed load
        // and get 0, an empty string or null.
        EXPECT_EQ(RkDataBase::getNodeAttOfInt(data.getXmlRoot(), "version"), 0);
        EXPECT_EQ(RkDataBase::getNodeAttOfString(data.getXmlRoot(), "version"), "");
        EXPECT_EQ(RkDataBase::FindXmlChildByValue(data.getXmlRoot(), "n", "1"), nullptr);
    }
}

TEST_F(RkDataBaseTest, LoadFilePrefersTheWritableCopyAndRecordsItsMd5) {
    std::string shipped = writeAsset("xml/user.xml", "<user version=\"1\"/>");
    RkDataBase data;
    // There is no writable copy yet, so the path falls back to the shipped file under xml/.
    data.loadFile("user.xml");
    EXPECT_EQ(data.getFileName(), "user.xml");
    EXPECT_EQ(data.getFilePath().getString(), "xml/user.xml");
    EXPECT_EQ(data.getXmlRoot(), nullptr);  // loadFile does not load

    std::string copy = writeWritable("user.xml", "<user version=\"2\"/>");
    data.loadFile("user.xml");
    EXPECT_EQ(data.getFilePath().getString(), copy);
    EXPECT_EQ(data.getMd5(), CMD5Checksum::GetMD5(copy));
    // Hashing the text directly ties the recorded checksum to the file's contents, independently
    // of the helper that reads the file by path.
    EXPECT_EQ(data.getMd5(), RkMD5(std::string("<user version=\"2\"/>")).toString());

    writeWritable("user.xml", "<user version=\"3\"/>");
    tinyxml2::XMLElement* before = nullptr;
    ASSERT_TRUE(data.loadData(data.getFilePath().getString()));
    before = data.getXmlRoot();
    // The file has not changed since loadData, so both roots say version 3. Their addresses must
    // still differ, because the old document is alive while the new one is parsed.
    ASSERT_TRUE(data.reloadFile());
    EXPECT_EQ(data.getVersion(), "3");
    // The replaced document stays readable for rows not yet bound anew.
    EXPECT_STREQ(before->Attribute("version"), "3");
    EXPECT_NE(before, data.getXmlRoot());
}

struct IntCase {
    const char* xml;
    int expected;
};

TEST_F(RkDataBaseTest, AttributeHelpers) {
    // Reading follows a leading-number rule: leading blanks and a sign are accepted, and parsing
    // stops at the first other character, so "12ab" gives 12. No digits, no attribute, or a value
    // beyond the int range such as 99999999999 gives 0, not a clamped limit.
    const IntCase cases[] = {
        {"<r v=\"12ab\"/>", 12},       {"<r v=\"\"/>", 0},    {"<r/>", 0},
        {"<r v=\" 7\"/>", 7},          {"<r v=\"-3\"/>", -3}, {"<r v=\"x1\"/>", 0},
        {"<r v=\"99999999999\"/>", 0},
    };
    for (const auto& c : cases) {
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.Parse(c.xml), tinyxml2::XML_SUCCESS);
        EXPECT_EQ(RkDataBase::getNodeAttOfInt(doc.FirstChildElement(), "v"), c.expected) << c.xml;
    }

    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse("<r f=\"2.5x\" s=\"t\"><a k=\"x\"/><b k=\"y\"/><b k=\"z\"/></r>"),
              tinyxml2::XML_SUCCESS);
    tinyxml2::XMLElement* r = doc.FirstChildElement();
    EXPECT_FLOAT_EQ(RkDataBase::getNodeAttOfFloat(r, "f"), 2.5f);
    EXPECT_FLOAT_EQ(RkDataBase::getNodeAttOfFloat(r, "g"), 0.f);
    EXPECT_EQ(RkDataBase::getNodeAttOfString(r, "s"), "t");
    // With two "b" children the tag search returns the first, whose k is "y". The value search
    // ignores tags and so reaches the second one through k="z".
    EXPECT_EQ(RkDataBase::FindXmlChildByTag(r, "b")->Attribute("k"), std::string("y"));
    EXPECT_EQ(RkDataBase::FindXmlChildByValue(r, "k", "z")->Name(), std::string("b"));
    EXPECT_EQ(RkDataBase::FindXmlChildByValue(r, "k", "q"), nullptr);

    struct Walker : engine::Ref {
        std::string tags;
        bool visit(tinyxml2::XMLElement* e) {
            tags += e->Name();
            // Returns true after "a" (length 1) and false after "b" (length 2), so the third child
            // must not be visited; a full walk would give "abb".
            return tags.size() < 2;
        }
    } walker;
    RkDataBase::IterationXmlChild(r, &walker, &Walker::visit);
    EXPECT_EQ(walker.tags, "ab");  // stopped after the handler said false
}

TEST_F(RkDataBaseTest, RowsMakeTheirOwnElements) {
    tinyxml2::XMLDocument doc;
    RkDataObjectBase row;
    // With no parent element the new node goes directly under the document.
    row.parseByXML(nullptr, &doc, "user");
    ASSERT_NE(row.getXmlRoot(), nullptr);
    EXPECT_EQ(doc.FirstChildElement("user"), row.getXmlRoot());

    RkDataObjectBase child;
    child.parseByXML(row.getXmlRoot(), &doc, "build");
    EXPECT_EQ(row.getXmlRoot()->LastChildElement(), child.getXmlRoot());
    child.addAttribute("name", "BUILDING_SKILL");
    EXPECT_STREQ(child.getXmlRoot()->Attribute("name"), "BUILDING_SKILL");

    tinyxml2::XMLElement* first = RkDataObjectBase::createNode(row.getXmlRoot(), &doc, "guide");
    // createNode reuses an existing child with that tag, so calling it twice leaves two children
    // in all, "build" and "guide". Unlike parseByXML it returns null for a null parent and adds
    // nothing to the document.
    EXPECT_EQ(RkDataObjectBase::createNode(row.getXmlRoot(), &doc, "guide"), first);
    EXPECT_EQ(countChildren(row.getXmlRoot()), 2);
    EXPECT_EQ(RkDataObjectBase::createNode(nullptr, &doc, "guide"), nullptr);
}

}  // namespace
