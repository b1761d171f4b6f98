/*
 * Builds an emitter node from a plist description, recording its settings and loading its texture.
 * Later steps depend on earlier ones, so a missing or unreadable file returns the node early with
 * its defaults and _loaded false.
 */
#include "engine/ParticleEmitter.h"

#include "engine/FileUtils.h"
#include "engine/FramePlist.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {

ParticleEmitter* ParticleEmitter::create(const std::string& file) {
    ParticleEmitter* e = createWithInit<ParticleEmitter>();
    if (!e) return nullptr;
    e->_file = file;
    const FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(file)) {
        log("particles: cannot find \"%s\"", file.c_str());
        return e;
    }
    PlistValue root;
    if (!parsePlist(files.getStringFromFile(file), file, root)) return e;
    e->_loaded = true;
    float maxParticles = root.numberAt("maxParticles");
    // A damaged count must not reach an undefined conversion.
    e->_maxParticles =
        maxParticles > 0.f && maxParticles < 1e9f ? static_cast<int>(maxParticles) : 0;
    e->_duration = root.numberAt("duration", -1.f);
    std::string textureName = root.stringAt("textureFileName");
    if (!textureName.empty())
        e->_texture = RefPtr<Texture>(
            TextureCache::getInstance().addImage(plistSiblingPath(file, textureName)));
    return e;
}

}  // namespace engine
