/*
 * Makes two temporary directories with one prefix and checks that they are separate, take nested
 * files and disappear with their contents, through remove() or at the end of scope.
 */
#include "engine/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(TempDirTest, EachIsFreshAndGoesWithEverythingInIt) {
    std::string kept;
    {
        engine::TempDir a("rk-tempdir-");
        engine::TempDir b("rk-tempdir-");
        ASSERT_TRUE(a.ok());
        ASSERT_TRUE(b.ok());
        EXPECT_NE(a.path(), b.path());
        EXPECT_EQ(a.path().back(), '/');
        EXPECT_TRUE(fs::is_empty(a.path()));
        ASSERT_TRUE(a.write("deep/er/file.txt", "bytes"));
        EXPECT_EQ(a.read("deep/er/file.txt"), "bytes");
        EXPECT_EQ(a.read("missing.txt"), "");
        // Copied out because the object is gone when the path is checked.
        kept = a.path();
        EXPECT_TRUE(b.remove());
        EXPECT_FALSE(fs::exists(b.path()));
        EXPECT_TRUE(b.remove());  // already gone
        EXPECT_FALSE(b.write("late.txt", "x"));
    }
    EXPECT_FALSE(fs::exists(kept));
}

}  // namespace
