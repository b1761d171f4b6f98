#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/LayoutLoader.h"

namespace engine {

// Layout files parsed once and instantiated many times: the descriptions of
// the layouts and timelines read so far, keyed by the file's full path. A
// layout made over and over (a bullet, an explosion) is read from disk and
// parsed only the first time. Whoever rewrites a layout file while the game
// runs drops its path, so that the next load reads the new text; tests
// start from an empty cache.
class LayoutCache {
public:
    static LayoutCache& getInstance();

    // The parsed file of a game layout name ("LayerX.csb"); null when the
    // file is missing or malformed (logged on every request, nothing kept).
    std::shared_ptr<const LayoutDesc> description(const std::string& name);
    // Forgets the file at `path` (relative to the asset root or absolute).
    void removePath(const std::string& path);
    void clear();
    size_t size() const { return _descriptions.size(); }

private:
    // A layout name resolved to its path under one asset root, so that a
    // repeated request builds no path.
    struct Resolved {
        std::string assetRoot;
        std::string path;
    };
    LayoutCache() = default;
    std::map<std::string, std::shared_ptr<const LayoutDesc>> _descriptions;
    std::map<std::string, Resolved> _paths;
};

}  // namespace engine
