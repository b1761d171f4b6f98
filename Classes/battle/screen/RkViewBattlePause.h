#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
class Timeline;
}

// The pause panel of a battle ("LayerViewBattlePause.csb"), opened by the
// side panel's pause button over the paused world. Continue lets the world
// run again and removes the panel; back sends the exit report and leaves
// for a new home scene marked as returning from a battle, granting nothing.
// Input is locked while the panel opens, once, whatever ends the opening.
class RkViewBattlePause : public RkUILayout {
public:
    static RkViewBattlePause* create();
    // The side panel's pause button opens this panel.
    static void registerWithBattle();
    // The world's own end of the battle, then a new home scene marked as
    // returning from it.
    static void exitBattle();
    // A new home scene marked as returning from a battle.
    static void returnHome();
    RkViewBattlePause();
    ~RkViewBattlePause() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onClickContiuneEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickBackEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onPlayOpenEnd();
    virtual void bindEvent();
    void open();

    RkDataPropertyDefaultTemplate<bool> opening{false};

private:
    void releaseLock();

    engine::Timeline* _timeline = nullptr;
    bool _lockHeld = false;
};
