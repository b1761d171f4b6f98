#pragma once

#include <string>
#include <vector>

#include "Classes/data/RkAnimationData.h"
#include "engine/FrameCache.h"
#include "engine/SpriteFrame.h"

// How a unit sprite finds the frames of an animation row: the atlas named by
// "filename" with the direction (a tank's with its number), its frames named
// by "png_path". Tanks show one frame per part (1 turret, 2 hull) and
// direction out of 36 instead of a frame list.
namespace RkSampleAtlas {

inline bool isTankRow(const RkAnimationItem* row) {
    const int weapon = row->weapon.get();
    return (weapon >= 400 && weapon <= 500) || weapon == 301 || weapon == 302;
}

inline std::string atlasOf(const RkAnimationItem* row, int direction) {
    const std::string base = row->getFileName(isTankRow(row) ? row->weapon.get() : direction);
    return base.empty() ? base : base + ".plist";
}

inline std::vector<std::string> frameNamesOf(const RkAnimationItem* row, int direction) {
    std::vector<std::string> names;
    if (isTankRow(row)) {
        for (int part = 1; part <= 2; ++part) {
            for (int turn = 0; turn < 36; ++turn) names.push_back(row->getFrameName(part, turn));
        }
    } else {
        for (int frame : row->getFrames()) names.push_back(row->getFrameName(direction, frame));
    }
    return names;
}

// The frames of the row in one direction that the cache holds once the
// row's atlas is added, in play order.
inline std::vector<engine::SpriteFrame*> framesOf(const RkAnimationItem* row, int direction) {
    std::vector<engine::SpriteFrame*> frames;
    engine::FrameCache& cache = engine::FrameCache::getInstance();
    const std::string atlas = atlasOf(row, direction);
    if (atlas.empty() || !cache.addSpriteFramesWithFile(atlas)) return frames;
    for (const std::string& name : frameNamesOf(row, direction)) {
        if (engine::SpriteFrame* frame = cache.getSpriteFrameByName(name)) frames.push_back(frame);
    }
    return frames;
}

}  // namespace RkSampleAtlas
