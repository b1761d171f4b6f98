#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
class Sprite;
}

// The reveal of a newly gained item: the picture springs in at the window
// centre, a glint crosses it inside its outline, it stays 2.0 s, fades in
// 1.0 s and removes itself. Tag 30001 at z 299999 on the next scene; a new
// reveal replaces a running one.
class RkWidgetImageShowLightEffect : public RkUILayout {
public:
    static constexpr int kTag = 30001;

    static void showImage(const std::string& path);
    static RkWidgetImageShowLightEffect* create(const std::string& path);
    RkWidgetImageShowLightEffect();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    engine::Sprite* getImage() const { return _image; }
    engine::Sprite* getLight() const { return _light; }

    RkDataPropertyDefaultTemplate<RkStringStruct> imagePath;

private:
    engine::Sprite* _image = nullptr;
    engine::Sprite* _light = nullptr;
};
