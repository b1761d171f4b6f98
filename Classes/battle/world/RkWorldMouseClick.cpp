/*
 * Shows one looping marker at a given point of the world map and hides it after a set time. The
 * getter makes the marker and loads its layout, and the timeline is created and attached once that
 * layout is there. Each show places the marker, starts the clip and schedules the callback that
 * pauses and hides it.
 */
#include "Classes/battle/world/RkWorldMouseClick.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkPlayerAccess.h"
#include "engine/Timeline.h"
#include "engine/ui/ScrollView.h"

namespace {
// The map that shows the marker holds it; made and not shown, it goes with
// the frame's release pool. The destructor clears the pointer.
RkWorldMouseClick* sMarker = nullptr;
const char* const kLayout = "LayerMouseClick.csb";
}  // namespace

RkWorldMouseClick* RkWorldMouseClick::getWorldMouseClick() {
    if (!sMarker) {
        sMarker = engine::createWithInit<RkWorldMouseClick>();
        sMarker->loadJsonWithUI();
    }
    return sMarker;
}

RkWorldMouseClick* RkWorldMouseClick::peekWorldMouseClick() {
    return sMarker;
}

RkWorldMouseClick::RkWorldMouseClick() {
    setJsonName(kLayout);
}

RkWorldMouseClick::~RkWorldMouseClick() {
    unschedule(&RkWorldMouseClick::onPlayEnd);
    // Compared first, so that destroying some other instance leaves the shared pointer alone.
    if (sMarker == this) sMarker = nullptr;
}

void RkWorldMouseClick::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    _timeline = engine::RefPtr<engine::Timeline>(engine::Timeline::create(kLayout));
    if (root) root->runAction(_timeline.get());
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
}

void RkWorldMouseClick::show(const engine::Vec2& point) {
    // A marker that already has a parent is only moved. With no world or map view the call ends
    // before anything is changed.
    if (!parent()) {
        RkBattleWorld* world = RkBattleWorld::getCurrWorld();
        if (!world || !world->getMapView()) return;
        world->getMapView()->addChild(this);
    }
    setPosition(point);
    setVisible(true);
    RkPlayerAccess* access = RkPlayerAccess::get();
    const float seconds =
        access ? RkUtility::convert<float>(access->getConfigText("world_map_mouse_click_show_time"))
               : 0.f;
    playAction(seconds);
}

void RkWorldMouseClick::playAction(float seconds) {
    if (_timeline) _timeline->play("play", true);
    // Drops a hide still pending from an earlier show, so the time counts from the latest one.
    unschedule(&RkWorldMouseClick::onPlayEnd);
    scheduleOnce(&RkWorldMouseClick::onPlayEnd, seconds);
}

void RkWorldMouseClick::onPlayEnd(float /*dt*/) {
    if (_timeline) _timeline->pause();
    // The marker stays a child of the map, so the next show can reuse it.
    setVisible(false);
}
