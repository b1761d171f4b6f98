/*
 * Draws one line-up entry from its unit or tank and reports taps on it through _clickEvent. Once
 * setBattleSoldier() hands it a squad, it subscribes to the AI state and the destruction of each
 * member and works out its two battle marks from them. _watches records these subscriptions and
 * has to match them exactly, because the members are plain pointers that can disappear before the
 * entry or the squad does.
 */
#include "Classes/battle/screen/RkWidgetSoldierPlayedItem.h"

#include <algorithm>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserTank.h"
#include "engine/Log.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"

namespace {
// The squad state of a squad under fire.
constexpr int kSquadUnderFire = 8;
constexpr float kWeaponWidth = 64.f;
constexpr float kWeaponHeight = 32.f;
}  // namespace

RkWidgetSoldierPlayedItem* RkWidgetSoldierPlayedItem::create() {
    return engine::createWithInit<RkWidgetSoldierPlayedItem>();
}

RkWidgetSoldierPlayedItem::RkWidgetSoldierPlayedItem() {
    setJsonName("LayerWidgetSoldierPlayedItem.csb");
}

// The members can outlive this entry and would otherwise go on calling its handlers.
RkWidgetSoldierPlayedItem::~RkWidgetSoldierPlayedItem() {
    removeDataEvent();
}

// Both show methods run, and each returns at once when its data is not set. The unit or tank
// therefore has to be set before the layout loads, or the matching method called again afterwards.
void RkWidgetSoldierPlayedItem::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    setListViewTouchListener([this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickEvent(sender, type);
    });
    showSoldier();
    showTank();
}

void RkWidgetSoldierPlayedItem::onClickEvent(engine::Ref* /*sender*/,
                                             engine::ui::TouchEventType type) {
    if (engine::Node* container = findInChildByName("panContainer")) {
        container->setScale(type == engine::ui::TouchEventType::Began ? kPressedScale : 1.f);
    }
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    // A disabled entry still gives the press effect and the sound, but raises no event.
    if (!_enabled) return;
    engine::log("click!");
    // The event lives on the stack, so handlers may use it only during the call.
    RkAutoDataEvent<RkWidgetSoldierPlayedItem*> event(this);
    _clickEvent.raiseEvent(&event);
}

void RkWidgetSoldierPlayedItem::showWeapon(const std::string& picture) {
    auto* weapon = findWidget<engine::ui::ImageView>("imgWeapon");
    if (!weapon) return;
    // Set before loading because the picture gets the fixed size below, whatever the size of its
    // texture.
    weapon->setAdaptToContent(false);
    weapon->loadTexture(picture);
    RkUtility::setImageSize(weapon, kWeaponWidth, kWeaponHeight);
}

void RkWidgetSoldierPlayedItem::showSoldier() {
    if (!_unit) return;
    if (auto* name = findWidget<engine::ui::BitmapText>("bmFontName"))
        name->setString(_unit->name.getString());
    showWeapon("image/weaponShadow/" + _unit->weapon_name.getString() + "_MIN.png");
    setLevelStar(_unit->level.get());
}

void RkWidgetSoldierPlayedItem::showTank() {
    if (!_tank) return;
    if (auto* name = findWidget<engine::ui::BitmapText>("bmFontName"))
        name->setString(_tank->name.getString());
    RkArmamentBase* row = _tank->getTemplate();
    // A tank without a template row falls back to its own icon.
    showWeapon(row ? row->icon.getString() : _tank->icon.getString());
}

// Level 1 and below show no star, and the picture numbers run one behind the level: level 2 loads
// icon_player_lv1.png.
void RkWidgetSoldierPlayedItem::setLevelStar(int level) {
    auto* star = findWidget<engine::ui::ImageView>("img_player_lv");
    if (!star) return;
    star->setVisible(level > 1);
    if (level > 1)
        star->loadTexture(
            RkString::FormatString("image/soldierLevel/icon_player_lv%d.png", level - 1));
}

void RkWidgetSoldierPlayedItem::setSelected(bool selected) {
    auto* button = findWidget<engine::ui::Button>("btnClick");
    if (!button) return;
    if (!_enabled) {
        button->setBrightStyle(engine::ui::BrightStyle::None);
    } else {
        button->setBrightStyle(selected ? engine::ui::BrightStyle::Highlight
                                        : engine::ui::BrightStyle::Normal);
    }
}

