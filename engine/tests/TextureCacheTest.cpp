/*
 * Checks how picture sizes are found, first by the header reader alone and then through the
 * texture cache. The cache tests write tiny headers, and in one case a FIFO, under a temporary
 * asset root and look at the texture that addImage() returns. A size can come from the file, from
 * a fixture override or from picture-sizes.txt for pictures that are absent. A picture that cannot
 * be read still gives a texture, an empty one, and leaves a log line.
 */
#include "engine/TextureCache.h"
#include "engine/TextureHeader.h"
#include "engine/tests/UiFixtureDir.h"

#include <sys/stat.h>

#include <sstream>

namespace {

struct HeaderCase {
    const char* what;
    std::string bytes;
    engine::PictureHeaderResult result;
    int width;
    int height;
};

TEST(PictureHeader, SizesAndDamagedHeaders) {
    std::string png = pngHeader(1139, 640);
    std::string jpeg = jpegHeader(300, 200);
    // Input that ends while it could still become a valid header is Truncated, which includes no
    // bytes at all and the lone first byte of the PNG signature. Input that is complete enough to
    // be ruled out is Unknown. The PNG cut at 20 bytes has its width but no height, and the JPEG
    // cut at 28 lacks the last byte of its width.
    const HeaderCase cases[] = {
        {"png", png, engine::PictureHeaderResult::Ok, 1139, 640},
        {"jpeg after APP0", jpeg, engine::PictureHeaderResult::Ok, 300, 200},
        {"png cut inside IHDR", png.substr(0, 20), engine::PictureHeaderResult::Truncated, 0, 0},
        {"jpeg cut inside APP0", jpeg.substr(0, 12), engine::PictureHeaderResult::Truncated, 0, 0},
        {"jpeg cut inside SOF", jpeg.substr(0, 28), engine::PictureHeaderResult::Truncated, 0, 0},
        {"one byte", "\x89", engine::PictureHeaderResult::Truncated, 0, 0},
        {"empty", "", engine::PictureHeaderResult::Truncated, 0, 0},
        {"text file", "GIF89a not ours", engine::PictureHeaderResult::Unknown, 0, 0},
        {"png with zero width", pngHeader(0, 5), engine::PictureHeaderResult::Unknown, 0, 0},
        {"jpeg scan before frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6),
         engine::PictureHeaderResult::Unknown, 0, 0},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.bytes);
        // Starts at a nonzero size so that the failing cases prove the reader resets it to 0 x 0.
        engine::PictureSize size{7, 7};
        EXPECT_EQ(engine::readPictureSize(in, size), c.result) << c.what;
        EXPECT_EQ(size.width, c.width) << c.what;
        EXPECT_EQ(size.height, c.height) << c.what;
    }
}

class TextureCacheTest : public UiFixtureDir {
protected:
    void TearDown() override {
        // The cache outlives the test and is keyed by relative path, so a texture left in it could
        // answer for the same path in a later test.
        engine::TextureCache::getInstance().removeAllTextures();
        UiFixtureDir::TearDown();
    }
};

