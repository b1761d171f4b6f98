/*
 * Lets the player pick a battle group from the buttons of a map and reports the pick by the
 * button's node name. Loading the layout binds the buttons and applies the unlocks; from then on
 * taps and setSelectButton both go through onCallEvent, which moves the highlight and marker
 * before it raises the event. Buttons and marker are retained here and released in the destructor.
 */
#include "Classes/battle/screen/RkWidgetBattleMap.h"

#include <string>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkUserData.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

RkWidgetBattleMap* RkWidgetBattleMap::create() {
    return engine::createWithInit<RkWidgetBattleMap>();
}

RkWidgetBattleMap::RkWidgetBattleMap() {
    setJsonName("LayerWidgetBattleMap.csb");
}

RkWidgetBattleMap::~RkWidgetBattleMap() {
    for (engine::ui::Button* button : _buttons) button->release();
    if (_marker) _marker->release();
}

// Only changes the layout name, so it has no effect on a layout already loaded. Type 1 means
// instances here, while RkWidgetBattleList::loadBattle uses 2 for them.
void RkWidgetBattleMap::setBattleType(int type) {
    _type = type;
    setJsonName(type == 1 ? "LayerWidgetBattleInstanceMap.csb" : "LayerWidgetBattleMap.csb");
}

void RkWidgetBattleMap::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    bindEvent();
}

void RkWidgetBattleMap::bindEvent() {
    RkUserData* user = RkUserData::getRkUserData();
    // Group 3 is the node BATTLE_GROUP_03 and needs module 13003. A missing node is skipped, so
    // positions in _buttons can shift: without group 2, index 1 holds group 3.
    for (int i = 1; i <= kGroups; ++i) {
        const std::string name = RkString::FormatString("BATTLE_GROUP_0%d", i);
        engine::ui::Button* button =
            bindButton(name, [this](engine::Ref* sender, engine::ui::TouchEventType type) {
                onClickBattleButtonEvent(sender, type);
            });
        if (!button) {
            engine::log("don't find %s", name.c_str());
            continue;
        }
        button->retain();
        _buttons.push_back(button);
        const bool open = user->isUnlock(kModuleBase + i);
        button->setBright(open);
        button->setTouchEnabled(open);
    }
    if (!_buttons.empty()) _current = _buttons.front();
}

// Null clears the selection: the old button loses its highlight and the marker is taken off.
void RkWidgetBattleMap::setCurrButton(engine::ui::Button* button) {
    if (_current && _current != button) _current->setHighlighted(false);
    if (_marker) _marker->removeFromParent(true);
    _current = button;
    if (!button) return;
    button->setHighlighted(true);
    if (!_marker) {
        _marker = engine::ui::ImageView::create("image/icon/icon_battle_select_without.png");
        // This retain keeps the marker alive between removeFromParent and the next addChild, so
        // one marker serves all the buttons.
        _marker->retain();
    }
    _marker->setPosition(16.f, 16.f);
    _marker->stopAllActions();
    // Turns 120 degrees a second, a full circle in 3 seconds. The old actions are stopped first so
    // that rotations do not add up.
    _marker->runAction(engine::ForeverAction::create(engine::RotateAction::by(1.f, 120.f)));
    button->addChild(_marker);
}

void RkWidgetBattleMap::onClickBattleButtonEvent(engine::Ref* sender,
                                                 engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button", false);
    onCallEvent(dynamic_cast<engine::ui::Button*>(sender));
}

void RkWidgetBattleMap::onCallEvent(engine::ui::Button* button) {
    // Puts the highlight and marker back on the current button first, so a refused tap leaves the
    // selection as it was.
    setCurrButton(_current);
    if (!clicksEnabled.get() || !button) return;
    setCurrButton(button);
    sendClickBattleEvent(button);
}

void RkWidgetBattleMap::sendClickBattleEvent(engine::ui::Button* button) {
    RkAutoDataEvent<RkStringStruct> event(RkStringStruct(button->name()));
    _clickEvents.raiseEvent(&event);
}

// Takes a zero-based position in _buttons, not a group number, and ignores one out of range. It
// acts like a tap without the sound.
void RkWidgetBattleMap::setSelectButton(int index) {
    if (index >= 0 && index < static_cast<int>(_buttons.size())) onCallEvent(_buttons[index]);
}
