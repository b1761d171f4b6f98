#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
class Timeline;
}
class RkAwardItem;
class RkBattleSoldier;
class RkBattleResultConditionItem;

// The rows of the result panel's lists, each filled before its layout
// loads: a victory condition with whether it is met, a kill count, a loss,
// and an award with its amount.
class RkWidgetFightingResultTaskItem : public RkUILayout {
public:
    static RkWidgetFightingResultTaskItem* create(RkBattleResultConditionItem* condition);
    RkWidgetFightingResultTaskItem();
    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    RkDataPropertyDefaultTemplate<RkBattleResultConditionItem*> condition{nullptr};
};

class RkWidgetFightingResultFightItem : public RkUILayout {
public:
    static RkWidgetFightingResultFightItem* create(const std::string& text, int count);
    RkWidgetFightingResultFightItem();
    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    RkDataPropertyDefaultTemplate<std::string> text;
    RkDataPropertyDefaultTemplate<int> count{0};
};

class RkWidgetFightingResultLossItem : public RkUILayout {
public:
    static RkWidgetFightingResultLossItem* create(const std::string& name, const std::string& title,
                                                  const std::string& loss, int hitCount);
    RkWidgetFightingResultLossItem();
    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    RkDataPropertyDefaultTemplate<std::string> name;
    RkDataPropertyDefaultTemplate<std::string> title;
    RkDataPropertyDefaultTemplate<std::string> loss;
    RkDataPropertyDefaultTemplate<int> hitCount{0};
};

class RkWidgetFigtingResultAwardItem : public RkUILayout {
public:
    static RkWidgetFigtingResultAwardItem* create(RkAwardItem* award);
    RkWidgetFigtingResultAwardItem();
    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    RkDataPropertyDefaultTemplate<RkAwardItem*> award{nullptr};
};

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
    void showBattleAwards();

    RkDataPropertyDefaultTemplate<bool> opening{false};
    RkDataPropertyDefaultTemplate<bool> victory{false};
    // Whether the server took the result; nothing is granted otherwise.
    bool isAccepted() const { return _accepted; }
    // Once the reply decided it: kVictoryShown or kDefeatShown; 0 before.
    enum ShownResult { kNoResultShown = 0, kVictoryShown = 1, kDefeatShown = 2 };
    int getShownResult() const { return _shownResult; }

private:
    // The victory conditions, the kill tally and the losses.
    void showBattleLists();
    // The player's own squads of one department in the world's order, no
    // NPC squad among them.
    static std::vector<RkBattleSoldier*> ownSquads(int dept);

    engine::Timeline* _timeline = nullptr;
    RkScreenReply _reply;
    bool _accepted = false;
    int _shownResult = kNoResultShown;
};
