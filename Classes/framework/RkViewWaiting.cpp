/*
 * Puts a single busy indicator on the next scene and takes it off again. No pointer to it is kept:
 * showing, closing and asking all search the children of the scene that getNextScene() returns at
 * that moment. Loading the layout centres the layer and puts a radial progress in the place of the
 * icon sprite, with that sprite as its picture.
 */
#include "Classes/framework/RkViewWaiting.h"

#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ProgressActions.h"
#include "engine/RadialProgress.h"
#include "engine/Sprite.h"

namespace {
RkViewWaiting* findWaiting(RkGameSceneBase* scene) {
    if (!scene) {
        return nullptr;
    }
    // The tag alone does not settle it: a child with the same tag but another type is passed over
    // and the search goes on.
    for (engine::Node* child : scene->children()) {
        if (child->tag() == RkViewWaiting::kTag) {
            if (auto* waiting = dynamic_cast<RkViewWaiting*>(child)) {
                return waiting;
            }
        }
    }
    return nullptr;
}
}  // namespace

RkViewWaiting* RkViewWaiting::create() {
    return engine::createWithInit<RkViewWaiting>();
}

RkViewWaiting::RkViewWaiting() {
    setJsonName("LayerWaiting.csb");
}

void RkViewWaiting::showWaiting() {
    RkGameSceneBase* scene = RkGameSceneBase::getNextScene();
    // Calls are not counted. A second show while the indicator is up does nothing, so one
    // closeWaiting() ends it however many callers asked for it.
    if (!scene || findWaiting(scene)) {
        return;
    }
    RkViewWaiting* waiting = create();
    if (!waiting) {
        return;
    }
    waiting->loadJsonWithUI();
    scene->addChild(waiting, kZOrder, kTag);
}

void RkViewWaiting::closeWaiting() {
    if (RkViewWaiting* waiting = findWaiting(RkGameSceneBase::getNextScene())) {
        waiting->removeFromParent(true);
    }
}

bool RkViewWaiting::isWaiting() {
    return findWaiting(RkGameSceneBase::getNextScene()) != nullptr;
}

void RkViewWaiting::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    const engine::Size& win = engine::Director::getInstance().winSize();
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setPosition(win.width / 2, win.height / 2);
    auto* icon = dynamic_cast<engine::Sprite*>(findInChildByName("spIcon"));
    if (!icon || !icon->parent()) {
        engine::log("don't find ##var\r");
        return;
    }
    // The holder is read before the removal, which clears the icon's parent. The extra reference
    // keeps the sprite alive once its parent lets go, as its position and scale are still needed
    // below.
    engine::Node* holder = icon->parent();
    engine::RefPtr<engine::Sprite> keep(icon);
    icon->removeFromParent(false);
    _progress = engine::RadialProgress::create(icon);
    _progress->setPosition(icon->position());
    _progress->setScale(icon->scaleX(), icon->scaleY());
    holder->addChild(_progress);
    _progress->runAction(engine::ForeverAction::create(engine::SequenceAction::create({
        engine::RadialProgressAction::to(1.0f, 100.f),
        engine::CallbackAction::create([this] { onAction1Callback(); }),
        engine::RadialProgressAction::to(1.0f, 0.f),
        engine::CallbackAction::create([this] { onAction2Callback(); }),
    })));
}

void RkViewWaiting::onAction1Callback() {
    if (_progress) {
        // Sets the sign instead of flipping it, so repeated calls agree: a scale of 0.8 becomes
        // -0.8 here and 0.8 again in onAction2Callback().
        _progress->setScaleX(-std::abs(_progress->scaleX()));
    }
}

void RkViewWaiting::onAction2Callback() {
    if (_progress) {
        _progress->setScaleX(std::abs(_progress->scaleX()));
    }
}
