#pragma once

#include "engine/FileUtils.h"
#include "engine/LayoutCache.h"
#include "engine/Log.h"
#include "engine/TempDir.h"

#include <gtest/gtest.h>

#include <string>

// A temporary asset root for one test: fixture files are written into it
// and the previous root comes back when the test ends.
class UiFixtureDir : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_dir.ok());
        _oldRoot = engine::FileUtils::getInstance().getAssetRoot();
        engine::FileUtils::getInstance().setAssetRoot(_dir.path());
        engine::LogCapture::setEchoToStdout(false);
        engine::LogCapture::clear();
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setAssetRoot(_oldRoot);
        ASSERT_TRUE(_dir.remove()) << _dir.path();
    }
    // Writes `bytes` at `rel` under the fixture root, creating folders.
    void write(const std::string& rel, const std::string& bytes) {
        ASSERT_TRUE(_dir.write(rel, bytes)) << rel;
        // A layout the test rewrites is read again at its next load.
        engine::LayoutCache::getInstance().removePath(rel);
    }
    const std::string& dir() const { return _dir.path(); }

private:
    engine::TempDir _dir{"rk-engui-"};
    std::string _oldRoot;
};

// The smallest headers that carry a size: PNG signature + IHDR, and a JPEG
// with an APP0 segment before its start-of-frame.
inline std::string pngHeader(unsigned w, unsigned h) {
    std::string s = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8);
    for (unsigned v : {w, h}) {
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    }
    s += std::string("\x08\x06\0\0\0", 5);
    return s;
}

inline std::string jpegHeader(unsigned w, unsigned h) {
    std::string s("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    s += std::string("\xFF\xC0\x00\x11\x08", 5);
    s += static_cast<char>(h >> 8);
    s += static_cast<char>(h & 0xFF);
    s += static_cast<char>(w >> 8);
    s += static_cast<char>(w & 0xFF);
    s += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return s;
}
