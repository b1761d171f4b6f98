/*
 * Shows a reward box that lives for a single clip. Playing creates and loads it, the load callback
 * puts it on the next scene and starts the clip, and the clip's end calls playEnd(), which removes
 * it.
 */
#include "Classes/base/RkMainUIWoodenBox.h"

#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Log.h"
#include "engine/Timeline.h"

RkMainUIWoodenBox* RkMainUIWoodenBox::create() {
    return engine::createWithInit<RkMainUIWoodenBox>();
}

RkMainUIWoodenBox::RkMainUIWoodenBox() {
    setJsonName(layoutName());
}

void RkMainUIWoodenBox::play() {
    if (RkMainUIWoodenBox* box = create()) box->loadJsonWithUI();
}

void RkMainUIWoodenBox::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkGameSceneBase* scene = RkGameSceneBase::getNextScene();
    if (!scene) {
        engine::log("wooden box: no scene to show it on");
        return;
    }
    scene->addChild(this, kZOrder);
    placeAtWindowCentre();
    _timeline = engine::RefPtr<engine::Timeline>(engine::Timeline::create(layoutName()));
    root->runAction(_timeline.get());
    // A missing clip is only logged; playOnceThen still runs, so that playEnd() removes the box.
    if (!_timeline->hasClip(clipName())) {
        engine::log("wooden box: %s has no clip \"%s\"", layoutName(), clipName());
    }
    engine::Timeline::playOnceThen(_timeline.get(), clipName(), [this] { playEnd(); });
}

void RkMainUIWoodenBox::playEnd() {
    removeThis();
}
