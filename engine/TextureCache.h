#pragma once

#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/TextureHeader.h"

#include <map>
#include <string>

namespace engine {

// One texture per picture path. A picture that is missing or whose header
// cannot be read is logged once and cached as a 0 x 0 texture, so the node
// that asked for it is kept and callers can see the empty size.
//
// Data sets that ship no pictures give their sizes in the size table
// "picture-sizes.txt" at the asset root: one picture a line, "<path>
// <width> <height>" with the path as the game names it and both sizes
// positive whole numbers; blank lines and lines starting with '#' are
// skipped, any other line is logged and skipped. The table is read at the
// first picture that cannot be opened and answers only for such pictures.
class TextureCache {
public:
    static TextureCache& getInstance();

    // Never null for a non-empty path.
    Texture* addImage(const std::string& path);
    Texture* getTextureForKey(const std::string& path) const;

    // Fixtures that carry no picture files give a path its size here; the
    // size wins over the file and replaces a texture cached earlier.
    void setFixtureSize(const std::string& path, int pixelsWide, int pixelsHigh);

    // Also forgets the size table, which is read again when next needed
    // (the asset root may have changed meanwhile).
    void removeAllTextures();
    // Forgets every size given by setFixtureSize (tests start without any).
    void removeAllFixtureSizes();
    size_t size() const { return _textures.size(); }

private:
    TextureCache() = default;
    ~TextureCache();
    bool tableSize(const std::string& path, PictureSize& size);

    std::map<std::string, Texture*> _textures;
    std::map<std::string, std::pair<int, int>> _fixtureSizes;
    bool _tableRead = false;
    std::map<std::string, std::pair<int, int>> _tableSizes;
};

}  // namespace engine
