/*
 * Gives the home screen a way to create this view, loads it from its layout and, after the opening
 * has ended, loops a clip.
 */
#include "Classes/base/RkViewProjectProduction.h"

#include "Classes/base/RkMainUIOpeners.h"
#include "engine/Timeline.h"

RkViewProjectProduction* RkViewProjectProduction::create() {
    return engine::createWithInit<RkViewProjectProduction>();
}

void RkViewProjectProduction::registerWithHome() {
    RkMainUIOpeners::setViewCreator(RkMainUIViewKind::ProjectProduction, [](bool) -> RkViewBase* {
        return RkViewProjectProduction::create();
    });
}

RkViewProjectProduction::RkViewProjectProduction() {
    setJsonName("LayerViewProduction.csb");
    setUIName("ProjectProduction");
}

void RkViewProjectProduction::onPlayOpenEnd() {
    RkViewBase::onPlayOpenEnd();
    // A layout without a timeline or without this clip simply stays still.
    engine::Timeline* timeline = getTimeline();
    if (timeline && timeline->hasClip("play")) timeline->play("play", true);
}
