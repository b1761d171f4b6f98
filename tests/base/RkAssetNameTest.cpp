/*
 * Checks which names count as plain image names, and that a name failing the check is replaced by
 * the caller's fallback.
 */
#include <gtest/gtest.h>

#include "Classes/base/RkAssetName.h"

namespace {

TEST(RkAssetName, OnlyPlainNamesUnderTheImageFolderPass) {
    struct Case {
        const char* name;
        bool plain;
    };
    // The refused rows cover a bare folder, a wrong or missing prefix, empty, single-dot and
    // parent segments, a trailing slash and characters such as a space, backslash, percent sign or
    // question mark. Two dots are refused even inside a file name, as in a..png.
    const Case cases[] = {
        {"image/jt_head/1.png", true},
        {"image/icon/icon-medal_2.png", true},
        {"image/", false},
        {"image", false},
        {"", false},
        {"images/a.png", false},
        {"/image/a.png", false},
        {"/etc/passwd", false},
        {"../image/a.png", false},
        {"image/../user.xml", false},
        {"image/a..png", false},
        {"image//a.png", false},
        {"image/./a.png", false},
        {"image/a.png/", false},
        {"image/a b.png", false},
        {"image/a\\b.png", false},
        {"image/%2e%2e/a.png", false},
        {"image/a.png?x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RkAssetName::isPlainImageName(c.name), c.plain) << c.name;
    }
}

TEST(RkAssetName, AnythingElseGivesTheFallback) {
    EXPECT_EQ(RkAssetName::imageOr("image/jt_head/2.png", "image/d.png"), "image/jt_head/2.png");
    EXPECT_EQ(RkAssetName::imageOr("../../etc/shadow", "image/d.png"), "image/d.png");
}

}  // namespace
