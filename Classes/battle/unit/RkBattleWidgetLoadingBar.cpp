#include "Classes/battle/unit/RkBattleWidgetLoadingBar.h"

#include "engine/Ref.h"
#include "engine/ui/LoadingBar.h"

namespace {
// The bar stays as its user added it for this long.
constexpr float kQuietSeconds = 1.0f;
}  // namespace

RkBattleWidgetLoadingBar* RkBattleWidgetLoadingBar::create() {
    return engine::createWithInit<RkBattleWidgetLoadingBar>();
}

RkBattleWidgetLoadingBar::RkBattleWidgetLoadingBar() {
    setJsonName("LayerWidgetLoadingBar.csb");
}

void RkBattleWidgetLoadingBar::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    _bar = findWidget<engine::ui::LoadingBar>("loadingBar");
    schedule(&RkBattleWidgetLoadingBar::updateTime);
}

void RkBattleWidgetLoadingBar::setTimeSpan(float seconds) {
    _totalTime = seconds;
    _remainingTime.set(seconds);
}

void RkBattleWidgetLoadingBar::setWidth(float width) {
    setContentSize(engine::Size(width, contentSize().height));
    if (_bar) _bar->setWidth(width);
}

void RkBattleWidgetLoadingBar::updateTime(float dt) {
    if (_ended) return;
    _remainingTime.set(_remainingTime.get() - dt);
    const float remaining = _remainingTime.get();
    if (remaining > _totalTime - kQuietSeconds) return;
    setVisible(true);
    if (remaining >= 0.f) {
        // Reached only once a second has gone, so the total is at least 1.
        if (_bar) _bar->setPercent(remaining * 100.f / _totalTime);
        return;
    }
    if (_bar) _bar->setPercent(0.f);
    _ended = true;
    // A handler may take the bar off its parent itself (a member removes its
    // bar by tag), so the bar stays alive until this call is done.
    engine::RefPtr<RkBattleWidgetLoadingBar> keep(this);
    _endEvent.raiseEvent(nullptr);
    if (parent()) removeFromParent();
}
