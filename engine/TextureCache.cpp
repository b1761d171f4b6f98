/*
 * Keeps one Texture per path and owns one reference to each, given up when the entry is removed. A
 * size comes from the fixture sizes first, then from the picture's header, and from the size table
 * when the file cannot be opened. Failures are cached like successes, so asking again neither
 * reads nor logs. Callers get a borrowed pointer and must retain it to keep the texture past its
 * removal here.
 */
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureHeader.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

const char kSizeTable[] = "picture-sizes.txt";

}  // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = _textures.find(path);
    if (it != _textures.end()) return it->second;

    PictureSize size;
    auto fixture = _fixtureSizes.find(path);
    if (fixture != _fixtureSizes.end()) {
        size.width = fixture->second.first;
        size.height = fixture->second.second;
    } else {
        // Only a regular file is opened: a FIFO in a picture's place would
        // block the open.
        const bool regular = FileUtils::getInstance().isFileExist(path);
        std::ifstream in;
        if (regular) in.open(FileUtils::getInstance().fullPathForFilename(path), std::ios::binary);
        if (!regular || !in) {
            // The size table answers just for files that do not open; one that opens with a bad
            // header stays 0 x 0 even if the table lists it.
            if (!tableSize(path, size)) log("texture: cannot open picture \"%s\"", path.c_str());
        } else {
            PictureHeaderResult r = readPictureSize(in, size);
            if (r == PictureHeaderResult::Truncated) {
                log("texture: picture \"%s\" is truncated", path.c_str());
            } else if (r == PictureHeaderResult::Unknown) {
                log("texture: picture \"%s\" is not a PNG or JPEG file", path.c_str());
            }
        }
    }
    auto* texture = new Texture(path, size.width, size.height);
    // The reference from new passes to the map, which is why nothing is released here.
    _textures.emplace(path, texture);
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = _textures.find(path);
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::setFixtureSize(const std::string& path, int pixelsWide, int pixelsHigh) {
    _fixtureSizes[path] = {pixelsWide, pixelsHigh};
    // Dropping the cached texture makes the next addImage build one with the new size; an object
    // someone still retains keeps its old size.
    auto it = _textures.find(path);
    if (it != _textures.end()) {
        it->second->release();
        _textures.erase(it);
    }
}

void TextureCache::removeAllTextures() {
    for (auto& kv : _textures) kv.second->release();
    _textures.clear();
    _tableRead = false;
    _tableSizes.clear();
}

bool TextureCache::tableSize(const std::string& path, PictureSize& size) {
    if (!_tableRead) {
        // Set before reading, so a missing table is tried once and not again for every picture.
        _tableRead = true;
        const FileUtils& files = FileUtils::getInstance();
        // Empty when the table is missing or not a regular file.
        std::istringstream table(files.getStringFromFile(kSizeTable));
        std::string line;
        for (int number = 1; std::getline(table, line); ++number) {
            // Tables with CRLF line ends leave a '\r' that getline keeps.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::istringstream fields(line);
            std::string picture, rest;
            long width = 0, height = 0;
            if (!(fields >> picture) || picture[0] == '#') continue;
            // A fourth field fails the line, and so does a path with a space: in "my pic.png 64
            // 32" the width would be "pic.png". The upper bound is checked before the values are
            // narrowed to int.
            if (!(fields >> width >> height) || (fields >> rest) || width <= 0 || height <= 0 ||
                width > 65536 || height > 65536) {
                log("texture: %s line %d is not \"<path> <width> <height>\": %s", kSizeTable,
                    number, line.c_str());
                continue;
            }
            // For a path listed twice the later line wins.
            _tableSizes[picture] = {static_cast<int>(width), static_cast<int>(height)};
        }
    }
    auto it = _tableSizes.find(path);
    if (it == _tableSizes.end()) return false;
    size.width = it->second.first;
    size.height = it->second.second;
    return true;
}

void TextureCache::removeAllFixtureSizes() {
    for (const auto& kv : _fixtureSizes) {
        // Textures sized by a fixture must go with it, or addImage would keep returning them;
        // those of other paths stay cached.
        auto it = _textures.find(kv.first);
        if (it == _textures.end()) continue;
        it->second->release();
        _textures.erase(it);
    }
    _fixtureSizes.clear();
}

}  // namespace engine
