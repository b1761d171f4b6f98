/*
 * Starts itself from the layout callback: the timeline is taken from the layout's own file name
 * and run on the root first, because play then asks that same timeline for its clip.
 */
#include "Classes/battle/effect/RkEffectsExplode.h"

RkEffectsExplode* RkEffectsExplode::create(const std::string& layout) {
    RkEffectsExplode* explosion = engine::createWithInit<RkEffectsExplode>();
    if (explosion) explosion->setJsonName(layout);
    return explosion;
}

void RkEffectsExplode::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    _timeline =
        engine::RefPtr<engine::Timeline>(engine::Timeline::create(getJsonName().getString()));
    root->runAction(_timeline.get());
    play();
}

void RkEffectsExplode::play() {
    registerEffect();
    // Registered first: an explosion without the clip ends at once.
    engine::Timeline::playOnceThen(_timeline.get(), "play", [this] { end(); });
}
