#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

class RkPVPBattleItem;

namespace engine::ui {
class BitmapText;
class ImageView;
class Text;
}  // namespace engine::ui

// A card of the player's own PVP maps: the map's picture, its title with
// its battle kind, and the player's wins and losses there. "btnStart"
// raises clickEvent (RkAutoDataEvent<RkWidgetPVPSelectMapItem*>).
class RkWidgetPVPSelectMapItem : public RkUILayout {
public:
    static RkWidgetPVPSelectMapItem* create();
    RkWidgetPVPSelectMapItem();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    virtual void onClickStartEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void updateUIData();
    virtual void bindEvent();
    virtual void initNodes();

    RkDataPropertyDefaultTemplate<engine::ui::BitmapText*> bmFontName{nullptr};
    RkDataPropertyDefaultTemplate<engine::ui::ImageView*> imgMap{nullptr};
    RkDataPropertyDefaultTemplate<engine::ui::Text*> txtDesc{nullptr};
    RkDataPropertyDefaultTemplate<engine::ui::ImageView*> imgBtnIcon{nullptr};
    RkDataPropertyDefaultTemplate<engine::ui::BitmapText*> bmFontBtnText{nullptr};
    RkDataPropertyDefaultTemplate<int> winCount{0};
    RkDataPropertyDefaultTemplate<int> lossCount{0};
    // A row of the PVP map table, which outlives every card.
    RkDataPropertyDefaultTemplate<RkPVPBattleItem*> map{nullptr};
    RkEventHandlerBase clickEvent;
};
