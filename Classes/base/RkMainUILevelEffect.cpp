/*
 * Shows a building level as a row of small icons that is rebuilt on each change. showLevel draws
 * the finished row, while upgrade draws it one icon short and lets play add the last one with an
 * animation. Both store the level before drawing, because makeIcon takes its picture from the
 * stored level.
 */
#include "Classes/base/RkMainUILevelEffect.h"

#include "engine/Actions.h"
#include "engine/Sprite.h"

RkMainUILevelEffect* RkMainUILevelEffect::create() {
    return engine::createWithInit<RkMainUILevelEffect>();
}

// Level 0 and below take the plain division, which truncates toward zero: 0 and -4 give tier 0, -5
// gives -1.
int RkMainUILevelEffect::tierOf(int level) {
    // Rounded up: levels 1 to 5 are tier 1, 6 to 10 tier 2.
    return level > 0 ? (level + 4) / 5 : level / 5;
}

std::string RkMainUILevelEffect::iconPath(int level) {
    return "image/icon/icon_build_up" + std::to_string(tierOf(level)) + ".png";
}

engine::Vec2 RkMainUILevelEffect::slotPosition(int k, float iconWidth) {
    return engine::Vec2(k * (iconWidth * kIconScale) + 5.f, 0.f);
}

void RkMainUILevelEffect::showLevel(int value) {
    removeIcons();
    level.set(value);
    const int within = value % 5;
    drawIcons(within == 0 ? 5 : within);
}

void RkMainUILevelEffect::upgrade() {
    removeIcons();
    level.add(1);
    // From 5 to 6 the remainder is 1, so no icon is drawn and play() puts the first icon of tier 2
    // in slot 0. From 9 to 10 it is 0, so four are drawn and play() adds the fifth.
    const int within = level.get() % 5;
    drawIcons(within == 0 ? 4 : within - 1);
    play();
}

void RkMainUILevelEffect::play() {
    engine::Sprite* icon = makeIcon();
    icon->setScale(kRisingIconScale);
    icon->setPosition(0.f, 0.f);
    const engine::Vec2 slot = slotPosition(_iconCount, icon->contentSize().width);
    ++_iconCount;
    icon->runAction(engine::SequenceAction::create({
        engine::EaseAction::elasticInOut(engine::ParallelAction::create({
            engine::MoveAction::to(kRiseSeconds, slot),
            engine::ScaleAction::to(kShrinkSeconds, kIconScale),
        })),
        engine::CallbackAction::create([this] { playEnd(); }),
    }));
}

void RkMainUILevelEffect::playEnd() {}

void RkMainUILevelEffect::removeIcons() {
    for (engine::Sprite* icon : _icons) removeChild(icon, true);
    _icons.clear();
    _iconCount = 0;
}

void RkMainUILevelEffect::drawIcons(int count) {
    for (int k = 0; k < count; ++k) {
        engine::Sprite* icon = makeIcon();
        icon->setScale(kIconScale);
        icon->setPosition(slotPosition(_iconCount, icon->contentSize().width));
        ++_iconCount;
    }
}

engine::Sprite* RkMainUILevelEffect::makeIcon() {
    engine::Sprite* icon = engine::Sprite::create(iconPath(level.get()));
    addChild(icon);
    _icons.push_back(icon);
    return icon;
}
