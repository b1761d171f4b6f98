/*
 * Checks a key-value store that lives in one file inside a directory, or purely in memory when it
 * is given no directory. Each test has a temporary directory of its own from the fixture. To prove
 * that a value reached the disk, a test writes through one store and reads through a second one
 * opened on the same directory. Broken files are planted by hand, and the captured log then shows
 * whether the damage was noticed.
 */
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using engine::KeyValueStore;

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a directory the other steps mean nothing, so a failure here stops the test
        // before its body runs.
        ASSERT_TRUE(_scratch.ok());
        engine::LogCapture::setEchoToStdout(false);
        engine::LogCapture::clear();
    }
    void TearDown() override { EXPECT_TRUE(_scratch.remove()) << _dir; }

    void writeFile(const std::string& data) const {
        ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile(
            data, _dir + KeyValueStore::kFileName));
    }

    // Must stay declared above _dir: members are built in declaration order, and _dir takes its
    // value from this object.
    engine::TempDir _scratch{"rk_kv_"};
    const std::string _dir = _scratch.path();
};

TEST_F(KeyValueStoreTest, AbsentKeyReadsEmpty) {
    KeyValueStore store;
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(store.getString("userName"), "");
    store.setString("userName", "ann");
    EXPECT_EQ(store.getString("userName"), "ann");
    store.setString("userName", "");
    EXPECT_EQ(store.getString("userName"), "");
}

TEST_F(KeyValueStoreTest, ValuesSurviveARestart) {
    // The keys and values contain the characters that the file format itself uses: '=', '%' and
    // line ends. The strings with a NUL are built with an explicit length, since a plain literal
    // would end at the NUL.
    const std::pair<std::string, std::string> entries[] = {
        {"userName", "ann"},
        {"password", "p=a%s\r\nw&d"},
        {"a=b", "%41"},
        {"empty", ""},
        {"utf8", "\xe5\x90\x8d\xe5\xad\x97"},
        {std::string("nul\0key", 7), std::string("v\0v", 3)},
    };
    {
        KeyValueStore store(_dir);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(store.getFilePath(), _dir + KeyValueStore::kFileName);
        for (const auto& e : entries) store.setString(e.first, e.second);
        store.setString("userName", "bob");
    }
    KeyValueStore again(_dir.substr(0, _dir.size() - 1));  // the separator is optional
    for (const auto& e : entries) {
        const std::string expected =
            e.first == "userName" ? "bob" : e.second;  // the later set wins
        EXPECT_EQ(again.getString(e.first), expected) << e.first;
    }
    EXPECT_FALSE(engine::LogCapture::contains("key-value store"));
    // Nothing but the store itself is left in the directory.
    EXPECT_FALSE(std::filesystem::exists(_dir + KeyValueStore::kFileName + ".tmp"));
}

TEST_F(KeyValueStoreTest, InMemoryStoreWritesNothing) {
    KeyValueStore store;
    store.setString("userName", "ann");
    EXPECT_TRUE(std::filesystem::is_empty(_dir));
}

TEST_F(KeyValueStoreTest, DamagedFileGivesEmptyStoreAndLogLine) {
    // The last sample looks like a good entry, but without its line end nobody can tell whether
    // "ann" is the whole value, so it counts as damage too.
    const char* const damaged[] = {
        "",                                // no header
        "something else\nuserName=ann\n",  // wrong header
        "rkkv 1\nuserName\n",              // entry without '='
        "rkkv 1\nuserName=a%G1\n",         // bad escape
        "rkkv 1\nuserName=a%4\n",          // cut-off escape
        "rkkv 1\nuserName=ann",            // cut off before the end of the line
    };
    for (const char* data : damaged) {
        engine::LogCapture::clear();
        writeFile(data);
        KeyValueStore store(_dir);
        EXPECT_EQ(store.getString("userName"), "") << data;
        EXPECT_TRUE(engine::LogCapture::contains(
            "key-value store " + _dir + KeyValueStore::kFileName + " is damaged; starting empty"))
            << data;
        // The ".damaged" copy of the previous round is still there, so this also needs the store
        // to replace an older copy.
        EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(
                      _dir + KeyValueStore::kFileName + ".damaged"),
                  data);

        // The store works normally from there on.
        store.setString("userName", "new");
        KeyValueStore again(_dir);
        EXPECT_EQ(again.getString("userName"), "new") << data;
        std::filesystem::remove(_dir + KeyValueStore::kFileName);
    }
}

TEST_F(KeyValueStoreTest, SharedInstanceCanBeInMemoryOrPersisted) {
    auto& files = engine::FileUtils::getInstance();
    const std::string oldWritable = files.getWritablePath();
    files.setWritablePath(_dir);

    // The writable path is redirected before the reset, so that the shared store puts its file
    // under _dir.
    KeyValueStore::resetInstance(false);
    EXPECT_EQ(KeyValueStore::getInstance().getFilePath(), _dir + KeyValueStore::kFileName);
    KeyValueStore::getInstance().setString("userName", "ann");
    KeyValueStore::resetInstance(false);
    EXPECT_EQ(KeyValueStore::getInstance().getString("userName"), "ann");

    // True selects the in-memory mode, where the "ann" still on disk must not show through.
    KeyValueStore::resetInstance(true);
    EXPECT_FALSE(KeyValueStore::getInstance().isPersistent());
    EXPECT_EQ(KeyValueStore::getInstance().getString("userName"), "");

    files.setWritablePath(oldWritable);
}

}  // namespace
