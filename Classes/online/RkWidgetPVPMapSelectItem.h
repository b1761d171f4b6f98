#pragma once

#include <rapidjson/document.h>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkUILayout.h"

class RkPVPBattleItem;

// A card of an opponent's PVP map in the league view: the map's picture
// and title and the player's own wins and losses there, which the card
// asks for itself (300012, without the waiting indicator). A tap raises
// clickEvent (RkAutoDataEvent<RkWidgetPVPMapSelectItem*>).
class RkWidgetPVPMapSelectItem : public RkUILayout {
public:
    static constexpr int kMapRecordType = 300012;

    static RkWidgetPVPMapSelectItem* create();
    RkWidgetPVPMapSelectItem();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    virtual void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void updateUI();
    virtual void setSelected(bool on);
    virtual void netGetMapFightRecord();
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallGetMapFightRecordEvent(const rapidjson::Value& value);
    virtual void bindEvent() {}

    // A row of the PVP map table, which outlives every card.
    RkDataPropertyDefaultTemplate<RkPVPBattleItem*> map{nullptr};
    RkDataPropertyDefaultTemplate<bool> selected{false};
    RkEventHandlerBase clickEvent;

private:
    RkScreenReply _reply;
};
