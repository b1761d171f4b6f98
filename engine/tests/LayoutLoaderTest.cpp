/*
 * Builds node trees from layout files and checks the widgets, the log lines and the cache behind
 * the loader. The fixture writes a picture, a screen and the sub-layout that the screen includes;
 * a test then loads by the game's file name and picks nodes out of the tree by name. Bad input is
 * expected to give a usable panel plus a log line. The cache tests change a file without telling
 * the cache, which is how they tell a remembered parse from a new read. The schema test builds
 * nothing and only parses the layouts in the resource folder.
 */
#include "engine/AudioEngine.h"
#include "engine/LayoutCache.h"
#include "engine/LayoutLoader.h"
#include "engine/NodeDump.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TextureCache.h"
#include "engine/Timeline.h"
#include "engine/tests/UiSceneTest.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <dirent.h>

#include <fstream>

#include <string>

namespace {

using engine::Size;
using engine::Vec2;

// Included by kScreen through a file node. It hides itself with visible="false", which the
// including node does not mention, so a test can see whose value counts.
const char* kLeague = R"(<layout>
 <node kind="panel" name="League" size="400,300" visible="false">
  <node kind="text" name="txtSeason" text="S1" fontSize="20"/>
 </node>
</layout>)";

// Has at least one node of each kind that the first test looks up. The same picture is used by
// imgHead and imgBg, once with adapt left alone and once with it off, and lbHp asks for 140
// percent to go past the end of its range.
const char* kScreen = R"(<layout fps="60">
 <node kind="panel" name="root" size="1139,640" touch="true">
  <node kind="button" name="btnOK" pos="570,120" anchor="0.5,0.5" size="120,48" title="OK" zoom="1" z="3"/>
  <node kind="text" name="txtTitle" size="300,30" fontSize="24" color="255,0,0" text="Title"/>
  <node kind="text" name="txtFixed" size="210,26" autoSize="false" text="a b c"/>
  <node kind="bmtext" name="bmGold" font="font/YaHeiFont.fnt" text="1200" scale="0.75"/>
  <node kind="image" name="imgHead" src="image/head.png" size="64,64"/>
  <node kind="image" name="imgBg" src="image/head.png" size="64,64" adapt="false" flipX="1"/>
  <node kind="sprite" name="spIcon" src="image/head.png" rot="90" opacity="128" cascade="false"/>
  <node kind="loadingbar" name="lbHp" size="200,10" percent="140" dir="right"/>
  <node kind="checkbox" name="cbSave" selected="true"/>
  <node kind="field" name="tfName" text="bob" placeholder="name" maxLen="12" password="true"/>
  <node kind="list" name="lstSoldier" size="300,400" dir="v" margin="4" bounce="1" gravity="left">
   <node kind="panel" name="widgetSoldier_a" size="300,100"/>
   <node kind="panel" name="widgetSoldier_b" size="300,100"/>
  </node>
  <node kind="scroll" name="svMap" size="1139,640" inner="4480,1310" dir="both" bgScale9="1">
   <node kind="image" name="Image_1" adapt="false" size="4480,1310"/>
  </node>
  <node kind="file" name="FileNode_1" src="LayerLeague.csb" pos="10,20"/>
  <node kind="node" name="level1" pos="5,5" tag="77" ignoreAnchor="true" anchor="0.5,0.5"/>
 </node>
</layout>)";

class LayoutLoaderTest : public UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // The picture is only needed for its size. 90 x 120 differs from the 64 x 64 written in
        // the layout, so a check can tell which of the two a widget took.
        write("image/head.png", pngHeader(90, 120));
        write("layouts/LayerLeague.xml", kLeague);
        write("layouts/LayerScreen.xml", kScreen);
    }
    // Searches depth first, starting with the root itself, and returns the first node that has
    // both the name and the type. A node with the right name but another type gives null from the
    // cast; its own children are then not searched, but the search goes on with its siblings.
    template <class T>
    T* find(engine::Node* root, const std::string& name) {
        if (root->name() == name) return dynamic_cast<T*>(root);
        for (engine::Node* c : root->children()) {
            if (T* t = find<T>(c, name)) return t;
        }
        return nullptr;
    }
};

