#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkViewBase.h"

// The fight-mode page (view type 19), opened by the home screen's battle
// button: three cards, campaign battles ("battle"), the league season
// ("season") and instances ("teach"). A card plays the page's closing and
// opens its mode over the page: the battle choice view (view type 4) for
// battle kind 1 or 2, or the league view (view type 21). When that child
// has closed, the page opens again; closing the page while a child is open
// closes the child instead.
class RkViewFightModeSelect : public RkViewBase {
public:
    static constexpr int kLegionPostType = 300030;
    static constexpr int kModeBattle = 1;
    static constexpr int kModeSeason = 2;
    static constexpr int kModeTeach = 3;
    static constexpr RkViewBaseType kBattleChoiceViewType = static_cast<RkViewBaseType>(4);
    static constexpr RkViewBaseType kLeagueViewType = static_cast<RkViewBaseType>(21);

    static RkViewFightModeSelect* create();
    // The home screen's battle button opens this page, and the return from
    // a battle starts the mode just played on it.
    static void registerWithHome();
    RkViewFightModeSelect();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    bool onCloseView() override;
    void cleanup() override;

    virtual void onClickStartBattleEvent(engine::Ref* event);
    virtual void onClickStartSeasonEvent(engine::Ref* event);
    virtual void onClickStartTeachEvent(engine::Ref* event);
    virtual void onChildViewCloseEndEvent(engine::Ref* event);
    virtual void onCloseNavEnd();
    virtual void onCloseNav();
    virtual void netGetLegionPost(const std::string& userId);
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallGetLegionPostEvent(const rapidjson::Value& value);

    // 1 campaign battles, 2 league season, 3 instances; 0 before a choice.
    RkDataPropertyDefaultTemplate<int> chosenMode{0};
    RkDataPropertyDefaultTemplate<RkViewBase*> childView{nullptr};
    // Whether the player holds a post in a legion.
    RkDataPropertyDefaultTemplate<bool> legionPost{false};

private:
    void loadModes();
    void startMode(int mode);
    void openChild(RkViewBase* child, RkViewBaseType type);

    RkScreenReply _reply;
    // Between a card's tap and the end of the page's closing clip.
    bool _closingForMode = false;
};
