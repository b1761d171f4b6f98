#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/data/RkDataTestEnv.h"

// The table test environment as a GoogleTest fixture, for suites whose
// cases all want one.
class RkDataBaseTestDir : public ::testing::Test {
protected:
    void SetUp() override { _env.emplace("rk-data-"); }
    void TearDown() override { _env.reset(); }

    std::string writable() const { return _env->writable(); }
    // Writes text to a path under the asset root ("xml/config.xml") and
    // returns the full path.
    std::string writeAsset(const std::string& relative, const std::string& text) const {
        return _env->writeAsset(relative, text);
    }
    std::string writeWritable(const std::string& name, const std::string& text) const {
        return _env->writeWritable(name, text);
    }

private:
    std::optional<RkDataTestEnv> _env;
};