TEST_F(LayoutLoaderTest, KindsNamesGeometryAndProperties) {
    engine::ui::Layout* root = engine::LayoutLoader::load("LayerScreen.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "root");
    EXPECT_EQ(root->contentSize(), Size(1139, 640));
    EXPECT_TRUE(root->isTouchEnabled());
    // The file says nothing about cascading for this node, so this is what a loaded panel gets
    // without the attribute.
    EXPECT_TRUE(root->isCascadeOpacityEnabled());

    auto* ok = find<engine::ui::Button>(root, "btnOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->position(), Vec2(570, 120));
    EXPECT_EQ(ok->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(ok->contentSize(), Size(120, 48));
    EXPECT_EQ(ok->titleText(), "OK");
    EXPECT_TRUE(ok->isPressedActionEnabled());
    EXPECT_EQ(ok->localZ(), 3);
    // btnOK has no touch attribute: a button takes touches without being told to.
    EXPECT_TRUE(ok->isTouchEnabled());

    auto* title = find<engine::ui::Text>(root, "txtTitle");
    EXPECT_EQ(title->contentSize(), Size(60, 30));  // auto-size: 5 x 12 wide, 1.25 x 24 high
    EXPECT_EQ(title->textColor(), engine::Color3B(255, 0, 0));
    auto* fixed = find<engine::ui::Text>(root, "txtFixed");
    // With autoSize="false" the written size stays. txtTitle above asked for 300 x 30 and got the
    // size of its text instead.
    EXPECT_EQ(fixed->contentSize(), Size(210, 26));
    // The content size is the size before scaling, so the 0.75 shows up in scaleX() and not here.
    EXPECT_EQ(find<engine::ui::BitmapText>(root, "bmGold")->contentSize(), Size(40, 25));
    EXPECT_FLOAT_EQ(find<engine::ui::BitmapText>(root, "bmGold")->scaleX(), 0.75f);

    auto* head = find<engine::ui::ImageView>(root, "imgHead");
    EXPECT_EQ(head->contentSize(), Size(90, 120));  // adapts to its picture
    // The size written in the file is not lost when the picture decides the content size; it is
    // kept separately.
    EXPECT_EQ(head->widgetSize(), Size(64, 64));
    auto* bg = find<engine::ui::ImageView>(root, "imgBg");
    EXPECT_EQ(bg->contentSize(), Size(64, 64));
    EXPECT_EQ(bg->pictureSize(), Size(90, 120));
    EXPECT_TRUE(bg->isFlippedX());

    auto* icon = find<engine::Sprite>(root, "spIcon");
    // The sprite has no size attribute and takes the size of its picture.
    EXPECT_EQ(icon->contentSize(), Size(90, 120));
    EXPECT_FLOAT_EQ(icon->rotation(), 90.f);
    EXPECT_EQ(icon->opacity(), 128);
    EXPECT_FALSE(icon->isCascadeOpacityEnabled());

    auto* bar = find<engine::ui::LoadingBar>(root, "lbHp");
    // 140 is cut to the top of the range.
    EXPECT_FLOAT_EQ(bar->percent(), 100.f);
    EXPECT_EQ(bar->direction(), engine::ui::LoadingBarDirection::Right);
    EXPECT_TRUE(find<engine::ui::CheckBox>(root, "cbSave")->isSelected());
    auto* field = find<engine::ui::TextField>(root, "tfName");
    EXPECT_EQ(field->getString(), "bob");
    EXPECT_EQ(field->maxLength(), 12);
    EXPECT_TRUE(field->isPasswordEnabled());

    auto* list = find<engine::ui::ListView>(root, "lstSoldier");
    ASSERT_EQ(list->itemCount(), 2u);
    EXPECT_FLOAT_EQ(list->itemsMargin(), 4.f);
    EXPECT_TRUE(list->isBounceEnabled());
    EXPECT_EQ(list->item(1)->name(), "widgetSoldier_b");
    // Items are stacked from the top of the 400 high list. The first takes 300 to 400, the margin
    // takes 4, and the second is 100 high, so its bottom edge is at 400 - 100 - 4 - 100 = 196.
    EXPECT_EQ(list->item(1)->position(), Vec2(0, 196));

    auto* map = find<engine::ui::ScrollView>(root, "svMap");
    EXPECT_EQ(map->innerContainerSize(), Size(4480, 1310));
    EXPECT_EQ(map->direction(), engine::ui::ScrollDirection::Both);
    EXPECT_TRUE(map->isBackgroundScale9Enabled());
    // Children written under a scroll node go into the inner container, the part that moves,
    // although a lookup on the scroll view itself still finds them.
    EXPECT_EQ(map->childByName("Image_1")->parent(), map->innerContainer());

    auto* league = find<engine::ui::Layout>(root, "FileNode_1");
    ASSERT_NE(league, nullptr);  // the sub-layout's root, under the including node's name
    EXPECT_EQ(league->position(), Vec2(10, 20));
    EXPECT_EQ(league->contentSize(), Size(400, 300));
    EXPECT_FALSE(league->isVisible());  // its own file's value stays
    EXPECT_NE(find<engine::ui::Text>(league, "txtSeason"), nullptr);

    engine::Node* level = find<engine::Node>(root, "level1");
    EXPECT_EQ(level->tag(), 77);
    EXPECT_TRUE(level->isIgnoreAnchorPointForPosition());
    // All kinds and attributes in both files are known, so loading them must not log anything. A
    // new attribute in kScreen that the loader does not know fails here.
    EXPECT_EQ(engine::LogCapture::text(), "");
}

TEST_F(LayoutLoaderTest, MissingDamagedOrSelfIncludingFilesGiveEmptyPanels) {
    std::string whole = kScreen;
    write("layouts/LayerCut.xml", whole.substr(0, whole.size() / 3));
    // The file node names the file it is in. Without a stop the loader would recurse until the
    // stack runs out.
    write(
        "layouts/LayerLoop.xml",
        R"(<layout><node kind="panel" name="a"><node kind="file" name="again" src="LayerLoop.csb"/></node></layout>)");
    // The root is a sprite, but load() returns a panel. The expected child count of 1 means that
    // the sprite is kept inside a panel instead of being thrown away.
    write("layouts/LayerSprite.xml",
          R"(<layout><node kind="sprite" name="s" size="5,6"/></layout>)");
    // A file with only a timeline is legal, so it gives an empty panel without any complaint.
    write("layouts/LayerTimelineOnly.xml",
          R"(<layout><timeline><clip name="play" start="0" end="4"/></timeline></layout>)");
    struct Case {
        const char* file;
        // Text the log must contain; null means that the log has to stay empty.
        const char* log;
        size_t children;
    };
    const Case cases[] = {
        {"LayerNone.csb", "layout: cannot find \"LayerNone.csb\" (layouts/LayerNone.xml)", 0},
        {"", "layout: cannot find \"\"", 0},
        {"LayerCut.csb", "not well-formed XML", 0},
        {"LayerLoop.csb", "layout: \"LayerLoop.csb\" includes itself", 1},
        {"LayerSprite.csb", "the root of \"LayerSprite.csb\" is not a panel", 1},
        {"LayerTimelineOnly.csb", nullptr, 0},
    };
    for (const auto& c : cases) {
        engine::LogCapture::clear();
        engine::ui::Layout* l = engine::LayoutLoader::load(c.file);
        // Even a failed load gives a panel, so a caller can add the result to a scene without a
        // null check.
        ASSERT_NE(l, nullptr) << c.file;
        EXPECT_EQ(l->childCount(), c.children) << c.file;
        if (c.log) {
            EXPECT_TRUE(engine::LogCapture::contains(c.log))
                << c.file << ": " << engine::LogCapture::text();
        } else {
            EXPECT_EQ(engine::LogCapture::text(), "") << c.file;
        }
    }
}

TEST_F(LayoutLoaderTest, UnknownKindsAndAttributesAreLoggedAndSkipped) {
    write(
        "layouts/LayerOdd.xml",
        R"(<layout><node kind="panel" name="p"><node kind="gizmo" name="g" pos="1,2" glow="1"/></node></layout>)");
    engine::ui::Layout* l = engine::LayoutLoader::load("LayerOdd.csb");
    ASSERT_EQ(l->childCount(), 1u);
    // An unknown kind becomes a plain node. It still gets the attributes that are known, here the
    // position, and only "glow" is skipped.
    EXPECT_EQ(engine::nodeKind(l->children()[0]), "node");
    EXPECT_EQ(l->children()[0]->position(), Vec2(1, 2));
    EXPECT_TRUE(engine::LogCapture::contains(
        "layout: layouts/LayerOdd.xml:1: unknown node kind \"gizmo\""));
    EXPECT_TRUE(engine::LogCapture::contains("unknown attribute \"glow\" on kind \"gizmo\""));
}

TEST_F(LayoutLoaderTest, OutOfRangeNumbersAreClampedOrDropped) {
    write("layouts/LayerWild.xml",
          R"(<layout><node kind="panel" name="p" color="300,-5,nan" bgOpacity="1e9">
      <node kind="text" name="t" opacity="nan" tag="1e30" z="-1e20" color="12,500,7"/>
      <node kind="field" name="f" maxLen="nan"/></node></layout>)");
    engine::ui::Layout* l = engine::LayoutLoader::load("LayerWild.csb");
    // Colour channels are limited one by one: 300 becomes 255, -5 becomes 0, and nan, which has no
    // nearest end of the range, becomes 0.
    EXPECT_EQ(l->backgroundColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(l->backgroundOpacity(), 255);
    auto* t = find<engine::ui::Text>(l, "t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->opacity(), 0);
    // 1e30 and -1e20 do not fit an int, and converting them directly is undefined behaviour in
    // C++. They give 0 and not the nearest int, unlike the colour channels, which stop at the end
    // of their range.
    EXPECT_EQ(t->tag(), 0);
    EXPECT_EQ(t->localZ(), 0);
    EXPECT_EQ(t->textColor(), engine::Color3B(12, 255, 7));
    EXPECT_EQ(find<engine::ui::TextField>(l, "f")->maxLength(), 0);
}

TEST_F(LayoutLoaderTest, TreeDumpShowsNameKindGeometryAndText) {
    write("layouts/LayerSmall.xml", R"(<layout><node kind="panel" name="root" size="100,50">
      <node kind="button" name="btnBack" pos="10,5" size="30,20" title="back"/>
      <node kind="text" name="txt" text="hi" fontSize="10" visible="0" z="2"/>
      <node kind="sprite" name="spIcon"/></node></layout>)");
    // The dump follows child order, not file order: "txt" is written before "spIcon" but has z 2
    // and so comes last. Its size is 2 letters of half the font size, 10 wide, and 1.25 x 10 =
    // 12.5 high. Hidden nodes are listed as well.
    EXPECT_EQ(engine::dumpNodeTree(engine::LayoutLoader::load("LayerSmall.csb")),
              "root [panel] pos=(0,0) size=(100,50) visible=1 z=0\n"
              "  btnBack [button] pos=(10,5) size=(30,20) visible=1 z=0 text=\"back\"\n"
              "  spIcon [sprite] pos=(0,0) size=(0,0) visible=1 z=0\n"
              "  txt [text] pos=(0,0) size=(10,12.5) visible=0 z=2 text=\"hi\"\n");
    EXPECT_EQ(engine::dumpNodeTree(nullptr), "");
}

// Every layout the game ships must use only kinds and attributes the loader
// knows. It passes trivially while the folder holds none.
TEST(LayoutSchema, EveryShippedLayoutUsesKnownKindsAndAttributes) {
    std::string dir = std::string(RK_RES_DIR) + "/layouts/";
    DIR* d = opendir(dir.c_str());
    // Has to stop the test, because readdir() must not be called with a null directory.
    ASSERT_NE(d, nullptr) << dir;
    int files = 0;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        // The length is checked first because size() - 4 would wrap around for a shorter name.
        // Asking for 5 also drops a file called just ".xml", along with the "." and ".." entries.
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".xml") != 0) continue;
        ++files;
        std::string xml = engine::FileUtils::getInstance().getStringFromFile(dir + name);
        engine::LayoutDesc desc;
        std::vector<std::string> problems;
        EXPECT_TRUE(engine::LayoutLoader::parse(xml, name, desc, problems)) << name;
        // A failure is added for each problem without leaving the loop, so one run lists the
        // problems of all the files. The file name was passed to parse() so that each message can
        // say where it belongs.
        for (const auto& p : problems) ADD_FAILURE() << p;
    }
    closedir(d);
    EXPECT_GT(files, 0) << "no layout files in " << dir;
    RecordProperty("layouts", files);
}

}  // namespace

namespace {

// A parsed file stays cached until its path is dropped, and every load
// builds a tree of its own from it.
class LayoutCacheTest : public LayoutLoaderTest {
protected:
    // Rewrites the file on disk the way an outside writer does, without
    // telling the cache.
    void rewriteBehindTheCache(const std::string& rel, const std::string& xml) {
        // The stream is a temporary that closes at the end of this statement, so the new text is
        // on disk before the caller goes on.
        std::ofstream(dir() + rel, std::ios::binary | std::ios::trunc) << xml;
    }
};

// The clip is 10 frames at 60 per second and moves the sprite by 100 in x. The clip length and the
// text "12" are the two values that the re-read test changes.
const char* kBullet = R"(<layout fps="60">
 <node kind="panel" name="root" size="20,20">
  <node kind="sprite" name="spBullet" pos="10,10" src="image/head.png"/>
  <node kind="text" name="txtHit" text="12"/>
 </node>
 <timeline duration="10"><clip name="play" start="0" end="10"/>
  <track node="spBullet" prop="pos"><key f="0" v="10,10"/><key f="10" v="110,10"/></track>
 </timeline>
</layout>)";

TEST_F(LayoutCacheTest, InstancesOfOneCachedFileAreIndependent) {
    write("layouts/LayerBullet.xml", kBullet);
    engine::ui::Layout* first = engine::LayoutLoader::load("LayerBullet.csb");
    engine::ui::Layout* second = engine::LayoutLoader::load("LayerBullet.csb");
    // Two loads leave one entry: what is cached is the parsed file, not the tree built from it.
    EXPECT_EQ(engine::LayoutCache::getInstance().size(), 1u);
    ASSERT_NE(first, second);
    scene->addChild(first);
    scene->addChild(second);
    auto* firstText = find<engine::ui::Text>(first, "txtHit");
    auto* secondText = find<engine::ui::Text>(second, "txtHit");
    ASSERT_TRUE(firstText && secondText);
    EXPECT_NE(firstText, secondText);
    firstText->setString("99");
    first->setPosition(300, 300);
    EXPECT_EQ(secondText->getString(), "12");
    EXPECT_EQ(second->position(), Vec2(0, 0));

    // A timeline from the cached file moves only the tree it runs on.
    engine::Timeline* timeline = engine::Timeline::create("LayerBullet.csb");
    first->runAction(timeline);
    timeline->play("play", false);
    // Ten frames are the whole clip, so the sprite has to be on its last key, x = 110.
    engine::testkit::advanceFrames(10);
    EXPECT_EQ(first->childByName("spBullet")->position(), Vec2(110, 10));
    EXPECT_EQ(second->childByName("spBullet")->position(), Vec2(10, 10));
}

TEST_F(LayoutCacheTest, ADroppedPathIsReadAgain) {
    write("layouts/LayerBullet.xml", kBullet);
    engine::LayoutLoader::load("LayerBullet.csb");
    std::string changed = kBullet;
    // 9 and 8 are the lengths of the searched texts. The new texts are just as long, so the file
    // keeps its size and only its content differs.
    changed.replace(changed.find("text=\"12\""), 9, "text=\"34\"");
    changed.replace(changed.find("end=\"10\""), 8, "end=\"20\"");
    rewriteBehindTheCache("layouts/LayerBullet.xml", changed);
    // Still the parsed text of the first read.
    EXPECT_EQ(find<engine::ui::Text>(engine::LayoutLoader::load("LayerBullet.csb"), "txtHit")
                  ->getString(),
              "12");
    // The timeline must use the same remembered parse as the tree: the file already says 20
    // frames, but the clip still lasts 10.
    EXPECT_FLOAT_EQ(engine::Timeline::create("LayerBullet.csb")->clipDuration("play"), 10.f / 60);

    // Dropped by its full path, as a writer of the file gives it.
    engine::LayoutCache::getInstance().removePath(dir() + "layouts/LayerBullet.xml");
    EXPECT_EQ(find<engine::ui::Text>(engine::LayoutLoader::load("LayerBullet.csb"), "txtHit")
                  ->getString(),
              "34");
    EXPECT_FLOAT_EQ(engine::Timeline::create("LayerBullet.csb")->clipDuration("play"), 20.f / 60);

    // A file that cannot be read is not kept: once it is whole again it loads.
    rewriteBehindTheCache("layouts/LayerBullet.xml", "<layout><node");
    engine::LayoutCache::getInstance().removePath("layouts/LayerBullet.xml");
    // The good parse was dropped just before this, so the loader has to face the broken text and
    // falls back to an empty panel.
    EXPECT_EQ(engine::LayoutLoader::load("LayerBullet.csb")->childCount(), 0u);
    rewriteBehindTheCache("layouts/LayerBullet.xml", kBullet);
    // Nothing was dropped since the failed read. If the failure had been cached, this load would
    // still be empty.
    EXPECT_EQ(engine::LayoutLoader::load("LayerBullet.csb")->childCount(), 2u);
}

TEST_F(LayoutCacheTest, TheEngineResetEmptiesTheCaches) {
    write("layouts/LayerBullet.xml", kBullet);
    engine::LayoutLoader::load("LayerBullet.csb");
    // The tests here write no such picture, so the 8 x 9 can come only from this entry. That makes
    // the width of 0 after the reset a sign that the entry is gone.
    engine::TextureCache::getInstance().setFixtureSize("image/fixture.png", 8, 9);
    engine::AudioEngine::getInstance().playEffect("music/hit.ogg", false, 1.f, 0.f, 1.f);
    engine::FrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::create(nullptr, engine::Rect(0, 0, 4, 4)), "frame_1.png");
    engine::testkit::resetEngine();
    EXPECT_EQ(engine::LayoutCache::getInstance().size(), 0u);
    EXPECT_EQ(engine::FrameCache::getInstance().size(), 0u);
    EXPECT_TRUE(engine::AudioEngine::getInstance().getCalls().empty());
    engine::Texture* fixture = engine::TextureCache::getInstance().addImage("image/fixture.png");
    EXPECT_EQ(fixture->getPixelsWide(), 0);
}

}  // namespace
