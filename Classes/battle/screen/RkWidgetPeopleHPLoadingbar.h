#pragma once

#include "Classes/framework/RkUILayout.h"

class RkBattlePlayer;
class RkEvent;

// One man's HP bar: a panel whose height follows the share of HP left. Bound
// to a member it follows the member's HP and lets go of it when the member
// falls or goes; without a member it shows the percent it is given (the
// troop cards and the army camp use it so).
class RkWidgetPeopleHPLoadingbar : public RkUILayout {
public:
    static RkWidgetPeopleHPLoadingbar* create();
    RkWidgetPeopleHPLoadingbar();
    ~RkWidgetPeopleHPLoadingbar() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    // Binds the bar to a member (null for none), before or after the layout
    // has loaded; the bar then shows the member's HP at once.
    void setPlayer(RkBattlePlayer* player);
    RkBattlePlayer* getPlayer() const { return _player; }
    // Drops the member and its subscriptions; the bar keeps what it shows.
    void detachPlayer();

    // The share shown, 0 to 100. The first time it falls to 30 or below
    // (above 0) the bar blinks; at 0 or below it lets go of its member.
    void setHPProgress(int percent);
    int getHPProgress() const { return _percent; }
    bool hasBlinked() const { return _blinked; }

    // Current HP x 100 / max HP, 0 without a member or max HP.
    static int percentOf(const RkBattlePlayer* player);

private:
    void bindPlayer();
    void onHPChangeEvent(engine::Ref* event);
    void onPlayerReleaseEvent(engine::Ref* event);

    RkBattlePlayer* _player = nullptr;
    engine::ui::Widget* _bar = nullptr;
    RkEvent* _hpEvent = nullptr;
    RkEvent* _releaseEvent = nullptr;
    int _percent = 100;
    bool _blinked = false;
    bool _loaded = false;
};
