#pragma once

#include "engine/Node.h"
#include "engine/Texture.h"

#include <string>

namespace engine {

// A particle effect from a description file ("particel/smoke.plist");
// nothing is simulated. The description's texture name and its settings are
// read so that tests can see what would be drawn.
class ParticleEmitter : public Node {
public:
    // A missing or damaged description is logged; the emitter is still made
    // (with no texture) so the scene keeps its shape.
    static ParticleEmitter* create(const std::string& file);

    const std::string& file() const { return _file; }
    bool isLoaded() const { return _loaded; }
    Texture* texture() const { return _texture.get(); }
    int maxParticles() const { return _maxParticles; }
    float duration() const { return _duration; }
    void setAutoRemoveOnFinish(bool on) { _autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }

private:
    std::string _file;
    bool _loaded = false;
    RefPtr<Texture> _texture;
    int _maxParticles = 0;
    float _duration = -1.f;
    bool _autoRemove = false;
};

}  // namespace engine
