/*
 * Tests sprites and the frame cache they draw from, using small atlases and pictures written to
 * disk by each test. An atlas puts its frames into the shared cache under their names, and a
 * sprite made from a frame name takes its texture, rectangle and size from there. Some tests
 * compare the cache's exact size, so each must start with an empty cache. Missing pictures and
 * frames give an empty sprite and a log entry, while a damaged atlas is refused as a whole.
 */
#include "engine/FrameCache.h"
#include "engine/Sprite.h"
#include "engine/tests/UiSceneTest.h"

namespace {

using engine::Rect;
using engine::Size;

// Each of the three frames describes its rectangle with different keys: frame with offset and
// source size, textureRect with its own rotation key, and plain x, y, width and height. No texture
// is named, so the picture is the one with the atlas's own name, here unit/walk_1.png.
const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>frames</key><dict>
  <key>walk_1_1.png</key><dict><key>frame</key><string>{{0,0},{40,60}}</string><key>offset</key><string>{1,-1}</string>
   <key>rotated</key><false/><key>sourceSize</key><string>{48,64}</string></dict>
  <key>walk_1_2.png</key><dict><key>textureRect</key><string>{{40,0},{40,60}}</string>
   <key>textureRotated</key><true/></dict>
  <key>old.png</key><dict><key>x</key><integer>80</integer><key>y</key><integer>0</integer>
   <key>width</key><integer>10</integer><key>height</key><integer>12</integer></dict>
 </dict>
 <key>metadata</key><dict><key>format</key><integer>2</integer></dict>
</dict></plist>)";

class SpriteTest : public UiSceneTest {};

TEST_F(SpriteTest, FromFileTextureAndFrameWithRealSizes) {
    // A header is enough, because the tests need only the picture's width and height.
    write("image/tank.png", pngHeader(120, 80));
    engine::Sprite* s = engine::Sprite::create("image/tank.png");
    EXPECT_EQ(s->contentSize(), Size(120, 80));
    EXPECT_EQ(s->texturePath(), "image/tank.png");
    engine::Sprite* same = engine::Sprite::createWithTexture(s->texture());
    EXPECT_EQ(same->texture(), s->texture());
    // Without a frame or rectangle the sprite covers the whole texture.
    EXPECT_EQ(same->textureRect(), Rect(0, 0, 120, 80));

    write("unit/walk_1.plist", kAtlas);
    write("unit/walk_1.png", pngHeader(128, 64));
    ASSERT_TRUE(engine::FrameCache::getInstance().addSpriteFramesWithFile("unit/walk_1.plist"));
    engine::Sprite* f = engine::Sprite::createWithSpriteFrameName("walk_1_1.png");
    EXPECT_EQ(f->contentSize(), Size(48, 64));  // untrimmed size
    // The rectangle is the trimmed 40 by 60 area in the atlas, while the sprite's size above comes
    // from the source size of 48 by 64.
    EXPECT_EQ(f->textureRect(), Rect(0, 0, 40, 60));
    EXPECT_EQ(f->texture()->getPixelsWide(), 128);
    s->setSpriteFrame(f->spriteFrame());
    EXPECT_TRUE(s->isFrameDisplayed(f->spriteFrame()));
    // Going back to a plain texture must drop the frame and take the size from the picture again,
    // or the sprite would keep the frame's 48 by 64.
    s->setTexture("image/tank.png");
    EXPECT_EQ(s->spriteFrame(), nullptr);
    EXPECT_EQ(s->contentSize(), Size(120, 80));
}

