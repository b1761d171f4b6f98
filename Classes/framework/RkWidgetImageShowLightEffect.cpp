/*
 * Plays a short item reveal and then removes it. Loading builds two layers at the window centre:
 * the picture, and a light sprite clipped to the outline of the same picture. Two action sequences
 * run side by side, matched by their durations alone, and the end of the picture's sequence
 * removes the whole widget.
 */
#include "Classes/framework/RkWidgetImageShowLightEffect.h"

#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Actions.h"
#include "engine/ClippingGroup.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

namespace {
const int kRevealZ = 299999;
}

RkWidgetImageShowLightEffect* RkWidgetImageShowLightEffect::create(const std::string& path) {
    RkWidgetImageShowLightEffect* reveal = engine::createWithInit<RkWidgetImageShowLightEffect>();
    if (reveal) {
        reveal->imagePath.set(path);
    }
    return reveal;
}

RkWidgetImageShowLightEffect::RkWidgetImageShowLightEffect() {
    setJsonName("LayerImageShow.csb");
}

void RkWidgetImageShowLightEffect::showImage(const std::string& path) {
    RkGameSceneBase* scene = RkGameSceneBase::getNextScene();
    if (!scene) {
        return;
    }
    // The old reveal goes before the new one is created, so it is gone even if creation fails.
    scene->removeChildByTag(kTag, true);
    RkWidgetImageShowLightEffect* reveal = create(path);
    if (!reveal) {
        return;
    }
    reveal->loadJsonWithUI();
    scene->addChild(reveal, kRevealZ, kTag);
}

void RkWidgetImageShowLightEffect::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    const engine::Size& win = engine::Director::getInstance().winSize();
    const engine::Vec2 centre(win.width / 2, win.height / 2);

    _image = engine::Sprite::create(imagePath.value.text);
    _image->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _image->setPosition(centre);
    _image->setScale(0.1f);
    // Below the clipping group, so the light is drawn over the picture.
    addChild(_image, -1);

    const float w = _image->contentSize().width;
    // A second sprite of the same file serves as the mask. It is not scaled, so it fits the
    // picture only once that has grown from 0.1 to 1.0.
    engine::Sprite* stencil = engine::Sprite::create(imagePath.value.text);
    stencil->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::ClippingGroup* clip = engine::ClippingGroup::create(stencil);
    clip->setAlphaThreshold(0.05f);
    clip->setPosition(centre);
    _light = engine::Sprite::create("image/border/light.png");
    _light->setPosition(-w, 0.f);
    clip->addChild(_light, 2);
    addChild(clip);

    // The picture takes 0.6 + 2.0 + 1.0 = 3.6 s. The light waits out the 0.6 s of growth and
    // crosses until 2.6 s, just when the fade begins; change these times together.
    _image->runAction(engine::SequenceAction::create({
        engine::VisibilityAction::show(),
        engine::EaseAction::elasticInOut(engine::ScaleAction::to(0.6f, 1.0f)),
        engine::WaitAction::create(2.0f),
        engine::FadeAction::out(1.0f),
        engine::CallbackAction::create([this] { removeThis(); }),
    }));
    _light->runAction(engine::SequenceAction::create({
        engine::WaitAction::create(0.6f),
        engine::MoveAction::to(2.0f, engine::Vec2(w, 0.f)),
    }));
}
