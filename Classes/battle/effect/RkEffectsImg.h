#pragma once

#include <string>

#include "Classes/battle/effect/RkEffectsBase.h"

// A picture on the map for a while (a blood splash): it fades out over its
// duration, or just stays that long, then ends.
class RkEffectsImg : public RkEffectsBase {
public:
    static RkEffectsImg* create(const std::string& picture, float seconds, bool fade,
                                const engine::Vec2& anchor);

    void play() override;
    const std::string& getPicture() const { return _picture; }

private:
    std::string _picture;
    float _seconds = 0.f;
    bool _fade = false;
    engine::Vec2 _anchor;
};
