#pragma once

#include "engine/Ref.h"
#include "engine/Texture.h"

#include <map>
#include <string>

namespace engine {

// One texture per picture path. A picture that is missing or whose header
// cannot be read is logged once and cached as a 0 x 0 texture, so the node
// that asked for it is kept and callers can see the empty size.
class TextureCache {
public:
    static TextureCache& getInstance();

    // Never null for a non-empty path.
    Texture* addImage(const std::string& path);
    Texture* getTextureForKey(const std::string& path) const;

    // Fixtures that carry no picture files give a path its size here; the
    // size wins over the file and replaces a texture cached earlier.
    void setFixtureSize(const std::string& path, int pixelsWide, int pixelsHigh);

    void removeAllTextures();
    // Forgets every size given by setFixtureSize (tests start without any).
    void removeAllFixtureSizes();
    size_t size() const { return _textures.size(); }

private:
    TextureCache() = default;
    ~TextureCache();
    std::map<std::string, Texture*> _textures;
    std::map<std::string, std::pair<int, int>> _fixtureSizes;
};

}  // namespace engine
