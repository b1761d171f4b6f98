#pragma once

#include <rapidjson/document.h>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
class Timeline;
}

// The result panel the battle world opens when a battle is over
// ("LayerViewBattleResult.csb"). At load it sends the exit report (210002,
// or 300029 after a PVP fight); the reply fills victory or defeat, the
// level's awards (210002 sets them) and opens the panel. Leaving goes to a
// new home scene marked as returning from a battle; only an accepted
// victory grants the stars and the awards. The panel takes the input meant
// for the battle below it.
class RkViewBattleResult : public RkUILayout {
public:
    static constexpr int kExitBattleType = 210002;
    static constexpr int kPvpResultType = 300029;

    static RkViewBattleResult* create();
    static RkViewBattleResult* getCurrRkViewBattleResult();
    // The battle world opens this panel at the end of a battle.
    static void registerWithWorld();
    // Sends the exit report of the current world; nothing without one.
    static void netExitBattle();

    RkViewBattleResult();
    ~RkViewBattleResult() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;
    virtual void onClickUIEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onPlayOpenEnd();
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallExitBattleEvent(const rapidjson::Value& value);
    virtual void bindEvent();

    void open();
    void exitBattle();
    void calcBattleResultData();

    RkDataPropertyDefaultTemplate<bool> opening{false};
    RkDataPropertyDefaultTemplate<bool> victory{false};
    // Whether the server took the result; nothing is granted otherwise.
    bool isAccepted() const { return _accepted; }

private:
    engine::Timeline* _timeline = nullptr;
    RkScreenReply _reply;
    bool _accepted = false;
};
