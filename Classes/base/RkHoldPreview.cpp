#include "Classes/base/RkHoldPreview.h"

#include "Classes/base/RkAssetName.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Actions.h"
#include "engine/ui/ImageView.h"

namespace {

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
