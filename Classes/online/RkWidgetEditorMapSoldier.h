#pragma once

#include <string>

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/online/RkEditorObjectType.h"

class RkUserSoldierBase;
class RkUserTank;
class RkWidgetSoldierPlayedItem;
struct RkEditorData;

// A marker the layout editor puts on its map for a placed tank: the tank's
// name over a panel, centred on the point. It is no battle unit and no part
// of the saved layout. A tap on "Panel_1" raises clickEvent
// (RkAutoDataEvent<RkWidgetEditorMapSoldier*>).
class RkWidgetEditorMapSoldier : public RkUILayout {
public:
    static constexpr int kSelectedOpacity = 230;
    static constexpr int kNormalOpacity = 100;

    static RkWidgetEditorMapSoldier* create();
    RkWidgetEditorMapSoldier();
    ~RkWidgetEditorMapSoldier() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    virtual void updateUIData();
    virtual void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void setSelected(bool selected);
    virtual void setIcon(const std::string& path);
    virtual void setContent(const std::string& text);

    // What the marker stands for; the palette and the editor own them.
    RkUserSoldierBase* unit = nullptr;
    RkUserTank* tank = nullptr;
    RkEditorObjectType type = RkEditorObjectType::Tank;
    RkWidgetSoldierPlayedItem* item = nullptr;
    RkEditorData* record = nullptr;
    RkEventHandlerBase clickEvent;
};