TEST_F(SpriteTest, MissingPictureOrFrameKeepsAnEmptySprite) {
    engine::Sprite* s = engine::Sprite::create("image/none.png");
    // Callers get a sprite even when the picture is missing, so they can place it and add it
    // without a null check.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->contentSize(), Size(0, 0));
    EXPECT_TRUE(engine::LogCapture::contains("texture: cannot open picture \"image/none.png\""));
    engine::Sprite* f = engine::Sprite::createWithSpriteFrameName("nope.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->contentSize(), Size(0, 0));
    EXPECT_TRUE(engine::LogCapture::contains("sprite: no sprite frame \"nope.png\""));
}

class FrameCacheTest : public UiSceneTest {};

TEST_F(FrameCacheTest, ReadsEveryAtlasFormatAndReAddingIsCheap) {
    write("unit/walk_1.plist", kAtlas);
    write("unit/walk_1.png", pngHeader(128, 64));
    auto& cache = engine::FrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("unit/walk_1.plist"));
    EXPECT_EQ(cache.size(), 3u);
    engine::SpriteFrame* two = cache.getSpriteFrameByName("walk_1_2.png");
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->isRotated());
    // This frame has no source size, so the rectangle's size is used, and the rotation does not
    // swap width and height.
    EXPECT_EQ(two->getOriginalSize(), Size(40, 60));
    engine::SpriteFrame* old = cache.getSpriteFrameByName("old.png");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->getRect(), Rect(80, 0, 10, 12));
    EXPECT_EQ(cache.getSpriteFrameByName("walk_1_3.png"), nullptr);

    // Added again (every animation load does): nothing is read or replaced.
    write("unit/walk_1.plist", "garbage");
    EXPECT_TRUE(cache.addSpriteFramesWithFile("unit/walk_1.plist"));
    EXPECT_EQ(cache.getSpriteFrameByName("walk_1_2.png"), two);
}

TEST_F(FrameCacheTest, DamagedAtlasesAreLoggedOnceAndAddNothing) {
    std::string whole = kAtlas;
    // Half of the text ends before the closing tags, so the XML cannot be parsed.
    write("a/cut.plist", whole.substr(0, whole.size() / 2));
    write("a/noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>");
    // The rectangle has two numbers where four are needed.
    write("a/badrect.plist",
          "<plist><dict><key>frames</key><dict><key>x.png</key><dict><key>frame</"
          "key><string>{{1,2}}</string>"
          "</dict></dict></dict></plist>");
    auto& cache = engine::FrameCache::getInstance();
    struct Case {
        const char* path;
        const char* log;
    };
    const Case cases[] = {
        {"a/missing.plist", "cannot find atlas \"a/missing.plist\""},
        {"a/cut.plist", "\"a/cut.plist\" is not well-formed XML"},
        {"a/noframes.plist", "atlas \"a/noframes.plist\" has no frames dictionary"},
        {"a/badrect.plist", "has a damaged frame \"x.png\""}};
    for (const auto& c : cases) {
        engine::LogCapture::clear();
        EXPECT_FALSE(cache.addSpriteFramesWithFile(c.path)) << c.path;
        EXPECT_TRUE(engine::LogCapture::contains(c.log))
            << c.path << ": " << engine::LogCapture::text();
        engine::LogCapture::clear();
        // The second try must still fail but stay silent, so the failure has to be remembered by
        // path. The log is cleared in between to make that visible.
        EXPECT_FALSE(cache.addSpriteFramesWithFile(c.path)) << c.path;
        EXPECT_EQ(engine::LogCapture::text(), "") << c.path;
    }
    // A refused atlas may not leave some of its frames behind.
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(FrameCacheTest, FixtureFramesAndTheTextureNamedByTheAtlas) {
    write("b/set.plist",
          "<plist><dict><key>frames</key><dict><key>k.png</key><dict><key>frame</"
          "key><string>{{0,0},{4,4}}"
          "</string></dict></dict><key>metadata</key><dict><key>textureFileName</"
          "key><string>sheet.png</string>"
          "</dict></dict></plist>");
    auto& cache = engine::FrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("b/set.plist"));
    // The name in the metadata is taken relative to the atlas's folder, so sheet.png in
    // b/set.plist becomes b/sheet.png. No such picture is written, yet the frame's texture still
    // has its path.
    EXPECT_EQ(cache.getSpriteFrameByName("k.png")->getTexture()->getPath(), "b/sheet.png");
    engine::Texture* t = engine::TextureCache::getInstance().addImage("b/sheet.png");
    // A frame can also be added by hand, and it is then found by name just like those from an
    // atlas.
    cache.addSpriteFrame(engine::SpriteFrame::create(t, Rect(0, 0, 2, 2)), "fixture.png");
    EXPECT_NE(cache.getSpriteFrameByName("fixture.png"), nullptr);
}

}  // namespace
