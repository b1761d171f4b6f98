/*
 * Feeds XML text to the layout parser and checks both the description it fills and the problems it
 * lists. Two outcomes are kept apart: text that is no layout at all makes parse() return false,
 * while a layout with faulty parts still returns true and reports each fault. The last test reads
 * from files instead, where faults show up in the log.
 */
#include "engine/LayoutLoader.h"
#include "engine/tests/UiFixtureDir.h"

namespace {

const char* kSample = R"(<layout fps="30">
 <node kind="panel" name="root" size="1139,640">
  <node kind="button" name="btnOK" pos="570,120" normal="image/ok.png" title="OK" zoom="1"/>
  <node kind="text" name="txtTitle" fontSize="24" shadow="1"/>
  <node kind="gizmo" name="odd"/>
  <node kind="file" name="FileNode_1" src="LayerLeague.csb"/>
 </node>
 <timeline duration="420"><clip name="open" start="0" end="30"/><clip name="bad" start="9" end="3"/>
  <track node="txtTitle" prop="opacity"><key f="30" v="255"/><key f="0" v="0"/></track>
  <track node="txtTitle" prop="colour"/>
 </timeline>
</layout>)";

TEST(LayoutDescription, ParsesNodesClipsAndTracksAndListsProblems) {
    engine::LayoutDesc d;
    std::vector<std::string> problems;
    ASSERT_TRUE(engine::LayoutLoader::parse(kSample, "t.xml", d, problems));
    ASSERT_TRUE(d.hasRoot);
    EXPECT_EQ(d.root.kind, "panel");
    // The "gizmo" node is counted: an unknown kind is reported, but the node stays in the tree and
    // the later children keep their places.
    ASSERT_EQ(d.root.children.size(), 4u);
    EXPECT_EQ(d.root.children[0].attr("title"), "OK");
    EXPECT_FALSE(d.root.children[1].has("shadow"));
    EXPECT_EQ(d.root.children[3].attr("src"), "LayerLeague.csb");
    EXPECT_FLOAT_EQ(d.timeline.fps, 30.f);
    EXPECT_EQ(d.timeline.duration, 420);
    // Clip "bad" ends at 3, before its start at 9, so it is reported and left out.
    ASSERT_EQ(d.timeline.clips.size(), 1u);
    ASSERT_NE(d.timeline.findClip("open"), nullptr);
    EXPECT_EQ(d.timeline.findClip("open")->end, 30);
    EXPECT_EQ(d.timeline.findClip("close"), nullptr);
    ASSERT_EQ(d.timeline.tracks.size(), 1u);
    // The text gives frame 30 before frame 0, so the parser has to put the keys in frame order.
    EXPECT_EQ(d.timeline.tracks[0].keys.front().frame, 0);

    const char* expected[] = {"t.xml:4: unknown attribute \"shadow\" on kind \"text\"",
                              "t.xml:5: unknown node kind \"gizmo\"", "t.xml:8: clip needs",
                              "t.xml:10: track needs"};
    ASSERT_EQ(problems.size(), 4u);
    // rfind() with position 0 matches only at the start, so this is a prefix test and the rest of
    // each message is free to change.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(problems[i].rfind(expected[i], 0), 0u) << problems[i];
}

TEST(LayoutDescription, FpsDefaultsTo60AndTimelineOnlyFileHasNoRoot) {
    engine::LayoutDesc d;
    std::vector<std::string> problems;
    ASSERT_TRUE(engine::LayoutLoader::parse(
        R"(<layout><timeline><clip name="play" start="0" end="5"/></timeline></layout>)", "t", d,
        problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(d.hasRoot);
    EXPECT_FLOAT_EQ(d.timeline.fps, 60.f);
}

TEST(LayoutDescription, FpsThatCannotCountFramesIsAProblemAndTheDefaultStays) {
    // 1e46 is finite as text but too large for a float, and 1001 shows that ordinary numbers have
    // an upper limit too.
    const char* values[] = {"1e46", "inf", "nan", "0", "-5", "abc", "1001"};
    for (const char* fps : values) {
        SCOPED_TRACE(fps);
        for (const std::string where : {"layout", "timeline"}) {
            // Only one of the two elements gets the bad value, so exactly one problem is expected.
            const std::string layoutFps = where == "layout" ? fps : "60";
            const std::string timelineFps = where == "timeline" ? fps : "60";
            engine::LayoutDesc d;
            std::vector<std::string> problems;
            ASSERT_TRUE(engine::LayoutLoader::parse(
                "<layout fps=\"" + layoutFps + "\"><timeline fps=\"" + timelineFps +
                    "\"><clip name=\"play\" start=\"0\" end=\"5\"/></timeline></layout>",
                "t", d, problems));
            EXPECT_FLOAT_EQ(d.timeline.fps, 60.f) << where;
            ASSERT_EQ(problems.size(), 1u) << where;
            EXPECT_NE(problems[0].find("fps"), std::string::npos) << problems[0];
        }
    }
}

TEST(LayoutDescription, NotALayout) {
    // "<plist/>" is well-formed XML, so it must be refused for its root element alone.
    const char* bad[] = {"", "<layout><node kind=\"panel\"", "<plist/>", "plain text"};
    for (const char* xml : bad) {
        engine::LayoutDesc d;
        std::vector<std::string> problems;
        EXPECT_FALSE(engine::LayoutLoader::parse(xml, "t", d, problems)) << xml;
        EXPECT_EQ(problems.size(), 1u) << xml;
        EXPECT_FALSE(d.hasRoot);
    }
}

TEST(LayoutDescription, GameNamesMapToOurFiles) {
    EXPECT_EQ(engine::LayoutLoader::pathFor("LayerX.csb"), "layouts/LayerX.xml");
    EXPECT_EQ(engine::LayoutLoader::pathFor("LayerX.xml"), "layouts/LayerX.xml");
}

using LayoutFiles = UiFixtureDir;

TEST_F(LayoutFiles, MissingAndTruncatedFilesAreLogged) {
    std::string whole = kSample;
    write("layouts/LayerCut.xml", whole.substr(0, whole.size() / 2));
    engine::LayoutDesc d;
    EXPECT_FALSE(engine::LayoutLoader::readDescription("LayerNone.csb", d));
    EXPECT_TRUE(engine::LogCapture::contains("layout: cannot find \"LayerNone.csb\""));
    EXPECT_FALSE(engine::LayoutLoader::readDescription("LayerCut.csb", d));
    EXPECT_TRUE(engine::LogCapture::contains("not well-formed XML"));
    // The first half of the sample contains whole nodes, yet none of them may be left in the
    // description.
    EXPECT_FALSE(d.hasRoot);
    EXPECT_TRUE(d.timeline.clips.empty());
}

}  // namespace
