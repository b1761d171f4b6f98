/*
 * Plays the logo's clip once and then raises one event, which the first scene receives together
 * with the view through a registered creator. The end comes from the clip's last frame or, if the
 * clip is missing, from a scheduled call.
 */
#include "Classes/online/RkViewLogo.h"

#include "Classes/framework/RkNormalScene.h"
#include "engine/Log.h"
#include "engine/Timeline.h"

RkViewLogo* RkViewLogo::create() {
    return engine::createWithInit<RkViewLogo>();
}

void RkViewLogo::registerWithFirstScene() {
    RkNormalScene::setLogoCreator([]() {
        RkNormalScene::Logo logo;
        if (RkViewLogo* view = RkViewLogo::create()) {
            logo.view = view;
            logo.playOver = &view->playOverEvent;
        }
        return logo;
    });
}

RkViewLogo::RkViewLogo() {
    setJsonName("LayerLogo.csb");
}

void RkViewLogo::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    _timeline = engine::Timeline::create(getJsonName().getString());
    root->runAction(_timeline);
    if (!_timeline->hasClip("play")) {
        // Without its clip the logo would never end and the game would stand
        // on it for good.
        engine::log("logo: \"%s\" has no clip \"play\"; the logo ends at once",
                    getJsonName().getString().c_str());
        // Scheduled rather than called, so the event isn't raised from inside the load.
        scheduleOnce([this](float) { onPlayEnd(); }, 0.f, "RkViewLogo.noClip");
        return;
    }
    engine::Timeline::playOnceThen(_timeline, "play", [this] { onPlayEnd(); });
}

void RkViewLogo::onPlayEnd() {
    if (_timeline) {
        // Cleared before the event, whose listener removes this view.
        _timeline->clearLastFrameCallback();
    }
    videoPlayOverCallback();
}

void RkViewLogo::videoPlayOverCallback() {
    if (_over) {
        return;
    }
    // Set before raising, so a listener that re-enters finds the logo already over.
    _over = true;
    playOverEvent.raiseEvent(nullptr);
}
