#pragma once

#include "engine/Texture.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
namespace ui {

enum class LoadingBarDirection { Left, Right };

// A bar filled to a percentage (clamped to 0..100) from its left or right
// end. Its size is the size it is given; setWidth keeps the height.
class LoadingBar : public Widget {
public:
    static LoadingBar* create();
    static LoadingBar* create(const std::string& picture, float percent = 0.f);

    void setPercent(float percent);
    float percent() const { return _percent; }
    void setDirection(LoadingBarDirection direction) { _direction = direction; }
    LoadingBarDirection direction() const { return _direction; }
    void setWidth(float width) { setContentSize(Size(width, contentSize().height)); }
    void loadTexture(const std::string& picture);
    Texture* texture() const { return _texture.get(); }

private:
    RefPtr<Texture> _texture;
    float _percent = 0.f;
    LoadingBarDirection _direction = LoadingBarDirection::Left;
};

}  // namespace ui
}  // namespace engine
