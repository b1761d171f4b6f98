/*
 * Tests the platform layer under the engine: file access, the search for program files, the
 * settable clock, the 48-bit random generator, captured log text and the queue that carries work
 * to the draining thread. The file tests share a fixture that points the FileUtils singleton at a
 * scratch directory and puts the old paths back afterwards. Singletons and the working directory
 * outlive a single test, so several tests clear or restore such state themselves. Expected error
 * strings are compared word for word, so rewording a message means changing it here too.
 */
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Os.h"
#include "engine/ProgramPaths.h"
#include "engine/TempDir.h"
#include "engine/tests/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(scratch.ok());
        // Saved before the setters run, because the singleton outlives this test and TearDown has
        // to hand these values back.
        oldRoot = files.getAssetRoot();
        oldWritable = files.getWritablePath();
        files.setAssetRoot(dir + "/assets");
        ::mkdir((dir + "/assets").c_str(), 0700);
        ::mkdir((dir + "/assets/xml").c_str(), 0700);
        // No mkdir for this one: tests create entries in the writable directory straight away, so
        // they count on FileUtils to have made it.
        files.setWritablePath(dir + "/writable");
    }
    void TearDown() override {
        // The paths go back first, so the singleton no longer names the scratch directory when
        // that is deleted.
        files.setAssetRoot(oldRoot);
        files.setWritablePath(oldWritable);
        EXPECT_TRUE(scratch.remove()) << dir;
        EngineTest::TearDown();
    }
    FileUtils& files = FileUtils::getInstance();
    // Must stay declared above dir, whose initializer reads its path: members are initialized in
    // declaration order.
    engine::TempDir scratch{"rk-files-"};
    // Without its closing separator, as the paths below are spelt.
    const std::string dir = scratch.path().substr(0, scratch.path().size() - 1);
    std::string oldRoot, oldWritable;
};

TEST_F(FileUtilsTest, RelativePathsResolveUnderTheAssetRoot) {
    EXPECT_EQ(files.getAssetRoot(), dir + "/assets/");
    EXPECT_EQ(files.fullPathForFilename("xml/a.xml"), dir + "/assets/xml/a.xml");
    EXPECT_EQ(files.fullPathForFilename("/abs/b.xml"), "/abs/b.xml");
    ASSERT_TRUE(files.writeStringToFile("<a/>", "xml/a.xml"));
    EXPECT_TRUE(files.isFileExist("xml/a.xml"));
    EXPECT_TRUE(files.isFileExist(dir + "/assets/xml/a.xml"));
    // A directory does not count as an existing file.
    EXPECT_FALSE(files.isFileExist("xml"));
    EXPECT_FALSE(files.isFileExist(""));
    EXPECT_EQ(files.getStringFromFile("xml/a.xml"), "<a/>");
    EXPECT_EQ(files.getStringFromFile("xml/missing.xml"), "");
}

TEST_F(FileUtilsTest, WritableDirectoryEndsInASeparatorAndWritesReplaceWhole) {
    const std::string w = files.getWritablePath();
    ASSERT_EQ(w.back(), '/');
    const std::string path = w + "user.xml";
    // The length is explicit because the text holds a NUL: 12 bytes, the NUL and 5 more make 18.
    // Without it the string would end after "second".
    const std::string bytes("line\r\nsecond\0third", 18);
    // 27 bytes first, then 18, so a write that only overwrote the start would leave a tail of the
    // old text.
    ASSERT_TRUE(files.writeStringToFile("a much longer first version", path));
    ASSERT_TRUE(files.writeStringToFile(bytes, path));
    EXPECT_EQ(files.getStringFromFile(path), bytes);
    EXPECT_FALSE(files.isFileExist(path + ".tmp"));
    // A missing parent directory makes the write fail; it is not created on the way.
    EXPECT_FALSE(files.writeStringToFile("x", w + "no/such/dir/f"));
    EXPECT_TRUE(files.removeFile(path));
    EXPECT_FALSE(files.isFileExist(path));
    EXPECT_FALSE(files.removeFile(path));
}

