/*
 * Rains stars over the next scene, with the running effect held in a file-wide pointer. Starting
 * creates the effect, records it as the current one and loads it; the load callback measures the
 * window, adds the effect to the scene and schedules the frame update. Each update adds a star
 * until the time runs out, then the stop clears the pointer and removes the effect.
 */
#include "Classes/base/RkMainUIStarEffect.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {
RkMainUIStarEffect* s_currStarEffect = nullptr;
}

RkMainUIStarEffect* RkMainUIStarEffect::create() {
    return engine::createWithInit<RkMainUIStarEffect>();
}

RkMainUIStarEffect::RkMainUIStarEffect() = default;

RkMainUIStarEffect::~RkMainUIStarEffect() {
    // An effect destroyed without stop() must not leave a dangling pointer; the comparison spares
    // a newer effect.
    if (s_currStarEffect == this) s_currStarEffect = nullptr;
}

RkMainUIStarEffect* RkMainUIStarEffect::getCurrStarEffect() {
    return s_currStarEffect;
}

std::string RkMainUIStarEffect::starPath(int kind) {
    return "image/star/" + std::to_string(kind) + ".png";
}

void RkMainUIStarEffect::play() {
    if (s_currStarEffect) return;
    RkMainUIStarEffect* effect = create();
    if (!effect) return;
    // Set before loading, because the load callback clears it again when there is no scene.
    s_currStarEffect = effect;
    effect->loadJsonWithUI();
}

void RkMainUIStarEffect::stop() {
    RkMainUIStarEffect* effect = s_currStarEffect;
    s_currStarEffect = nullptr;
    if (effect) effect->removeThis();
}

void RkMainUIStarEffect::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    RkGameSceneBase* scene = RkGameSceneBase::getNextScene();
    if (!scene) {
        // Off every scene it would never run, and as the current effect it
        // would block every later start.
        engine::log("star effect: no scene to show it on");
        if (s_currStarEffect == this) s_currStarEffect = nullptr;
        return;
    }
    const engine::Size& win = engine::Director::getInstance().winSize();
    // The effect sits at the window's top edge and stars start at its y 0, so the extra 30 carries
    // them past the bottom: in a window 640 high a star goes from 640 to -30.
    _fallDistance = win.height + 30.f;
    _width = win.width;
    scene->addChild(this, kZOrder);
    setPosition(0.f, win.height);
    schedule(&RkMainUIStarEffect::onUpdate);
}

void RkMainUIStarEffect::onUpdate(float dt) {
    _timeLeft -= dt;
    if (_timeLeft > 0.f) {
        addStar();
    } else {
        stop();
    }
}

void RkMainUIStarEffect::addStar() {
    engine::Sprite* star = engine::Sprite::create(starPath(RkUtility::random(1, 2)));
    const float x = static_cast<float>(RkUtility::random(0, static_cast<int>(_width)));
    star->setPosition(x, 0.f);
    star->setOpacity(static_cast<uint8_t>(RkUtility::random(80, 255)));
    addChild(star);
    star->runAction(engine::ParallelAction::create({
        engine::MoveAction::to(kFallSeconds, engine::Vec2(x, -_fallDistance)),
        engine::BlinkAction::create(kBlinkSeconds, kBlinks),
    }));
}
