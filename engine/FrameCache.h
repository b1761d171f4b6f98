#pragma once

#include "engine/SpriteFrame.h"

#include <map>
#include <set>
#include <string>

namespace engine {

// Sprite frames by name, filled from atlas descriptions "<base>.plist" whose
// texture is "<base>.png" unless the description names another. Adding an
// atlas that was added before costs one set lookup.
class FrameCache {
public:
    static FrameCache& getInstance();

    // False when the description is missing or damaged (logged the first
    // time); the frames of a damaged file are not added.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    // Fixtures without atlas files register their frames directly.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when no atlas added so far holds the frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeAll();
    size_t size() const { return _frames.size(); }

private:
    FrameCache() = default;
    ~FrameCache();
    std::map<std::string, RefPtr<SpriteFrame>> _frames;
    std::set<std::string> _atlases;
    std::set<std::string> _failed;
};

}  // namespace engine
