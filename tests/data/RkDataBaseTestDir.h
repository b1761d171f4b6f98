#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/data/RkConfigData.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

// A throw-away asset root with a writable directory inside it, made the
// engine's for the duration of one test; the text table is read afresh
// from it.
class RkDataBaseTestDir : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _root = (std::filesystem::temp_directory_path() /
                 (std::string("rk_data_") + info->test_suite_name() + "_" + info->name()))
                    .string() +
                "/";
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root + "xml");
        std::filesystem::create_directories(writable());
        auto& files = engine::FileUtils::getInstance();
        _oldAssetRoot = files.getAssetRoot();
        _oldWritable = files.getWritablePath();
        files.setAssetRoot(_root);
        files.setWritablePath(writable());
        engine::LogCapture::setEchoToStdout(false);
        engine::LogCapture::clear();
        RkConfigData::destroyRkConfigData();
    }

    void TearDown() override {
        RkConfigData::destroyRkConfigData();
        auto& files = engine::FileUtils::getInstance();
        files.setAssetRoot(_oldAssetRoot);
        files.setWritablePath(_oldWritable);
        std::filesystem::remove_all(_root);
    }

    std::string writable() const { return _root + "writable/"; }

    // Writes text to a path under the asset root ("xml/config.xml") and
    // returns the full path.
    std::string writeAsset(const std::string& relative, const std::string& text) const {
        return writeFile(_root + relative, text);
    }
    std::string writeWritable(const std::string& name, const std::string& text) const {
        return writeFile(writable() + name, text);
    }

    std::string _root;

private:
    static std::string writeFile(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
        return path;
    }

    std::string _oldAssetRoot;
    std::string _oldWritable;
};
