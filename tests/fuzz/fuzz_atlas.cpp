// Atlas and particle description files, picture headers and the picture
// size table. The first byte picks the reader; the rest is the description,
// then (after a NUL) the picture it names. Atlas frames are then drawn as
// sprites. For the size table the rest is the table, then (after a NUL) a
// picture path; the pictures it names and that path are asked for, none of
// them shipped, so the table answers for each.
#include <sstream>

#include "engine/FrameCache.h"
#include "engine/FramePlist.h"
#include "engine/ParticleEmitter.h"
#include "engine/Sprite.h"
#include "engine/Testing.h"
#include "engine/TextureCache.h"
#include "engine/TextureHeader.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

void atlas(const RkTestAssetRoot& env, const std::string& description, const std::string& picture) {
    env.writeAsset("fuzz/atlas.plist", description);
    env.writeAsset("fuzz/atlas.png", picture);
    engine::FrameCache& frames = engine::FrameCache::getInstance();
    if (!frames.addSpriteFramesWithFile("fuzz/atlas.plist")) return;
    engine::PlistValue root;
    if (!engine::parsePlist(description, "atlas", root)) return;
    if (const engine::PlistValue* listed = root.find("frames")) {
        for (const auto& kv : listed->dict) {
            if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(kv.first))
                sprite->contentSize();
        }
    }
}

void particles(const RkTestAssetRoot& env, const std::string& description,
               const std::string& picture) {
    env.writeAsset("fuzz/smoke.plist", description);
    env.writeAsset("fuzz/smoke.png", picture);
    if (engine::ParticleEmitter* emitter = engine::ParticleEmitter::create("fuzz/smoke.plist")) {
        emitter->maxParticles();
        if (emitter->texture()) emitter->texture()->getPixelsWide();
    }
}

void picture(const RkTestAssetRoot& env, const std::string& bytes) {
    std::istringstream in(bytes);
    engine::PictureSize size;
    engine::readPictureSize(in, size);
    env.writeAsset("fuzz/picture.png", bytes);
    if (engine::Texture* texture = engine::TextureCache::getInstance().addImage("fuzz/picture.png"))
        texture->getPixelsHigh();
}

void sizeTable(const RkTestAssetRoot& env, const std::string& table, const std::string& asked) {
    env.writeAsset("picture-sizes.txt", table);
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    std::istringstream lines(table);
    std::string line;
    for (int named = 0; named < 8 && std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string path;
        if (!(fields >> path)) continue;
        ++named;
        if (engine::Texture* texture = cache.addImage(path)) texture->getPixelsWide();
    }
    if (engine::Texture* texture = cache.addImage(asked)) texture->getPixelsHigh();
    cache.addImage("fuzz/not-in-the-table.png");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return -1;
    engine::testkit::resetEngine();
    RkTestAssetRoot env("rk-fuzz-atlas-");
    std::vector<std::string> input = fuzz::parts(fuzz::text(data + 1, size - 1), 2);
    const std::string second = input.size() > 1 ? input[1] : std::string();
    switch (data[0] % 4) {
        case 0:
            atlas(env, input[0], second);
            break;
        case 1:
            particles(env, input[0], second);
            break;
        case 2:
            picture(env, fuzz::text(data + 1, size - 1));
            break;
        default:
            sizeTable(env, input[0], second);
            break;
    }
    engine::FrameCache::getInstance().removeAll();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::testkit::resetEngine();
    return 0;
}
