#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
namespace ui {
class ImageView;
class Text;
}  // namespace ui
}  // namespace engine

// One notice of the notice list: an icon ("imgIcon", scaled to 20 x 20)
// and a text ("txtContent").
class RkWidgetBubbleMessage : public RkUILayout {
public:
    // Creates and loads the notice.
    static RkWidgetBubbleMessage* createWidget(const std::string& icon, const std::string& text);
    RkWidgetBubbleMessage();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    std::string getText() const;

    RkDataPropertyDefaultTemplate<RkStringStruct> icon;
    RkDataPropertyDefaultTemplate<RkStringStruct> text;

private:
    engine::ui::ImageView* _imgIcon = nullptr;
    engine::ui::Text* _txtContent = nullptr;
};
