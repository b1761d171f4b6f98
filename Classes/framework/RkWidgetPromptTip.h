#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
namespace ui {
class ImageView;
class Text;
}  // namespace ui
}  // namespace engine

// The resource tip shown while a finger rests on a resource counter: an
// icon and a text on a background sized to fit them.
class RkWidgetPromptTip : public RkUILayout {
public:
    // Creates and loads the tip with text and the icon of resource type.
    static RkWidgetPromptTip* createTip(const std::string& text, int type);
    RkWidgetPromptTip();

    virtual void setContent(const std::string& text);
    virtual void setIcon(const std::string& path);
    // Background width = icon width + text width + 45, height = its height
    // in the layout + 6; the same on every call.
    virtual void resetBackSize();
    // Adds the tip to the next scene.
    virtual void show();
    virtual void initNodes();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    RkDataPropertyDefaultTemplate<engine::ui::Text*> txtContent{nullptr};
    RkDataPropertyDefaultTemplate<engine::ui::ImageView*> imgIcon{nullptr};
    RkDataPropertyDefaultTemplate<engine::ui::ImageView*> imgBack{nullptr};

private:
    float _backHeight = 0.f;
};
