#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/RkTestAssetRoot.h"

// A throw-away asset root and writable directory for the table and player
// record tests: each test writes the few small files it needs, and every
// table and the player store are dropped on entry and on exit, so no test
// sees another's data. A file that cannot be written fails the test.
class RkDataTestEnv : public RkTestAssetRoot {
public:
    explicit RkDataTestEnv(const std::string& label = "rk-tables-") : RkTestAssetRoot(label) {
        EXPECT_TRUE(ok()) << "no temporary directory for " << label;
    }
    ~RkDataTestEnv() { EXPECT_TRUE(release()) << "could not remove " << root(); }

    // Returns the full path of the file written.
    std::string writeAsset(const std::string& relative, const std::string& text) const {
        std::string path = RkTestAssetRoot::writeAsset(relative, text);
        EXPECT_FALSE(path.empty()) << "could not write " << relative;
        return path;
    }
    std::string writeWritable(const std::string& name, const std::string& text) const {
        return writeAsset("writable/" + name, text);
    }
};
