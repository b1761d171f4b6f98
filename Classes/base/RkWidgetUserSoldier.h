#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/base/RkWidgetLevelBox.h"
#include "Classes/framework/RkUILayout.h"

class RkSoldierBase;

// A unit card of the headquarters' unit page ("LayerWidgetUserSoldier.csb"):
// a hero's or squad's name, type, men and attack level. Held for 0.6 s it
// shows the unit's tip (tag 10010 on the scene), which follows the finger
// and goes when the finger lifts.
class RkWidgetUserSoldier : public RkUILayout {
public:
    static constexpr float kTipDelay = 0.6f;
    static constexpr float kTipOffsetX = 300.f;

    static RkWidgetUserSoldier* create();
    RkWidgetUserSoldier();
    ~RkWidgetUserSoldier() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onTouchEvent(engine::Ref* sender, engine::ui::TouchEventType type);

    void showTips();
    void moveTips();
    void removeTips();

    RkDataPropertyDefaultTemplate<RkSoldierBase*> unit{nullptr};
    bool tipsEnabled = true;

private:
    void showTipsTimer(float seconds);
    void showInfo();

    RkWidgetLevelBox _levelBox;
    // Where the finger went down and where it is now (world x).
    float _beganX = 0.f;
    float _movedX = 0.f;
};
