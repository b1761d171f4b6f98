#include "engine/LayoutCache.h"

#include "engine/FileUtils.h"

namespace engine {

LayoutCache& LayoutCache::getInstance() {
    static LayoutCache cache;
    return cache;
}

std::shared_ptr<const LayoutDesc> LayoutCache::description(const std::string& name) {
    const std::string key =
        FileUtils::getInstance().fullPathForFilename(LayoutLoader::pathFor(name));
    auto it = _descriptions.find(key);
    if (it != _descriptions.end()) return it->second;
    auto desc = std::make_shared<LayoutDesc>();
    if (!LayoutLoader::readDescription(name, *desc)) return nullptr;
    _descriptions.emplace(key, desc);
    return desc;
}

void LayoutCache::removePath(const std::string& path) {
    _descriptions.erase(FileUtils::getInstance().fullPathForFilename(path));
}

}  // namespace engine
