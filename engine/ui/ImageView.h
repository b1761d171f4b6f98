#pragma once

#include "engine/Texture.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
namespace ui {

// A picture widget. Adapting to content (the default) it takes the
// picture's real pixel size; otherwise it keeps the size it is given. It can
// be sized with no picture at all. A picture that cannot be read is 0 x 0.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& path);
    ImageView();

    // An empty path removes the picture.
    void loadTexture(const std::string& path);
    Texture* texture() const { return _texture.get(); }
    std::string texturePath() const { return _texture ? _texture->getPath() : std::string(); }
    // The picture's pixel size (0 x 0 without a readable one); what the
    // picture would be drawn at before the widget's own size applies.
    Size pictureSize() const;

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    bool isFlippedX() const { return _flippedX; }

protected:
    bool rendererSize(Size& out) const override;

private:
    RefPtr<Texture> _texture;
    bool _flippedX = false;
};

}  // namespace ui
}  // namespace engine