// A FIFO, a device or a directory where a file belongs is refused at once:
// opening a FIFO for reading would otherwise wait for a writer forever.
TEST_F(FileUtilsTest, OnlyRegularFilesAreReadAndOpeningNeverBlocks) {
    const std::string w = files.getWritablePath();
    ASSERT_EQ(::mkfifo((w + "login.key").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((w + "folder").c_str(), 0700), 0);
    ASSERT_TRUE(files.writeStringToFile("0123456789", w + "ten.txt"));
    struct Case {
        std::string path;
        size_t maxBytes;
        std::string reason;
    } cases[] = {
        {w + "login.key", SIZE_MAX, w + "login.key is not a regular file"},
        {w + "folder", SIZE_MAX, w + "folder is not a regular file"},
        {"/dev/zero", SIZE_MAX, "/dev/zero is not a regular file"},
        {w + "ten.txt", 9, w + "ten.txt is longer than 9 bytes"},
        {w + "absent", SIZE_MAX, "cannot open " + w + "absent: No such file or directory"},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that a refused read does not leave earlier contents in the
        // output.
        std::string text = "stale";
        std::string error;
        EXPECT_FALSE(files.readRegularFile(c.path, text, &error, c.maxBytes)) << c.path;
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(text, "");
        // getStringFromFile is given no limit, so the ten-byte file, refused above only for its
        // size, is left out here.
        if (c.maxBytes == SIZE_MAX) {
            EXPECT_EQ(files.getStringFromFile(c.path), "") << c.path;
        }
    }
    std::string text;
    // The limit is inclusive: ten bytes pass with 10 and fail with 9. The error pointer may be
    // null.
    EXPECT_TRUE(files.readRegularFile(w + "ten.txt", text, nullptr, 10));
    EXPECT_EQ(text, "0123456789");
}

TEST_F(FileUtilsTest, AWriteNeverGoesThroughWhatStandsAtItsTemporaryName) {
    const std::string w = files.getWritablePath();
    // Opening a FIFO for writing can wait for a reader, so a write that simply opened the
    // temporary name could hang here.
    ASSERT_EQ(::mkfifo((w + "user.xml.tmp").c_str(), 0600), 0);
    ASSERT_TRUE(files.writeStringToFile("<config/>", w + "user.xml"));
    EXPECT_EQ(files.getStringFromFile(w + "user.xml"), "<config/>");
    EXPECT_FALSE(files.isFileExist(w + "user.xml.tmp"));
}

TEST_F(FileUtilsTest, AFailedWriteSaysWhichStepFailedAndWhy) {
    const std::string w = files.getWritablePath();
    // A directory at the target name lets the temporary file be written but not moved into place,
    // so the last step is the one that fails. The temporary file must then be cleaned up.
    ASSERT_EQ(::mkdir((w + "user.xml").c_str(), 0700), 0);
    std::string error;
    EXPECT_FALSE(files.writeStringToFile("<config/>", w + "user.xml", &error));
    EXPECT_EQ(error, "cannot put user.xml in place: Is a directory");
    EXPECT_FALSE(files.isFileExist(w + "user.xml.tmp"));
    // Here the first step fails already. Messages give the bare file name, not the whole path.
    EXPECT_FALSE(files.writeStringToFile("x", w + "no/such/f", &error));
    EXPECT_EQ(error, "cannot create f.tmp: No such file or directory");
}

TEST_F(FileUtilsTest, ProgramFilesAreFoundBesideTheWorkingDirectoryOrAbove) {
    // The working directory belongs to the whole process. The assertions that can leave the test
    // early stand before it is changed, and it is restored before TearDown deletes the directory.
    const fs::path before = fs::current_path();
    ASSERT_EQ(::mkdir((dir + "/a").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((dir + "/a/b").c_str(), 0700), 0);
    fs::current_path(dir + "/a/b");
    // The asset root made by the fixture lies two levels up.
    EXPECT_EQ(ProgramPaths::find("assets/xml"), dir + "/assets/xml");
    std::string searched;
    EXPECT_EQ(ProgramPaths::find("no-such-dir/xml", &searched), "");
    // The places tried are listed in order, the working directory first and then its parents,
    // joined by a comma and a space.
    EXPECT_NE(searched.find(dir + "/a/b/no-such-dir/xml, " + dir + "/a/no-such-dir/xml"),
              std::string::npos)
        << searched;
    EXPECT_NE(searched.find(ProgramPaths::programDirectory() + "/no-such-dir/xml"),
              std::string::npos)
        << searched;
    fs::current_path(before);
}

TEST(Os, ClockIsSettableAndFollowsAdvance) {
    os::setNow(5000);
    EXPECT_EQ(os::now(), 5000);
    // now() gives whole seconds and drops the fraction: 5000.999 still reads 5000, and the missing
    // 0.001 brings 5001.
    os::advance(0.999);
    EXPECT_EQ(os::now(), 5000);
    os::advance(0.001);
    EXPECT_EQ(os::now(), 5001);
    os::advance(-3.0);
    EXPECT_EQ(os::now(), 5001) << "time never goes back";
    EXPECT_NEAR(os::elapsed(), 1.0, 1e-9);
}

TEST(Os, RandomMatchesThePosix48BitGenerator) {
    for (long seed : {0L, 1L, 123456789L, -42L}) {
        os::srand48(seed);
        ::srand48(seed);
        // No reseeding between the two loops, so both kinds of draw must advance one shared state
        // just as the C library does.
        for (int i = 0; i < 100; ++i) ASSERT_EQ(os::lrand48(), ::lrand48()) << seed;
        for (int i = 0; i < 100; ++i) ASSERT_DOUBLE_EQ(os::drand48(), ::drand48()) << seed;
    }
    os::srand48(7);
    const long first = os::lrand48();
    os::srand48(7);
    EXPECT_EQ(os::lrand48(), first);
}

TEST(Log, LinesAreKeptByteForByte) {
    LogCapture::setEchoToStdout(false);
    LogCapture::clear();
    log("don't find ##%s\r", "btnOK");
    log("after  _mapUI %d", 3);
    EXPECT_EQ(LogCapture::text(), "don't find ##btnOK\r\nafter  _mapUI 3\n");
    EXPECT_TRUE(LogCapture::contains("##btnOK\r"));
    LogCapture::clear();
    EXPECT_EQ(LogCapture::text(), "");
}

TEST(MainThreadQueue, WorkFromManyThreadsRunsOnTheDrainingThreadInPostOrder) {
    auto& q = MainThreadQueue::getInstance();
    // Work left over from an earlier test would upset the count of 400.
    q.clear();
    std::vector<int> seen;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&q, &seen, t] {
            // The value encodes thread and position, so 3042 is post 42 of thread 3. seen needs no
            // lock, because posting only queues the callable and drain() runs it after the threads
            // are joined.
            for (int i = 0; i < 100; ++i) q.post([&seen, t, i] { seen.push_back(t * 1000 + i); });
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(q.pending(), 400u);
    q.drain();
    ASSERT_EQ(seen.size(), 400u);
    // Starts at -1 so that each thread's post 0 passes the comparison. Order between threads is
    // left open.
    int last[4] = {-1, -1, -1, -1};
    for (int v : seen) {
        EXPECT_GT(v % 1000, last[v / 1000]) << "one thread's posts keep their order";
        last[v / 1000] = v % 1000;
    }
    EXPECT_EQ(q.pending(), 0u);
}

}  // namespace
