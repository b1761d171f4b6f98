/*
 * Keeps one enlarged picture on the running scene and turns a card's touch events into showing,
 * moving and removing it. The picture is looked up by its tag on each call, so no pointer to it is
 * stored. The touch object holds only coordinates, while the pending hold is a one-shot timer on
 * the card itself.
 */
#include "Classes/base/RkHoldPreview.h"

#include "Classes/base/RkAssetName.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Actions.h"
#include "engine/ui/ImageView.h"

namespace {

// For a picture 200 wide and a touch at x 600, the position becomes 600 - 50 - 100 = 450.
void place(engine::Node* preview, float touchX) {
    preview->setPosition(touchX - 50.f - preview->contentSize().width / 2.f, 280.f);
}

}  // namespace

void RkHoldPreview::show(const std::string& picture, float touchX) {
    RkGameSceneBase* scene = RkGameSceneBase::getRuningScene();
    if (picture.empty() || !scene) return;
    auto* preview = dynamic_cast<engine::ui::ImageView*>(scene->childByTag(kTag));
    if (!preview) {
        preview = engine::ui::ImageView::create(
            RkAssetName::isPlainImageName(picture) ? picture : std::string());
        scene->addChild(preview, 0, kTag);
    }
    place(preview, touchX);
    // Ends a pulse still running, so two scale sequences do not work on the same node.
    preview->stopAllActions();
    preview->runAction(engine::SequenceAction::create(
        {engine::ScaleAction::to(0.06f, 1.3f), engine::ScaleAction::to(0.06f, 1.0f)}));
}

void RkHoldPreview::move(float touchX) {
    RkGameSceneBase* scene = RkGameSceneBase::getRuningScene();
    if (engine::Node* preview = scene ? scene->childByTag(kTag) : nullptr) place(preview, touchX);
}

void RkHoldPreview::remove() {
    RkGameSceneBase* scene = RkGameSceneBase::getRuningScene();
    if (scene && scene->childByTag(kTag)) scene->removeChildByTag(kTag);
}

namespace {
const char* const kHoldKey = "holdPreview";
}

bool RkHoldTouch::onTouch(engine::Node* card, engine::Ref* sender, engine::ui::TouchEventType type,
                          const std::function<void(float)>& showAt) {
    auto* area = dynamic_cast<engine::ui::Widget*>(sender);
    switch (type) {
        case engine::ui::TouchEventType::Began:
            if (area) {
                _beganX = _movedX = area->touchBeganPosition().x;
                _beganY = area->touchBeganPosition().y;
            }
            // A timer left from an earlier touch is dropped, so each touch waits its full delay.
            card->unschedule(kHoldKey);
            // The start x is copied into the timer; a drag before it fires does not change where
            // the picture first appears.
            card->scheduleOnce([showAt, x = _beganX](float) { showAt(x); }, RkHoldPreview::kDelay,
                               kHoldKey);
            return false;
        case engine::ui::TouchEventType::Moved:
            if (area) _movedX = area->touchMovePosition().x;
            RkHoldPreview::move(_movedX);
            return false;
        case engine::ui::TouchEventType::Ended:
            cancel(card);
            RkHoldPreview::remove();
            return true;
        case engine::ui::TouchEventType::Canceled:
            cancel(card);
            RkHoldPreview::remove();
            return false;
    }
    return false;
}

void RkHoldTouch::cancel(engine::Node* card) {
    card->unschedule(kHoldKey);
}
