/*
 * Draws one building's card from its record and keeps it up to date. Loading the layout draws the
 * card once, then subscribes to the record's level and upgrade end; a change of either runs
 * showBuildingInfo again, which redraws the whole card. The record has to be set before the layout
 * loads, because the subscription is made only there. A running upgrade adds a countdown, which is
 * kept across redraws and let go when it ends or the card is destroyed.
 */
#include "Classes/base/RkWidgetBuildingUpgradeItem.h"

#include <string>

#include "Classes/Utility/RkCountdownTimer.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkMainUILevelEffect.h"
#include "Classes/base/RkUnitDetail.h"
#include "Classes/data/RkBuildingData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserData.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

RkWidgetBuildingUpgradeItem* RkWidgetBuildingUpgradeItem::create() {
    return engine::createWithInit<RkWidgetBuildingUpgradeItem>();
}

RkWidgetBuildingUpgradeItem::RkWidgetBuildingUpgradeItem() {
    setJsonName("LayerWidgetBuildingUpgradeItem.csb");
}

RkWidgetBuildingUpgradeItem::~RkWidgetBuildingUpgradeItem() {
    removeDataEvent();
    releaseCountdown();
}

// The handles belong to the record that build held at loading, so build has to stay the same until
// they are removed. The fields are cleared in either case, which makes a second call do nothing.
void RkWidgetBuildingUpgradeItem::removeDataEvent() {
    // A store ended before the item (a test's teardown) took its records along.
    if (_user && RkUserData::peekRkUserData() == _user && build.get()) {
        build.get()->level.removeEvent(_levelHandle);
        build.get()->upgrade_over_datetime.removeEvent(_endHandle);
    }
    _user = nullptr;
    _levelHandle = nullptr;
    _endHandle = nullptr;
}

void RkWidgetBuildingUpgradeItem::releaseCountdown() {
    if (!_countdown) return;
    // The end handler goes before the stop, so nothing the timer raises from here on reaches this
    // card.
    _countdown->getEndEvent().releaseEvent(this);
    _countdown->stop();
    _countdown = engine::RefPtr<RkCountdownTimer>();
}

void RkWidgetBuildingUpgradeItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    showBuildingInfo();
    // Drops the handles of an earlier load; without this, loading twice would redraw twice for
    // each change.
    removeDataEvent();
    if (RkUserBuild* record = build.get()) {
        _user = RkUserData::getRkUserData();
        _levelHandle =
            record->level.addEvent(this, &RkWidgetBuildingUpgradeItem::onBuildLevelChangeEvent);
        _endHandle = record->upgrade_over_datetime.addEvent(
            this, &RkWidgetBuildingUpgradeItem::onBuildUpgradeOverTimeChangeEvent);
    }
}

void RkWidgetBuildingUpgradeItem::showBuildingInfo() {
    RkUserBuild* record = build.get();
    if (!record) return;
    RkBuildingTemplate* row = record->getTemplate();
    const std::string rowName = row ? row->name.getString() : std::string();
    // The lock shows when the building has no template row or the row's lock id is not yet
    // unlocked.
    if (engine::Node* lock = findInChildByName("build_lock"))
        lock->setVisible(!row || !RkUserData::getRkUserData()->isUnlock(row->lock_id.get()));
    if (auto* picture = findWidget<engine::ui::ImageView>("imgBuilding")) {
        const std::string path = "image/build_Headquarters/" + rowName + ".png";
        const float width = picture->contentSize().width;
        picture->setAdaptToContent(false);
        // Without a row the name is empty and the path would end in "/.png", so an empty path is
        // passed instead.
        picture->loadTexture(RkAssetName::isPlainImageName(path) && row ? path : std::string());
        // Keeps its width; the height follows the picture's proportions.
        const engine::Size size = picture->pictureSize();
        // A width of 200 and a 400 x 300 picture give a height of 150. A picture without width
        // leaves the size alone, which also keeps the division from a zero divisor.
        if (size.width > 0)
            picture->setContentSize(engine::Size(width, width * size.height / size.width));
    }
    RkConfigData* config = RkConfigData::getRkConfigData();
    if (auto* title = findWidget<engine::ui::BitmapText>("bmFontDeptAndLevel"))
        title->setString(config->getString(rowName + "_NAME"));
    if (engine::Node* holder = findInChildByName("node_level")) {
        // Made on the first draw only; later draws just hand the same child its new level.
        if (!_levelEffect) {
            _levelEffect = RkMainUILevelEffect::create();
            _levelEffect->loadJsonWithUI();
            holder->addChild(_levelEffect);
        }
        _levelEffect->showLevel(record->level.get());
    }
    RkBuildingLevel* next = record->getNextLevel();
    // At the top level, or with no next level, the three costs show as 0 and next is never read.
    const bool belowTop = row && next && record->level.get() < row->max_level.get();
    RkUnitDetail::showNumbers(*this, {{"txtPeople", belowTop ? next->upgrade_peoples.get() : 0},
                                      {"txtAmmo", belowTop ? next->upgrade_ammos.get() : 0},
                                      {"txtOil", belowTop ? next->upgrade_oil.get() : 0}});
    const bool upgrading = record->isUpgrading();
    auto* time = findWidget<engine::ui::Text>("txtUpgradeTime");
    if (engine::Node* label = findInChildByName("BitmapFontLabel_1_0"))
        label->setVisible(upgrading);
    if (time) time->setVisible(upgrading);
    if (!upgrading) return;
    // The timer and its end handler are set up once. A redraw during the same upgrade only sets
    // the seconds anew, so the handler is not added twice and a moved end time is picked up.
    if (!_countdown) {
        _countdown = engine::RefPtr<RkCountdownTimer>(RkCountdownTimer::create(0.f));
        if (time) _countdown->setTextNode(time);
        _countdown->getEndEvent().addEvent(this,
                                           &RkWidgetBuildingUpgradeItem::onUpgradeTimeEndEvent);
    }
    _countdown->setSeconds(static_cast<float>(record->getRemainSeconds()));
    _countdown->start();
}

void RkWidgetBuildingUpgradeItem::onUpgradeTimeEndEvent(engine::Ref* /*event*/) {
    releaseCountdown();
    for (const char* name : {"BitmapFontLabel_1_0", "txtUpgradeTime"}) {
        if (engine::Node* node = findInChildByName(name)) node->setVisible(false);
    }
}

void RkWidgetBuildingUpgradeItem::onBuildLevelChangeEvent(engine::Ref* /*event*/) {
    showBuildingInfo();
}

void RkWidgetBuildingUpgradeItem::onBuildUpgradeOverTimeChangeEvent(engine::Ref* /*event*/) {
    showBuildingInfo();
}
