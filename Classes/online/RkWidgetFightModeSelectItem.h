#pragma once

#include <string>

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
namespace ui {
class BitmapText;
class ImageView;
class Text;
}  // namespace ui
}  // namespace engine

// A card of the fight-mode page: the mode's name, picture and description
// and its start button, which raises clickEvent
// (RkAutoDataEvent<RkWidgetFightModeSelectItem*>).
class RkWidgetFightModeSelectItem : public RkUILayout {
public:
    // The picture a card shows when the text table names none of ours.
    static const char* defaultPicture() { return "image/mode/battle_mode.png"; }

    static RkWidgetFightModeSelectItem* create();
    RkWidgetFightModeSelectItem();

    // Text-table keys of the name, description and picture path, and the
    // button's icon; shown once the layout is loaded.
    void setMode(const std::string& nameKey, const std::string& descKey,
                 const std::string& pictureKey, const std::string& buttonIcon);

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onClickStartEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void updateUIData() {}
    virtual void bindEvent();
    virtual void initNodes();

    RkEventHandlerBase clickEvent;

private:
    void show();

    std::string _nameKey;
    std::string _descKey;
    std::string _pictureKey;
    std::string _buttonIcon;
    engine::ui::BitmapText* _name = nullptr;
    engine::ui::ImageView* _picture = nullptr;
    engine::ui::Text* _desc = nullptr;
    engine::ui::ImageView* _buttonIconImage = nullptr;
};