void RkWidgetSoldierPlayedItem::setCanEnabled(bool enabled) {
    _enabled = enabled;
    if (engine::Node* container = findInChildByName("panContainer"))
        container->setOpacity(enabled ? 255 : kDisabledOpacity);
    if (auto* button = findWidget<engine::ui::Button>("btnClick")) {
        button->setBrightStyle(enabled ? engine::ui::BrightStyle::None
                                       : engine::ui::BrightStyle::Normal);
    }
}

void RkWidgetSoldierPlayedItem::setHPProgress(int percent) {
    if (auto* bar = findWidget<engine::ui::LoadingBar>("lbarHP")) bar->setPercent(percent);
}

void RkWidgetSoldierPlayedItem::setShowFightingMark(bool show) {
    if (engine::Node* mark = findInChildByName("imgMark")) mark->setVisible(show);
}

void RkWidgetSoldierPlayedItem::setShowFire(bool show) {
    if (engine::Node* fire = findInChildByName("imgFire")) fire->setVisible(show);
}

// The old subscriptions go first, so setting the same squad twice does not register the handlers
// twice. Null only unsubscribes, and the deployed flag is not touched in either case.
void RkWidgetSoldierPlayedItem::setBattleSoldier(RkBattleSoldier* squad) {
    removeDataEvent();
    _squad = squad;
    if (_squad) bindDataEvent(_squad);
}

void RkWidgetSoldierPlayedItem::bindDataEvent(RkBattleSoldier* squad) {
    for (RkBattlePlayer* member : squad->getPlayers()) {
        MemberWatch watch;
        watch.member = member;
        watch.aiState = member->aiState.event.addEvent(
            this, &RkWidgetSoldierPlayedItem::onSoldierTargetChangeEvent);
        // A member may die before its squad lets go of it.
        watch.destroyed =
            member->destroyEvent.addEvent(this, &RkWidgetSoldierPlayedItem::onMemberDestroyed);
        _watches.push_back(watch);
    }
    // Draws the marks at once instead of waiting for the first change of state; the handler
    // ignores its argument, so null will do.
    onSoldierTargetChangeEvent(nullptr);
}

void RkWidgetSoldierPlayedItem::removeDataEvent() {
    for (const MemberWatch& watch : _watches) {
        watch.member->aiState.event.removeEvent(watch.aiState);
        watch.member->destroyEvent.removeEvent(watch.destroyed);
    }
    _watches.clear();
}

// The event passed in is the dying member itself, so it is compared with the watched pointers. Its
// watch must be erased here, or removeDataEvent() would later reach into a destroyed member.
void RkWidgetSoldierPlayedItem::onMemberDestroyed(engine::Ref* event) {
    auto gone = std::find_if(_watches.begin(), _watches.end(), [event](const MemberWatch& watch) {
        return static_cast<engine::Ref*>(watch.member) == event;
    });
    if (gone == _watches.end()) return;
    gone->member->aiState.event.removeEvent(gone->aiState);
    gone->member->destroyEvent.removeEvent(gone->destroyed);
    _watches.erase(gone);
}

void RkWidgetSoldierPlayedItem::onSoldierTargetChangeEvent(engine::Ref* /*event*/) {
    if (!_squad) return;
    setShowFightingMark(_squad->squadAIState == kSquadUnderFire);
    // Counts different enemy squads, not single foes. Five foes from one squad give a size of 1
    // and no fire mark; one more foe from a second squad gives 2 and shows it. Foes without a
    // squad are not counted.
    std::vector<RkBattleSoldier*> foeSquads;
    for (const MemberWatch& watch : _watches) {
        for (RkBattlePlayer* foe : watch.member->getFoes()) {
            RkBattleSoldier* squad = foe->getBattleSoldier();
            if (squad && std::find(foeSquads.begin(), foeSquads.end(), squad) == foeSquads.end())
                foeSquads.push_back(squad);
        }
    }
    setShowFire(foeSquads.size() >= 2);
}
