/*
 * Lookup takes two steps: a name leads to a full path under the current asset root, and the path
 * to a shared description, so two names that resolve to the same file share one parse.
 */
#include "engine/LayoutCache.h"

#include "engine/FileUtils.h"

namespace engine {

LayoutCache& LayoutCache::getInstance() {
    static LayoutCache cache;
    return cache;
}

std::shared_ptr<const LayoutDesc> LayoutCache::description(const std::string& name) {
    const FileUtils& files = FileUtils::getInstance();
    auto resolved = _paths.find(name);
    // A changed asset root makes the stored path stale, so the name is resolved again;
    // descriptions read under the old root stay in the map.
    if (resolved == _paths.end() || resolved->second.assetRoot != files.getAssetRoot()) {
        Resolved r{files.getAssetRoot(), files.fullPathForFilename(LayoutLoader::pathFor(name))};
        resolved = _paths.insert_or_assign(name, std::move(r)).first;
    }
    const std::string& path = resolved->second.path;
    auto it = _descriptions.find(path);
    if (it != _descriptions.end()) return it->second;
    auto desc = std::make_shared<LayoutDesc>();
    if (!LayoutLoader::readDescription(name, *desc)) return nullptr;
    _descriptions.emplace(path, desc);
    return desc;
}

void LayoutCache::removePath(const std::string& path) {
    _descriptions.erase(FileUtils::getInstance().fullPathForFilename(path));
}

void LayoutCache::clear() {
    _descriptions.clear();
    _paths.clear();
}

}  // namespace engine
