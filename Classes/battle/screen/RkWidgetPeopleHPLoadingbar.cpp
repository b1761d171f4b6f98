/*
 * Shows a share of HP as the height of a panel and can follow one member's HP through events.
 * setPlayer stores the member and bindPlayer subscribes once the layout is loaded, so the two may
 * come in either order. From then on HP changes run through percentOf into setHPProgress, which
 * callers without a member use directly. The two event handles and _player belong together, and
 * detachPlayer clears them as one.
 */
#include "Classes/battle/screen/RkWidgetPeopleHPLoadingbar.h"

#include "Classes/battle/unit/RkBattlePlayer.h"
#include "engine/Actions.h"

namespace {
// The bar blinks once when the share first drops to this fraction.
constexpr float kBlinkFraction = 0.3f;
constexpr float kBlinkSeconds = 1.2f;
constexpr unsigned kBlinkTimes = 8;
}  // namespace

RkWidgetPeopleHPLoadingbar* RkWidgetPeopleHPLoadingbar::create() {
    return engine::createWithInit<RkWidgetPeopleHPLoadingbar>();
}

RkWidgetPeopleHPLoadingbar::RkWidgetPeopleHPLoadingbar() {
    setJsonName("LayerWidgetPeopleHPLoadingbar.csb");
}

RkWidgetPeopleHPLoadingbar::~RkWidgetPeopleHPLoadingbar() {
    detachPlayer();
}

void RkWidgetPeopleHPLoadingbar::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    _bar = findWidget<engine::ui::Widget>("panLbarPeople");
    _loaded = true;
    if (_bar) {
        _bar->setSizeType(engine::ui::SizeType::Percent);
        // A percent set before loading had no panel to size, so the stored one is applied here.
        _bar->setSizePercent(engine::Vec2(1.f, _percent / 100.f));
    }
    bindPlayer();
}

void RkWidgetPeopleHPLoadingbar::setPlayer(RkBattlePlayer* player) {
    if (player == _player) return;
    detachPlayer();
    _player = player;
    if (_loaded) bindPlayer();
}

// A handle already held means the bar is subscribed, so a second call does not subscribe twice.
void RkWidgetPeopleHPLoadingbar::bindPlayer() {
    // A bar without a member (a troop card) follows nothing.
    if (!_player || _hpEvent) return;
    _hpEvent = _player->hp.event.addEvent(this, &RkWidgetPeopleHPLoadingbar::onHPChangeEvent);
    _releaseEvent =
        _player->destroyEvent.addEvent(this, &RkWidgetPeopleHPLoadingbar::onPlayerReleaseEvent);
    // This first refresh must follow both subscriptions: a member at 0 percent is detached inside
    // it, and detachPlayer needs both handles to undo them.
    onHPChangeEvent(nullptr);
}

// The handles are removed through _player, so it is cleared last; a repeated call finds nothing
// left to remove.
void RkWidgetPeopleHPLoadingbar::detachPlayer() {
    if (_player) {
        if (_hpEvent) _player->hp.event.removeEvent(_hpEvent);
        if (_releaseEvent) _player->destroyEvent.removeEvent(_releaseEvent);
    }
    _hpEvent = nullptr;
    _releaseEvent = nullptr;
    _player = nullptr;
}

// Rounds down, so 46 of 150 HP gives 30. The 100LL widens the product before it can overflow an
// int.
int RkWidgetPeopleHPLoadingbar::percentOf(const RkBattlePlayer* player) {
    if (!player || !player->getAttributes()) return 0;
    const long long maxHp = player->getAttributes()->getHp();
    if (maxHp <= 0) return 0;
    return static_cast<int>(player->hp.get() * 100LL / maxHp);
}

void RkWidgetPeopleHPLoadingbar::onHPChangeEvent(engine::Ref* /*event*/) {
    setHPProgress(percentOf(_player));
}

void RkWidgetPeopleHPLoadingbar::setHPProgress(int percent) {
    _percent = percent;
    const float fraction = percent / 100.f;
    if (_bar) _bar->setSizePercent(engine::Vec2(1.f, fraction < 0.f ? 0.f : fraction));
    // The limit is inclusive: 30 / 100.f equals kBlinkFraction, so 30 blinks and 31 does not.
    // _blinked is not reset here, so healing and dropping again brings no second blink.
    if (!_blinked && fraction > 0.f && fraction <= kBlinkFraction) {
        _blinked = true;
        runAction(engine::BlinkAction::create(kBlinkSeconds, kBlinkTimes));
    }
    if (percent <= 0) detachPlayer();
}

void RkWidgetPeopleHPLoadingbar::onPlayerReleaseEvent(engine::Ref* event) {
    if (event != static_cast<engine::Ref*>(_player)) return;
    detachPlayer();
}