TEST_F(TextureCacheTest, RealPixelSizeFromFileAndOneTexturePerPath) {
    write("image/a.png", pngHeader(64, 32));
    auto& cache = engine::TextureCache::getInstance();
    engine::Texture* t = cache.addImage("image/a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 64);
    EXPECT_EQ(t->getPixelsHigh(), 32);
    EXPECT_EQ(cache.addImage("image/a.png"), t);
    EXPECT_EQ(cache.getTextureForKey("image/a.png"), t);
    // An empty path is the one input here that gives null; an unreadable file gives an empty
    // texture instead.
    EXPECT_EQ(cache.addImage(""), nullptr);
}

TEST_F(TextureCacheTest, MissingOrTruncatedPictureIsLoggedAndEmpty) {
    // Cut after the first byte of the width, while the JPEG below ends just before its height.
    write("image/cut.png", pngHeader(64, 32).substr(0, 17));
    write("image/cut.jpg", jpegHeader(64, 32).substr(0, 25));
    // Opening a FIFO for reading would wait for a writer.
    ASSERT_EQ(::mkfifo((dir() + "image/pipe.png").c_str(), 0600), 0);
    auto& cache = engine::TextureCache::getInstance();
    for (const char* path :
         {"image/pipe.png", "image/none.png", "image/cut.png", "image/cut.jpg"}) {
        // Cleared for each path, so a message about an earlier picture cannot satisfy the check.
        engine::LogCapture::clear();
        engine::Texture* t = cache.addImage(path);
        ASSERT_NE(t, nullptr) << path;
        EXPECT_TRUE(t->isEmpty()) << path;
        EXPECT_EQ(t->getPixelsWide(), 0) << path;
        EXPECT_TRUE(engine::LogCapture::contains(path)) << path;
    }
    // The log was last cleared before cut.jpg, so this looks at that picture's message.
    EXPECT_TRUE(engine::LogCapture::contains("is truncated"));
}

TEST_F(TextureCacheTest, FixtureSizeReplacesFileAndCachedTexture) {
    write("image/b.png", pngHeader(10, 10));
    auto& cache = engine::TextureCache::getInstance();
    engine::Texture* before = cache.addImage("image/b.png");
    // Without this reference the cache could free the old texture when the override replaces it,
    // and the reads of it below would be invalid.
    before->retain();  // a node still showing it keeps it alive
    cache.setFixtureSize("image/b.png", 128, 96);
    engine::Texture* after = cache.addImage("image/b.png");
    EXPECT_EQ(after->getPixelsWide(), 128);
    EXPECT_EQ(after->getPixelsHigh(), 96);
    // The override makes a new texture and does not resize the one already handed out.
    EXPECT_EQ(before->getPixelsWide(), 10);
    before->release();
}

TEST_F(TextureCacheTest, SizeTableAnswersForAbsentPicturesOnly) {
    write("picture-sizes.txt",
          "# sizes of pictures this set does not ship\n"
          "\n"
          "image/map/tile.jpg 1024 512\r\n"
          "image/on_disk.png 5 5\n"
          "image/zero.png 0 40\n"
          "image/short.png 40\n"
          "image/long.png 1 2 3\n"
          "image/words.png wide high\n");
    write("image/on_disk.png", pngHeader(64, 32));
    auto& cache = engine::TextureCache::getInstance();
    struct Case {
        const char* path;
        int width;
        int height;
        bool logged;  // as a picture that cannot be opened
    };
    const Case cases[] = {
        {"image/map/tile.jpg", 1024, 512, false},
        {"image/on_disk.png", 64, 32, false},  // the file wins over the table
        {"image/zero.png", 0, 0, true},
        {"image/short.png", 0, 0, true},
        {"image/long.png", 0, 0, true},
        {"image/words.png", 0, 0, true},
        {"image/unlisted.png", 0, 0, true},
    };
    for (const Case& c : cases) {
        engine::LogCapture::clear();
        engine::Texture* t = cache.addImage(c.path);
        ASSERT_NE(t, nullptr) << c.path;
        EXPECT_EQ(t->getPixelsWide(), c.width) << c.path;
        EXPECT_EQ(t->getPixelsHigh(), c.height) << c.path;
        EXPECT_EQ(engine::LogCapture::contains("cannot open picture"), c.logged) << c.path;
    }
    // The loop above cleared the log after the table had been read. Emptying the cache makes the
    // next lookup read the table again, so its complaints can be checked here.
    cache.removeAllTextures();
    engine::LogCapture::clear();
    cache.addImage("image/map/tile.jpg");
    for (const char* bad : {"line 5", "line 6", "line 7", "line 8"})
        EXPECT_TRUE(engine::LogCapture::contains(std::string("picture-sizes.txt ") + bad)) << bad;
    EXPECT_FALSE(engine::LogCapture::contains("line 3"));
}

TEST_F(TextureCacheTest, SizeTableIsReadAgainAfterTheCacheIsEmptied) {
    auto& cache = engine::TextureCache::getInstance();
    // With neither file nor table the picture is cached as empty, and that entry keeps answering
    // until the cache is emptied.
    EXPECT_EQ(cache.addImage("image/later.png")->getPixelsWide(), 0);
    write("picture-sizes.txt", "image/later.png 30 20\n");
    EXPECT_EQ(cache.addImage("image/later.png")->getPixelsWide(), 0);  // cached as it was
    cache.removeAllTextures();
    EXPECT_EQ(cache.addImage("image/later.png")->getPixelsWide(), 30);
}

}  // namespace
