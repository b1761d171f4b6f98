#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureHeader.h"

#include <fstream>

namespace engine {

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
        std::ifstream in(FileUtils::getInstance().fullPathForFilename(path), std::ios::binary);
        if (!in) {
            log("texture: cannot open picture \"%s\"", path.c_str());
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
    _textures.emplace(path, texture);
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = _textures.find(path);
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::setFixtureSize(const std::string& path, int pixelsWide, int pixelsHigh) {
    _fixtureSizes[path] = {pixelsWide, pixelsHigh};
    auto it = _textures.find(path);
    if (it != _textures.end()) {
        it->second->release();
        _textures.erase(it);
    }
}

void TextureCache::removeAllTextures() {
    for (auto& kv : _textures) kv.second->release();
    _textures.clear();
}

void TextureCache::removeAllFixtureSizes() {
    for (const auto& kv : _fixtureSizes) {
        auto it = _textures.find(kv.first);
        if (it == _textures.end()) continue;
        it->second->release();
        _textures.erase(it);
    }
    _fixtureSizes.clear();
}

}  // namespace engine
