#pragma once

#include "Classes/battle/ai/RkBatAIBase.h"

class RkBattleWidgetLoadingBar;

// A capture point or flag (side 30): each frame it checks who can take it,
// starts and cancels captures with a count-down bar over the object, and
// hands the point over when the count-down ends.
class RkBattleOtherObjectAI : public RkBatAIBase {
public:
    // Bound to the object with the map row's "can_att", "can_occupy",
    // "time" (capture seconds), "is_detect_mode" and "is_hide".
    static RkBattleOtherObjectAI* create(RkBattlePlayer* object, int canAtt, int canOccupy,
                                         int occupyTime, int isDetectMode, int isHide);

    ~RkBattleOtherObjectAI() override;
    int getAction(float dt) override;
    virtual bool init();
    virtual void onPlayWaitingEndEvent(engine::Ref* sender);

    void playWaiting();
    void removeWaiting();
    // The count-down bar over the object; null when none runs.
    RkBattleWidgetLoadingBar* getWaitingBar() const;

    int canAtt = 0;
    int canOccupy = 0;
    int isHide = 0;
    int isDetectMode = 0;
    int occupyTime = 0;
    int ownerCamp = 20;
    bool capturing = false;
    // The animations the object plays when the player holds it and when
    // the enemy does (the map row's "occupy_type" and "normal_type").
    int occupyType = 2;
    int normalType = 3;

private:
    void startCapture(int camp);
    void setObjectVisible(bool visible);
};
