#pragma once

#include <vector>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
namespace ui {
class Button;
class ImageView;
}  // namespace ui
}  // namespace engine

// The map of up to five battle groups: "LayerWidgetBattleMap.csb", or
// "LayerWidgetBattleInstanceMap.csb" for type 1 (set before loading). A
// group's button is dim and untouchable until module 13000 + its number is
// unlocked. The current button is highlighted and carries a turning
// marker; while clicks are enabled a tap makes the tapped button current
// and raises the click source with RkAutoDataEvent<RkStringStruct> of its
// node name, the group's name in the level table.
class RkWidgetBattleMap : public RkUILayout {
public:
    static constexpr int kGroups = 5;
    static constexpr int kModuleBase = 13000;

    static RkWidgetBattleMap* create();
    RkWidgetBattleMap();
    ~RkWidgetBattleMap() override;

    void setBattleType(int type);
    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onClickBattleButtonEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void bindEvent();

    void setSelectButton(int index);
    void setCurrButton(engine::ui::Button* button);
    void onCallEvent(engine::ui::Button* button);
    void sendClickBattleEvent(engine::ui::Button* button);
    const std::vector<engine::ui::Button*>& getButtons() const { return _buttons; }

    RkDataPropertyDefaultTemplate<bool> clicksEnabled{true};
    RkEventHandlerBase& getClickEventSource() { return _clickEvents; }

private:
    RkEventHandlerBase _clickEvents;
    std::vector<engine::ui::Button*> _buttons;
    engine::ui::Button* _current = nullptr;
    int _type = 0;
    engine::ui::ImageView* _marker = nullptr;
};
