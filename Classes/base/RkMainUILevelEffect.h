#pragma once

#include <string>
#include <vector>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Geometry.h"

namespace engine {
class Sprite;
}

// A building's level drawn as a row of tier icons: every five levels make a
// tier ("image/icon/icon_build_up<tier>.png", tier = level / 5 rounded up),
// and the row holds as many icons as the level has within its tier (five at
// a tier's last level). Icon k stands at x = k x (icon width x 0.08) + 5,
// y = 0, drawn at scale 0.08. A rise by one level redraws the row without
// its last icon and lets that one spring from the origin into its slot.
//
// No layout file: the creator may load it (an empty layout) or not.
class RkMainUILevelEffect : public RkUILayout {
public:
    static constexpr float kIconScale = 0.08f;
    // The new icon of a rise starts at this scale.
    static constexpr float kRisingIconScale = 0.3f;
    static constexpr float kRiseSeconds = 0.5f;
    static constexpr float kShrinkSeconds = 0.3f;

    static RkMainUILevelEffect* create();
    static std::string iconPath(int level);
    static int tierOf(int level);

    // Redraws the row for the level.
    void showLevel(int level);
    // One level up: the row without its last icon, then play().
    void upgrade();
    // Springs one more icon from the origin into the next slot.
    void play();
    // The end of a rise; nothing follows it.
    void playEnd();

    // The icons on display, in slot order (the springing one last).
    const std::vector<engine::Sprite*>& getIcons() const { return _icons; }
    int getIconCount() const { return _iconCount; }
    // Where icon k of a row of icons of that picture width stands.
    static engine::Vec2 slotPosition(int k, float iconWidth);

    RkDataPropertyDefaultTemplate<int> level{0};

private:
    void removeIcons();
    void drawIcons(int count);
    engine::Sprite* makeIcon();

    int _iconCount = 0;
    std::vector<engine::Sprite*> _icons;
};
