/*
 * Runs a chain in which each step starts the next: loading plays "open", its end schedules
 * closeTimer after displayTime, the timer plays "close" and that animation's end removes the
 * widget.
 */
#include "Classes/base/RkWidgetMedalHitEffect.h"

#include "engine/Timeline.h"

RkWidgetMedalHitEffect* RkWidgetMedalHitEffect::create() {
    return engine::createWithInit<RkWidgetMedalHitEffect>();
}

RkWidgetMedalHitEffect::RkWidgetMedalHitEffect() {
    setJsonName("LayerWidgetMedalHitEffect.csb");
    setUIName("WidgetMedalHitEffect");
}

RkWidgetMedalHitEffect::~RkWidgetMedalHitEffect() {
    unschedule(&RkWidgetMedalHitEffect::closeTimer);
}

void RkWidgetMedalHitEffect::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    _timeline =
        engine::RefPtr<engine::Timeline>(engine::Timeline::create(getJsonName().getString()));
    runAction(_timeline.get());
    open();
}

void RkWidgetMedalHitEffect::open() {
    // Cancels a close still waiting from an earlier open, so a reopened effect stays for its full
    // display time.
    unschedule(&RkWidgetMedalHitEffect::closeTimer);
    engine::Timeline::playOnceThen(_timeline.get(), "open", [this] { onPlayOpenEnd(); });
}

void RkWidgetMedalHitEffect::onPlayOpenEnd() {
    if (_timeline) _timeline->clearLastFrameCallback();
    scheduleOnce(&RkWidgetMedalHitEffect::closeTimer, displayTime);
}

void RkWidgetMedalHitEffect::closeTimer(float /*dt*/) {
    close();
}

void RkWidgetMedalHitEffect::close() {
    engine::Timeline::playOnceThen(_timeline.get(), "close", [this] { onPlayCloseEnd(); });
}

void RkWidgetMedalHitEffect::onPlayCloseEnd() {
    if (_timeline) _timeline->clearLastFrameCallback();
    // Comes last because the removal may destroy this object; no member may be touched after it.
    removeThis();
}
