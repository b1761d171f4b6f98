#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkViewBase.h"

class RkEvent;
class RkUserAchievement;

// Which achievement list is shown.
enum RkAchievementType { RkAchievementBattle = 0, RkAchievementBase = 1, RkAchievementHero = 2 };

// The achievement view (the history building): battle, base and hero tabs
// with their new-information marks, the list of the shown kind (open
// before claimed, rows named "widgetAchie_<name>"), the shown achievement
// with its level badge and a light sweep while it can be claimed, and
// claiming with 140001.
class RkViewAchievement : public RkViewBase {
public:
    static constexpr int kClaimType = 140001;
    static constexpr int kViewType = 13;
    // The light sweep's clipping node on "imgBigIcon".
    static constexpr int kSweepTag = 1000;

    static RkViewAchievement* create();
    // Makes the home screen's history building open this view.
    static void registerWithHome();
    RkViewAchievement();
    ~RkViewAchievement() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void onNavOpenView() override;
    void cleanup() override;

    virtual void onClickBattleAchieEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickBaseAchieEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickHeroAchieEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickAchieItemEvent(engine::Ref* event);
    virtual void onClickGetAwardEvent(engine::Ref* event);
    virtual void onBattleAchieStateChangeEvent(engine::Ref* event);
    virtual void onBaseAchieStateChangeEvent(engine::Ref* event);
    virtual void onHeroAchieStateChangeEvent(engine::Ref* event);
    virtual void netGetAchieAward(int id);
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallGetAchieAwardEvent(const rapidjson::Value& value);
    virtual void bindEvent();

    void loadAchievement(RkAchievementType kind);
    void showAchieInfo(RkUserAchievement* achievement);
    void getAchieAward(RkUserAchievement* achievement);

    RkAchievementType getShownKind() const { return _kind; }
    RkUserAchievement* getShownAchievement() const { return _shown; }

private:
    void onClickTab(const char* name, RkAchievementType kind, engine::ui::TouchEventType type);
    void refreshMarks();
    void showSweep(bool claimable);
    void dropSubscriptions();

    RkAchievementType _kind = RkAchievementBattle;
    RkEvent* _battleSubscription = nullptr;
    RkEvent* _baseSubscription = nullptr;
    RkEvent* _heroSubscription = nullptr;
    RkScreenReply _reply;
    RkUserAchievement* _shown = nullptr;
    // The achievement the light sweep's stencil was made from.
    RkUserAchievement* _sweepFor = nullptr;
};
